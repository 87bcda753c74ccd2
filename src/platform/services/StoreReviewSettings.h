#pragma once

#include "platform/core/Result.h"
#include "platform/services/StoreReview.h"

#include <cstddef>
#include <filesystem>
#include <string_view>

namespace clawline {

/// How the desktop's store review service answers: assets/settings/store_review.json. A desktop
/// has no app store, so by default the first step fails as on a phone without the store app.
struct StoreReviewSettings {
    /// A file far larger than three values is not a settings file.
    static constexpr std::size_t MAX_FILE_BYTES = 16 * 1024;
    static constexpr int MAX_NESTING = 4;

    /// "request": how the request step ends (an error code's name).
    ReviewErrorCode Request = ReviewErrorCode::StoreAppMissing;
    /// "launch": how the launch step ends, when the request succeeded.
    ReviewErrorCode Launch = ReviewErrorCode::NoError;
    /// "delay": seconds of real time each step takes.
    float StepDelay = 0.2f;

    /// The settings of a JSON text over the defaults; each bad or unknown key is a problem
    /// beside the settings, which keep the default for it. Text that is no JSON object is an
    /// error.
    static Result<StoreReviewSettings> Parse(std::string_view text, std::string_view source);
    /// Reads the file (a regular file of at most MAX_FILE_BYTES).
    static Result<StoreReviewSettings> Load(const std::filesystem::path& file);
};

} // namespace clawline
