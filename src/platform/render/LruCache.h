#pragma once

#include <cstddef>
#include <functional>
#include <list>
#include <unordered_map>
#include <utility>

namespace clawline {

/// A map that forgets what was used longest ago once it holds more than MaxEntries entries or
/// more than MaxCost in total (each entry says what it costs, say its texture's pixels). The
/// evict callback lets go of what an entry holds; it runs for every entry that leaves, Clear
/// and destruction included.
template <typename Key, typename Value, typename Hash = std::hash<Key>> class LruCache final {
public:
    using EvictFn = std::function<void(const Key&, Value&)>;

    LruCache(std::size_t maxEntries, std::size_t maxCost, EvictFn onEvict = {})
        : _maxEntries(maxEntries), _maxCost(maxCost), _onEvict(std::move(onEvict)) {}
    ~LruCache() { Clear(); }
    LruCache(const LruCache&) = delete;
    LruCache& operator=(const LruCache&) = delete;

    /// The entry, now the most recently used; null when absent.
    Value* Find(const Key& key) {
        auto it = _index.find(key);
        if (it == _index.end()) return nullptr;
        _order.splice(_order.begin(), _order, it->second);
        return &it->second->Item;
    }

    /// Adds (or replaces) an entry as the most recently used, then evicts from the least
    /// recently used end until both limits hold again. The new entry itself always stays,
    /// even when it alone is over the cost limit, so what was just asked for can be drawn.
    Value& Insert(const Key& key, Value value, std::size_t cost) {
        if (auto it = _index.find(key); it != _index.end()) Erase(it->second);
        _order.push_front(Node{key, std::move(value), cost});
        _index.emplace(key, _order.begin());
        _cost += cost;
        while (_order.size() > 1 && (_order.size() > _maxEntries || _cost > _maxCost))
            Erase(std::prev(_order.end()));
        return _order.front().Item;
    }

    void Clear() {
        while (!_order.empty())
            Erase(std::prev(_order.end()));
    }

    std::size_t Size() const { return _order.size(); }
    std::size_t Cost() const { return _cost; }
    bool Contains(const Key& key) const { return _index.count(key) != 0; }

private:
    struct Node {
        Key K;
        Value Item;
        std::size_t Cost;
    };
    using Iterator = typename std::list<Node>::iterator;

    void Erase(Iterator it) {
        if (_onEvict) _onEvict(it->K, it->Item);
        _cost -= it->Cost;
        _index.erase(it->K);
        _order.erase(it);
    }

    std::size_t _maxEntries;
    std::size_t _maxCost;
    EvictFn _onEvict;
    std::list<Node> _order; ///< most recently used first
    std::unordered_map<Key, Iterator, Hash> _index;
    std::size_t _cost = 0;
};

} // namespace clawline
