/*
 * Places a BlobShadow on a node and checks the footprint it computes, without drawing anything.
 * The table varies height and scale over the default ground at y = 0; the last test installs a
 * ground probe that supplies the height instead. Current works from the node's present position,
 * so no frame has to run first.
 */
#include "GraphicsTestUtil.h"
#include "platform/graphics/BlobShadow.h"
#include "support/EngineFixture.h"

#include <optional>
#include <ostream>
#include <string>

namespace clawline {
namespace {

using test::Near;

// A shadow of radius 0.5 and opacity 0.5 that is gone 6 m up.
struct HeightCase {
    std::string name;
    Vec3 position;
    float scale;
    float radius;
    float opacity;
};

void PrintTo(const HeightCase& c, std::ostream* os) {
    *os << c.name;
}

class BlobShadowHeights : public test::EngineFixture,
                          public ::testing::WithParamInterface<HeightCase> {};

TEST_P(BlobShadowHeights, LiesOnTheGroundAndFadesWithHeight) {
    const HeightCase& c = GetParam();
    SceneNode& node = GetScene().CreateNode("Prop");
    node.SetPosition(c.position);
    node.SetLocalScale({c.scale, c.scale, c.scale});
    auto& shadow = node.AddComponent<BlobShadow>();
    shadow.Radius = 0.5f;
    shadow.Opacity = 0.5f;
    BlobShadow::Footprint f = shadow.Current();
    EXPECT_TRUE(Near(f.Centre, {c.position.x, 0, c.position.z}, 1e-5f));
    EXPECT_NEAR(f.Radius, c.radius, 1e-5f);
    EXPECT_NEAR(f.Opacity, c.opacity, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Table, BlobShadowHeights,
                         ::testing::Values(HeightCase{"OnTheGround", {1, 0, 2}, 1, 0.5f, 0.5f},
                                           HeightCase{"HalfwayUp", {1, 3, 2}, 1, 0.4125f, 0.25f},
                                           HeightCase{"TooHigh", {0, 9, 0}, 1, 0.325f, 0.0f},
                                           HeightCase{"SunkIn", {0, -0.3f, 0}, 1, 0.5f, 0.5f},
                                           HeightCase{"ScaledUp", {0, 0, 0}, 2, 1.0f, 0.5f}),
                         [](const auto& info) { return info.param.name; });

class BlobShadowProbe : public test::EngineFixture {
protected:
    // The probe is static and would outlive the test, so it is cleared here even when an assertion
    // fails.
    ~BlobShadowProbe() override { BlobShadow::SetGroundProbe(nullptr); }
};

TEST_F(BlobShadowProbe, UsesTheGroundTheProbeFindsAndHidesOverNothing) {
    SceneNode& node = GetScene().CreateNode("Enemy");
    node.SetPosition({0, 5, 0});
    auto& shadow = node.AddComponent<BlobShadow>();
    BlobShadow::SetGroundProbe([](Vec3 from) -> std::optional<float> {
        if (from.x > 10) return std::nullopt; // off the edge of the level
        return 4.0f;                          // standing on a platform
    });
    EXPECT_NEAR(shadow.Current().Centre.y, 4.0f, 1e-6f);
    // The gap is measured from the platform, 5 - 4 = 1 m, so little has faded.
    EXPECT_GT(shadow.Current().Opacity, 0.4f);
    node.SetPosition({11, 5, 0});
    EXPECT_EQ(shadow.Current().Opacity, 0.0f);
}

} // namespace
} // namespace clawline
