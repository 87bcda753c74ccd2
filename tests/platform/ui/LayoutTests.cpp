/*
 * Checks how rectangles find their place on screen, from anchors, pivot and offsets through the
 * canvas scale to pixels. Most tests set up a RectTransform under a shared root canvas, change the
 * screen size, parent or node, and read back screen bounds or anchored position. Expected values
 * are worked out by hand from a 1080 x 1920 reference screen with y growing upwards. The last
 * tests cover a forced canvas update and a grid that takes over its children's positions.
 */
#include "platform/time/Tween.h"
#include "platform/ui/GridLayout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIFixture.h"

#include <gtest/gtest.h>

namespace clawline {
namespace {

void ExpectRect(RectF actual, RectF expected, const std::string& what) {
    constexpr float EPS = 1e-3f;
    EXPECT_NEAR(actual.x, expected.x, EPS) << what;
    EXPECT_NEAR(actual.y, expected.y, EPS) << what;
    EXPECT_NEAR(actual.width, expected.width, EPS) << what;
    EXPECT_NEAR(actual.height, expected.height, EPS) << what;
}

void ExpectNear(Vec2 actual, Vec2 expected, const std::string& what, float eps = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, eps) << what;
    EXPECT_NEAR(actual.y, expected.y, eps) << what;
}

class LayoutTest : public test::UIFixture {
protected:
    Canvas& canvas = MakeCanvas("Canvas");
    // Initialised from the canvas, so it must stay declared after it.
    SceneNode& root = canvas.Node();
};

struct AnchorCase {
    const char* Name;
    Vec2 AnchorMin, AnchorMax, Pivot, Position, SizeDelta;
    RectF Expected; ///< in reference units: the screen rectangle at 1080 x 1920
};

TEST_F(LayoutTest, AnchorsPivotAndSizeGiveTheSameRectangleOnEveryScreenOfTheReferenceShape) {
    // Size is the anchor span plus SizeDelta, and Position moves the pivot from its anchor point.
    // For the top strip, the width is 1080 - 80 = 1000 and the top edge lies at 1920 - 50 = 1870,
    // so y is 1870 - 120 = 1750. With both anchors on one point, SizeDelta is the size itself.
    const AnchorCase cases[] = {
        {"stretch inset 10",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-20, -20},
         {10, 10, 1060, 1900}},
        {"stretch, pivot bottom-left",
         {0, 0},
         {1, 1},
         {0, 0},
         {0, 0},
         {-100, -100},
         {0, 0, 980, 1820}},
        {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {20, -30}, {200, 100}, {20, 1790, 200, 100}},
        {"bottom-right corner", {1, 0}, {1, 0}, {1, 0}, {-20, 40}, {300, 80}, {760, 40, 300, 80}},
        {"centre, moved",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {100, -200},
         {400, 200},
         {440, 660, 400, 200}},
        {"centre, pivot top-right",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {1, 1},
         {0, 0},
         {400, 200},
         {140, 760, 400, 200}},
        {"top strip", {0, 1}, {1, 1}, {0.5f, 1}, {0, -50}, {-80, 120}, {40, 1750, 1000, 120}},
        {"left quarter", {0, 0}, {0.25f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 270, 1920}},
    };
    for (Vec2 screen : {Vec2{1080, 1920}, Vec2{720, 1280}}) {
        UIScreen::SetSize(screen.x, screen.y);
        // Both screens have the reference shape, so one factor serves both axes: 1 and then 720 /
        // 1080. Size and anchored position are in canvas units and must not change with it.
        const float s = screen.x / 1080.0f;
        for (const AnchorCase& c : cases) {
            // The second screen adds a new set of rectangles with the same names beside the first.
            // That is harmless here, since siblings don't affect each other's layout.
            RectTransform& rect = RectTransform::Create(root, c.Name);
            rect.Set(c.AnchorMin, c.AnchorMax, c.Pivot, c.Position, c.SizeDelta);
            RectF e = c.Expected;
            ExpectRect(rect.ScreenBounds(), {e.x * s, e.y * s, e.width * s, e.height * s},
                       std::string(c.Name) + " at " + std::to_string(int(screen.x)));
            ExpectNear(rect.Size(), e.Size(), std::string(c.Name) + " size in canvas units");
            ExpectNear(rect.AnchoredPosition(), c.Position, std::string(c.Name) + " anchored");
        }
    }
}

