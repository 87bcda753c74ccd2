#pragma once

#include "platform/services/StoreReview.h"

#include <memory>

namespace clawline {

/// Stands in for the store's review service on the desktop, where no store is installed unless
/// told otherwise: each step answers after a short delay, and the launch succeeds without a
/// prompt, as a store that chose not to show one does.
class DesktopStoreReview final : public StoreReview {
public:
    /// Seconds of real time each step takes.
    float StepDelay = 0.2f;
    /// The request step fails as on a device without the store app.
    bool StoreMissing = false;

    void RequestReviewFlow(std::function<void(ReviewErrorCode, ReviewInfo)> onComplete) override;
    void LaunchReviewFlow(ReviewInfo info,
                          std::function<void(ReviewErrorCode)> onComplete) override;

private:
    std::uint64_t _lastToken = 0;
    /// Answers on their way check it, so they never reach a destroyed service.
    std::shared_ptr<int> _lifetime = std::make_shared<int>();
};

} // namespace clawline
