#pragma once

#include "platform/services/StoreReview.h"
#include "platform/services/StoreReviewSettings.h"

#include <memory>

namespace clawline {

/// Stands in for the store's review service on the desktop, where no store is installed unless
/// the settings say otherwise: each step answers after the settings' delay with the settings'
/// error code, and a launch that succeeds shows no prompt, as a store that chose not to show one
/// does.
class DesktopStoreReview final : public StoreReview {
public:
    StoreReviewSettings Settings;

    void RequestReviewFlow(std::function<void(ReviewErrorCode, ReviewInfo)> onComplete) override;
    void LaunchReviewFlow(ReviewInfo info,
                          std::function<void(ReviewErrorCode)> onComplete) override;

private:
    std::uint64_t _lastToken = 0;
    /// Answers on their way check it, so they never reach a destroyed service.
    std::shared_ptr<int> _lifetime = std::make_shared<int>();
};

} // namespace clawline
