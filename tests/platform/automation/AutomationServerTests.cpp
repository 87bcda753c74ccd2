/*
 * Sends request lines to an automation server over a demo scene and checks the JSON replies, their
 * effect on frames and input, and that the game goes on after a bad request. Ask is the usual
 * path: it passes one line to the server, checks that the reply is one line holding an object, and
 * returns it parsed. The fixture gives the server its screen size, projection, player record and
 * state hash as callbacks, so no window is needed. Pointer and key requests are queued, so a test
 * must run a frame before it looks at the input, while focus changes act at once.
 */
#include "DemoGame.h"
#include "platform/automation/AutomationError.h"
#include "platform/automation/AutomationServer.h"
#include "platform/automation/StateHash.h"
#include "platform/core/Log.h"
#include "support/EngineFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdexcept>

namespace clawline {
namespace {

using Json = nlohmann::ordered_json;
using ::testing::HasSubstr;

class AutomationServerTest : public test::EngineFixture {
protected:
    AutomationServerTest() : _hash(GetEngine()), _server(GetEngine()) {
        test::BuildDemoScene(GetScene());
        // The server works without these callbacks, but then screen, player and hash answer with
        // an error and a node's screen position is null.
        AutomationContext& context = _server.Context();
        context.SetScreenSize([] { return test::DEMO_SCREEN; });
        context.SetWorldToScreen(test::DemoWorldToScreen);
        context.SetPlayerRecord([] { return Json{{"coins", 5}, {"skin", "Gold"}}; });
        context.SetStateHash([this] { return _hash.Compute(); });
        // The value appears in the state reply under this name, beside the server's own fields.
        _server.AddStateField("appState", [] { return "Playing"; });
    }

    Json Ask(std::string_view line) {
        std::string reply = _server.Handle(line);
        // A line break inside the reply would split it in two for a client that reads by lines.
        EXPECT_EQ(reply.find('\n'), std::string::npos) << "a reply is one line";
        // Parsing is told not to throw: text that is not JSON gives a discarded value, which fails
        // the is_object check and gets the raw reply printed.
        Json j = Json::parse(reply, nullptr, false);
        EXPECT_TRUE(j.is_object()) << reply;
        return j;
    }

