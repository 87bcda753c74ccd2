/*
 * Plays the demo game through an AutomationDriver, records it, and checks that a replay in a fresh
 * engine ends in the same state hash. RecordSession or a list of protocol requests makes the
 * recording, NewProcess replaces the engine, and a second StartDriver plays the file back. Frame
 * returns false once a replay is used up, and Finish returns the exit status: 0 for a good run, 1
 * for a replay that diverged. Further tests cover refused starts, warnings, the end of the request
 * stream and the command line flags. The string stream of the fixture is shared by all drivers of
 * a test.
 */
#include "DemoGame.h"
#include "platform/automation/AutomationCommandLine.h"
#include "platform/automation/AutomationDriver.h"
#include "platform/automation/InputReplayer.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "support/EngineFixture.h"

#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

namespace clawline {
namespace {

using Json = nlohmann::ordered_json;
using ::testing::HasSubstr;

// Uneven frame lengths, as a window under load gives them, including a stall past the cap.
constexpr float DELTAS[] = {1.0f / 60.0f, 0.0171f, 0.0159f, 0.0334f, 0.0004f,
                            0.0166f,      0.5f,    0.0161f, 0.021f};
constexpr int SESSION_FRAMES = 300;

/// A scripted player: every 40 frames a press, a drag across the screen and a release; a focus
/// loss in the middle, and an Escape before and after the release of frame 181 that it holds.
/// Returns the frames run.
int PlaySession(AutomationDriver& driver) {
    int frames = 0;
    for (int i = 0; i < SESSION_FRAMES; ++i) {
        int phase = i % 40;
        // The pointer jumps 37 px a frame and wraps inside the 540 px screen: frame 14 is at 518,
        // frame 15 at 15.
        float x = static_cast<float>((i * 37) % 540);
        if (phase == 5) driver.QueuePointer({PointerAction::Down, {x, 300}});
        if (phase > 5 && phase < 21)
            driver.QueuePointer({PointerAction::Move, {x, 300.5f + phase}});
        // Releases fall on i = 21, 61 and so on up to 261, seven in all. None lies in the focus
        // loss from 150 to 170, and the one at 181 is the only one held back, which leaves six to
        // fire.
        if (phase == 21) driver.QueuePointer({PointerAction::Up, {x, 320}});
        if (i == 150) driver.NotifyFocus(false);
        if (i == 170) driver.NotifyFocus(true);
        if (i == 175 || i == 190) driver.QueueKey(KeyCode::Escape);
        // Nine deltas against a gesture of 40 frames line up again only after 360 frames, so
        // within these 300 no two gestures get the same sequence of lengths.
        if (driver.Frame(DELTAS[i % std::size(DELTAS)])) ++frames;
    }
    return frames;
}

class ReplayTest : public test::EngineFixture {
protected:
    std::string RecordingFile() const { return (DataFolder() / "run.rec").string(); }

    /// Starts a driver and builds the game, in the order the program must: seed first.
    std::unique_ptr<AutomationDriver> StartDriver(AutomationOptions options) {
        // _in[0] is -1 unless OpenInput has run, so a test that sends requests through the pipe
        // must call it before this method.
        auto driver =
            std::make_unique<AutomationDriver>(GetEngine(), std::move(options), _in[0], _output);
        std::string error;
        // An EXPECT, since ASSERT cannot be used in a function that returns a value: after a
        // failed start the scene is still built and the driver handed back.
        EXPECT_TRUE(driver->Start(error)) << error;
        // Building the scene enables the Shooter, whose Sparks routine draws from the generator. A
        // scene built before Start could draw from the wrong seed.
        test::BuildDemoScene(GetScene());
        return driver;
    }

    /// Records the scripted session; returns the state hash it ended with.
    std::uint64_t RecordSession() {
        AutomationOptions options;
        options.RecordFile = RecordingFile();
        options.Seed = 77;
        options.Meta = {{"width", 540}, {"height", 960}};
        // The driver lives only inside this method, so it is gone before a caller restarts the
        // engine it was built on.
        auto driver = StartDriver(options);
        EXPECT_EQ(PlaySession(*driver), SESSION_FRAMES);
        std::uint64_t hash = driver->Hash().Compute();
        EXPECT_EQ(driver->Finish(), 0);
        return hash;
    }

