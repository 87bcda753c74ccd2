/*
 * Checks the text form of input recordings: a header line, then one JSON object a line for frames,
 * state hashes and the closing end line. Recordings are written, parsed back and compared bit by
 * bit, and malformed texts must be refused with a message that names the file and, where there is
 * one, the line. Texts go in through ReadText, files on disk through Load. A run cut off inside
 * its last line is still accepted, with a warning.
 */
#include "platform/automation/InputRecording.h"
#include "platform/core/Log.h"
#include "support/EngineFixture.h"
#include "support/HostileFile.h"

#include <bit>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <limits>
#include <sstream>

namespace clawline {
namespace {

using ::testing::HasSubstr;

// As the replayer takes a recording: the error as its one line, problems logged as warnings.
std::optional<InputRecording> ReadText(const std::string& text, std::string& error) {
    // A refused text has no value, and only its first error is passed on. An accepted one can
    // still carry problems, which go to the log so that a test can count them there.
    Result<InputRecording> recording = InputRecording::Parse(text, "run.rec");
    if (!recording) {
        error = InputRecording::Describe(recording.Errors().front());
        return std::nullopt;
    }
    for (const DataError& problem : recording.Errors())
        Log::Warning(InputRecording::Describe(problem));
    return std::move(recording).Value();
}

TEST(InputRecording, FloatsComeBackBitForBit) {
    // Values a double in between would round to a neighbouring float, and a spread of others.
    std::vector<float> values = {1.0f / 60.0f,
                                 0.1f,
                                 1e-30f,
                                 16777217.0f,
                                 0.33333334f,
                                 std::numeric_limits<float>::denorm_min(),
                                 std::numeric_limits<float>::max(),
                                 7.038531e-26f};
    // A fixed start value makes the spread the same on each run; the unsigned arithmetic below
    // wraps at 32 bits by definition.
    std::uint32_t bits = 0x3c888889u;
    for (int i = 0; i < 200; ++i) {
        bits = bits * 1664525u + 1013904223u;
        // The mask clears the sign and the remainder keeps the exponent below its all-ones
        // pattern, so no value is negative, infinite or NaN. A negative delta would be refused on
        // reading, and JSON has no form for the other two.
        float f = std::bit_cast<float>((bits & 0x7fffffffu) % 0x7f000000u);
        values.push_back(f);
    }

    InputRecording recording;
    // The largest 64-bit value would not survive a detour through a double or a signed integer.
    recording.Header.Seed = 0xffffffffffffffffULL;
    recording.Header.Meta = {{"width", 540}, {"build", "dev"}};
    for (std::size_t i = 0; i < values.size(); ++i) {
        RecordedFrame frame;
        frame.Delta = values[i];
        // y is the next value negated, with the last frame wrapping round to the first value, so
        // negative numbers make the trip too.
        frame.Pointer.push_back(
            {PointerAction::Move, {values[i], -values[(i + 1) % values.size()]}});
        // The steps 7, 9, 11 and 5 share no factor, so the optional fields turn up alone as well
        // as together: frame 7 has only the press, frame 63 the press and the focus changes, frame
        // 0 all of them.
        if (i % 7 == 0) frame.Pointer.push_back({PointerAction::Down, {0, 960}});
        if (i % 9 == 0) frame.Focus = {false, true};
        if (i % 11 == 0) frame.Keys = {KeyCode::Escape};
        if (i % 5 == 0) frame.Hash = 0x0123456789abcdefULL * i;
        recording.Frames.push_back(frame);
    }
    recording.Complete = true;
    recording.FinalHash = 42;

    std::ostringstream out;
    recording.Write(out);
    std::string error;
    std::optional<InputRecording> back = ReadText(out.str(), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->Header.Seed, recording.Header.Seed);
    EXPECT_EQ(back->Header.Meta, recording.Header.Meta);
    EXPECT_TRUE(back->Complete);
    EXPECT_EQ(back->FinalHash, std::optional<std::uint64_t>(42));
    ASSERT_EQ(back->Frames.size(), recording.Frames.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        const RecordedFrame& a = recording.Frames[i];
        const RecordedFrame& b = back->Frames[i];
        // Bits are compared because == would take -0.0 for 0.0; the delta is printed on failure to
        // show which value was lost.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(a.Delta), std::bit_cast<std::uint32_t>(b.Delta))
            << "frame " << i << " delta " << a.Delta;
        ASSERT_EQ(a.Pointer.size(), b.Pointer.size());
        for (std::size_t k = 0; k < a.Pointer.size(); ++k) {
            EXPECT_EQ(a.Pointer[k].Action, b.Pointer[k].Action);
            EXPECT_EQ(std::bit_cast<std::uint32_t>(a.Pointer[k].Position.x),
                      std::bit_cast<std::uint32_t>(b.Pointer[k].Position.x));
            EXPECT_EQ(std::bit_cast<std::uint32_t>(a.Pointer[k].Position.y),
                      std::bit_cast<std::uint32_t>(b.Pointer[k].Position.y));
        }
        EXPECT_EQ(a.Focus, b.Focus);
        EXPECT_EQ(a.Keys, b.Keys);
        EXPECT_EQ(a.Hash, b.Hash);
    }
}

TEST(InputRecording, FrameLinesStayCompactAndReadable) {
    RecordedFrame frame;
    frame.Delta = 1.0f / 60.0f;
    // Eight digits are the fewest that lead back to this float; widened to a double it would print
    // as 0.01666666753590107. Fields without content are left out, so a quiet frame is just its
    // delta.
    EXPECT_EQ(InputRecording::FrameLine(frame), R"({"d":0.016666668})");
    frame.Pointer = {{PointerAction::Down, {270, 480.5f}}, {PointerAction::Up, {1, 2}}};
    EXPECT_EQ(InputRecording::FrameLine(frame),
              R"({"d":0.016666668,"p":[["down",270.0,480.5],["up",1.0,2.0]]})");
    frame.Pointer.clear();
    frame.Keys = {KeyCode::Escape};
    EXPECT_EQ(InputRecording::FrameLine(frame), R"({"d":0.016666668,"k":["Escape"]})");
}

constexpr const char* HEADER = R"({"format":"clawline-input","version":1,"seed":7,"meta":{}})";

// Text is the whole recording, Error a part of the expected message. Name ends up in the test's
// name, so it must be unique and made of letters, digits or underscores.
struct BadCase {
    const char* Name;
    std::string Text;
    const char* Error;
};

class BadRecording : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadRecording, IsRefusedNamingTheFileAndLine) {
    std::string error;
    EXPECT_FALSE(ReadText(GetParam().Text, error));
    EXPECT_THAT(error, HasSubstr(GetParam().Error));
}

// Balanced empty arrays inside each other: Deep(2) gives "[[]]".
std::string Deep(int depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

std::string WithHeader(const std::string& rest) {
    return std::string(HEADER) + "\n" + rest;
}

// The expected depths include the objects around the arrays: DeepHeader has the line's object,
// "meta" and 5000 arrays, which makes 5002, while DeepFrame has one object and makes 5001. The
// nesting limit also holds for a cut-off last line, which would otherwise pass with a warning.
// GarbageInTheMiddle is refused because a whole line follows the broken one.
INSTANTIATE_TEST_SUITE_P(
    Recordings, BadRecording,
    ::testing::Values(
        BadCase{"Empty", "", "run.rec: empty"},
        BadCase{"OtherFormat",
                R"({"format":"other","version":1,"seed":1})"
                "\n",
                "run.rec:1: not a Clawline input recording"},
        BadCase{"NotJson", "hello\n", "run.rec:1: not a JSON object"},
        BadCase{"NewerVersion",
                R"({"format":"clawline-input","version":2,"seed":1})"
                "\n",
                "run.rec:1: version 2 is newer"},
        BadCase{"NegativeSeed",
                R"({"format":"clawline-input","version":1,"seed":-1})"
                "\n",
                "run.rec:1: \"seed\""},
        BadCase{"NegativeDelta", WithHeader("{\"d\":-0.5}\n"), "run.rec:2: \"d\""},
        BadCase{"DeltaAsText", WithHeader("{\"d\":0.1}\n{\"d\":\"0.1\"}\n"), "run.rec:3: \"d\""},
        BadCase{"NoDelta", WithHeader("{\"p\":[]}\n"), "run.rec:2: \"d\""},
        BadCase{"UnknownAction",
                WithHeader(R"({"d":0.1,"p":[["jump",1,2]]})"
                           "\n"),
                "run.rec:2: unknown pointer action \"jump\""},
        BadCase{"ShortEvent",
                WithHeader(R"({"d":0.1,"p":[["down",1]]})"
                           "\n"),
                "run.rec:2:"},
        BadCase{"BadFocus",
                WithHeader(R"({"d":0.1,"focus":[1]})"
                           "\n"),
                "run.rec:2: \"focus\""},
        BadCase{"BadKey",
                WithHeader(R"({"d":0.1,"k":["Space"]})"
                           "\n"),
                "run.rec:2: \"k\""},
        BadCase{"BadHash", WithHeader("{\"d\":0.1}\n{\"h\":\"zz\"}\n"), "run.rec:3: \"h\""},
        BadCase{"HashBeforeFrames", WithHeader("{\"h\":\"0123456789abcdef\"}\n"),
                "run.rec:2: a state hash before the first frame"},
        BadCase{"EndCountsWrong", WithHeader("{\"d\":0.1}\n{\"end\":true,\"frames\":3}\n"),
                "run.rec:3: the end line counts 3 frames, the file holds 1"},
        BadCase{"FrameAfterEnd", WithHeader("{\"end\":true,\"frames\":0}\n{\"d\":0.1}\n"),
                "run.rec:3: nothing may follow"},
        BadCase{"GarbageInTheMiddle", WithHeader("{\"d\":0.1}\n{\"d\":\n{\"d\":0.1}\n"),
                "run.rec:3: not a JSON object"},
        // The header is copied and looked into, so nesting is refused before it is parsed.
        BadCase{"DeepHeader",
                R"({"format":"clawline-input","version":1,"seed":1,"meta":{"a":)" + Deep(5000) +
                    "}}\n",
                "run.rec:1: the line nests 5002 levels deep, more than 32"},
        BadCase{"DeepHeaderWithoutFormat", "{\"meta\":" + Deep(100000) + "}\n",
                "run.rec:1: the line nests 100001 levels deep, more than 32"},
        BadCase{"DeepFrame", WithHeader("{\"d\":0.1,\"p\":" + Deep(5000) + "}\n"),
                "run.rec:2: the line nests 5001 levels deep, more than 32"},
        BadCase{"DeepCutOffLastLine", WithHeader("{\"d\":0.1}\n{\"p\":" + std::string(5000, '[')),
                "run.rec:3: the line nests 5001 levels deep, more than 32"},
        BadCase{"NumberPastAFloat", WithHeader("{\"d\":1e309}\n"), "run.rec:2: not a JSON object"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(InputRecording, ARunCutShortByACrashKeepsItsWholeLines) {
    // The console is emptied first so that the count at the end sees only this recording's
    // warning.
    Log::Console().Clear();
    std::string error;
    std::optional<InputRecording> recording =
        ReadText(WithHeader("{\"d\":0.1}\r\n\n{\"d\":0.2,\"p\":[[\"do"), error);
    ASSERT_TRUE(recording) << error;
    EXPECT_FALSE(recording->Complete);
    EXPECT_EQ(recording->Frames.size(), 1u);
    EXPECT_EQ(recording->Header.Seed, 7u);
    EXPECT_EQ(Log::Console().CountStartingWith(LogType::Warning, "run.rec:4: ignoring"), 1);
}

// Make puts the file at the given path. Error is compared as the whole message after the path, not
// as a part of it as in BadCase.
struct FileCase {
    const char* Name;
    std::function<void(const std::filesystem::path&)> Make;
    const char* Error;
};

class RecordingFileTest : public ::testing::TestWithParam<FileCase> {};

TEST_P(RecordingFileTest, IsRefusedWithoutBlockingOrReadingItWhole) {
    test::TempFolder folder;
    std::filesystem::path file = folder.Path() / "run.rec";
    GetParam().Make(file);
    // Stays empty until Load has returned, so the check after the run can tell a load that did not
    // finish from one that gave an error.
    std::optional<Result<InputRecording>> recording;
    // Opening a FIFO that has no writer normally blocks, and an endless device has no end to read
    // up to. Load therefore has to turn both down by their file type before it reads.
    EXPECT_TRUE(test::HostileFile::RunsUnblocked(file, [&] {
        recording = InputRecording::Load(file);
    })) << "reading the recording blocked";
    ASSERT_TRUE(recording);
    ASSERT_FALSE(recording->HasValue());
    EXPECT_EQ(InputRecording::Describe(recording->Errors().front()),
              file.string() + ": " + GetParam().Error);
}

INSTANTIATE_TEST_SUITE_P(
    Files, RecordingFileTest,
    ::testing::Values(FileCase{"Fifo", test::HostileFile::Fifo, "the file is not a regular file"},
                      FileCase{"LinkToAnEndlessDevice", test::HostileFile::EndlessDevice,
                               "the file is not a regular file"},
                      FileCase{"OverTheCap",
                               [](const auto& p) {
                                   // One byte over the cap of 268435456, which is 256 * 1024 *
                                   // 1024, is the smallest size that must be refused.
                                   test::HostileFile::Sized(p, InputRecording::MAX_FILE_BYTES + 1);
                               },
                               "the file is 268435457 bytes long, more than 268435456"}),
    [](const auto& info) { return std::string(info.param.Name); });

// A failure to open concerns the file as a whole, so the message carries no line number.
TEST(InputRecording, AMissingFileIsAnError) {
    Result<InputRecording> recording = InputRecording::Load("/nonexistent/folder/run.rec");
    ASSERT_FALSE(recording);
    EXPECT_EQ(InputRecording::Describe(recording.Errors().front()),
              "/nonexistent/folder/run.rec: cannot be opened");
}

} // namespace
} // namespace clawline
