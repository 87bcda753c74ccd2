#include "services/InAppReview.h"

#include "platform/core/Log.h"
#include "platform/services/Services.h"
#include "platform/time/Wait.h"

#include <fmt/format.h>
#include <memory>

namespace clawline {

namespace {

/// One step of the store's flow as the routine waits on it: done once the store has answered.
struct ReviewOperation {
    explicit ReviewOperation(const char* step) : Step(step) {}

    const char* Step;
    bool IsDone = false;
    ReviewErrorCode Error = ReviewErrorCode::NoError;
    ReviewInfo Result;

    /// What the log shows of the operation.
    std::string ToString() const {
        return fmt::format("{} operation (done: {}, error: {} {})", Step, IsDone ? "True" : "False",
                           static_cast<int>(Error), clawline::ToString(Error));
    }
};

} // namespace

void InAppReview::CheckAndCreateInstance() {
    Instance();
}

void InAppReview::Request() {
    CheckAndCreateInstance();
    InAppReview& review = Instance();
    review.StartRoutine(review.RequestPlayStoreReview());
}

void InAppReview::ResetForTesting() {
    errorMessage.clear();
    _playReviewInfo.reset();
}

TimedRoutine InAppReview::RequestPlayStoreReview() {
    errorMessage.clear();
    Log::Info("Request ReviewFlow");

    // Shared with the store's callback, which may come after this routine has been stopped.
    auto request = std::make_shared<ReviewOperation>("RequestReviewFlow");
    Services::Get<StoreReview>().RequestReviewFlow(
        [request](ReviewErrorCode code, ReviewInfo info) {
            request->Error = code;
            request->Result = info;
            request->IsDone = true;
        });
    // The awaited condition holds a plain pointer: the routine's own shared_ptr outlives it, and
    // a condition that owned a copy would be destroyed twice when the routine is stopped mid-wait.
    const ReviewOperation* requesting = request.get();
    co_await Wait::Until([requesting] { return requesting->IsDone; });
    Log::Info("RequestFlow result: " + request->ToString());
    if (request->Error != ReviewErrorCode::NoError) {
        errorMessage = std::string(ToString(request->Error));
        Log::Error(errorMessage);
        co_return;
    }

    _playReviewInfo = request->Result;
    Log::Info("Launch Review Flow");
    auto launch = std::make_shared<ReviewOperation>("LaunchReviewFlow");
    Services::Get<StoreReview>().LaunchReviewFlow(*_playReviewInfo, [launch](ReviewErrorCode code) {
        launch->Error = code;
        launch->IsDone = true;
    });
    const ReviewOperation* launching = launch.get();
    co_await Wait::Until([launching] { return launching->IsDone; });
    Log::Info("LaunchFlow operation: " + launch->ToString());
    _playReviewInfo.reset();
    if (launch->Error != ReviewErrorCode::NoError) {
        errorMessage = std::string(ToString(launch->Error));
        Log::Info(errorMessage);
    } else {
        Log::Info("RateApi Complete");
    }
}

} // namespace clawline
