#pragma once

#include <array>
#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>

namespace clawline {

/// The newest `Capacity` texts, oldest first (the sounds and haptics a run asked for last). A
/// new text overwrites the oldest string in place, so once every slot has held a text of its
/// length, keeping up costs no allocation, however long the run.
template <std::size_t Capacity> class RecentList final {
public:
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = std::string;
        using difference_type = std::ptrdiff_t;
        using pointer = const std::string*;
        using reference = const std::string&;

        Iterator() = default;
        Iterator(const RecentList* list, std::size_t index) : _list(list), _index(index) {}
        reference operator*() const { return (*_list)[_index]; }
        pointer operator->() const { return &(*_list)[_index]; }
        Iterator& operator++() {
            ++_index;
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++_index;
            return before;
        }
        bool operator==(const Iterator& other) const { return _index == other._index; }

    private:
        const RecentList* _list = nullptr;
        std::size_t _index = 0;
    };

    void Add(std::string_view text) {
        if (_count < Capacity) {
            _items[(_first + _count) % Capacity].assign(text);
            ++_count;
            return;
        }
        _items[_first].assign(text);
        _first = (_first + 1) % Capacity;
    }
    void Clear() {
        _first = 0;
        _count = 0;
    }

    std::size_t size() const { return _count; }
    bool empty() const { return _count == 0; }
    /// The i-th oldest.
    const std::string& operator[](std::size_t i) const { return _items[(_first + i) % Capacity]; }
    const std::string& front() const { return (*this)[0]; }
    const std::string& back() const { return (*this)[_count - 1]; }
    Iterator begin() const { return Iterator(this, 0); }
    Iterator end() const { return Iterator(this, _count); }

private:
    std::array<std::string, Capacity> _items;
    std::size_t _first = 0;
    std::size_t _count = 0;
};

} // namespace clawline
