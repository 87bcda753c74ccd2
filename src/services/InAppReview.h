#pragma once

#include "platform/scene/Singleton.h"
#include "platform/services/StoreReview.h"
#include "platform/time/TimedRoutine.h"

#include <optional>
#include <string>

namespace clawline {

/// Asks the app store for its rating prompt, in the store's two steps: request a review flow,
/// then launch it with the token the first step gave. Whether the prompt really shows is the
/// store's decision; the game only logs how each step ended. The component lives on its own
/// node that survives scene loads, made on the first request; the rest is static, so two
/// requests in quick succession share it and the later one overwrites what the first kept.
class InAppReview final : public Singleton<InAppReview, SingletonLifetime::SurvivesLoads> {
public:
    /// The name of the latest failure's error code; empty while a request runs and after one
    /// that succeeded.
    static inline std::string errorMessage;

    /// Makes the instance if needed and starts a request on it; returns at once.
    static void Request();
    /// Forgets the shared state, as a new process would.
    static void ResetForTesting();

private:
    static void CheckAndCreateInstance();
    TimedRoutine RequestPlayStoreReview();

    /// The first step's result, handed to the second and cleared after it.
    static inline std::optional<ReviewInfo> _playReviewInfo;
};

} // namespace clawline
