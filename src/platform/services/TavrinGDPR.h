#pragma once

#include "platform/scene/Event.h"

#include <string_view>

namespace clawline {

/// The player's consent situation as the publisher's consent service stores it.
enum class UserStatus { NotSet = 0, Applies = 1, DoesNotApply = 2, Unknown = 3 };
std::string_view ToString(UserStatus status);

/// The publisher's consent service: its dialog, the reminder banner and the stored consent.
class TavrinGDPR {
public:
    static constexpr std::string_view SERVICE_NAME = "consent";

    virtual ~TavrinGDPR() = default;
    /// Hands over the consent situation the ad mediation service found.
    virtual void Initialize(UserStatus userStatus) = 0;
    virtual UserStatus Status() const = 0;
    /// The dialog may be shown again (the settings view offers it then).
    virtual bool CanShowGdpr() const = 0;
    /// Opens the dialog; OnOpen is raised as it opens and OnClosed when the player is done.
    virtual void Show() = 0;
    /// The dialog is on screen.
    virtual bool IsDialogOpen() const = 0;
    /// The reminder banner is on screen.
    virtual bool FixItBannerActive() const = 0;

    Event<> OnOpen;
    Event<> OnClosed;
};

} // namespace clawline