    AutomationServer& Server() { return _server; }

private:
    // Declared before the server so that it is destroyed after it, because the server's context
    // keeps a lambda that reads it.
    StateHash _hash;
    AutomationServer _server;
};

// Every key the case names must be in the reply with exactly that value.
void ExpectFields(const Json& reply, const Json& expected) {
    // Fields of the reply that the case does not name are let pass, so a case lists only what it
    // is about.
    for (auto& [key, value] : expected.items()) {
        // Indexing a const object by an absent key is undefined, so this check has to stop the
        // helper first. It returns from the helper only, not from the test that called it.
        ASSERT_TRUE(reply.contains(key)) << "no \"" << key << "\" in " << reply.dump();
        EXPECT_EQ(reply[key], value) << "\"" << key << "\" in " << reply.dump();
    }
}

struct RequestCase {
    const char* Name;
    const char* Request;
    const char* Expected;
};

// Each case builds the fixture anew, which is why the State case can expect frame 0 and both
// clocks at 0.
class RequestTable : public AutomationServerTest,
                     public ::testing::WithParamInterface<RequestCase> {};

TEST_P(RequestTable, AnswersAsTheProtocolSays) {
    // The repeated warning is folded into one entry with count 2, so three calls leave two
    // entries. A tail of 2 returns both of them, and a tail of 500 has no more to give.
    Log::Info("hello");
    Log::Warning("careful");
    Log::Warning("careful");
    ExpectFields(Ask(GetParam().Request), Json::parse(GetParam().Expected));
}

// The screen positions fit a centre of (270, 480) on the 540 by 960 screen, ten pixels to a unit
// and a depth of z + 10. The door at (3, 3, 4) gives (300, 510, 14), and the anchor at (-5, 0, 0)
// gives (220, 480, 10). An id comes back with the type it was sent in, "a7" as text and 9 as a
// number, on errors too.
INSTANTIATE_TEST_SUITE_P(
    Requests, RequestTable,
    ::testing::Values(
        RequestCase{"Screen", R"({"cmd":"screen"})", R"({"ok":true,"width":540,"height":960})"},
        RequestCase{"NodeDeepPath", R"({"cmd":"node","path":"Level/Exit/Door"})",
                    R"({"ok":true,"name":"Door","path":"Level/Exit/Door","active":true,
                        "activeInHierarchy":true,"tag":"Pull","layer":0,"position":[3,3,4],
                        "forward":[0,0,1],"screen":[300,510,14],"components":[]})"},
        RequestCase{"NodeComponents", R"({"cmd":"node","path":"Level"})",
                    R"({"ok":true,"path":"Level","tag":"Untagged","components":["LevelData"]})"},
        RequestCase{"NodeLayer", R"({"cmd":"node","path":"Level/Anchor"})",
                    R"({"ok":true,"layer":3,"position":[-5,0,0],"screen":[220,480,10]})"},
        RequestCase{"NodeInactive", R"({"cmd":"node","path":"Level/Hidden"})",
                    R"({"ok":true,"active":false,"activeInHierarchy":false})"},
        RequestCase{"NodeMissing", R"({"cmd":"node","path":"Level/Nope"})",
                    R"({"ok":false,"error":"no node at \"Level/Nope\""})"},
        RequestCase{"RefNotARef", R"({"cmd":"node","ref":"12"})",
                    R"({"ok":false,"error":"\"12\" is not a node ref"})"},
        RequestCase{"RefNoSuchNode", R"({"cmd":"node","ref":"999999:7"})",
                    R"({"ok":false,"error":"no node with ref \"999999:7\""})"},
        RequestCase{"RefAndPath", R"({"cmd":"node","ref":"1:1","path":"Level"})",
                    R"({"ok":false,"error":"give \"path\" or \"ref\", not both"})"},
        RequestCase{"State", R"({"cmd":"state"})",
                    R"({"ok":true,"scene":"","timeScale":1,"frame":0,"time":0,"realtime":0,
                        "pointer":{"held":false,"x":0,"y":0},"appState":"Playing"})"},
        RequestCase{"Player", R"({"cmd":"player"})",
                    R"({"ok":true,"data":{"coins":5,"skin":"Gold"}})"},
        RequestCase{"LogTail", R"({"cmd":"log","tail":2})",
                    R"({"ok":true,"entries":[{"type":"Log","message":"hello","count":1},
                        {"type":"Warning","message":"careful","count":2}]})"},
        RequestCase{"LogTailLongerThanLog", R"({"cmd":"log","tail":500})",
                    R"({"ok":true,"entries":[{"type":"Log","message":"hello","count":1},
                        {"type":"Warning","message":"careful","count":2}]})"},
        RequestCase{"LogTailZero", R"({"cmd":"log","tail":0})", R"({"ok":true,"entries":[]})"},
        RequestCase{"Pointer", R"({"cmd":"pointer","action":"move","x":1,"y":2})",
                    R"({"ok":true})"},
        RequestCase{"ScreenshotHeadless", R"({"cmd":"screenshot","file":"shot.png"})",
                    R"({"ok":false,"error":"screenshots need a window"})"},
        RequestCase{"IdIsEchoed", R"({"cmd":"screen","id":"a7"})", R"({"ok":true,"id":"a7"})"},
        RequestCase{"IdIsEchoedOnErrors", R"({"cmd":"nope","id":9})",
                    R"({"ok":false,"id":9,"error":"unknown command \"nope\""})"},
        RequestCase{"Quit", R"({"cmd":"quit"})", R"({"ok":true})"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(AutomationServerTest, ReplyKeepsOkFirstAndTheNodeFieldsInOrder) {
    Json reply = Ask(R"({"cmd":"node","path":"Player"})");
    // Json is the ordered kind and keeps keys as they stood in the reply; the default nlohmann
    // type would sort them and hide a change of order.
    std::vector<std::string> keys;
    for (auto& [key, value] : reply.items())
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"ok", "name", "path", "ref", "active",
                                              "activeInHierarchy", "tag", "layer", "position",
                                              "forward", "screen", "components"}));
}

