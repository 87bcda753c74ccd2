/*
 * Queues callbacks against the real-time clock and runs them from the frame update. Both Post
 * overloads append to _items; OnFrame moves the due entries into _due, then calls them in posting
 * order, not by due time. A callback that posts grows only _items, so the loop over _due stays
 * valid.
 */
#include "platform/services/ServiceDispatcher.h"

#include "platform/time/Time.h"

namespace clawline {

void ServiceDispatcher::Post(float delaySeconds, std::function<void()> callback) {
    ServiceDispatcher& d = Instance();
    d._items.push_back(Item{Time::RealTimeSinceStart() + delaySeconds,
                            Time::FrameCount(),
                            std::move(callback),
                            {},
                            false});
}

void ServiceDispatcher::Post(float delaySeconds, std::weak_ptr<const void> owner,
                             std::function<void()> callback) {
    ServiceDispatcher& d = Instance();
    d._items.push_back(Item{Time::RealTimeSinceStart() + delaySeconds, Time::FrameCount(),
                            std::move(callback), std::move(owner), true});
}

std::size_t ServiceDispatcher::Pending() {
    // Checks HasInstance first, so that merely counting does not create the dispatcher.
    return HasInstance() ? Instance()._items.size() : 0;
}

void ServiceDispatcher::OnFrame() {
    double now = Time::RealTimeSinceStart();
    std::uint64_t frame = Time::FrameCount();
    // Take the due ones out first: a callback may post again.
    for (std::size_t i = 0; i < _items.size();) {
        // With zero delay, an item posted in frame 10 stays queued through frame 10 and runs in
        // frame 11 at the earliest.
        if (_items[i].Due <= now + 1e-9 && _items[i].Posted < frame) {
            _due.push_back(std::move(_items[i]));
            _items.erase(_items.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    // An empty weak_ptr also reports expired, so Owned marks the items that have an owner to
    // check. The check comes just before each call, so one callback can still cancel a later one
    // by releasing its owner.
    for (Item& item : _due)
        if (!item.Owned || !item.Owner.expired()) item.Callback();
    _due.clear();
}

} // namespace clawline
