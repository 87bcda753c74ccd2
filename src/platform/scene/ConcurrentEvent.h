#pragma once

#include "platform/scene/Event.h"

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace clawline {

/// An event whose handlers may be added and removed from any thread. The list is copied on
/// every change and swapped in by compare-and-swap, so an invocation runs over the list as it
/// stood when it began and never waits for a lock.
template <typename... Args> class ConcurrentEvent final {
public:
    using Handler = std::function<void(Args...)>;

    ConcurrentEvent() : _handlers(std::make_shared<const List>()) {}

    EventHandlerId Add(Handler handler) {
        const EventHandlerId id{_nextId.fetch_add(1) + 1};
        auto entry = std::make_shared<const Entry>(Entry{id, std::move(handler)});
        Change([&](List& list) { list.push_back(entry); });
        return id;
    }

    void Remove(EventHandlerId id) {
        Change([id](List& list) {
            std::erase_if(list, [id](const auto& entry) { return entry->Id == id; });
        });
    }

    bool HasSubscribers() const { return !_handlers.load()->empty(); }

    void Invoke(Args... args) const {
        const std::shared_ptr<const List> list = _handlers.load();
        for (const auto& entry : *list)
            entry->Fn(args...);
    }

private:
    struct Entry {
        EventHandlerId Id;
        Handler Fn;
    };
    using List = std::vector<std::shared_ptr<const Entry>>;

    template <typename Edit> void Change(Edit edit) {
        std::shared_ptr<const List> seen = _handlers.load();
        for (;;) {
            auto changed = std::make_shared<List>(*seen);
            edit(*changed);
            if (_handlers.compare_exchange_weak(seen, std::shared_ptr<const List>(changed))) return;
        }
    }

    std::atomic<std::shared_ptr<const List>> _handlers;
    std::atomic<std::uint32_t> _nextId{0};
};

} // namespace clawline