TEST_F(AutomationServerTest, ARefNamesItsNodeUntilTheNodeIsGone) {
    // The ref is taken from a reply and sent back unchanged; the test relies on nothing about its
    // form.
    std::string ref = Ask(R"({"cmd":"node","path":"Level/Exit/Door"})")["ref"];
    Json byRef{{"cmd", "node"}, {"ref", ref}};
    EXPECT_EQ(Ask(byRef.dump())["path"], "Level/Exit/Door");

    GetScene().Destroy(*GetScene().FindNode("Level/Exit/Door"));
    // Runs a frame so that the destruction has taken effect before the old ref is used again.
    Ask(R"({"cmd":"step","frames":1})");
    Json reply = Ask(byRef.dump());
    EXPECT_EQ(reply["ok"], false) << "a freed slot must not answer for the node it held";
    EXPECT_THAT(reply["error"].get<std::string>(), HasSubstr("no node with ref"));
}

TEST_F(AutomationServerTest, StepRunsFramesAndReportsTheClocks) {
    Json reply = Ask(R"({"cmd":"step","frames":3})");
    EXPECT_EQ(reply["ok"], true);
    EXPECT_EQ(reply["frame"], 3);
    // A frame lasts 1/60 s, so three make 0.05 s on both clocks while the time scale is 1.
    EXPECT_NEAR(reply["time"].get<double>(), 3.0 / 60.0, 1e-6);
    EXPECT_NEAR(reply["realtime"].get<double>(), 3.0 / 60.0, 1e-6);
    EXPECT_FALSE(reply.contains("ended"));

    Time::SetTimeScale(0);
    // Six more frames bring the count to 3 + 6 = 9 and real time to 9/60 = 0.15 s, while game time
    // stays at 0.05 s.
    reply = Ask(R"({"cmd":"step","frames":6})");
    EXPECT_EQ(reply["frame"], 9);
    EXPECT_NEAR(reply["time"].get<double>(), 3.0 / 60.0, 1e-6) << "paused game time stands";
    EXPECT_NEAR(reply["realtime"].get<double>(), 9.0 / 60.0, 1e-6);

    // Zero frames is a valid request that runs nothing, unlike a request with no count, which runs
    // one.
    EXPECT_EQ(Ask(R"({"cmd":"step","frames":0})")["frame"], 9);
    EXPECT_EQ(Ask(R"({"cmd":"step"})")["frame"], 10) << "one frame when not told";
}

TEST_F(AutomationServerTest, StepStopsWhenTheFrameRunnerCannotGoOn) {
    int runs = 0;
    Server().SetFrameRunner([&] {
        // The third call refuses, so of the ten frames asked for two run and the runner is called
        // three times. The request still succeeds, and "ended" tells the client that it was cut
        // short.
        if (++runs > 2) return false;
        GetEngine().Frame(0.02f);
        return true;
    });
    Json reply = Ask(R"({"cmd":"step","frames":10})");
    EXPECT_EQ(reply["ok"], true);
    EXPECT_EQ(reply["ended"], true);
    EXPECT_EQ(reply["frame"], 2);
    EXPECT_EQ(runs, 3);
}

TEST_F(AutomationServerTest, PointerInputLandsOnTheNextFrame) {
    ExpectFields(Ask(R"({"cmd":"pointer","action":"down","x":300,"y":400.5})"), Json{{"ok", true}});
    EXPECT_FALSE(GetEngine().GetInput().PointerHeld()) << "nothing applies before the next frame";
    Ask(R"({"cmd":"step"})");
    EXPECT_TRUE(GetEngine().GetInput().PointerDown());
    EXPECT_EQ(GetEngine().GetInput().PointerPosition().x, 300.0f);
    // 400.5 has an exact float value, so plain equality is enough to show that the fraction is not
    // rounded away.
    EXPECT_EQ(GetEngine().GetInput().PointerPosition().y, 400.5f);
    Ask(R"({"cmd":"pointer","action":"up","x":310,"y":410})");
    Ask(R"({"cmd":"step"})");
    EXPECT_TRUE(GetEngine().GetInput().PointerUp());
    // After the release the pointer keeps its last position, with held turned off.
    ExpectFields(Ask(R"({"cmd":"state"})"),
                 Json{{"pointer", Json{{"held", false}, {"x", 310}, {"y", 410}}}});
}