TEST_F(LayoutTest, CornersFollowTheirAnchorsWhenTheScreenChangesShape) {
    RectTransform& topRight = RectTransform::Create(root, "TopRight");
    topRight.Set({1, 1}, {1, 1}, {1, 1}, {-20, -20}, {100, 100});
    RectTransform& bottom = RectTransform::Create(root, "Bottom");
    bottom.Set({0, 0}, {1, 0}, {0.5f, 0}, {0, 30}, {-40, 200});

    UIScreen::SetSize(1080, 2340); // a taller phone: the width still matches, the canvas grows
    // The top edge moved from 1920 to 2340, and the rectangle keeps its 20 unit gap: 2340 - 20 -
    // 100 = 2220. The bottom strip stays where it was.
    ExpectRect(topRight.ScreenBounds(), {960, 2220, 100, 100}, "top-right on the tall phone");
    ExpectRect(bottom.ScreenBounds(), {20, 30, 1040, 200}, "bottom strip on the tall phone");
    ExpectRect(RectTransform::Of(root).ScreenBounds(), {0, 0, 1080, 2340},
               "the canvas is the screen");
}

TEST_F(LayoutTest, ScaleFactorFollowsTheMatchMode) {
    struct Case {
        const char* Name;
        Vec2 Screen;
        CanvasScaleMode Mode;
        ScreenMatchMode Match;
        float MatchValue;
        float Expected;
    };
    // Width and height each give a ratio to the reference. The tablet has 1440 / 1080 = 1.333 and
    // 1920 / 1920 = 1, so Expand takes the smaller and Shrink the larger. A match of 0.5 blends in
    // log space: ratios 2 and 1 give the square root of 2, about 1.414, where a plain average
    // would give 1.5.
    const Case cases[] = {
        {"reference",
         {1080, 1920},
         CanvasScaleMode::ScaleWithScreenSize,
         ScreenMatchMode::MatchWidthOrHeight,
         0,
         1},
        {"smaller phone",
         {720, 1280},
         CanvasScaleMode::ScaleWithScreenSize,
         ScreenMatchMode::MatchWidthOrHeight,
         0,
         720.0f / 1080},
        {"tablet, width",
         {1440, 1920},
         CanvasScaleMode::ScaleWithScreenSize,
         ScreenMatchMode::MatchWidthOrHeight,
         0,
         1440.0f / 1080},
        {"tablet, height",
         {1440, 1920},
         CanvasScaleMode::ScaleWithScreenSize,
         ScreenMatchMode::MatchWidthOrHeight,
         1,
         1},
        {"log-average",
         {2160, 1920},
         CanvasScaleMode::ScaleWithScreenSize,
         ScreenMatchMode::MatchWidthOrHeight,
         0.5f,
         std::sqrt(2.0f)},
        {"tablet, expand",
         {1440, 1920},
         CanvasScaleMode::ScaleWithScreenSize,
         ScreenMatchMode::Expand,
         0,
         1},
        {"tablet, shrink",
         {1440, 1920},
         CanvasScaleMode::ScaleWithScreenSize,
         ScreenMatchMode::Shrink,
         0,
         1440.0f / 1080},
        {"constant",
         {720, 1280},
         CanvasScaleMode::ConstantPixelSize,
         ScreenMatchMode::MatchWidthOrHeight,
         0,
         2},
    };
    for (const Case& c : cases) {
        canvas.ScaleMode = c.Mode;
        canvas.MatchMode = c.Match;
        canvas.MatchWidthOrHeight = c.MatchValue;
        // Set for each case, so the scaling modes also prove that they ignore it. Only the
        // constant mode returns 2.
        canvas.ConstantScaleFactor = 2;
        // The screen is passed in, so this test needs no resize.
        EXPECT_NEAR(canvas.ScaleFactorFor(c.Screen), c.Expected, 1e-5f) << c.Name;
    }
}

