/*
 * Keeps the two review steps in separate queues, each answered as a whole by its own Complete
 * method. A launch can be queued with no request before it.
 */
#include "platform/services/NullStoreReview.h"

namespace clawline {

void NullStoreReview::CompleteRequests(ReviewErrorCode code, ReviewInfo info) {
    // Taken out before the loop, so a callback that requests again waits for the next
    // CompleteRequests. One that launches joins _launches and waits for CompleteLaunches.
    auto requests = std::move(_requests);
    _requests.clear();
    for (auto& onComplete : requests)
        if (onComplete) onComplete(code, info);
}

void NullStoreReview::CompleteLaunches(ReviewErrorCode code) {
    auto launches = std::move(_launches);
    _launches.clear();
    for (auto& onComplete : launches)
        if (onComplete) onComplete(code);
}

void NullStoreReview::RequestReviewFlow(
    std::function<void(ReviewErrorCode, ReviewInfo)> onComplete) {
    Calls.Record("RequestReviewFlow");
    _requests.push_back(std::move(onComplete));
}

void NullStoreReview::LaunchReviewFlow(ReviewInfo info,
                                       std::function<void(ReviewErrorCode)> onComplete) {
    Calls.Record("LaunchReviewFlow", info.Token);
    _launches.push_back(std::move(onComplete));
}

} // namespace clawline