TEST_F(AutomationServerTest, RefusedPointerInputIsAnError) {
    // A text returned by the sink is the reason for refusing, and it becomes the error of the
    // request. Click goes through the same sink as pointer, so both requests must pass the refusal
    // on.
    Server().SetPointerSink([](const PointerEvent&) { return std::optional<std::string>("busy"); });
    ExpectFields(Ask(R"({"cmd":"pointer","action":"down","x":1,"y":1})"),
                 Json{{"ok", false}, {"error", "busy"}});
    ExpectFields(Ask(R"({"cmd":"click","path":"Level/Exit/Door"})"),
                 Json{{"ok", false}, {"error", "busy"}});
}

TEST_F(AutomationServerTest, FocusChangesReachTheGameAtOnce) {
    auto* shooter = GetScene().FindComponent<test::Shooter>();
    ASSERT_NE(shooter, nullptr);
    ExpectFields(Ask(R"({"cmd":"focus","focused":false})"), Json{{"ok", true}, {"focused", false}});
    // No frame is stepped between the request and this check, unlike for pointer and key. The
    // count goes up by one for each change that reaches the component.
    EXPECT_EQ(shooter->Focus(), 1) << "between frames, as the window's";
    ExpectFields(Ask(R"({"cmd":"focus","focused":true})"), Json{{"ok", true}, {"focused", true}});
    EXPECT_EQ(shooter->Focus(), 2);
    // The flag has no default, and the number 1 is not taken for true.
    for (const char* bad : {R"({"cmd":"focus"})", R"({"cmd":"focus","focused":1})"})
        ExpectFields(Ask(bad), Json{{"ok", false}, {"error", "\"focused\" must be true or false"}});
    Server().SetFocusSink([](bool) { return std::optional<std::string>("busy"); });
    ExpectFields(Ask(R"({"cmd":"focus","focused":false})"), Json{{"ok", false}, {"error", "busy"}});
    // The refused change did not get to the game, so the count is still 2.
    EXPECT_EQ(shooter->Focus(), 2);
}

TEST_F(AutomationServerTest, AKeyIsQueuedForTheNextFrameAndOnlyTheGamesKeysAreTaken) {
    ExpectFields(Ask(R"({"cmd":"key","key":"Escape"})"), Json{{"ok", true}, {"key", "Escape"}});
    EXPECT_FALSE(GetEngine().GetInput().KeyDown(KeyCode::Escape)) << "not before the next frame";
    Ask(R"({"cmd":"step"})");
    EXPECT_TRUE(GetEngine().GetInput().KeyDown(KeyCode::Escape));
    Ask(R"({"cmd":"step"})");
    EXPECT_FALSE(GetEngine().GetInput().KeyDown(KeyCode::Escape)) << "down for one frame";
    // An absent key, a name outside the ones accepted and a number in place of a name all get the
    // same message.
    for (const char* bad : {R"({"cmd":"key"})", R"({"cmd":"key","key":"Space"})",
                            R"({"cmd":"key","key":"F1"})", R"({"cmd":"key","key":27})"})
        ExpectFields(Ask(bad), Json{{"ok", false}, {"error", "\"key\" must be \"Escape\""}});
}

struct FindCase {
    const char* Name;
    const char* Request;
    std::vector<std::string> Paths;
};

class FindTable : public AutomationServerTest, public ::testing::WithParamInterface<FindCase> {};

TEST_P(FindTable, FindsEveryMatchInHierarchyOrder) {
    Json reply = Ask(GetParam().Request);
    // This has to hold before the loop. An error reply has no "nodes", and indexing it would give
    // null and so an empty list, which is just what the NoMatch case expects.
    ASSERT_EQ(reply["ok"], true) << reply.dump();
    std::vector<std::string> paths;
    for (const Json& node : reply["nodes"])
        paths.push_back(node["path"].get<std::string>());
    // The comparison covers order as well as content, so nodes found in another order fail.
    EXPECT_EQ(paths, GetParam().Paths);
}

