#include "services/InAppReview.h"

#include "platform/services/Services.h"
#include "platform/services/StoreReview.h"

namespace clawline {

void InAppReview::Request() {
    Services::Get<StoreReview>().RequestReviewFlow([](ReviewErrorCode code, ReviewInfo info) {
        if (code == ReviewErrorCode::NoError)
            Services::Get<StoreReview>().LaunchReviewFlow(info, nullptr);
    });
}

} // namespace clawline
