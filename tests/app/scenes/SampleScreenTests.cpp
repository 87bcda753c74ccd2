/*
 * Builds the sample screen as a registered scene, lets it run for some frames, then checks what it
 * draws and how it answers a tap on its button.
 */
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIDrawList.h"
#include "platform/ui/UIFixture.h"
#include "scenes/SampleScreen.h"

#include <gtest/gtest.h>

namespace clawline {
namespace {

class SampleScreenTest : public test::UIFixture {};

TEST_F(SampleScreenTest, BuildsInASceneBuilderDrawsAndAnswersTheButton) {
    SampleScreenParts parts;
    // The builder runs during LoadScene and fills parts through the captured reference, so parts
    // is usable only after that call.
    GetEngine().Scenes().Register("Sample",
                                  [&](Scene& scene) { parts = SampleScreen::Build(scene); });
    GetEngine().Scenes().LoadScene("Sample");
    Step(30);

    std::vector<UIDrawItem> items;
    UIDrawList::Collect(GetScene(), items);
    int texts = 0;
    int meshes = 0;
    // Counts only graphics that yield something to draw; a text without runs or an empty mesh adds
    // nothing.
    for (const UIDrawItem& item : items) {
        Graphic& g = *item.Target;
        if (g.Kind() == GraphicKind::Text) {
            std::vector<TextDrawRun> runs;
            static_cast<Text&>(g).BuildDrawRuns(runs);
            texts += !runs.empty();
        } else {
            UIMesh mesh;
            g.BuildMesh(mesh);
            meshes += !mesh.Empty();
        }
    }
    EXPECT_EQ(texts, 3);
    EXPECT_GE(meshes, 20);
    EXPECT_EQ(items.front().Target.Get(), parts.Panel.Get()) << "the panel is drawn first";

    ASSERT_TRUE(parts.PlayButton);
    EXPECT_EQ(parts.CoinLabel->GetText(), "1250  <sprite=0>");
    // The tap goes to the button's laid-out screen rectangle, and one tap adds 10 coins: 1250
    // becomes 1260.
    Vec2 button = RectTransform::Of(parts.PlayButton->Node()).ScreenBounds().Center();
    Tap(button);
    EXPECT_EQ(parts.CoinLabel->GetText(), "1260  <sprite=0>");
    EXPECT_GT(parts.Progress->Value(), 0.65f) << "the bar animates";
}

} // namespace
} // namespace clawline
