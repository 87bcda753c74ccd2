/*
 * Loads the test scene and checks that it runs without any input: the camera frames the firing
 * point, the claw is shot again and again, and the chain stretches and sways. The fixture loads
 * the scene before each test and resets RenderSettings afterwards, since those settings are shared
 * and the scene changes the fog colour.
 */
#include "platform/graphics/BlobShadow.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/ChainRenderer.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/RenderSettings.h"
#include "scenes/TestScene.h"
#include "scenes/TestSceneMotion.h"
#include "support/EngineFixture.h"

#include <algorithm>

namespace clawline {
namespace {

class TestSceneTest : public test::EngineFixture {
protected:
    TestSceneTest() {
        GetEngine().Scenes().Register(TestScene::NAME, TestScene::Build);
        GetEngine().Scenes().LoadScene(TestScene::NAME);
    }
    ~TestSceneTest() override { RenderSettings::Reset(); }
};

// The program shows this scene headless and in the window alike; it has to run on its own.
TEST_F(TestSceneTest, FramesTheClawAtTheBottomCentreAndKeepsShooting) {
    Camera* camera = Camera::Main();
    ASSERT_NE(camera, nullptr);
    EXPECT_TRUE(camera->Node().CompareTag("MainCamera"));
    SceneNode* firingPoint = GetScene().FindByName("FiringPoint");
    ASSERT_NE(firingPoint, nullptr);
    // Viewport x and y run from 0 to 1 across the screen, and a positive z means in front of the
    // camera.
    Vec3 onScreen = camera->WorldToViewportPoint(firingPoint->Position());
    EXPECT_NEAR(onScreen.x, 0.5f, 0.01f);
    EXPECT_LT(onScreen.y, 0.3f);
    EXPECT_GT(onScreen.z, 0.0f);

    auto* chain = firingPoint->GetComponent<ChainRenderer>();
    ASSERT_NE(chain, nullptr);
    ASSERT_TRUE(chain->End);
    EXPECT_TRUE(chain->LinkMaterial()->Emits()) << "the default chain glows";

    auto* motion = GetScene().FindComponent<TestSceneMotion>();
    ASSERT_NE(motion, nullptr);
    // Length and sway rise and fall with each shot, so the peaks over all 240 steps are kept; the
    // values at the last step would depend on where in a shot the loop happens to end.
    float longest = 0;
    float strongestSway = 0;
    for (int i = 0; i < 240; ++i) {
        Step();
        longest = std::max(longest, chain->Length());
        strongestSway = std::max(strongestSway, chain->SwayMultiplier);
    }
    EXPECT_GE(motion->Shots(), 2);
    EXPECT_GT(longest, 5.0f) << "the claw flies out";
    EXPECT_GT(strongestSway, 2.0f) << "every shot whips the chain";
    EXPECT_FALSE(BlobShadow::Live().empty());
    EXPECT_EQ(RenderSettings::FogColor(), TestScene::SKY_BOTTOM);
}

} // namespace
} // namespace clawline
