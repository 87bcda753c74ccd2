/*
 * Keeps the consent status and the player's answer in the preferences and derives from both
 * whether ads may be personalised. Initialize stores the status, informs the ad network and opens
 * the dialog if an answer is still due. The dialog reports to Answer, which stores the choice,
 * informs the network again and closes. The timed close goes straight to Close, so it stores
 * nothing.
 */
#include "platform/services/DesktopTavrinGDPR.h"

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/DesktopConsentDialog.h"
#include "platform/services/ServiceDispatcher.h"
#include "platform/services/Services.h"
#include "platform/storage/Preferences.h"

namespace clawline {

void DesktopTavrinGDPR::Initialize(UserStatus userStatus) {
    Preferences::SetInt(STATUS_KEY, static_cast<int>(userStatus));
    Log::Info(fmt::format("[Consent] status {}", ToString(userStatus)));
    // Comes before the dialog, so the network already has a value while the player decides: false
    // where the rules apply and no answer is stored.
    TellAdNetwork();
    if (userStatus == UserStatus::Applies && !Consent()) Show();
}

UserStatus DesktopTavrinGDPR::Status() const {
    int stored = Preferences::GetInt(STATUS_KEY, static_cast<int>(UserStatus::NotSet));
    // Anything else in the file is somebody's edit, not a status this service wrote.
    if (stored < static_cast<int>(UserStatus::NotSet) ||
        stored > static_cast<int>(UserStatus::Unknown))
        return UserStatus::NotSet;
    return static_cast<UserStatus>(stored);
}

std::optional<bool> DesktopTavrinGDPR::Consent() const {
    if (!Preferences::HasKey(CONSENT_KEY)) return std::nullopt;
    int stored = Preferences::GetInt(CONSENT_KEY, -1);
    // Any other number counts as no answer, so the player is asked again.
    if (stored != 0 && stored != 1) return std::nullopt;
    return stored == 1;
}

bool DesktopTavrinGDPR::Personalised() const {
    return Consent().value_or(false) || Status() == UserStatus::DoesNotApply;
}

DesktopConsentDialog* DesktopTavrinGDPR::Dialog() const {
    return _dialog.Get();
}

bool DesktopTavrinGDPR::IsDialogOpen() const {
    DesktopConsentDialog* dialog = _dialog.Get();
    return dialog && dialog->IsOpen();
}

void DesktopTavrinGDPR::Show() {
    if (IsDialogOpen()) return;
    if (!_dialog) {
        DesktopConsentDialog& made = DesktopConsentDialog::Make(Engine::Current().GetScene());
        // The scene may keep the dialog after this service is gone, so the lifetime is checked
        // before `this` is touched.
        made.OnAnswered = [this, lifetime = std::weak_ptr<int>(_lifetime)](bool accepted) {
            if (!lifetime.expired()) Answer(accepted);
        };
        _dialog = made;
    }
    _dialog->Open();
    int opening = ++_openings;
    Log::Info("[Consent] dialog opened");
    OnOpen.Invoke();
    if (!ClosesByItself) return;
    ServiceDispatcher::Post(DialogSeconds, _lifetime, [this, opening] {
        // If opening 1 was answered and the dialog was shown again as opening 2, the timer of
        // opening 1 finds a different count and does nothing.
        if (opening == _openings && IsDialogOpen()) Close();
    });
}

void DesktopTavrinGDPR::Answer(bool accepted) {
    // An answer arriving after the dialog closed must not overwrite the stored one.
    if (!IsDialogOpen()) return;
    Preferences::SetInt(CONSENT_KEY, accepted ? 1 : 0);
    Log::Info(accepted ? "[Consent] the player agreed to personalised ads"
                       : "[Consent] the player declined personalised ads");
    TellAdNetwork();
    Close();
}

void DesktopTavrinGDPR::Close() {
    _dialog->Close();
    Log::Info("[Consent] dialog closed");
    OnClosed.Invoke();
}

void DesktopTavrinGDPR::TellAdNetwork() const {
    Services::Get<AdNetwork>().SetHasUserConsent(Personalised());
}

} // namespace clawline
