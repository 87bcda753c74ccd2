/*
 * Gives each review error code its name as text; StoreReviewSettings compares against these same
 * names when it reads codes from JSON.
 */
#include "platform/services/StoreReview.h"

namespace clawline {

std::string_view ToString(ReviewErrorCode code) {
    switch (code) {
    case ReviewErrorCode::NoError:
        return "NoError";
    case ReviewErrorCode::ErrorRequestingFlow:
        return "ErrorRequestingFlow";
    case ReviewErrorCode::ErrorLaunchingFlow:
        return "ErrorLaunchingFlow";
    case ReviewErrorCode::StoreAppMissing:
        return "StoreAppMissing";
    }
    // Reached only by a value outside the listed codes, such as a cast integer.
    return "Unknown";
}

} // namespace clawline
