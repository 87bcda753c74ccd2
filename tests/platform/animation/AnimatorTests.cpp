/*
 * Checks the parameters of an animator: unset ones read as off or zero, a name and its hash reach
 * the same value, and a trigger stays set until it is reset.
 */
#include "platform/animation/Animator.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

namespace clawline {
namespace {

class AnimatorTest : public test::EngineFixture {};

TEST_F(AnimatorTest, ParametersByNameOrHashDefaultOffAndTriggersStayUntilReset) {
    Animator& a = GetScene().CreateNode("Body").AddComponent<Animator>();
    EXPECT_FALSE(a.GetBool("HasShield"));
    EXPECT_EQ(a.GetFloat("Taunt"), 0.0f);
    a.SetBool("HasShield", true);
    a.SetFloat("Taunt", 0.66f);
    EXPECT_TRUE(a.GetBool("HasShield"));
    EXPECT_EQ(a.GetFloat("Taunt"), 0.66f);
    EXPECT_TRUE(a.GetBool(Animator::StringToHash("HasShield"))) << "names and hashes agree";
    a.SetTrigger("Punch");
    EXPECT_TRUE(a.GetTrigger("Punch"));
    EXPECT_TRUE(a.GetTrigger("Punch")) << "reading leaves it set for the transition that uses it";
    a.ResetTrigger("Punch");
    EXPECT_FALSE(a.GetTrigger("Punch"));
    // This names a state; it has nothing to do with the float parameter "Taunt" set above.
    a.Play("Taunt");
    EXPECT_EQ(a.CurrentState(), "Taunt");
}

} // namespace
} // namespace clawline
