#include "GraphicsTestUtil.h"
#include "platform/graphics/Camera.h"
#include "support/EngineFixture.h"

#include <cmath>
#include <ostream>
#include <string>

namespace clawline {
namespace {

using test::Near;

const float TAN30 = std::tan(30.0f * Mathf::DEG2RAD);
constexpr float ASPECT = 540.0f / 960.0f;

// World points through a 60-degree camera rendering 540 x 960, against positions worked out by
// hand: viewport = 0.5 + 0.5 * (lateral offset / (depth * tan 30 [* aspect])).
struct ProjectionCase {
    std::string name;
    Vec3 cameraPosition;
    Vec3 cameraEuler;
    Vec3 world;
    Vec3 screen; // pixels, origin bottom-left; z = depth along the camera's forward
};

void PrintTo(const ProjectionCase& c, std::ostream* os) {
    *os << c.name;
}

class CameraProjection : public test::EngineFixture,
                         public ::testing::WithParamInterface<ProjectionCase> {};

TEST_P(CameraProjection, LandsWhereHandComputationPutsIt) {
    const ProjectionCase& c = GetParam();
    SceneNode& node = GetScene().CreateNode("Camera");
    node.SetPosition(c.cameraPosition);
    node.SetEulerAngles(c.cameraEuler);
    Camera& camera = node.AddComponent<Camera>();
    camera.SetScreenSize(540, 960);

    EXPECT_TRUE(Near(camera.WorldToScreenPoint(c.world), c.screen, 0.05f));
    // And back: the screen point at that depth is the world point again.
    if (c.screen.z > 0) {
        EXPECT_TRUE(Near(camera.ScreenToWorldPoint(c.screen), c.world, 1e-3f));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, CameraProjection,
    ::testing::Values(
        ProjectionCase{"ViewCentreIsScreenCentre", {}, {}, {0, 0, 10}, {270, 480, 10}},
        ProjectionCase{"TopEdge", {}, {}, {0, 10 * TAN30, 10}, {270, 960, 10}},
        ProjectionCase{
            "RightEdgeUsesTheAspect", {}, {}, {10 * TAN30 * ASPECT, 0, 10}, {540, 480, 10}},
        ProjectionCase{"BottomLeftCorner", {}, {}, {-4 * TAN30 * ASPECT, -4 * TAN30, 4}, {0, 0, 4}},
        ProjectionCase{"HalfwayUpNearby", {}, {}, {0, 2 * TAN30 * 0.5f, 2}, {270, 720, 2}},
        ProjectionCase{"MovedCamera", {3, 2, -4}, {}, {3, 2, 6}, {270, 480, 10}},
        // Yaw 90 turns the camera to look along +x; its right is then -z.
        ProjectionCase{
            "TurnedRight", {}, {0, 90, 0}, {10, 0, -10 * TAN30* ASPECT * 0.5f}, {405, 480, 10}},
        // Positive pitch tips the nose down: a point below ahead lands on the centre.
        ProjectionCase{
            "PitchedDown", {0, 10, 0}, {30, 0, 0}, {0, 10 - 4, 4 * std::sqrt(3.0f)}, {270, 480, 8}},
        // The game's framing: camera behind and above, the firing point in the bottom fifth.
        ProjectionCase{
            "GameFraming", {0, 5.2f, -10}, {20, 0, 0}, {0, 1.6f, -5.5f}, {270, 199.24f, 5.45988f}},
        ProjectionCase{"BehindHasNegativeDepth", {}, {}, {0, 0, -5}, {270, 480, -5}}),
    [](const auto& info) { return info.param.name; });

class CameraTest : public test::EngineFixture {
protected:
    Camera& MakeCamera(const char* name, Vec3 position = {}, Vec3 euler = {}) {
        SceneNode& node = GetScene().CreateNode(name);
        node.SetPosition(position);
        node.SetEulerAngles(euler);
        return node.AddComponent<Camera>();
    }
};

TEST_F(CameraTest, PointsBehindTheCameraHaveNegativeDepthWhereverTheyAre) {
    Camera& camera = MakeCamera("Camera", {1, 2, 3}, {10, 40, 0});
    Vec3 back = camera.Node().Position() - camera.Node().Forward() * 2.0f;
    for (Vec3 offset : {Vec3{0, 0, 0}, Vec3{3, 0, 0}, Vec3{0, -4, 0}, Vec3{1, 1, 1}}) {
        Vec3 p = back + camera.Node().Right() * offset.x + camera.Node().Up() * offset.y;
        EXPECT_NEAR(camera.WorldToScreenPoint(p).z, -2.0f, 1e-4f);
    }
}

TEST_F(CameraTest, ScreenAndViewportConvertByTheScreenSize) {
    Camera& camera = MakeCamera("Camera");
    camera.SetScreenSize(1080, 1920);
    EXPECT_TRUE(Near(camera.ScreenToViewportPoint({540, 480, 7}), {0.5f, 0.25f, 7}, 1e-6f));
    EXPECT_TRUE(Near(camera.ViewportToScreenPoint({0.25f, 1, 0}), {270, 1920, 0}, 1e-4f));
    // A drag of a tenth of the width is 0.1 in viewport units whatever the resolution.
    EXPECT_NEAR(camera.ScreenToViewportPoint({108, 0, 0}).x, 0.1f, 1e-6f);
    EXPECT_FLOAT_EQ(camera.Aspect(), 0.5625f);
}

TEST_F(CameraTest, RaysLeaveFromTheNearPlaneThroughTheScreenPoint) {
    Camera& camera = MakeCamera("Camera", {0, 5, -10}, {20, 0, 0});
    Ray centre = camera.ScreenPointToRay({270, 480, 0});
    EXPECT_TRUE(Near(centre.Direction, camera.Node().Forward(), 1e-5f));
    EXPECT_TRUE(Near(centre.Origin,
                     camera.Node().Position() + camera.Node().Forward() * camera.Near, 1e-4f));

    Ray top = camera.ViewportToWorldRay({0.5f, 1, 0});
    EXPECT_NEAR(Vec3::Angle(top.Direction, camera.Node().Forward()), 30.0f, 1e-3f);
    // Whatever a ray passes through projects back onto the pixel it came from.
    Ray corner = camera.ScreenPointToRay({40, 900, 0});
    Vec3 back = camera.WorldToScreenPoint(corner.GetPoint(25));
    EXPECT_NEAR(back.x, 40, 0.05f);
    EXPECT_NEAR(back.y, 900, 0.05f);
}

// The renderer draws with the matrices; the game aims with WorldToScreenPoint. They must agree.
TEST_F(CameraTest, MatricesAgreeWithThePointConversions) {
    Camera& camera = MakeCamera("Camera", {1, 4, -6}, {25, -15, 0});
    camera.Near = 0.5f;
    camera.Far = 200.0f;
    Matrix4x4 viewProj = camera.ProjectionMatrix() * camera.WorldToCameraMatrix();
    for (Vec3 p : {Vec3{0, 0, 5}, Vec3{-3, 1, 10}, Vec3{4, -2, 30}, Vec3{0, 8, 2}}) {
        Vec3 ndc = viewProj.MultiplyPoint(p);
        Vec3 viewport = camera.WorldToViewportPoint(p);
        EXPECT_NEAR(ndc.x, viewport.x * 2 - 1, 1e-4f);
        EXPECT_NEAR(ndc.y, viewport.y * 2 - 1, 1e-4f);
    }
    Vec3 f = camera.Node().Forward();
    Vec3 o = camera.Node().Position();
    EXPECT_NEAR(viewProj.MultiplyPoint(o + f * camera.Near).z, -1.0f, 1e-4f);
    EXPECT_NEAR(viewProj.MultiplyPoint(o + f * camera.Far).z, 1.0f, 1e-3f);
}

TEST_F(CameraTest, MainPrefersTheTaggedCameraThenTheFirstEnabledOne) {
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera& first = MakeCamera("First");
    Camera& tagged = MakeCamera("Tagged");
    tagged.Node().SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(), &tagged);

    tagged.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), &first);
    first.Node().SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    tagged.SetEnabled(true);
    EXPECT_EQ(Camera::Main(), &tagged);

