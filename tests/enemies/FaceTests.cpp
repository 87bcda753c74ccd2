/*
 * Checks how an enemy's expression is chosen and drawn, in two layers. The first puts the handler
 * over a plain Animator and reads the triggers and numbers it sets; the second builds a whole
 * enemy and looks at which feature nodes its FaceAnimator shows after a frame. Between them they
 * follow the path from SetAnimation through the controller to the visible face, including None,
 * closed eyes and a face switched off and on.
 */
#include "enemies/EnemyBuilder.h"
#include "enemies/EnemyController.h"
#include "enemies/FaceAnimator.h"
#include "enemies/FaceExpressionHandler.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace clawline::test {
namespace {

// None comes after the real expressions, so its value is their count: twelve, with values 0 to 11.
// An expression added before None is tested without a change here.
constexpr int EXPRESSIONS = static_cast<int>(EFaceAnimName::None);

class FaceHandlerTest : public EngineFixture {
protected:
    /// A handler over a plain controller, so the test reads every parameter it sets.
    FaceExpressionHandler& Handler() {
        SceneNode& node = GetScene().CreateNode("Face");
        // The controller is added first so that the handler finds it from the start; the other
        // order costs a first call, as a later test shows.
        _animator = &node.AddComponent<Animator>();
        return node.AddComponent<FaceExpressionHandler>();
    }
    Animator& Controller() { return *_animator; }

    // An expression's trigger bears the expression's name, so the names are tried one by one.
    bool AnyExpressionTrigger() {
        for (int i = 0; i < EXPRESSIONS; ++i)
            if (Controller().GetTrigger(FaceAnimName(static_cast<EFaceAnimName>(i)))) return true;
        return false;
    }
    bool AnyTrigger() { return Controller().GetTrigger("ChangeState") || AnyExpressionTrigger(); }

private:
    Animator* _animator = nullptr;
};

class EveryExpression : public FaceHandlerTest, public ::testing::WithParamInterface<int> {};

TEST_P(EveryExpression, LeavesTheShownOneAndEntersItWithItsVariant) {
    auto face = static_cast<EFaceAnimName>(GetParam());
    std::string name(FaceAnimName(face));
    FaceExpressionHandler& handler = Handler();
    // The second value picks the variant and goes to the parameter named after the face with
    // Number added, such as AngryNumber.
    handler.SetAnimation({face, 0.66f});
    EXPECT_TRUE(Controller().GetTrigger("ChangeState"));
    EXPECT_TRUE(Controller().GetTrigger(name));
    EXPECT_FLOAT_EQ(Controller().GetFloat(name + "Number"), 0.66f);
    EXPECT_EQ(handler.currentFaceAnim, face);

    // Asked again for what it shows: nothing at all is fired.
    Controller().ResetTrigger("ChangeState");
    // No frame runs here to use up the triggers, so they are cleared by hand; one set afterwards
    // must come from the second call. The variant stays 0.66, not 0.2, since a repeat is dropped
    // whole.
    Controller().ResetTrigger(name);
    handler.SetAnimation({face, 0.2f});
    EXPECT_FALSE(AnyTrigger());
    EXPECT_FLOAT_EQ(Controller().GetFloat(name + "Number"), 0.66f);
}

INSTANTIATE_TEST_SUITE_P(Faces, EveryExpression, ::testing::Range(0, EXPRESSIONS),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(
                                 FaceAnimName(static_cast<EFaceAnimName>(info.param)));
                         });

TEST_F(FaceHandlerTest, NoneLeavesTheShownExpressionLogsAndIsRecorded) {
    FaceExpressionHandler& handler = Handler();
    handler.SetAnimation({EFaceAnimName::Angry, 0});
    Controller().ResetTrigger("ChangeState");
    Controller().ResetTrigger("Angry");
    // None has no expression to enter: the shown one is left through ChangeState alone, and None
    // still becomes the current one despite the error.
    handler.SetAnimation({EFaceAnimName::None, 0});
    EXPECT_TRUE(Controller().GetTrigger("ChangeState"));
    EXPECT_FALSE(AnyExpressionTrigger());
    EXPECT_EQ(handler.currentFaceAnim, EFaceAnimName::None);
    EXPECT_TRUE(Log::Console().Contains(
        LogType::Error, "This animation does not exist yet!!! Animation Name: None"));
}

