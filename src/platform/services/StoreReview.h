#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace clawline {

/// How a step of the store's review flow ended.
enum class ReviewErrorCode {
    NoError = 0,
    ErrorRequestingFlow = 1,
    ErrorLaunchingFlow = 2,
    StoreAppMissing = 3,
};
std::string_view ToString(ReviewErrorCode code);

/// The store's token that the first step hands to the second.
struct ReviewInfo {
    std::uint64_t Token = 0;
};

/// The app store's in-app review service, in its two steps. Whether the rating prompt really
/// shows is the store's decision; a launch that the store chose not to show still succeeds.
class StoreReview {
public:
    static constexpr std::string_view SERVICE_NAME = "store review";

    virtual ~StoreReview() = default;
    /// Asynchronous; answers on a later frame with NoError and a token, or an error code.
    virtual void RequestReviewFlow(std::function<void(ReviewErrorCode, ReviewInfo)> onComplete) = 0;
    /// Asynchronous; answers on a later frame.
    virtual void LaunchReviewFlow(ReviewInfo info,
                                  std::function<void(ReviewErrorCode)> onComplete) = 0;
};

} // namespace clawline
