#include "AutomationWiring.h"
#include "game/save/PersistentData.h"
#include "platform/automation/AutomationServer.h"
#include "platform/automation/StateHash.h"
#include "platform/graphics/Camera.h"
#include "platform/scene/SceneNode.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIScreen.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

namespace clawline {
namespace {

constexpr int WIDTH = 540;
constexpr int HEIGHT = 960;

/// A 540 x 960 screen with a camera at the origin looking along +z, a canvas (reference
/// 1080 x 1920, so half a pixel per unit) holding "Canvas/Button", and the program's wiring.
class AutomationWiringTest : public test::EngineFixture {
protected:
    AutomationWiringTest() : _server(GetEngine()) {
        UIScreen::SetSize(WIDTH, HEIGHT);
        Camera::SetDefaultScreenSize(WIDTH, HEIGHT);
        GetScene().CreateNode("Main Camera").AddComponent<Camera>();
        SceneNode& canvas = GetScene().CreateNode("Canvas");
        canvas.AddComponent<Canvas>();
        RectTransform::Create(canvas, "Button");
        ConnectAutomationContext(_server.Context(), [] { return ScreenSize{WIDTH, HEIGHT}; });
    }
    ~AutomationWiringTest() override { UIScreen::Reset(); }

    nlohmann::json Click(const std::string& path) {
        return nlohmann::json::parse(_server.Handle(R"({"cmd":"click","path":")" + path + "\"}"));
    }

    AutomationServer _server;
};

struct ButtonCase {
    const char* Name;
    Vec2 Pivot;
    Vec2 AnchoredPosition;
    Vec2 Size;
    Vec2 Expected; ///< screen pixels, worked out by hand
};

void PrintTo(const ButtonCase& c, std::ostream* os) {
    *os << c.Name;
}

class ClickOnButton : public AutomationWiringTest,
                      public ::testing::WithParamInterface<ButtonCase> {};

// The press must land in the middle of what the player sees, not on the pivot, and in screen
// pixels rather than canvas units.
TEST_P(ClickOnButton, LandsOnTheCentreOfItsScreenRectangle) {
    const ButtonCase& c = GetParam();
    SceneNode* button = GetScene().FindNode("Canvas/Button");
    ASSERT_NE(button, nullptr);
    RectTransform& rect = RectTransform::Of(*button);
    rect.SetPivot(c.Pivot);
    rect.SetSize(c.Size);
    rect.SetAnchoredPosition(c.AnchoredPosition);

    nlohmann::json reply = Click("Canvas/Button");
    ASSERT_TRUE(reply["ok"]) << reply.dump();
    EXPECT_FLOAT_EQ(reply["x"].get<float>(), c.Expected.x);
    EXPECT_FLOAT_EQ(reply["y"].get<float>(), c.Expected.y);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, ClickOnButton,
    ::testing::Values(
        // Centre (270, 480) + (100, -300) units at half a pixel per unit.
        ButtonCase{"CentredPivot", {0.5f, 0.5f}, {100, -300}, {200, 100}, {320, 330}},
        // The pivot sits at the lower-left corner, so the middle is half the size further on.
        ButtonCase{"CornerPivot", {0.0f, 0.0f}, {100, -300}, {200, 100}, {370, 355}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(AutomationWiringTest, NodesOutsideTheCanvasArePlacedByTheCamera) {
    GetScene().CreateNode("Crate").SetPosition({0, 0, 10});
    // A rectangle with no canvas above it is not drawn over the screen.
    SceneNode& loose = GetScene().CreateNode("Loose");
    RectTransform::Of(loose);
    loose.SetPosition({0, 0, 10});

    for (const char* path : {"Crate", "Loose"}) {
        nlohmann::json reply = Click(path);
        ASSERT_TRUE(reply["ok"]) << path << ": " << reply.dump();
        EXPECT_NEAR(reply["x"].get<float>(), WIDTH / 2.0f, 1e-3f) << path;
        EXPECT_NEAR(reply["y"].get<float>(), HEIGHT / 2.0f, 1e-3f) << path;
    }

    GetScene().CreateNode("Behind").SetPosition({0, 0, -10});
    EXPECT_FALSE(Click("Behind")["ok"]) << "a node behind the camera cannot be clicked";
}

TEST_F(AutomationWiringTest, TheHashHoldsThePlayerRecordButNotItsWallClockDates) {
    PersistentData::ResetForTesting();
    StateHash hash(GetEngine());
    ConnectGameHash(hash);
    PlayerData& data = PersistentData::PlayerData();
    const std::uint64_t before = hash.Compute();
    data.LastLogin = "2031-01-09T07:05:03Z";
    data.InstallTime = "2031-01-01T00:00:00Z";
    EXPECT_EQ(hash.Compute(), before) << "a replay on another day must reach the same hash";
    data.Currency += 5;
    EXPECT_NE(hash.Compute(), before);
    PersistentData::ResetForTesting();
}

} // namespace
} // namespace clawline