TEST_F(LayoutTest, NestedRectanglesLayOutAgainstTheirParent) {
    RectTransform& panel = RectTransform::Create(root, "Panel");
    panel.Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
    // Offsets run from the anchors to the bottom-left and top-right corners. On a full stretch
    // they act as margins, negative at the top right: the width is 1080 - 80 - 80 = 920.
    panel.SetOffsets({80, 300}, {-80, -300});
    RectTransform& child = RectTransform::Create(panel.Node(), "Child");
    child.Set({1, 0}, {1, 0}, {1, 0}, {-10, 10}, {100, 50});
    ExpectRect(panel.ScreenBounds(), {80, 300, 920, 1320}, "panel");
    ExpectRect(child.ScreenBounds(), {890, 310, 100, 50}, "child in the panel's corner");
    ExpectNear(panel.OffsetMin(), {80, 300}, "offset min");
    ExpectNear(panel.OffsetMax(), {-80, -300}, "offset max");

    // The panel's pivot stays at the screen centre, so it shrinks evenly to 820 x 1220 with its
    // bottom-right corner at (950, 350). The child's own corner sits 10 units in from there, at
    // (940, 360), which gives x = 940 - 100 = 840.
    panel.SetSizeDelta({-260, -700}); // shrink the parent: the child keeps its corner
    ExpectRect(child.ScreenBounds(), {840, 360, 100, 50}, "child after the panel shrank");
}

TEST_F(LayoutTest, WorldCornersOfARotatedScaledRectangle) {
    RectTransform& rect = RectTransform::Create(root, "Rotated");
    rect.Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
    rect.Node().SetLocalEulerAngles({0, 0, 90});
    // Corners come in the order bottom-left, top-left, top-right, bottom-right of the unturned
    // rectangle. The names turn with it: local (-100, -50) becomes (50, -100), so the bottom-left
    // corner ends up on the right at (590, 860).
    std::array<Vec3, 4> c = rect.WorldCorners();
    // A quarter turn counter-clockwise about the screen centre (540, 960).
    ExpectNear(ToVec2(c[0]), {590, 860}, "bottom-left");
    ExpectNear(ToVec2(c[1]), {490, 860}, "top-left");
    ExpectNear(ToVec2(c[2]), {490, 1060}, "top-right");
    ExpectNear(ToVec2(c[3]), {590, 1060}, "bottom-right");

    rect.Node().SetLocalEulerAngles({0, 0, 30});
    rect.Node().SetLocalScale({2, 2, 1});
    const float cs = std::cos(30 * Mathf::DEG2RAD), sn = std::sin(30 * Mathf::DEG2RAD);
    c = rect.WorldCorners();
    Vec2 local[4] = {{-100, -50}, {-100, 50}, {100, 50}, {100, -50}};
    for (int i = 0; i < 4; ++i) {
        // Scale, then rotate, then move to the pivot's screen position.
        Vec2 e{540 + 2 * (local[i].x * cs - local[i].y * sn),
               960 + 2 * (local[i].x * sn + local[i].y * cs)};
        ExpectNear(ToVec2(c[i]), e, "corner " + std::to_string(i) + " at 30 degrees, scale 2");
    }
    // A point inside the turned rectangle but outside the upright one hits; the reverse misses.
    Vec2 along = Vec2{540, 960} + Vec2{cs, sn} * 190;
    EXPECT_TRUE(rect.ContainsScreenPoint(along));
    // Turned back by 30 degrees, the offset (190, -60) becomes about (135, -147), past the scaled
    // half-height of 100.
    EXPECT_FALSE(rect.ContainsScreenPoint({540 + 190, 960 - 60}));
}

TEST_F(LayoutTest, WorldCornersOnASmallerScreenArePixels) {
    UIScreen::SetSize(720, 1280);
    RectTransform& rect = RectTransform::Create(root, "Box");
    rect.Set({0, 1}, {0, 1}, {0, 1}, {0, 0}, {540, 540});
    std::array<Vec3, 4> c = rect.WorldCorners();
    // 540 canvas units are 360 pixels at this scale, so the box spans x from 0 to 360 and y from
    // 920 to 1280.
    ExpectNear(ToVec2(c[1]), {0, 1280}, "top-left");
    ExpectNear(ToVec2(c[3]), {360, 920}, "bottom-right");
    EXPECT_NEAR(rect.PixelScale(), 720.0f / 1080, 1e-5f);
}

