/*
 * Runs the store's two-step review flow against a recording store that answers when the test tells
 * it to. The request yields a token, the launch spends it, and a failed request ends the flow
 * before any launch. The flow waits on the store across frames, so a Step has to follow each
 * answer before its result can be checked. The instance and errorMessage are static and shared by
 * the tests, which is why the fixture resets them on both sides.
 */
#include "game/GameFixture.h"
#include "platform/core/Log.h"
#include "platform/services/NullStoreReview.h"
#include "platform/services/Services.h"
#include "services/InAppReview.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace clawline::test {
namespace {

struct ReviewOutcome {
    const char* Name;
    // The store's answer to the first step; in the table, only NoError is followed by a launch.
    ReviewErrorCode Request;
    std::optional<ReviewErrorCode> Launch; ///< none: the launch must not be attempted
    std::vector<std::string> Lines;        ///< the ordinary log lines, in order
    std::string ErrorLine;                 ///< written to the error log; empty for none
    // The static errorMessage once the flow has ended. It can be set while ErrorLine is empty, as
    // after a failed launch.
    std::string ErrorMessage;
};

void PrintTo(const ReviewOutcome& outcome, std::ostream* os) {
    *os << outcome.Name;
}

class InAppReviewTest : public GameFixture {
protected:
    InAppReviewTest() { InAppReview::ResetForTesting(); }
    // Runs before the base fixture is taken down, so a flow still waiting is dropped while the
    // game around it exists.
    ~InAppReviewTest() override { InAppReview::ResetForTesting(); }

    NullStoreReview& Store() { return Services::Recorder<NullStoreReview>(); }
    // Picks out one type but keeps the order of logging, so whole lists can be compared and an
    // extra line fails as surely as a missing one.
    std::vector<std::string> Lines(LogType type) const {
        std::vector<std::string> lines;
        for (const LogEntry& entry : Log::Console().Entries())
            if (entry.Type == type) lines.push_back(entry.Message);
        return lines;
    }
};

class InAppReviewOutcomeTest : public InAppReviewTest,
                               public ::testing::WithParamInterface<ReviewOutcome> {};

TEST_P(InAppReviewOutcomeTest, RunsTheStoresStepsAndLogsHowEachEnded) {
    const ReviewOutcome& outcome = GetParam();
    InAppReview::Request();
    ASSERT_TRUE(InAppReview::HasInstance());
    // Checked before the first Step: the request goes to the store straight from the call.
    EXPECT_EQ(Store().Calls.Calls(), (std::vector<std::string>{"RequestReviewFlow()"}));
    Step();
    // 77 has no meaning of its own; finding it again in LaunchReviewFlow(77) shows that the token
    // was passed on.
    Store().CompleteRequests(outcome.Request, ReviewInfo{77});
    Step();
    if (outcome.Launch) {
        EXPECT_EQ(Store().Calls.Of("LaunchReviewFlow"),
                  (std::vector<std::string>{"LaunchReviewFlow(77)"}))
            << "the second step gets the first one's token";
        Store().CompleteLaunches(*outcome.Launch);
        Step();
    } else {
        // Ten steps give a launch that should not happen the time to show itself.
        Step(10);
        EXPECT_EQ(Store().Calls.Count("LaunchReviewFlow"), 0);
    }
    EXPECT_EQ(Lines(LogType::Log), outcome.Lines);
    EXPECT_EQ(Lines(LogType::Error), outcome.ErrorLine.empty()
                                         ? std::vector<std::string>{}
                                         : std::vector<std::string>{outcome.ErrorLine});
    EXPECT_EQ(InAppReview::errorMessage, outcome.ErrorMessage);
}

// Every case logs REQUESTED first; LAUNCHING follows only where the request succeeded.
const std::string REQUESTED = "Request ReviewFlow";
const std::string LAUNCHING = "Launch Review Flow";

// The result lines hold both the number and the name of the code, so renumbering ReviewErrorCode
// changes the expected text. A failed request goes to the error log under its name, a failed
// launch to the ordinary log, and both leave that name in errorMessage.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, InAppReviewOutcomeTest,
    ::testing::Values(
        ReviewOutcome{"StoreAppMissing",
                      ReviewErrorCode::StoreAppMissing,
                      std::nullopt,
                      {REQUESTED, "RequestFlow result: RequestReviewFlow operation (done: True, "
                                  "error: 3 StoreAppMissing)"},
                      "StoreAppMissing",
                      "StoreAppMissing"},
        ReviewOutcome{"RequestFailed",
                      ReviewErrorCode::ErrorRequestingFlow,
                      std::nullopt,
                      {REQUESTED, "RequestFlow result: RequestReviewFlow operation (done: True, "
                                  "error: 1 ErrorRequestingFlow)"},
                      "ErrorRequestingFlow",
                      "ErrorRequestingFlow"},
        ReviewOutcome{"Success",
                      ReviewErrorCode::NoError,
                      ReviewErrorCode::NoError,
                      {REQUESTED,
                       "RequestFlow result: RequestReviewFlow operation (done: True, error: 0 "
                       "NoError)",
                       LAUNCHING,
                       "LaunchFlow operation: LaunchReviewFlow operation (done: True, error: 0 "
                       "NoError)",
                       "RateApi Complete"},
                      "",
                      ""},
        // A failed launch is an ordinary line: the player asked for nothing, so it is no error.
        ReviewOutcome{"LaunchFailed",
                      ReviewErrorCode::NoError,
                      ReviewErrorCode::ErrorLaunchingFlow,
                      {REQUESTED,
                       "RequestFlow result: RequestReviewFlow operation (done: True, error: 0 "
                       "NoError)",
                       LAUNCHING,
                       "LaunchFlow operation: LaunchReviewFlow operation (done: True, error: 2 "
                       "ErrorLaunchingFlow)",
                       "ErrorLaunchingFlow"},
                      "",
                      "ErrorLaunchingFlow"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(InAppReviewTest, ANewRequestClearsTheLastFailureAndTheNodeOutlivesTheScene) {
    InAppReview::Request();
    Store().CompleteRequests(ReviewErrorCode::StoreAppMissing);
    Step();
    // Without a failure in place first, the clearing checked below would prove nothing.
    ASSERT_EQ(InAppReview::errorMessage, "StoreAppMissing");
    InAppReview* first = &InAppReview::Instance();
    EXPECT_EQ(first->Node().Name(), "InAppReview");
    EXPECT_TRUE(first->Node().SurvivesLoad());

    InAppReview::Request();
    // No Step lies between the request and this check, so the old message must go within the call
    // itself.
    EXPECT_EQ(InAppReview::errorMessage, "") << "cleared as the request starts";
    EXPECT_EQ(&InAppReview::Instance(), first) << "one instance for every request";
    Store().CompleteRequests(ReviewErrorCode::NoError);
    Step();
    Store().CompleteLaunches(ReviewErrorCode::NoError);
    Step();
    EXPECT_EQ(InAppReview::errorMessage, "");
    EXPECT_TRUE(Log::Console().Contains(LogType::Log, "RateApi Complete"));

    // One left waiting for the store as the app ends: stopped in its wait, it must go quietly.
    InAppReview::Request();
    // Brings the flow into its wait. The store gives no answer, so the fixture's reset finds it
    // there, and the test passes by getting through that without a crash or failure.
    Step();
}

} // namespace
} // namespace clawline::test
