#pragma once

#include "platform/scene/Singleton.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace clawline {

/// Delivers the callbacks of the desktop services on the main thread, a given real time after
/// they were posted and never on the frame that posted them, the way a phone SDK calls back. A
/// handler that asks the service again from inside a callback (an immediate reload after a
/// failure) therefore waits a frame instead of recursing. It lives on its own node that
/// survives scene loads, made on first use.
class ServiceDispatcher final
    : public Singleton<ServiceDispatcher, SingletonLifetime::SurvivesLoads> {
public:
    /// Runs `callback` once `delaySeconds` of real time have passed, on a later frame than this.
    static void Post(float delaySeconds, std::function<void()> callback);
    /// As Post, but dropped when owner is gone by then: a back end destroyed or replaced while
    /// its answer is on the way must not be called back.
    static void Post(float delaySeconds, std::weak_ptr<const void> owner,
                     std::function<void()> callback);
    /// Callbacks still waiting.
    static std::size_t Pending();

protected:
    void OnFrame() override;

private:
    struct Item {
        double Due;
        /// The frame it was posted in; it runs on a later one.
        std::uint64_t Posted;
        std::function<void()> Callback;
        /// Kept beside the callback rather than wrapped into it: a callback that captures only
        /// `this` stays inside std::function's own room, so a back end polling every frame
        /// (the analytics readiness) costs no allocation.
        std::weak_ptr<const void> Owner;
        bool Owned = false;
    };
    std::vector<Item> _items;
    std::vector<Item> _due;
};

} // namespace clawline
