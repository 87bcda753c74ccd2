/*
 * Checks where and when the cross-promotion block appears, by reading back the calls the null
 * network recorded. The static Show and Hide act on one current component, and making, enabling or
 * destroying components changes which one that is. Its rectangle becomes percentages of the screen
 * plus an angle, while the consent dialog and the scene's first frame can hide it again.
 */
#include "AdFixture.h"
#include "ads/CrossPromoUI.h"
#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/scene/SceneNode.h"
#include "platform/services/NullAdNetwork.h"
#include "platform/services/NullTavrinGDPR.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Outline.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIScreen.h"

#include <array>
#include <cstdio>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace clawline::test {
namespace {

using Lines = std::vector<std::string>;
/// x, y, width, height, rotation as the network was asked.
using Place = std::array<float, 5>;

// sscanf returns how many values it converted, so a line with fewer than five numbers gives
// nullopt, which ExpectPlace reports as a failure.
std::optional<Place> ParsePlace(const std::string& call) {
    Place p{};
    if (std::sscanf(call.c_str(), "ShowCrossPromo(%f, %f, %f, %f, %f)", &p[0], &p[1], &p[2], &p[3],
                    &p[4]) != 5)
        return std::nullopt;
    return p;
}

class CrossPromoTest : public AdFixture {
protected:
    /// Where the block was last shown.
    std::optional<Place> LastShown() {
        Lines shows = Asked("ShowCrossPromo");
        if (shows.empty()) return std::nullopt;
        return ParsePlace(shows.back());
    }
    // A failed ASSERT leaves this helper but not the calling test, which carries on with its next
    // line.
    static void ExpectPlace(const std::optional<Place>& shown, const Place& expected) {
        ASSERT_TRUE(shown);
        for (std::size_t i = 0; i < expected.size(); ++i)
            EXPECT_NEAR((*shown)[i], expected[i], 1e-3f) << "value " << i;
    }
};

struct RectCase {
    const char* Name;
    // In pixels from the bottom left corner, while the expected y is measured down from the top.
    Vec2 Centre;
    Vec2 Size;
    float Tilt;
    // For CentreToRight the left edge is 810 - 270 = 540, or 50% of 1080. The top edge is at 690 +
    // 270 = 960, which is 960 below the top, or 50% of 1920. Both sides are 540 / 1080 = 50%. An
    // edge off the screen becomes 0 without trimming the size, so PartlyLeftOfTheScreen keeps its
    // width of 50.
    Place Expected;
};

void PrintTo(const RectCase& c, std::ostream* os) {
    *os << c.Name;
}

class CrossPromoRectTest : public CrossPromoTest, public ::testing::WithParamInterface<RectCase> {};

TEST_P(CrossPromoRectTest, IsSentInShareOfTheScreenMeasuredUntilted) {
    const RectCase& c = GetParam();
    CrossPromoUI& promo = PlaceCrossPromo(c.Centre, c.Size);
    // The tilted cases expect the same four shares as CentreToRight, so the tilt must not widen
    // the measured rectangle; it is sent apart, with its sign reversed.
    promo.Node().SetLocalEulerAngles({0, 0, c.Tilt});
    CrossPromoUI::Show();
    ExpectPlace(LastShown(), c.Expected);
    EXPECT_TRUE(CrossPromoUI::Active());
    EXPECT_TRUE(promo.Node().ActiveSelf());
    EXPECT_EQ(Ads().Calls.Calls().front(), "InitializeCrossPromo()")
        << "the module is readied before the show";
    // The angle reads back in 0..360, so a tilt of -10 returns as 350. DeltaAngle compares the two
    // modulo a full turn.
    EXPECT_NEAR(Mathf::DeltaAngle(promo.Node().LocalEulerAngles().z, c.Tilt), 0.0f, 1e-3f)
        << "the rectangle keeps its tilt";
}

// A 1080 x 1920 screen: widths and heights are shares of its 1080-pixel side.
INSTANTIATE_TEST_SUITE_P(
    Rectangles, CrossPromoRectTest,
    ::testing::Values(
        RectCase{"TopLeftQuarter", {270, 1650}, {540, 540}, 0, {0, 0, 50, 50, 0}},
        RectCase{"CentreToRight", {810, 690}, {540, 540}, 0, {50, 50, 50, 50, 0}},
        RectCase{"TiltedLeft", {810, 690}, {540, 540}, 10, {50, 50, 50, 50, -10}},
        // Read back in 0..360, so -10 comes back as 350 and is sent as it reads.
        RectCase{"TiltedRight", {810, 690}, {540, 540}, -10, {50, 50, 50, 50, -350}},
        RectCase{"PartlyLeftOfTheScreen", {100, 1650}, {540, 540}, 0, {0, 0, 50, 50, 0}},
        RectCase{"WiderThanTheScreen", {540, 960}, {2400, 2400}, 0, {0, 0, 100, 100, 0}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(CrossPromoTest, ShowsFromItsRectangleAsTheSceneStartsAndHidesOnItsFirstFrame) {
    UIScreen::SetSize(1080, 1920);
    // Fields assigned between BeginBuild and EndBuild are set before the components start, so the
    // block already has its placeholder and outline when it first shows.
    GetScene().BeginBuild();
    SceneNode& node = GetScene().CreateNode("CrossPromo");
    Canvas& canvas = node.AddComponent<Canvas>();
    canvas.ScaleMode = CanvasScaleMode::ConstantPixelSize;
    RectTransform::Of(node).Stretch();
    RectTransform& rect = RectTransform::Create(node, "Block");
    // Anchored to the bottom left corner with a centred pivot, so 810, 690 is the middle of the
    // block.
    rect.Set({0, 0}, {0, 0}, {0.5f, 0.5f}, {810, 690}, {540, 540});
    Image& placeholder = rect.Node().AddComponent<Image>();
    Outline& outline = rect.Node().AddComponent<Outline>();
    CrossPromoUI& promo = rect.Node().AddComponent<CrossPromoUI>();
    promo.Placeholder = placeholder;
    promo.PlaceholderOutline = outline;
    GetScene().EndBuild();

    ExpectPlace(LastShown(), {50, 50, 50, 50, 0});
    EXPECT_TRUE(CrossPromoUI::Active());
    EXPECT_TRUE(placeholder.Enabled());
    // The block shows as the build ends and hides within this one frame, so the checks on the
    // shown state must come before the step.
    Step();
    EXPECT_FALSE(CrossPromoUI::Active());
    EXPECT_FALSE(rect.Node().ActiveSelf()) << "its node is active only while the block shows";
    EXPECT_FALSE(placeholder.Enabled());
    EXPECT_FALSE(outline.Enabled());
    EXPECT_EQ(Asked("HideCrossPromo").empty(), false);
    EXPECT_EQ(Ads().Calls.Calls().back(), "HideCrossPromo()");
}

TEST_F(CrossPromoTest, ShowWhileShownChangesNothingEvenAtOtherPercentages) {
    PlaceCrossPromo();
    CrossPromoUI::Show();
    ASSERT_TRUE(CrossPromoUI::Active());
    // A copy of the call list, so the comparison below catches any new call, whatever its kind.
    const Lines before = Ads().Calls.Calls();
    CrossPromoUI::Show();
    CrossPromoUI::Show(10, 20, 30, 40, 5);
    EXPECT_EQ(Ads().Calls.Calls(), before);
    ExpectPlace(LastShown(), {0, 0, 50, 50, 0});

    CrossPromoUI::Hide();
    // Explicit percentages take the place of the rectangle's own, but only for a block that is
    // hidden when asked.
    CrossPromoUI::Show(10, 20, 30, 40, 5);
    // From hidden, the values asked for.
    ExpectPlace(LastShown(), {10, 20, 30, 40, 5});
    CrossPromoUI::Hide();
    CrossPromoUI::Show(-5, 120, 30, 400, 5);
    // Each share kept to 0..100.
    ExpectPlace(LastShown(), {0, 100, 30, 100, 5});
}

TEST_F(CrossPromoTest, TheConsentDialogHidesTheBlockAndBringsBackOnlyAShownOne) {
    CrossPromoUI& promo = PlaceCrossPromo({810, 690});
    CrossPromoUI::Show();
    // Clearing drops the first show, so the last place recorded after the dialog closes comes from
    // the restored block.
    Ads().Calls.Clear();
    Consent().Show();
    EXPECT_FALSE(CrossPromoUI::Active());
    EXPECT_FALSE(promo.Node().ActiveSelf());
    EXPECT_FALSE(Asked("HideCrossPromo").empty());
    Consent().CloseDialog();
    EXPECT_TRUE(CrossPromoUI::Active());
    // Back at the rectangle's place.
    ExpectPlace(LastShown(), {50, 50, 50, 50, 0});

    CrossPromoUI::Hide();
    Ads().Calls.Clear();
    Consent().Show();
    Consent().CloseDialog();
    EXPECT_FALSE(CrossPromoUI::Active()) << "hidden when the dialog opened, hidden after";
    EXPECT_EQ(Asked("ShowCrossPromo"), Lines{});
}

TEST_F(CrossPromoTest, OutsideTheActiveHierarchyItWarnsAndTheNextShowTriesAgain) {
    CrossPromoUI& promo = PlaceCrossPromo();
    SceneNode& canvas = *promo.Node().Parent();
    // With its parent inactive the block's node cannot become active in the hierarchy. Show must
    // then leave Active false, or the retry below would count as already shown and do nothing.
    canvas.SetActive(false);
    CrossPromoUI::Show();
    EXPECT_TRUE(Log::Console().Contains(
        LogType::Warning, "Attempting to show CrossPromo but it is not active in the hierarchy."));
    EXPECT_FALSE(CrossPromoUI::Active());
    EXPECT_EQ(Asked("ShowCrossPromo"), Lines{});

    canvas.SetActive(true);
    CrossPromoUI::Show();
    EXPECT_TRUE(CrossPromoUI::Active());
}

TEST_F(CrossPromoTest, TheLastOneMadeOrEnabledTakesOverAndTheOneBeforeHides) {
    CrossPromoUI& first = PlaceCrossPromo({270, 1650});
    CrossPromoUI& second = PlaceCrossPromo({810, 690});
    // Show names no component, so it reaches the second, which was made last.
    CrossPromoUI::Show();
    ExpectPlace(LastShown(), {50, 50, 50, 50, 0});
    EXPECT_TRUE(second.Node().ActiveSelf());
    EXPECT_FALSE(first.Node().ActiveSelf());

    // Enabling the first is enough to hand over: it shows at its own rectangle without a call to
    // Show.
    first.Node().SetActive(true);
    EXPECT_FALSE(second.Node().ActiveSelf()) << "hidden as the first was enabled again";
    ExpectPlace(LastShown(), {0, 0, 50, 50, 0});
    CrossPromoUI::Hide();
    EXPECT_FALSE(first.Node().ActiveSelf()) << "Hide acts on the first now";

    // This removes the current block while the second is still hidden, so the next Show has to
    // look through the scene for one.
    GetScene().Destroy(first.Node().Root());
    Step();
    CrossPromoUI::Show();
    EXPECT_TRUE(second.Node().ActiveSelf()) << "the one left in the scene, found though hidden";
}

TEST_F(CrossPromoTest, WithNoneInTheSceneShowAndHideDoNothing) {
    CrossPromoUI::Show();
    CrossPromoUI::Hide();
    EXPECT_FALSE(CrossPromoUI::Active());
    // Not even the initialising call is made when there is no block to show.
    EXPECT_EQ(Ads().Calls.Calls(), Lines{});
}

} // namespace
} // namespace clawline::test
