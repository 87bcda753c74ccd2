/*
 * Runs an AutomationTransport on a real pipe and a string stream. Raw bytes go in through Pipe,
 * lines come back through WaitPop, which takes a time limit, or TryPop, which takes none. Closing
 * the writer ends the input, and Drain depends on that to finish. Pipe is declared before the
 * transport in each test, so the descriptor outlives its reader.
 */
#include "platform/automation/AutomationTransport.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace clawline {
namespace {

/// The write end of a pipe whose read end a transport reads.
class Pipe final {
public:
    Pipe() { EXPECT_EQ(::pipe(_fds), 0); }
    ~Pipe() {
        CloseWriter();
        ::close(_fds[0]);
    }
    int ReadEnd() const { return _fds[0]; }
    void Write(std::string_view text) {
        // write may take only part of the text, so the loop goes on with the rest; a full pipe
        // blocks here until the transport reads.
        while (!text.empty()) {
            ssize_t n = ::write(_fds[1], text.data(), text.size());
            ASSERT_GT(n, 0);
            text.remove_prefix(static_cast<std::size_t>(n));
        }
    }
    void CloseWriter() {
        if (_fds[1] >= 0) ::close(_fds[1]);
        // The -1 keeps the destructor from closing the same number again after an explicit
        // CloseWriter.
        _fds[1] = -1;
    }

private:
    int _fds[2] = {-1, -1};
};

std::vector<std::string> Drain(AutomationTransport& transport) {
    std::vector<std::string> lines;
    // Close the writer before calling: only a WaitPop without a line ends the loop, and the end of
    // the input brings that about.
    while (std::optional<std::string> line = transport.WaitPop(-1))
        lines.push_back(*line);
    return lines;
}

TEST(AutomationTransport, SplitsTheInputIntoLinesWhateverTheWritesLookLike) {
    Pipe pipe;
    std::ostringstream out;
    AutomationTransport transport(pipe.ReadEnd(), out);
    pipe.Write("first\nsec");
    // "sec" and "ond" arrive in separate writes yet form one line. The carriage return goes, the
    // empty line stays.
    pipe.Write("ond\r\n\n{\"cmd\":\"step\"}\nno line break at the end");
    pipe.CloseWriter();
    EXPECT_EQ(Drain(transport),
              (std::vector<std::string>{"first", "second", "", R"({"cmd":"step"})",
                                        "no line break at the end"}));
    EXPECT_TRUE(transport.Closed());
    EXPECT_TRUE(transport.ReadError().empty());
    EXPECT_FALSE(transport.TryPop());
}

TEST(AutomationTransport, WaitingTimesOutWithoutInputAndTheFrameLoopIsNeverBlocked) {
    Pipe pipe;
    std::ostringstream out;
    AutomationTransport transport(pipe.ReadEnd(), out);
    EXPECT_FALSE(transport.TryPop());
    EXPECT_FALSE(transport.WaitPop(20));
    EXPECT_FALSE(transport.Closed()) << "silence is not the end of the input";
    pipe.Write("late\n");
    EXPECT_EQ(transport.WaitPop(5000), std::optional<std::string>("late"));
}

TEST(AutomationTransport, CutsAnOverlongLineAndKeepsTheNextOne) {
    Pipe pipe;
    std::ostringstream out;
    AutomationTransport transport(pipe.ReadEnd(), out);
    // The 100 characters past the limit are dropped up to the line break, not handed out as a line
    // of their own.
    pipe.Write(std::string(AutomationTransport::MAX_LINE + 100, 'x') + "\nnext\n");
    pipe.CloseWriter();
    std::vector<std::string> lines = Drain(transport);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].size(), AutomationTransport::MAX_LINE);
    EXPECT_EQ(lines[1], "next");
}

TEST(AutomationTransport, WritesOneFlushedLinePerReply) {
    Pipe pipe;
    std::ostringstream out;
    AutomationTransport transport(pipe.ReadEnd(), out);
    transport.WriteLine(R"({"ok":true})");
    transport.WriteLine(R"({"ok":false,"error":"x"})");
    EXPECT_EQ(out.str(), "{\"ok\":true}\n{\"ok\":false,\"error\":\"x\"}\n");
}

TEST(AutomationTransport, StopsWhileTheInputIsStillOpenAndLeavesItToTheCaller) {
    Pipe pipe;
    std::ostringstream out;
    { AutomationTransport transport(pipe.ReadEnd(), out); } // joined with the writer still open
    // The descriptor is the caller's again: still open, and nothing written later is taken.
    pipe.Write("after\n");
    // Without O_NONBLOCK the read below would hang, not fail, if the transport had taken the
    // bytes.
    ASSERT_EQ(::fcntl(pipe.ReadEnd(), F_SETFL, O_NONBLOCK), 0);
    char buffer[16] = {};
    ASSERT_EQ(::read(pipe.ReadEnd(), buffer, sizeof buffer), 6);
    EXPECT_EQ(std::string(buffer, 6), "after\n");
}

} // namespace
} // namespace clawline
