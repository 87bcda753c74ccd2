#pragma once

#include "platform/scene/Event.h"

#include <functional>

namespace clawline {

/// The listener list of a widget (a button's clicks, a slider's changes). Listeners added or
/// removed while it is raised take effect from the next time, so a click handler may rewire
/// its own button.
template <typename... Args> class UIEvent final {
public:
    EventHandlerId Add(std::function<void(Args...)> listener) {
        return _event.Add(std::move(listener));
    }
    void Remove(EventHandlerId id) { _event.Remove(id); }
    void RemoveAllListeners() { _event.Clear(); }
    void Invoke(Args... args) { _event.Invoke(args...); }
    std::size_t ListenerCount() const { return _event.Count(); }
    bool HasListeners() const { return _event.HasSubscribers(); }

private:
    Event<Args...> _event;
};

} // namespace clawline
