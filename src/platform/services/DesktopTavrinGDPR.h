#pragma once

#include "platform/services/TavrinGDPR.h"

#include <memory>

namespace clawline {

/// Stands in for the publisher's consent service on the desktop: the dialog has nothing to ask
/// there, so it opens, stays a moment (long enough for what it blocks to notice) and closes
/// with the stored consent unchanged.
class DesktopTavrinGDPR final : public TavrinGDPR {
public:
    /// Seconds of real time the dialog stays open.
    float DialogSeconds = 1.0f;

    void Initialize(UserStatus userStatus) override;
    UserStatus Status() const override { return _status; }
    bool CanShowGdpr() const override { return _status == UserStatus::Applies; }
    void Show() override;
    bool IsDialogOpen() const override { return _open; }
    bool FixItBannerActive() const override { return false; }

private:
    UserStatus _status = UserStatus::NotSet;
    bool _open = false;
    /// Answers on their way check it, so they never reach a destroyed service.
    std::shared_ptr<int> _lifetime = std::make_shared<int>();
};

} // namespace clawline
