/*
 * Maps ad formats and consent states to string literals, so the returned views stay valid for the
 * whole run.
 */
#include "platform/services/AdNetwork.h"

namespace clawline {

std::string_view ToString(FullscreenAd format) {
    switch (format) {
    case FullscreenAd::Interstitial:
        return "Interstitial";
    case FullscreenAd::Rewarded:
        return "Rewarded";
    case FullscreenAd::AppOpen:
        return "AppOpen";
    }
    return "Unknown";
}

std::string_view ToString(ConsentDialogState state) {
    switch (state) {
    case ConsentDialogState::Unknown:
        return "Unknown";
    case ConsentDialogState::Applies:
        return "Applies";
    case ConsentDialogState::DoesNotApply:
        return "DoesNotApply";
    }
    // Reached by a value outside the enumerators, which then reads the same as the real Unknown
    // state.
    return "Unknown";
}

} // namespace clawline
