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

} // namespace clawline
