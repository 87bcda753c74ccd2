#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace clawline {

/// Identifies one added handler so that exactly that handler can be removed later.
struct EventHandlerId {
    std::uint32_t Value = 0;
    explicit operator bool() const { return Value != 0; }
    bool operator==(const EventHandlerId&) const = default;
};

/// A multicast callback list. Handlers added or removed while the event is being invoked take
/// effect from the next invocation; a removed handler is never called after its removal.
template <typename... Args> class Event final {
public:
    using Handler = std::function<void(Args...)>;

    EventHandlerId Add(Handler handler) {
        EventHandlerId id{++_nextId};
        _handlers.push_back(std::make_unique<Entry>(Entry{id, std::move(handler), true}));
        return id;
    }

    void Remove(EventHandlerId id) {
        for (auto& e : _handlers)
            if (e->Id == id) e->Live = false;
        if (_invoking == 0) Compact();
    }

    void Clear() {
        for (auto& e : _handlers)
            e->Live = false;
        if (_invoking == 0) Compact();
    }

    void Invoke(Args... args) {
        ++_invoking;
        const std::size_t count = _handlers.size();
        for (std::size_t i = 0; i < count; ++i) {
            // Entries live on the heap, so a handler that adds handlers (and grows the vector)
            // keeps running from a stable address.
            Entry& e = *_handlers[i];
            if (e.Live) e.Fn(args...);
        }
        if (--_invoking == 0) Compact();
    }

    bool HasSubscribers() const {
        for (const auto& e : _handlers)
            if (e->Live) return true;
        return false;
    }

    std::size_t Count() const {
        std::size_t n = 0;
        for (const auto& e : _handlers)
            n += e->Live ? 1 : 0;
        return n;
    }

private:
    struct Entry {
        EventHandlerId Id;
        Handler Fn;
        bool Live;
    };

    void Compact() {
        std::erase_if(_handlers, [](const auto& e) { return !e->Live; });
    }

    std::vector<std::unique_ptr<Entry>> _handlers;
    std::uint32_t _nextId = 0;
    int _invoking = 0;
};

} // namespace clawline
