/*
 * Answers both review steps through the dispatcher, handing back the configured codes. A
 * successful request issues a fresh token, starting at 1, and a failed one uses none up. The
 * launch step only mentions the token in the log and does not compare it with the last one issued.
 */
#include "platform/services/DesktopStoreReview.h"

#include "platform/core/Log.h"
#include "platform/services/ServiceDispatcher.h"

namespace clawline {

void DesktopStoreReview::RequestReviewFlow(
    std::function<void(ReviewErrorCode, ReviewInfo)> onComplete) {
    // The code is copied when the request is made, so settings changed during the wait affect
    // later requests only.
    ServiceDispatcher::Post(Settings.StepDelay, _lifetime,
                            [this, answer = Settings.Request, onComplete = std::move(onComplete)] {
                                if (!onComplete) return;
                                if (answer != ReviewErrorCode::NoError)
                                    onComplete(answer, ReviewInfo{});
                                else
                                    onComplete(ReviewErrorCode::NoError, ReviewInfo{++_lastToken});
                            });
}

void DesktopStoreReview::LaunchReviewFlow(ReviewInfo info,
                                          std::function<void(ReviewErrorCode)> onComplete) {
    ServiceDispatcher::Post(
        Settings.StepDelay, _lifetime,
        [info, answer = Settings.Launch, onComplete = std::move(onComplete)] {
            if (answer == ReviewErrorCode::NoError)
                Log::Info(fmt::format("[Review] no store here: rating prompt {} is not shown",
                                      info.Token));
            if (onComplete) onComplete(answer);
        });
}

} // namespace clawline
