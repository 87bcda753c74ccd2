/*
 * Checks which graphics a screen point hits and in what order. Tests stack overlapping images
 * around the screen centre, then switch canvases, groups, masks or sort orders and compare the
 * names of the hit nodes, topmost first. Sort order decides between canvases, and hierarchy order
 * settles ties and the order within a canvas. The last test drives the pointer through the fixture
 * instead, where Step has to follow each pointer change before the result is read.
 */
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/UIFixture.h"

#include <gtest/gtest.h>

namespace clawline {
namespace {

// Centre of the 1080 x 1920 screen. Images made with a zero position lie here, so one point tests
// the whole stack.
constexpr Vec2 CENTRE{540, 960};

class RaycastTest : public test::UIFixture {
protected:
    /// The names of the hit nodes, topmost first.
    std::vector<std::string> HitsAt(Vec2 p) {
        std::vector<std::string> names;
        // Keeps the raycast's own order, so comparing name lists checks both what was hit and how
        // it was sorted.
        for (const RaycastResult& r : EventSystem::RaycastAll(p))
            names.push_back(r.Node->Name());
        return names;
    }
    using Names = std::vector<std::string>;
};

TEST_F(RaycastTest, OnlyEnabledCanvasesAreHitTopmostFirst) {
    Canvas& low = MakeCanvas("Low", 0);
    Canvas& high = MakeCanvas("High", 5);
    MakeImage(low.Node(), "LowImage", {}, {400, 400});
    MakeImage(high.Node(), "HighImage", {}, {400, 400});

    EXPECT_EQ(HitsAt(CENTRE), (Names{"HighImage", "LowImage"}));
    high.SetEnabled(false); // a closed view: its node is active, its canvas off
    EXPECT_EQ(HitsAt(CENTRE), (Names{"LowImage"}));
    high.SetEnabled(true);
    low.SortOrder = 10;
    EXPECT_EQ(HitsAt(CENTRE), (Names{"LowImage", "HighImage"}));
    // The images reach only from 340 to 740 across, well away from this corner.
    EXPECT_TRUE(HitsAt({10, 10}).empty()) << "nothing there";
}

TEST_F(RaycastTest, EqualSortOrdersAndSiblingsGoByHierarchyLaterOnTop) {
    SceneNode& views = GetScene().CreateNode("Views");
    Canvas& first = MakeCanvas("First", 0, &views);
    Canvas& second = MakeCanvas("Second", 0, &views);
    MakeImage(second.Node(), "SecondImage", {}, {600, 600});
    Image& parent = MakeImage(first.Node(), "Parent", {}, {600, 600});
    Image& a = MakeImage(parent.Node(), "A", {}, {300, 300});
    MakeImage(a.Node(), "AChild", {}, {100, 100});
    MakeImage(parent.Node(), "B", {}, {300, 300});

    // A node is drawn before its children and before later siblings, so hits come in the reverse
    // order: B lies over A's whole subtree, and AChild lies over A.
    EXPECT_EQ(HitsAt(CENTRE), (Names{"SecondImage", "B", "AChild", "A", "Parent"}));
    // As roots, "Second" and then "First" come after "Views": now "First" is the latest.
    second.Node().SetParent(nullptr);
    first.Node().SetParent(nullptr);
    EXPECT_EQ(HitsAt(CENTRE), (Names{"B", "AChild", "A", "Parent", "SecondImage"}));
}

TEST_F(RaycastTest, NonBlockingGroupsAndNonTargetsLetThePointerThrough) {
    Canvas& canvas = MakeCanvas("Canvas");
    MakeImage(canvas.Node(), "Back", {}, {800, 800});
    Image& panel = MakeImage(canvas.Node(), "Panel", {}, {600, 600});
    MakeImage(panel.Node(), "Inner", {}, {200, 200});
    Image& label = MakeImage(canvas.Node(), "Label", {}, {100, 100});
    // The label is drawn last and covers the centre, so it would head each list below if it were a
    // target.
    label.RaycastTarget = false;

    CanvasGroup& group = panel.Node().AddComponent<CanvasGroup>();
    group.BlocksRaycasts = false;
    EXPECT_EQ(HitsAt(CENTRE), (Names{"Back"})) << "the group hides the panel and its children";
    group.SetEnabled(false);
    EXPECT_EQ(HitsAt(CENTRE), (Names{"Inner", "Panel", "Back"})) << "a disabled group does nothing";

    group.SetEnabled(true);
    CanvasGroup& inner = panel.Node().Child(0).AddComponent<CanvasGroup>();
    // The inner group blocks by default and no longer takes the panel group's setting, so Inner is
    // hit again while Panel itself stays transparent.
    inner.IgnoreParentGroups = true;
    EXPECT_EQ(HitsAt(CENTRE), (Names{"Inner", "Back"})) << "a group that ignores its parents";
}

TEST_F(RaycastTest, InactiveDisabledScaledAwayAndClippedGraphicsAreNotHit) {
    Canvas& canvas = MakeCanvas("Canvas");
    MakeImage(canvas.Node(), "Inactive", {}, {100, 100}).Node().SetActive(false);
    MakeImage(canvas.Node(), "Disabled", {}, {100, 100}).SetEnabled(false);
    MakeImage(canvas.Node(), "Popping", {}, {100, 100}).Node().SetLocalScale({0, 0, 1});
    Image& mask = MakeImage(canvas.Node(), "Mask", {0, 0}, {200, 200});
    // The mask's own image is no target, yet it must still clip its children.
    mask.RaycastTarget = false;
    mask.Node().AddComponent<RectMask>();
    MakeImage(mask.Node(), "Wide", {}, {1000, 100});

    EXPECT_EQ(HitsAt(CENTRE), (Names{"Wide"}));
    // This point is inside Wide, which reaches 500 to each side, but beyond the mask's 100.
    EXPECT_TRUE(HitsAt(CENTRE + Vec2{300, 0}).empty()) << "outside the mask";

    // Without OverrideSorting a nested canvas keeps its place in the hierarchy. It comes after the
    // mask here, so its image lies on top.
    Canvas& nested = MakeCanvas("Nested", 0, &canvas.Node());
    MakeImage(nested.Node(), "InNested", {}, {50, 50});
    EXPECT_EQ(HitsAt(CENTRE), (Names{"InNested", "Wide"}));
    nested.SetEnabled(false);
    EXPECT_EQ(HitsAt(CENTRE), (Names{"Wide"}));
}

TEST_F(RaycastTest, OverridingNestedCanvasSortsOnItsOwn) {
    Canvas& outer = MakeCanvas("Outer", 0);
    Canvas& popup = MakeCanvas("Popup", 20, &outer.Node());
    // Its order of 20 now competes with Later's 10 directly. Going by Outer's 0 would put the
    // popup underneath.
    popup.OverrideSorting = true;
    MakeImage(popup.Node(), "PopupImage", {}, {100, 100});
    Canvas& later = MakeCanvas("Later", 10);
    MakeImage(later.Node(), "LaterImage", {}, {100, 100});
    EXPECT_EQ(HitsAt(CENTRE), (Names{"PopupImage", "LaterImage"}));
    outer.SetEnabled(false);
    EXPECT_EQ(HitsAt(CENTRE), (Names{"LaterImage"})) << "hidden with the canvas above it";
}

TEST_F(RaycastTest, PointerOverUIOnlyWhereAShownGraphicLies) {
    Canvas& shown = MakeCanvas("Shown");
    Canvas& closed = MakeCanvas("Closed");
    closed.SetEnabled(false);
    // The button's centre is 600 below the screen's, at (540, 360).
    MakeButton(shown.Node(), "Button", {0, -600}, {300, 120});
    // Covers the whole screen, so a hit at any point without a shown graphic would mean the
    // disabled canvas is being counted.
    MakeImage(closed.Node(), "ClosedPanel", {}, {1080, 1920});

    PointerDown(540, 360);
    Step();
    EXPECT_TRUE(EventSystem::IsPointerOverUI()) << "a press on a shown button";
    PointerUp(540, 1500);
    Step();
    EXPECT_FALSE(EventSystem::IsPointerOverUI()) << "only a closed view lies there";
    // Asks about a given point, so the answer doesn't depend on where the pointer is now.
    EXPECT_TRUE(EventSystem::IsOverUI({540, 360})) << "the position counts, not the press";
}

} // namespace
} // namespace clawline
