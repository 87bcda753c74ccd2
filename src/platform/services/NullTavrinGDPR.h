#pragma once

#include "platform/services/CallRecorder.h"
#include "platform/services/TavrinGDPR.h"

namespace clawline {

/// Records every call. Show opens the dialog at once; it stays open until a test closes it.
class NullTavrinGDPR final : public TavrinGDPR {
public:
    using Interface = TavrinGDPR;

    CallRecorder Calls;
    bool FixItBanner = false;

    /// The player is done with the dialog.
    void CloseDialog();

    void Initialize(UserStatus userStatus) override;
    UserStatus Status() const override { return _status; }
    bool CanShowGdpr() const override { return _status == UserStatus::Applies; }
    void Show() override;
    bool IsDialogOpen() const override { return _open; }
    bool FixItBannerActive() const override { return FixItBanner; }

private:
    UserStatus _status = UserStatus::NotSet;
    bool _open = false;
};

} // namespace clawline
