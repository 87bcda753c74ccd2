#pragma once

#include "platform/services/CallRecorder.h"
#include "platform/services/StoreReview.h"

#include <vector>

namespace clawline {

/// Records every step; each waits until a test answers it.
class NullStoreReview final : public StoreReview {
public:
    using Interface = StoreReview;

    CallRecorder Calls;

    /// Answers every request still waiting.
    void CompleteRequests(ReviewErrorCode code, ReviewInfo info = {1});
    /// Answers every launch still waiting.
    void CompleteLaunches(ReviewErrorCode code);

    void RequestReviewFlow(std::function<void(ReviewErrorCode, ReviewInfo)> onComplete) override;
    void LaunchReviewFlow(ReviewInfo info,
                          std::function<void(ReviewErrorCode)> onComplete) override;

private:
    std::vector<std::function<void(ReviewErrorCode, ReviewInfo)>> _requests;
    std::vector<std::function<void(ReviewErrorCode)>> _launches;
};

} // namespace clawline