TEST_F(FaceHandlerTest, WithoutAControllerTheFirstCallOnlyFindsIt) {
    SceneNode& node = GetScene().CreateNode("Face");
    FaceExpressionHandler& handler = node.AddComponent<FaceExpressionHandler>();
    Animator& animator = node.AddComponent<Animator>();
    // The handler was added when there was no Animator. This call stores the one it finds and
    // drops the request, so the same request must be made again to take effect.
    handler.SetAnimation({EFaceAnimName::Fear, 0});
    EXPECT_EQ(handler.faceAnimator.Get(), &animator);
    EXPECT_EQ(handler.currentFaceAnim, EFaceAnimName::None);
    EXPECT_FALSE(animator.GetTrigger("ChangeState"));
    handler.SetAnimation({EFaceAnimName::Fear, 0});
    EXPECT_EQ(handler.currentFaceAnim, EFaceAnimName::Fear);
}

/// Faces as the game builds them, on an enemy's head.
class BuiltFaceTest : public EngineFixture {
protected:
    BuiltFaceTest() {
        EnemyLook look;
        enemy = EnemyBuilder::Build(GetScene(), nullptr, look).GetComponent<EnemyController>();
        // The frame lets the animator enter the starting face, which the tests rely on.
        Step();
    }
    FaceExpressionHandler& Face() { return *enemy->Face; }
    // The cast holds because a built enemy's controller is a FaceAnimator. Inside this class the
    // method's name hides the platform's Animator type.
    FaceAnimator& Animator() { return *static_cast<FaceAnimator*>(Face().faceAnimator.Get()); }
    /// The features showing now, by node.
    std::set<const SceneNode*> Shown() {
        std::set<const SceneNode*> shown;
        // ActiveSelf reads the feature's own switch, so a hidden parent would not change the
        // result.
        for (const FaceFeature& f : Animator().Features)
            if (f.Node->ActiveSelf()) shown.insert(f.Node.Get());
        return shown;
    }

    EnemyController* enemy = nullptr;
};

TEST_F(BuiltFaceTest, EachOfTheTwelveExpressionsDrawsAFaceOfItsOwn) {
    EXPECT_EQ(Animator().Expression(), EFaceAnimName::Angry) << "the starting face";
    std::vector<std::set<const SceneNode*>> faces;
    for (int i = 0; i < EXPRESSIONS; ++i) {
        auto face = static_cast<EFaceAnimName>(i);
        Face().SetAnimation({face, 0});
        Step();
        EXPECT_EQ(Animator().Expression(), face);
        EXPECT_EQ(Animator().CurrentState(), FaceAnimName(face));
        std::set<const SceneNode*> shown = Shown();
        EXPECT_GE(shown.size(), 3u) << FaceAnimName(face) << ": eyes and a mouth at least";
        // Each face is compared with those before it, 66 pairs for twelve, so two expressions
        // drawn with the same set of features fail by name.
        for (std::size_t j = 0; j < faces.size(); ++j)
            EXPECT_NE(shown, faces[j]) << FaceAnimName(face) << " looks like "
                                       << FaceAnimName(static_cast<EFaceAnimName>(j));
        faces.push_back(shown);
    }
    Face().SetAnimation({EFaceAnimName::None, 0});
    Step();
    EXPECT_EQ(Animator().CurrentState(), FaceAnimator::NEUTRAL);
    EXPECT_EQ(Animator().Expression(), EFaceAnimName::None);
}

TEST_F(BuiltFaceTest, ClosingTheEyesHidesBothAndKeepsTheExpression) {
    Face().CloseEyes();
    EXPECT_FALSE(Face().leftEye->ActiveSelf());
    EXPECT_FALSE(Face().rightEye->ActiveSelf());
    // Closing the eyes acts at once; the frame is there to let the animator run and show that it
    // keeps its expression.
    Step();
    EXPECT_EQ(Animator().Expression(), EFaceAnimName::Angry);
    Face().OpenEyes();
    EXPECT_TRUE(Face().leftEye->ActiveSelf());
    EXPECT_TRUE(Face().rightEye->ActiveSelf());
}

TEST_F(BuiltFaceTest, AFaceHiddenAndShownAgainKeepsWhatItShowed) {
    // Tearful is not the starting face, so a fall back to Angry on showing the enemy again would
    // be caught.
    Face().SetAnimation({EFaceAnimName::Tearful, 0});
    Step();
    enemy->Node().SetActive(false);
    Step();
    enemy->Node().SetActive(true);
    Step();
    EXPECT_EQ(Animator().Expression(), EFaceAnimName::Tearful);
}

} // namespace
} // namespace clawline::test