    /// A fresh engine as a new process would have, with the generator somewhere else entirely.
    void NewProcess() {
        RestartEngine();
        // With a different seed and one number already drawn, a replay that failed to set the
        // recorded seed would show up in the hash.
        Random::SetSeed(999);
        Random::NextUInt();
        // Later checks count log lines, so those of the recording run must not be among them.
        Log::Console().Clear();
    }

    std::ostringstream& Output() { return _output; }
    void OpenInput() { ASSERT_EQ(::pipe(_in), 0); }
    // Needs OpenInput first. The text must go out in a single write, which fits the short requests
    // used here.
    void Send(std::string_view text) {
        ASSERT_EQ(::write(_in[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }
    void CloseInput() {
        if (_in[1] >= 0) ::close(_in[1]);
        // Marks the end as closed, so the destructor can call this again after a test has done so.
        _in[1] = -1;
    }

    // The drivers are locals of the test bodies and gone by now, so no transport still reads the
    // descriptor closed here.
    ~ReplayTest() override {
        CloseInput();
        if (_in[0] >= 0) ::close(_in[0]);
    }

private:
    int _in[2] = {-1, -1};
    std::ostringstream _output;
};

TEST_F(ReplayTest, ARecordedRunReplaysToTheSameStateHash) {
    std::uint64_t recorded = RecordSession();
    NewProcess();

    AutomationOptions options;
    options.ReplayFile = RecordingFile();
    options.PrintStateHash = true;
    options.Meta = {{"width", 540}, {"height", 960}};
    auto driver = StartDriver(options);
    EXPECT_EQ(Random::Seed(), 77u) << "the recording's seed";
    int frames = 0;
    // Whatever delta the display would give, the recorded ones drive the run.
    while (driver->Frame(0.25f))
        ++frames;
    EXPECT_EQ(frames, SESSION_FRAMES);
    EXPECT_FALSE(driver->Frame(0.25f)) << "a used-up replay runs nothing more";
    // The extra call to Frame above must not have advanced the game's frame count.
    EXPECT_EQ(Time::FrameCount(), static_cast<std::uint64_t>(SESSION_FRAMES));

    auto* shooter = GetScene().FindComponent<test::Shooter>();
    ASSERT_NE(shooter, nullptr);
    EXPECT_GT(shooter->ShotsFired(), 3) << "the recorded taps were played";
    EXPECT_EQ(shooter->Focus(), 2) << "the recorded focus changes were played";
    EXPECT_EQ(shooter->Keys(), 2) << "the recorded keys were played";

    EXPECT_EQ(driver->Hash().Compute(), recorded);
    EXPECT_TRUE(driver->Replayer()->Verified());
    EXPECT_EQ(driver->Finish(), 0);
    // RecordSession leaves PrintStateHash off, so the replay's hash line is all the shared stream
    // may hold.
    EXPECT_EQ(Output().str(), "state-hash " + StateHash::ToHex(recorded) + "\n");
    EXPECT_EQ(Log::Console().CountStartingWith(LogType::Log, "replay of 300 frames matches"), 1);
}

TEST_F(ReplayTest, AReplayThatPartsFromItsRunSaysWhen) {
    RecordSession();
    // Nudge one drag of frame 87 (index 86): the aim turns differently from then on.
    Result<InputRecording> recording = InputRecording::Load(RecordingFile());
    ASSERT_TRUE(recording) << recording.ErrorText();
    // 86 % 40 is 6, a drag frame of PlaySession, so it holds exactly one Move and nothing else.
    ASSERT_EQ(recording.Value().Frames[86].Pointer.size(), 1u);
    // For the Shooter, 50 px shift the target angle by 50 * 0.1 = 5 degrees and the drift by 0.05,
    // enough to change the state from this frame on.
    recording.Value().Frames[86].Pointer[0].Position.x += 50;
    {
        // The block closes the stream, so the whole text is on disk before the next driver loads
        // it.
        std::ofstream out(RecordingFile(), std::ios::trunc);
        recording.Value().Write(out);
    }
    NewProcess();

    AutomationOptions options;
    options.ReplayFile = RecordingFile();
    auto driver = StartDriver(options);
    // The delta passed in does not matter during a replay; the recorded one is used.
    while (driver->Frame(0))
        ;
    EXPECT_TRUE(driver->Replayer()->Diverged());
    EXPECT_EQ(driver->Replayer()->DivergedAtFrame(), 120u) << "the first checkpoint after it";
    EXPECT_FALSE(driver->Replayer()->Verified());
    EXPECT_EQ(driver->Finish(), 1);
    EXPECT_EQ(Log::Console().CountStartingWith(LogType::Error, "replay diverged by frame 120"), 1)
        << "one line for the first parting, not one per checkpoint";
}

TEST_F(ReplayTest, WhileReplayingOnlyTheRecordingGivesInput) {
    RecordSession();
    NewProcess();
    AutomationOptions options;
    options.ReplayFile = RecordingFile();
    auto driver = StartDriver(options);
    driver->QueuePointer({PointerAction::Down, {1, 1}});
    EXPECT_TRUE(GetEngine().GetInput().QueueEmpty()) << "the live mouse is ignored";
    Json reply =
        Json::parse(driver->Server().Handle(R"({"cmd":"pointer","action":"down","x":1,"y":1})"));
    EXPECT_EQ(reply["ok"], false);
    EXPECT_THAT(reply["error"].get<std::string>(), HasSubstr("replay"));
    reply = Json::parse(driver->Server().Handle(R"({"cmd":"focus","focused":false})"));
    EXPECT_EQ(reply["ok"], false);
    EXPECT_THAT(reply["error"].get<std::string>(), HasSubstr("replay"));
    // No frame has run yet, so the recorded focus changes, the first at frame 150, are still to
    // come and any count here would be the refused request's.
    EXPECT_EQ(GetScene().FindComponent<test::Shooter>()->Focus(), 0);
    reply = Json::parse(driver->Server().Handle(R"({"cmd":"key","key":"Escape"})"));
    EXPECT_EQ(reply["ok"], false);
    driver->QueueKey(KeyCode::Escape);
    EXPECT_TRUE(GetEngine().GetInput().QueueEmpty()) << "the live keyboard is ignored";
    // 500 frames are asked for but the recording holds 300, so the reply reports frame 300 and the
    // end.
    reply = Json::parse(driver->Server().Handle(R"({"cmd":"step","frames":500})"));
    EXPECT_EQ(reply["frame"], SESSION_FRAMES);
    EXPECT_EQ(reply["ended"], true) << "stepping runs the replay, and stops at its end";
}

TEST_F(ReplayTest, ARunDrivenByTheProtocolRecordsAndReplaysHeadless) {
    OpenInput();
    AutomationOptions options;
    options.Automation = true;
    options.RecordFile = RecordingFile();
    options.PrintStateHash = true;
    options.Seed = 5;
    auto driver = StartDriver(options);
    // All requests are sent before serving starts. The replies are numbered in this order: 0 is
    // the first step, 1 the bad line, 3 the step to frame 15, 7 the step to frame 60, 9 the quit.
    // The step after the quit must get no answer.
    Send(R"({"cmd":"step","frames":10})"
         "\n"
         "this is not json\n"
         R"({"cmd":"pointer","action":"down","x":200,"y":300})"
         "\n"
         R"({"cmd":"step","frames":5})"
         "\n"
         R"({"cmd":"pointer","action":"move","x":400,"y":300})"
         "\n"
         R"({"cmd":"step","frames":5})"
         "\n"
         R"({"cmd":"pointer","action":"up","x":400,"y":300})"
         "\n"
         R"({"cmd":"step","frames":40})"
         "\n"
         R"({"cmd":"find","component":"Shooter"})"
         "\n"
         R"({"cmd":"quit"})"
         "\n"
         R"({"cmd":"step","frames":1})"
         "\n");
    int passes = 0;
    // ServeRequests returns false once the quit has been handled, which ends the loop.
    while (driver->ServeRequests(-1))
        ++passes;
    EXPECT_TRUE(driver->QuitRequested());
    EXPECT_EQ(driver->Finish(), 0);

    std::vector<Json> replies;
    std::string hashLine;
    std::istringstream lines(Output().str());
    for (std::string line; std::getline(lines, line);) {
        // The hash line shares the stream with the replies but is not JSON, so it is set aside
        // before parsing and kept to compare with the replay's.
        if (line.starts_with("state-hash ")) {
            hashLine = line;
            continue;
        }
        replies.push_back(Json::parse(line));
    }
    ASSERT_EQ(replies.size(), 10u) << "one reply per request up to the quit, none after\n"
                                   << Output().str();
    EXPECT_EQ(replies[0]["frame"], 10);
    EXPECT_EQ(replies[1]["ok"], false) << "the malformed line is answered";
    EXPECT_EQ(replies[3]["frame"], 15) << "and the game went on";
    EXPECT_EQ(replies[7]["frame"], 60);
    EXPECT_EQ(replies[9], Json::parse(R"({"ok":true})"));
    ASSERT_FALSE(hashLine.empty());
    EXPECT_GT(GetScene().FindComponent<test::Shooter>()->ShotsFired(), 0);
    // The driver has to go before NewProcess replaces the engine it was built on.
    driver.reset();

    NewProcess();
    AutomationOptions replay;
    replay.ReplayFile = RecordingFile();
    replay.PrintStateHash = true;
    // Emptied so that the comparison below sees only what the replay writes.
    Output().str("");
    driver = StartDriver(replay);
    while (driver->Frame(1.0f / 30.0f))
        ;
    EXPECT_EQ(driver->Finish(), 0);
    EXPECT_EQ(Output().str(), hashLine + "\n") << "the same state hash at exit";
    EXPECT_TRUE(driver->Replayer()->Verified());
}

TEST_F(ReplayTest, FocusChangesAskedForOverTheProtocolAreRecorded) {
    AutomationOptions options;
    options.RecordFile = RecordingFile();
    auto driver = StartDriver(options);
    AutomationServer& server = driver->Server();
    // Handle is called directly, so this test needs neither a pipe nor the Automation option.
    server.Handle(R"({"cmd":"step","frames":3})");
    server.Handle(R"({"cmd":"focus","focused":false})");
    server.Handle(R"({"cmd":"step","frames":3})");
    server.Handle(R"({"cmd":"focus","focused":true})");
    server.Handle(R"({"cmd":"step","frames":3})");
    EXPECT_EQ(GetScene().FindComponent<test::Shooter>()->Focus(), 2);
    EXPECT_EQ(driver->Finish(), 0);
    driver.reset();

    NewProcess();
    AutomationOptions replay;
    replay.ReplayFile = RecordingFile();
    driver = StartDriver(replay);
    while (driver->Frame(1.0f / 60.0f))
        ;
    // The replay sends no focus request of its own, so both changes must have come from the file.
    EXPECT_EQ(GetScene().FindComponent<test::Shooter>()->Focus(), 2);
}

TEST_F(ReplayTest, ServingEndsWhenTheRequestsStop) {
    OpenInput();
    AutomationOptions options;
    options.Automation = true;
    auto driver = StartDriver(options);
    Send(R"({"cmd":"step","frames":3})");
    CloseInput();
    while (driver->ServeRequests(-1))
        ;
    // The loop ends on a closed input as it does on a quit; this flag tells the two apart.
    EXPECT_FALSE(driver->QuitRequested());
    EXPECT_EQ(Time::FrameCount(), 3u) << "a last request without a line break still counts";
    EXPECT_TRUE(Log::Console().Contains(LogType::Log, "automation input closed; quitting"));
}

TEST_F(ReplayTest, WithoutAutomationServingNeverWaits) {
    auto driver = StartDriver({});
    // Even with -1 as the time limit the call returns true at once, so the same main loop works
    // without automation.
    EXPECT_TRUE(driver->ServeRequests(-1));
    EXPECT_TRUE(driver->Frame(0.02f));
    EXPECT_EQ(Time::FrameCount(), 1u);
}

TEST_F(ReplayTest, AReplayWarnsWhenItIsNotRunTheWayItWasRecorded) {
    RecordSession();
    NewProcess();
    AutomationOptions options;
    options.ReplayFile = RecordingFile();
    options.Seed = 3;
    options.Meta = {{"width", 720}, {"height", 960}};
    auto driver = StartDriver(options);
    EXPECT_EQ(Random::Seed(), 77u);
    EXPECT_TRUE(
        Log::Console().Contains(LogType::Warning, "replaying with the recording's seed 77, not 3"));
    EXPECT_TRUE(Log::Console().Contains(
        LogType::Warning,
        "the recording was made with width = 540, this run has 720; the replay may differ"));
    // Only the width differs. The equal height must not be reported, hence exactly one such
    // warning.
    EXPECT_EQ(Log::Console().CountStartingWith(LogType::Warning, "the recording was made with"), 1);
}

// Record and Replay choose which options receive File; with both set, both get the same path.
struct StartCase {
    const char* Name;
    bool Record;
    bool Replay;
    const char* File; ///< relative to the test's folder
    const char* Error;
};

class StartFailure : public ReplayTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartFailure, NamesTheProblem) {
    const StartCase& c = GetParam();
    std::string file = (DataFolder() / c.File).string();
    {
        // Written for each case, though only those that name garbage.rec use it.
        std::ofstream garbage(DataFolder() / "garbage.rec");
        garbage << "not a recording\n";
    }
    AutomationOptions options;
    if (c.Record) options.RecordFile = file;
    if (c.Replay) options.ReplayFile = file;
    AutomationDriver driver(GetEngine(), options);
    std::string error;
    EXPECT_FALSE(driver.Start(error));
    EXPECT_THAT(error, HasSubstr(c.Error));
}

// A recording that cannot be written is refused by Start, before any frame has been played.
INSTANTIATE_TEST_SUITE_P(
    Start, StartFailure,
    ::testing::Values(
        StartCase{"RecordAndReplay", true, true, "garbage.rec", "cannot be used together"},
        StartCase{"MissingReplay", false, true, "none.rec", "none.rec: cannot be opened"},
        StartCase{"BadReplay", false, true, "garbage.rec", "garbage.rec:1: not a JSON"},
        StartCase{"RecordIntoMissingFolder", true, false, "no/such/run.rec",
                  "run.rec: cannot be written"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ReplayTest, TheCommandLineFlagsFillTheOptions) {
    std::string existing = RecordingFile();
    // The replay file has to exist for the flag to be accepted, as the missing.rec case at the end
    // shows; its content is not looked at here.
    std::ofstream(existing) << "x";
    auto parse = [](std::vector<std::string> args, AutomationOptions& options) {
        CLI::App app;
        AddAutomationOptions(app, options);
        // CLI11 expects a vector of arguments in reverse order, since it takes them off the back.
        std::reverse(args.begin(), args.end());
        app.parse(args);
    };
    AutomationOptions a;
    parse({"--automation", "--record", "out.rec", "--state-hash"}, a);
    EXPECT_TRUE(a.Automation);
    EXPECT_EQ(a.RecordFile, "out.rec");
    EXPECT_TRUE(a.PrintStateHash);
    EXPECT_TRUE(a.ReplayFile.empty());

    AutomationOptions b;
    parse({"--replay", existing}, b);
    EXPECT_EQ(b.ReplayFile, existing);
    EXPECT_FALSE(b.Automation);

    AutomationOptions c;
    // Each flag is accepted alone above, so it is the pair that is refused here.
    EXPECT_THROW(parse({"--replay", existing, "--record", "out.rec"}, c), CLI::ParseError);
    EXPECT_THROW(parse({"--replay", (DataFolder() / "missing.rec").string()}, c), CLI::ParseError);
}

} // namespace
} // namespace clawline