// Three nodes carry the tag Pull, and Level/Hidden is inactive: it is left out by default and
// joins the list only with includeInactive. A search that finds nothing still succeeds, with an
// empty list.
INSTANTIATE_TEST_SUITE_P(
    Find, FindTable,
    ::testing::Values(
        FindCase{"Tag", R"({"cmd":"find","tag":"Pull"})", {"Level/Exit/Door", "Level/Anchor"}},
        FindCase{"TagWithInactive",
                 R"({"cmd":"find","tag":"Pull","includeInactive":true})",
                 {"Level/Exit/Door", "Level/Anchor", "Level/Hidden"}},
        FindCase{"Component", R"({"cmd":"find","component":"LevelData"})", {"Level"}},
        FindCase{"ComponentOfTheGame", R"({"cmd":"find","component":"Shooter"})", {"Player"}},
        FindCase{"Name", R"({"cmd":"find","name":"Exit"})", {"Level/Exit"}},
        FindCase{"NoMatch", R"({"cmd":"find","name":"Nothing"})", {}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(AutomationServerTest, FoundNodesCarryTheNodeFields) {
    Json node = Ask(R"({"cmd":"node","path":"Level/Exit/Door"})");
    // "ok" belongs to the reply and not to the node. With it gone, the rest must equal the entry
    // that find returns, so a client can read both in one way.
    node.erase("ok");
    Json found = Ask(R"({"cmd":"find","name":"Door"})");
    ASSERT_EQ(found["nodes"].size(), 1u);
    EXPECT_EQ(found["nodes"][0], node);
}

TEST_F(AutomationServerTest, NodesOffCameraHaveNoScreenPosition) {
    // With a depth of z + 10, z = -20 comes out at -10, behind the camera.
    GetScene().CreateNode("Behind").SetPosition({0, 0, -20});
    EXPECT_TRUE(Ask(R"({"cmd":"node","path":"Behind"})")["screen"].is_null());
}

struct ClickCase {
    const char* Name;
    Vec3 Position;
    bool Button;       ///< a UI element, placed by the UI resolver
    const char* Error; ///< null: the click lands at the screen position
};

class ClickTable : public AutomationServerTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ClickTable, PressesAndReleasesWhereTheNodeShows) {
    const ClickCase& c = GetParam();
    SceneNode& target = GetScene().CreateNode("Target");
    target.SetPosition(c.Position);
    if (c.Button) target.SetTag("Button");
    // Gives a node tagged Button a fixed place and declines the others, which leaves them to the
    // world projection. A button's world position would project elsewhere, so the (100, 50) in the
    // reply shows that resolvers are asked first.
    Server().Context().AddScreenPositionResolver([](const SceneNode& node) -> std::optional<Vec3> {
        if (!node.CompareTag("Button")) return std::nullopt;
        return Vec3{100, 50, 0};
    });
    Json reply = Ask(R"({"cmd":"click","path":"Target"})");
    if (c.Error) {
        ExpectFields(reply, Json{{"ok", false}});
        EXPECT_THAT(reply["error"].get<std::string>(), HasSubstr(c.Error));
        // A press would show only on the next frame, so one has to run before its absence means
        // anything.
        Step();
        EXPECT_FALSE(GetEngine().GetInput().PointerDown()) << "a refused click presses nothing";
        return;
    }
    // A button is expected where the resolver puts it, a world node where the demo projection
    // does.
    std::optional<Vec3> expected =
        c.Button ? std::optional<Vec3>(Vec3{100, 50, 0}) : test::DemoWorldToScreen(c.Position);
    ExpectFields(reply,
                 Json{{"ok", true}, {"path", "Target"}, {"x", expected->x}, {"y", expected->y}});
    // The click queues a press and a release for two separate frames. The game therefore sees
    // PointerDown on this one and PointerUp on the next, where both at once could be missed by
    // code that looks for a held pointer.
    Step();
    EXPECT_TRUE(GetEngine().GetInput().PointerDown());
    EXPECT_EQ(GetEngine().GetInput().PointerPosition().x, expected->x);
    EXPECT_EQ(GetEngine().GetInput().PointerPosition().y, expected->y);
    Step();
    EXPECT_TRUE(GetEngine().GetInput().PointerUp()) << "released on the frame after the press";
}

// (2, -3, 0) projects to 270 + 20 = 290 and 480 - 30 = 450. An x of 100 gives 270 + 1000 = 1270,
// past the 540 pixel width, so that node has a position but not one on the screen. A z of -20
// gives a negative depth and so no position at all, hence the different error.
INSTANTIATE_TEST_SUITE_P(
    Click, ClickTable,
    ::testing::Values(ClickCase{"WorldNode", {2, -3, 0}, false, nullptr},
                      ClickCase{"UiElementBeforeCamera", {2, -3, 0}, true, nullptr},
                      ClickCase{"OffScreen", {100, 0, 0}, false, "off screen"},
                      ClickCase{"BehindCamera", {0, 0, -20}, false, "no place on screen"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(AutomationServerTest, ClickingAnInactiveNodeIsRefused) {
    Json reply = Ask(R"({"cmd":"click","path":"Level/Hidden"})");
    EXPECT_EQ(reply["ok"], false);
    // The path does lead to a node, so the refusal is about its state and not about a failed
    // lookup.
    EXPECT_THAT(reply["error"].get<std::string>(), HasSubstr("not active"));
}

struct MalformedCase {
    const char* Name;
    const char* Line;
    const char* Error;
};

class MalformedTable : public AutomationServerTest,
                       public ::testing::WithParamInterface<MalformedCase> {};

TEST_P(MalformedTable, GetsAnErrorAndTheGameGoesOn) {
    Json reply = Ask(GetParam().Line);
    EXPECT_EQ(reply["ok"], false);
    // Must hold first, because get<std::string> throws when the value is not a string.
    ASSERT_TRUE(reply["error"].is_string());
    EXPECT_THAT(reply["error"].get<std::string>(), HasSubstr(GetParam().Error));

    // The engine is new for each case, so a count above 0 or a filled queue could come only from
    // the refused request.
    EXPECT_EQ(Time::FrameCount(), 0u) << "a refused request runs no frame";
    EXPECT_TRUE(GetEngine().GetInput().QueueEmpty()) << "a refused request queues no input";
    EXPECT_FALSE(Server().QuitRequested());
    // Ends on frame 2 after two frames, which shows both that the server still answers and that
    // the bad line ran nothing.
    ExpectFields(Ask(R"({"cmd":"step","frames":2})"), Json{{"ok", true}, {"frame", 2}});
}

// Spaces and a carriage return alone count as an empty request. 1e300 fits a double, so it parses
// and is refused by the range check on pointer positions, whereas a number like 1e309 already
// fails in the parser and belongs to the table of unreadable lines. Step takes no negative,
// fractional or quoted count, and find wants exactly one key to search by.
INSTANTIATE_TEST_SUITE_P(
    Malformed, MalformedTable,
    ::testing::Values(
        MalformedCase{"Empty", "", "empty request"},
        MalformedCase{"Blank", "  \r", "empty request"},
        MalformedCase{"NotJson", "step 3", "malformed JSON"},
        MalformedCase{"CutShort", R"({"cmd":"step","frames":1)", "malformed JSON"},
        MalformedCase{"NotAnObject", "[1,2]", "must be a JSON object"},
        MalformedCase{"NoCommand", "{}", "\"cmd\" must be a string"},
        MalformedCase{"CommandNotAString", R"({"cmd":5})", "\"cmd\" must be a string"},
        MalformedCase{"UnknownCommand", R"({"cmd":"fly"})", "unknown command \"fly\""},
        MalformedCase{"NegativeFrames", R"({"cmd":"step","frames":-1})", "whole number"},
        MalformedCase{"FramesAsText", R"({"cmd":"step","frames":"3"})", "whole number"},
        MalformedCase{"FractionalFrames", R"({"cmd":"step","frames":2.5})", "whole number"},
        MalformedCase{"TooManyFrames", R"({"cmd":"step","frames":1000001})", "whole number"},
        MalformedCase{"UnknownAction", R"({"cmd":"pointer","action":"hover","x":1,"y":2})",
                      "\"action\""},
        MalformedCase{"PointerWithoutY", R"({"cmd":"pointer","action":"down","x":1})",
                      "\"y\" must be a number"},
        MalformedCase{"PointerOutOfRange", R"({"cmd":"pointer","action":"down","x":1e300,"y":0})",
                      "out of range"},
        MalformedCase{"NodeWithoutPath", R"({"cmd":"node"})", "\"path\" must be a non-empty"},
        MalformedCase{"NodeEmptyPath", R"({"cmd":"node","path":""})", "\"path\" must be"},
        MalformedCase{"FindWithoutKey", R"({"cmd":"find"})", "needs"},
        MalformedCase{"FindTwoKeys", R"({"cmd":"find","tag":"Pull","name":"Door"})", "one of"},
        MalformedCase{"FindBadFlag", R"({"cmd":"find","tag":"Pull","includeInactive":"yes"})",
                      "includeInactive"},
        MalformedCase{"ClickMissingNode", R"({"cmd":"click","path":"Nope"})", "no node"},
        MalformedCase{"LogNegativeTail", R"({"cmd":"log","tail":-3})", "whole number"},
        MalformedCase{"ScreenshotWithoutFile", R"({"cmd":"screenshot"})", "\"file\""}),
    [](const auto& info) { return std::string(info.param.Name); });

struct UnreadableCase {
    const char* Name;
    // Held as std::string and not as a pointer like the other tables, because some lines are put
    // together with Deep when the cases are made.
    std::string Line;
    /// The whole reply, byte for byte.
    std::string Reply;
};

// Builds empty arrays one inside the other: Deep(2) is [[]]. As a field of a request it adds to
// the request object's own level, so Deep(40) makes 41 levels.
std::string Deep(int depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

class UnreadableTable : public AutomationServerTest,
                        public ::testing::WithParamInterface<UnreadableCase> {};

// Lines the parser must not take as they come: answered as malformed, with the id where it can
// still be read, and never as a handler's internal error.
TEST_P(UnreadableTable, IsAnsweredAsMalformedAndTheGameGoesOn) {
    // Goes round Ask to compare the raw text, since parsing would hide a difference in spacing.
    EXPECT_EQ(Server().Handle(GetParam().Line), GetParam().Reply);
    EXPECT_FALSE(Log::Console().Contains(LogType::Error, "automation request failed"));
    ExpectFields(Ask(R"({"cmd":"step","frames":1})"), Json{{"ok", true}, {"frame", 1}});
}

// A line nested too deep loses its id even where the id comes first, as in DeepField. A number
// past a double keeps the id wherever it stands, unless the id holds that number or the line is
// cut short. Digits inside quotes are text: in "a1e309" and "\"9e999" they must not be taken for
// the number that failed, and the escaped quote must not end the string early.
INSTANTIATE_TEST_SUITE_P(
    Lines, UnreadableTable,
    ::testing::Values(
        UnreadableCase{"DeepId", R"({"cmd":"state","id":)" + Deep(5000) + "}",
                       R"({"ok":false,"error":"malformed JSON: the request nests 5001 levels )"
                       R"(deep, more than 32"})"},
        UnreadableCase{"DeepField", R"({"id":3,"cmd":"state","x":)" + Deep(40) + "}",
                       R"({"ok":false,"error":"malformed JSON: the request nests 41 levels )"
                       R"(deep, more than 32"})"},
        UnreadableCase{"NumberPastADouble",
                       R"({"id":7,"cmd":"pointer","action":"down","x":1e309,"y":0})",
                       R"({"ok":false,"id":7,"error":"malformed JSON: number overflow parsing )"
                       R"('1e309'"})"},
        UnreadableCase{"IdAfterTheNumber",
                       R"({"cmd":"pointer","action":"down","x":-2.5E+400,"y":0,"id":"a1e309"})",
                       R"({"ok":false,"id":"a1e309","error":"malformed JSON: number overflow )"
                       R"(parsing '-2.5E+400'"})"},
        UnreadableCase{"StructuredId", R"({"id":{"n":[1,"\"9e999"]},"cmd":"step","frames":1e400})",
                       R"({"ok":false,"id":{"n":[1,"\"9e999"]},"error":"malformed JSON: number )"
                       R"(overflow parsing '1e400'"})"},
        UnreadableCase{"IdIsTheNumber", R"({"id":[1,1e309],"cmd":"state"})",
                       R"({"ok":false,"error":"malformed JSON: number overflow parsing '1e309'"})"},
        UnreadableCase{
            "NumberPastADoubleAndCutShort", R"({"id":7,"cmd":"step","frames":1e309)",
            R"({"ok":false,"error":"malformed JSON: number overflow parsing '1e309'"})"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(AutomationServerTest, IdsNestedWithinTheCapAreEchoed) {
    // The request object is one level itself, so MAX_NESTING - 1 arrays bring the line exactly to
    // the cap. With a cap of 32 that is 31 arrays, and one more would be refused.
    std::string id = std::string(AutomationServer::MAX_NESTING - 1, '[') + "5" +
                     std::string(AutomationServer::MAX_NESTING - 1, ']');
    Json reply = Ask(R"({"cmd":"screen","id":)" + id + "}");
    EXPECT_EQ(reply["ok"], true);
    EXPECT_EQ(reply["id"], Json::parse(id));
}

TEST_F(AutomationServerTest, HashFollowsTheSimulation) {
    Json before = Ask(R"({"cmd":"hash"})");
    ASSERT_EQ(before["ok"], true);
    ASSERT_EQ(before["hash"].get<std::string>().size(), 16u);
    // Two hashes with no frame between them must agree, or the difference after the step would
    // prove nothing.
    EXPECT_EQ(Ask(R"({"cmd":"hash"})")["hash"], before["hash"]) << "asking changes nothing";
    Ask(R"({"cmd":"step"})");
    // One frame without any input is enough to change the hash.
    EXPECT_NE(Ask(R"({"cmd":"hash"})")["hash"], before["hash"]);
}

TEST_F(AutomationServerTest, QuitIsAnsweredAndRemembered) {
    EXPECT_FALSE(Server().QuitRequested());
    EXPECT_EQ(Ask(R"({"cmd":"quit"})")["ok"], true);
    // Quit only sets this flag and the reply still goes out; nothing in the request itself ends
    // the process.
    EXPECT_TRUE(Server().QuitRequested());
}

TEST_F(AutomationServerTest, OtherLayersAddCommandsAndFailingHandlersAreContained) {
    // The handler's own "ok" is overwritten: it returns the text "ignored" and the reply says
    // true. A handler reports failure by throwing, and the message of an AutomationError becomes
    // the error text as it stands.
    Server().AddCommand("echo", [](const Json& request) {
        if (!request.contains("value")) throw AutomationError("echo what?");
        return Json{{"ok", "ignored"}, {"value", request["value"]}};
    });
    // The return type is spelled out because the body only throws and would otherwise be deduced
    // as void.
    Server().AddCommand("broken",
                        [](const Json&) -> Json { throw std::runtime_error("null level"); });
    // Runs when a state request is answered and not when it is added, so the exception surfaces
    // only at the state request below.
    Server().AddStateField("health", []() -> Json { throw std::out_of_range("no player"); });

    EXPECT_EQ(Ask(R"({"cmd":"echo","value":[1,2]})"), Json::parse(R"({"ok":true,"value":[1,2]})"));
    EXPECT_EQ(Ask(R"({"cmd":"echo"})"), Json::parse(R"({"ok":false,"error":"echo what?"})"));
    Json broken = Ask(R"({"cmd":"broken"})");
    EXPECT_EQ(broken["ok"], false);
    EXPECT_THAT(broken["error"].get<std::string>(), HasSubstr("null level"));
    // An exception that is not an AutomationError also leaves an error in the log, where it can be
    // told from a request that was merely wrong.
    EXPECT_TRUE(Log::Console().Contains(LogType::Error, "automation request failed: null level"));
    EXPECT_EQ(Ask(R"({"cmd":"state"})")["ok"], false) << "a field that throws fails the request";
    // Frame 1 is the first of this test: the failed requests before it ran none.
    EXPECT_EQ(Ask(R"({"cmd":"step"})")["frame"], 1) << "and the game goes on";
}

TEST_F(AutomationServerTest, RequestsNeedingAnAbsentProviderSaySo) {
    // A second server on the same engine, with none of the fixture's callbacks set.
    AutomationServer bare(GetEngine());
    for (const char* line : {R"({"cmd":"screen"})", R"({"cmd":"player"})", R"({"cmd":"hash"})"}) {
        Json reply = Json::parse(bare.Handle(line));
        EXPECT_EQ(reply["ok"], false) << line;
        EXPECT_TRUE(reply["error"].is_string()) << line;
    }
    // Looking up a node needs no callback, so the request succeeds and only the screen position is
    // null.
    EXPECT_TRUE(Json::parse(bare.Handle(R"({"cmd":"node","path":"Player"})"))["screen"].is_null());
}

} // namespace
} // namespace clawline
