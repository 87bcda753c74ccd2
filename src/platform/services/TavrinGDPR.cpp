/*
 * Turns a consent status into its enumerator's name; a value outside the enum falls past the
 * switch and gives "Unknown".
 */
#include "platform/services/TavrinGDPR.h"

namespace clawline {

std::string_view ToString(UserStatus status) {
    switch (status) {
    case UserStatus::NotSet:
        return "NotSet";
    case UserStatus::Applies:
        return "Applies";
    case UserStatus::DoesNotApply:
        return "DoesNotApply";
    case UserStatus::Unknown:
        return "Unknown";
    }
    return "Unknown";
}

} // namespace clawline