TEST_F(LayoutTest, MovingTheNodeDirectlyMovesTheAnchoredPosition) {
    RectTransform& rect = RectTransform::Create(root, "Knob");
    rect.Set({1, 1}, {1, 1}, {0.5f, 0.5f}, {-100, -100}, {50, 50});
    Vec3 start = rect.Node().LocalPosition();

    // The target is relative to the start because local and anchored positions have different
    // origins. Only the difference of 40 carries over, taking the anchored x from -100 to -60.
    Tween::LocalMoveX(rect.Node(), start.x + 40, 0.1f).SetEase(Ease::Linear);
    Step(10);
    ExpectNear(rect.AnchoredPosition(), {-60, -100}, "after the move tween");

    UIScreen::SetSize(1080, 2340); // still pinned to the top-right, moved offset kept
    // The anchor is now (1080, 2340), and adding (-60, -100) gives the pivot's place.
    ExpectNear(rect.ScreenBounds().Center(), {1020, 2240}, "pivot on the tall phone");

    rect.Node().SetPosition({300, 400, 0}); // placed by screen point, as a health bar is
    ExpectNear(rect.ScreenBounds().Center(), {300, 400}, "placed at a screen point");
    ExpectNear(rect.AnchoredPosition(), {300 - 1080, 400 - 2340}, "measured from its anchor");
}

TEST_F(LayoutTest, ReparentingKeepsTheScreenPlace) {
    RectTransform& a = RectTransform::Create(root, "A");
    a.Set({0, 0}, {0, 0}, {0, 0}, {100, 100}, {400, 400});
    RectTransform& b = RectTransform::Create(root, "B");
    b.Set({1, 1}, {1, 1}, {1, 1}, {-50, -50}, {400, 400});
    RectTransform& item = RectTransform::Create(a.Node(), "Item");
    item.Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {40, 40});
    Vec2 before = item.ScreenBounds().Center();
    item.Node().SetParent(&b.Node(), true);
    ExpectNear(item.ScreenBounds().Center(), before, "same place under the new parent");
    // The new parent spans (630, 1470) to (1030, 1870), so the item's anchor is its centre, (830,
    // 1670). The item stays at (300, 300), which makes its anchored position (-530, -1370).
    ExpectNear(item.AnchoredPosition(), before - Vec2{830, 1670}, "measured in the new parent");
}

TEST_F(LayoutTest, ForcedUpdateWritesLocalPositionsAfterAResize) {
    RectTransform& rect = RectTransform::Create(root, "TopLeft");
    rect.Set({0, 1}, {0, 1}, {0, 1}, {0, 0}, {10, 10});
    UIScreen::SetSize(1080, 2340);
    Canvas::ForceUpdateCanvases();
    // Read from the node before anything is asked of the rectangle, since such a call could
    // refresh the layout and hide a missing update. Local y counts from the canvas centre, hence
    // half the height.
    EXPECT_NEAR(rect.Node().LocalPosition().y, 2340.0f / 2, 1e-3f)
        << "local positions are up to date without asking the rectangle";
    EXPECT_NEAR(rect.Node().Position().y, 2340.0f, 1e-3f);
}

TEST_F(LayoutTest, GridPlacesActiveChildrenInCentredRows) {
    RectTransform& area = RectTransform::Create(root, "Grid");
    area.Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 400});
    GridLayout& grid = area.Node().AddComponent<GridLayout>();
    grid.CellSize = {100, 100};
    grid.Spacing = {10, 10};
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 6; ++i)
        cells.push_back(&RectTransform::Create(area.Node(), "Cell" + std::to_string(i)));
    // Cell 1 drops out, so cells 0, 2 and 3 fill the first row and cells 4 and 5 the second.
    cells[1]->Node().SetActive(false); // inactive cells take no place

    // Three columns fit in 400; 320 wide rows centred leave 40 each side. Area top-left is (340,
    // 1160).
    ExpectRect(cells[0]->ScreenBounds(), {380, 1060, 100, 100}, "first cell");
    ExpectRect(cells[3]->ScreenBounds(), {600, 1060, 100, 100}, "third active cell ends the row");
    // This row holds only two cells yet starts at 380 like the full one. The side margin comes
    // from the column count, not from how many cells a row has.
    ExpectRect(cells[4]->ScreenBounds(), {380, 950, 100, 100}, "fourth active cell starts row two");

    cells[4]->SetAnchoredPosition({0, 0}); // the grid owns its cells' places
    ExpectRect(cells[4]->ScreenBounds(), {380, 950, 100, 100}, "moved cell put back");
}

} // namespace
} // namespace clawline
