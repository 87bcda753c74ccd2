#include "support/EngineFixture.h"

#include <gtest/gtest.h>

namespace clawline {
namespace {

class Shape : public Component {};
class Round final : public Shape {};
class Square final : public Shape {};
class Plain final : public Component {};

using ComponentLookupTest = test::EngineFixture;

// Final types are found by their type key, the rest by a cast: both must give the answers a
// cast would, whichever order the components sit in.
TEST_F(ComponentLookupTest, FindsByExactFinalTypeOrByBaseAndNeverTheWrongSibling) {
    SceneNode& node = GetScene().CreateNode("Node");
    Square& square = node.AddComponent<Square>();
    Round& round = node.AddComponent<Round>();
    SceneNode& child = GetScene().CreateNode("Child", &node);
    Plain& plain = child.AddComponent<Plain>();

    EXPECT_EQ(node.GetComponent<Round>(), &round);
    EXPECT_EQ(node.GetComponent<Square>(), &square);
    EXPECT_EQ(node.GetComponent<const Round>(), &round);
    EXPECT_EQ(node.GetComponent<Shape>(), &square) << "the first that is a Shape";
    EXPECT_EQ(node.GetComponent<Plain>(), nullptr);
    EXPECT_EQ(node.GetComponentInChildren<Plain>(), &plain);
    EXPECT_EQ(child.GetComponentInParent<Round>(), &round);
    EXPECT_EQ(node.GetComponentsInChildren<Shape>().size(), 2u);
    EXPECT_EQ(node.GetComponentsInChildren<Square>(), std::vector<Square*>{&square});
    EXPECT_EQ(ComponentAs<Round>(&square), nullptr);
    EXPECT_EQ(ComponentAs<Round>(nullptr), nullptr);
}

} // namespace
} // namespace clawline
