/*
 * Tests the rules shared by all views: what starts open, what Open and Close run, which views
 * catch the pointer, and what a scene reload does to Instance. The fixture registers a scene made
 * of the game's views plus a view that counts its hooks and a real button on the menu, then loads
 * it and runs one step. The tests work through each view's static functions, whose state belongs
 * to the view's type.
 */
#include "game/GameFixture.h"
#include "game/scenes/ViewsBuilder.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIScreen.h"
#include "ui/UIController.h"
#include "ui/UIViewEnd.h"
#include "ui/UIViewMenu.h"
#include "ui/UIViewShop.h"
#include "ui/UIViewTop.h"

#include <gtest/gtest.h>

namespace clawline {
namespace {

/// A view that counts its hooks.
class CountingView final : public UIView<CountingView> {
public:
    int Opens = 0;
    int Closes = 0;

protected:
    void OnOpen() override { ++Opens; }
    void OnClose() override { ++Closes; }
};

class ViewFrameworkTest : public test::GameFixture {
protected:
    ViewFrameworkTest() {
        // Set before the scene is built, since the pointer positions in the tests are meant for
        // this size.
        UIScreen::SetSize(1080, 1920);
        // The builder runs on each load of "Game", so loading it again makes a new set of views.
        GetEngine().Scenes().Register("Game", [](Scene& scene) {
            SceneNode& root = ViewsBuilder::Build(scene);
            SceneNode& node = scene.CreateNode("CountingView", &root);
            // An open view has its canvas enabled, so this one starts closed.
            node.AddComponent<Canvas>().SetEnabled(false);
            node.AddComponent<CountingView>();
            // A real button on the menu, bottom centre of the screen.
            SceneNode* menu = root.Find("UIViewMenu");
            RectTransform& rect = RectTransform::Create(*menu, "ShopButton");
            // Fixed to the bottom centre, 100 up, 300 wide and 200 high, so on the 1080 wide
            // screen the point (540, 200) lies on it.
            rect.Set({0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 100}, {300, 200});
            rect.Node().AddComponent<Image>();
            rect.Node().AddComponent<Button>();
        });
        GetEngine().Scenes().LoadScene("Game");
        Step();
    }
    bool OverUIAt(float x, float y) {
        // The step lets the engine take in the move before the controller is asked.
        PointerMove(x, y);
        Step();
        return UIController::IsPointerOverUIObject();
    }
};

TEST_F(ViewFrameworkTest, ControllerInitialisesEveryViewAndOnlyTheTopBarStartsOpen) {
    auto& controller = UIController::Instance();
    EXPECT_EQ(controller.Panels().size(), 10u);
    EXPECT_TRUE(UIViewTop::IsOpen());
    for (bool open :
         {UIViewMenu::IsOpen(), UIViewEnd::IsOpen(), UIViewShop::IsOpen(), CountingView::IsOpen()})
        EXPECT_FALSE(open);
}

TEST_F(ViewFrameworkTest, ClosedViewsNeverBlockThePointer) {
    EXPECT_FALSE(OverUIAt(540, 200)) << "the menu's button is there but the menu is closed";
    UIViewMenu::Open();
    EXPECT_TRUE(OverUIAt(540, 200));
    EXPECT_FALSE(OverUIAt(540, 1000)) << "placeholder panels don't catch presses";
    UIViewMenu::Close();
    EXPECT_FALSE(OverUIAt(540, 200));
}

TEST_F(ViewFrameworkTest, CloseOnANeverOpenedViewRunsOnCloseOnceAndStaysClosed) {
    CountingView* view = CountingView::Instance();
    ASSERT_NE(view, nullptr);
    // Close has no guard either: the hook runs although the view was never opened.
    CountingView::Close();
    EXPECT_EQ(view->Closes, 1);
    EXPECT_EQ(view->Opens, 0);
    EXPECT_FALSE(CountingView::IsOpen());
    CountingView::Open();
    CountingView::Open();
    EXPECT_EQ(view->Opens, 2) << "no guard: opening an open view runs OnOpen again";
}

TEST_F(ViewFrameworkTest, ViewTypesKeepSeparateStatics) {
    UIViewShop::Open();
    EXPECT_TRUE(UIViewShop::IsOpen());
    EXPECT_FALSE(UIViewMenu::IsOpen());
    // UIView is a template, so each view type has its own statics; a shared canvas would open and
    // close all views together.
    EXPECT_NE(UIViewShop::StaticCanvas(), UIViewMenu::StaticCanvas());
}

TEST_F(ViewFrameworkTest, AfterAReloadInstanceIsTheNewView) {
    // A Ref turns false when its view is destroyed, which a plain pointer could not show.
    Ref<UIViewEnd> before = UIViewEnd::Instance();
    ASSERT_TRUE(before);
    GetEngine().Scenes().LoadScene("Game");
    EXPECT_FALSE(before);
    UIViewEnd* after = UIViewEnd::Instance();
    ASSERT_NE(after, nullptr);
    UIViewEnd::Open();
    // Checked on the new view's canvas, so Open must not still act on the one from the old scene.
    EXPECT_TRUE(after->GetComponent<Canvas>()->Enabled());
}

} // namespace
} // namespace clawline
