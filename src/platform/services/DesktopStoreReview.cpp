#include "platform/services/DesktopStoreReview.h"

#include "platform/core/Log.h"
#include "platform/services/ServiceDispatcher.h"

namespace clawline {

void DesktopStoreReview::RequestReviewFlow(
    std::function<void(ReviewErrorCode, ReviewInfo)> onComplete) {
    ServiceDispatcher::Post(StepDelay, _lifetime, [this, onComplete = std::move(onComplete)] {
        if (!onComplete) return;
        if (StoreMissing)
            onComplete(ReviewErrorCode::StoreAppMissing, ReviewInfo{});
        else
            onComplete(ReviewErrorCode::NoError, ReviewInfo{++_lastToken});
    });
}

void DesktopStoreReview::LaunchReviewFlow(ReviewInfo info,
                                          std::function<void(ReviewErrorCode)> onComplete) {
    ServiceDispatcher::Post(StepDelay, _lifetime, [info, onComplete = std::move(onComplete)] {
        Log::Info(fmt::format("[Review] no store here: rating prompt {} is not shown", info.Token));
        if (onComplete) onComplete(ReviewErrorCode::NoError);
    });
}

} // namespace clawline
