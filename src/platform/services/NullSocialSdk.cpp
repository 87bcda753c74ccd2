/*
 * Queues Init callbacks until CompleteInit answers them all with one result.
 */
#include "platform/services/NullSocialSdk.h"

namespace clawline {

void NullSocialSdk::CompleteInit(bool success) {
    // Set before the callbacks run, so IsInitialized already gives them the new result.
    _initialized = success;
    auto pending = std::move(_pending);
    _pending.clear();
    for (auto& onComplete : pending)
        if (onComplete) onComplete(success);
}

void NullSocialSdk::Init(std::function<void(bool success)> onComplete) {
    Calls.Record("Init");
    _pending.push_back(std::move(onComplete));
}

} // namespace clawline
