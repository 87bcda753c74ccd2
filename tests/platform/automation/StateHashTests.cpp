/*
 * Checks that a 64-bit hash of the engine's state moves when a piece of that state changes and
 * holds still when nothing does. The fixture builds the demo scene, and the parameterised suite
 * hashes it, applies one mutation and hashes again. Other tests restart the engine to compare two
 * identical runs, plug in extra state through providers, and pin the hex text form and the byte
 * hash. Random and Time are changed through static calls, so that state lives outside the
 * fixture's own members.
 */
#include "DemoGame.h"
#include "platform/automation/StateHash.h"
#include "platform/core/Random.h"
#include "support/EngineFixture.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace clawline {
namespace {

// Carries no data, so adding one tests that the mere presence of a component reaches the hash.
class Marker final : public Component {};

class StateHashTest : public test::EngineFixture {
protected:
    // The hash object is made before the scene is filled, so Compute has to read the scene as it
    // stands at the call.
    StateHashTest() : _hash(GetEngine()) { test::BuildDemoScene(GetScene()); }
    StateHash& Hash() { return _hash; }
    // The result is dereferenced unchecked: the demo scene must keep a node at this path.
    SceneNode& Door() { return *GetScene().FindNode("Level/Exit/Door"); }

private:
    StateHash _hash;
};

struct Mutation {
    const char* Name;
    std::function<void(Engine&, StateHash&, SceneNode& door)> Apply;
};

class HashSeesTheChange : public StateHashTest, public ::testing::WithParamInterface<Mutation> {};

// A mutation must really differ from what the demo scene holds. Setting the door to a layer it
// already had, for instance, would leave the hash equal and fail here.
TEST_P(HashSeesTheChange, OfOneThing) {
    std::uint64_t before = Hash().Compute();
    GetParam().Apply(GetEngine(), Hash(), Door());
    EXPECT_NE(Hash().Compute(), before);
}

// Gives the next representable float, the smallest possible change: 1 becomes about 1.00000012. It
// steps upwards only for inputs below 1e9.
float NextUp(float f) {
    return std::nextafter(f, 1e9f);
}

INSTANTIATE_TEST_SUITE_P(
    Mutations, HashSeesTheChange,
    ::testing::
        Values(Mutation{"PositionByOneUlp",
                        [](Engine&, StateHash&, SceneNode& n) {
                            Vec3 p = n.LocalPosition();
                            // Only the last bit of x moves, so a hash that rounded positions would
                            // miss it.
                            n.SetLocalPosition({NextUp(p.x), p.y, p.z});
                        }},
               Mutation{"Rotation",
                        [](Engine&, StateHash&, SceneNode& n) {
                            n.SetLocalEulerAngles({0, 0.001f, 0});
                        }},
               Mutation{"Scale",
                        [](Engine&, StateHash&, SceneNode& n) {
                            n.SetLocalScale({1, 1, NextUp(1)});
                        }},
               Mutation{"Name", [](Engine&, StateHash&, SceneNode& n) { n.SetName("Door2"); }},
               Mutation{"Tag", [](Engine&, StateHash&, SceneNode& n) { n.SetTag("Untagged"); }},
               Mutation{"Layer", [](Engine&, StateHash&, SceneNode& n) { n.SetLayer(1); }},
               Mutation{"Active", [](Engine&, StateHash&, SceneNode& n) { n.SetActive(false); }},
               Mutation{"Component",
                        [](Engine&, StateHash&, SceneNode& n) { n.AddComponent<Marker>(); }},
               Mutation{"Reparented",
                        [](Engine& e, StateHash&, SceneNode& n) {
                            // Moves the door from Level/Exit up to Level with its name unchanged,
                            // so the parent link itself must count.
                            n.SetParent(e.GetScene().FindNode("Level"), false);
                        }},
               Mutation{"NewNode", [](Engine& e, StateHash&,
                                      SceneNode&) { e.GetScene().CreateNode("Extra"); }},
               Mutation{"RandomDraw", [](Engine&, StateHash&, SceneNode&) { Random::NextUInt(); }},
               Mutation{"Frame", [](Engine& e, StateHash&, SceneNode&) { e.Frame(0.0f); }},
               Mutation{"TimeScale",
                        [](Engine&, StateHash&, SceneNode&) { Time::SetTimeScale(0.5f); }},
               Mutation{
                   "Provider",
                   [](Engine&, StateHash& hash, SceneNode&) {
                       hash.AddJsonProvider("player", [] {
                           return nlohmann::ordered_json{{"coins", 1}};
                       });
                   }}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(StateHashTest, ComponentEnabledFlagCounts) {
    Marker& marker = Door().AddComponent<Marker>();
    // Taken after the component is added, so the enabled flag is the only difference left.
    std::uint64_t enabled = Hash().Compute();
    marker.SetEnabled(false);
    EXPECT_NE(Hash().Compute(), enabled);
}

TEST_F(StateHashTest, ReadingTheSceneChangesNothing) {
    std::uint64_t before = Hash().Compute();
    for (SceneNode* node : GetScene().FindWithTag("Pull", true)) {
        (void)node->Position();
        (void)node->Forward();
        (void)node->TransformVersion();
    }
    EXPECT_EQ(Hash().Compute(), before);
}

TEST_F(StateHashTest, TheSameBuildFromTheSameSeedHashesTheSame) {
    Step(30);
    std::uint64_t first = Hash().Compute();
    RestartEngine();
    // Must come before the build and the steps, so that draws made there repeat those of the first
    // run.
    Random::SetSeed(1234);
    StateHash again(GetEngine());
    test::BuildDemoScene(GetScene());
    Step(30);
    EXPECT_EQ(again.Compute(), first);
}

TEST_F(StateHashTest, ProvidersFeedTheirOwnState) {
    int bodies = 3;
    // Captures bodies by reference, so the later assignment reaches the next Compute without
    // registering again.
    Hash().AddProvider("bodies", [&](Fnv1a& h) { h.AddI64(bodies); });
    std::uint64_t three = Hash().Compute();
    EXPECT_EQ(Hash().Compute(), three);
    bodies = 4;
    EXPECT_NE(Hash().Compute(), three);
    EXPECT_TRUE(Hash().HasProvider("bodies"));
}

TEST(StateHashHex, RoundTripsAndRefusesOtherText) {
    EXPECT_EQ(StateHash::ToHex(0x00ab), "00000000000000ab");
    EXPECT_EQ(StateHash::FromHex("fedcba9876543210"), 0xfedcba9876543210ULL);
    // In turn: empty, too short, a non-hex last letter, 17 digits, and a sign that brings 15
    // digits up to the right length.
    for (const char* bad : {"", "ab", "0123456789abcdeg", "0123456789abcdef0", "-123456789abcdef"})
        EXPECT_FALSE(StateHash::FromHex(bad)) << bad;
}

TEST(Fnv1aHash, MatchesTheReferenceValues) {
    // Published FNV-1a 64 test vectors: the hash must be the standard one, or other tools
    // comparing our hashes would disagree.
    Fnv1a empty;
    EXPECT_EQ(empty.Value(), 0xcbf29ce484222325ULL);
    Fnv1a a;
    a.AddBytes("a", 1);
    EXPECT_EQ(a.Value(), 0xaf63dc4c8601ec8cULL);
    Fnv1a foobar;
    foobar.AddBytes("foobar", 6);
    EXPECT_EQ(foobar.Value(), 0x85944171f73967e8ULL);
}

} // namespace
} // namespace clawline