    GetScene().Destroy(tagged.Node());
    Step();
    EXPECT_EQ(Camera::Main(), nullptr);
}

TEST_F(CameraTest, NewCamerasStartWithTheDefaultScreenSize) {
    Camera::SetDefaultScreenSize(1080, 1920);
    Camera& camera = MakeCamera("Camera");
    Camera::SetDefaultScreenSize(540, 960);
    EXPECT_EQ(camera.ScreenWidth(), 1080);
    EXPECT_EQ(camera.ScreenHeight(), 1920);
    camera.SetScreenSize(0, -5); // a minimised window must not divide by zero
    EXPECT_EQ(camera.ScreenWidth(), 1);
    EXPECT_EQ(camera.ScreenHeight(), 1);
}

TEST(Matrix4x4Test, TrsMatchesTheNodeTransformAndInvertsBack) {
    Quat q = Quat::Euler(30, -50, 10);
    Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, q, {2, 0.5f, 3});
    Vec3 local{0.3f, -1.2f, 4};
    Vec3 expected = Vec3{1, 2, 3} + q * Vec3::Scale({2, 0.5f, 3}, local);
    EXPECT_TRUE(test::Near(m.MultiplyPoint3x4(local), expected, 1e-5f));
    EXPECT_TRUE(test::Near(m.Inverse().MultiplyPoint3x4(expected), local, 1e-4f));
    Matrix4x4 identity = m * m.Inverse();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(identity.At(r, c), r == c ? 1.0f : 0.0f, 1e-5f);
}

} // namespace
} // namespace clawline
