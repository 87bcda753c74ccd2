#pragma once

#include "platform/scene/Ref.h"
#include "platform/services/TavrinGDPR.h"

#include <memory>
#include <optional>

namespace clawline {

class DesktopConsentDialog;

/// The publisher's consent service on the desktop. Where the consent rules apply and the player
/// has not answered yet, initialising it opens its dialog; the answer and the consent situation
/// are kept in the preferences, and the ad network serves personalised ads only once the player
/// has agreed (or where the rules do not apply).
class DesktopTavrinGDPR final : public TavrinGDPR {
public:
    /// Preference keys: the UserStatus handed over, and the answer (1 accepted, 0 declined).
    static constexpr const char* STATUS_KEY = "TavrinGDPRStatus";
    static constexpr const char* CONSENT_KEY = "TavrinGDPRConsent";

    /// Nobody is there to answer (headless): the dialog closes by itself after DialogSeconds of
    /// real time, with no answer, and asks again next time.
    bool ClosesByItself = false;
    float DialogSeconds = 1.0f;

    void Initialize(UserStatus userStatus) override;
    UserStatus Status() const override;
    bool CanShowGdpr() const override { return Status() == UserStatus::Applies; }
    void Show() override;
    bool IsDialogOpen() const override;
    /// The desktop shows no reminder banner.
    bool FixItBannerActive() const override { return false; }

    /// The player's answer: accepted, declined, or none yet.
    std::optional<bool> Consent() const;
    /// What the dialog's buttons do: keeps the answer and closes the dialog.
    void Answer(bool accepted);
    /// Ads may be personalised: the player agreed, or the rules do not apply.
    bool Personalised() const;
    /// The dialog's scene instance; null until the dialog was first shown.
    DesktopConsentDialog* Dialog() const;

private:
    void Close();
    void TellAdNetwork() const;

    Ref<DesktopConsentDialog> _dialog;
    /// Counts openings, so a timed close meant for an earlier one leaves a later one alone.
    int _openings = 0;
    /// Answers on their way check it, so they never reach a destroyed service.
    std::shared_ptr<int> _lifetime = std::make_shared<int>();
};

} // namespace clawline
