#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace clawline {

template <typename Signature, std::size_t Capacity> class InlineFunction;

/// What an InlineFunction can be made from: a callable of the signature, other than itself.
template <typename F, typename Self, typename R, typename... Args>
concept InlineCallable = !std::is_same_v<std::remove_cvref_t<F>, Self> &&
                         std::is_invocable_r_v<R, std::remove_cvref_t<F>&, Args...>;

/// A callable kept inside the object, never on the heap: what std::function is for callbacks
/// made every frame (tweens, their completions), without its allocation once the capture
/// outgrows two pointers. A callable that does not fit `Capacity` bytes is a compile error,
/// so nothing falls back to the heap unseen. Move-only; empty when default-made or moved from.
template <typename R, typename... Args, std::size_t Capacity>
class InlineFunction<R(Args...), Capacity> final {
public:
    InlineFunction() = default;
    InlineFunction(std::nullptr_t) {}

    // Implicit, as std::function's: a lambda passes wherever a callback is asked for.
    template <InlineCallable<InlineFunction, R, Args...> F> InlineFunction(F&& f) {
        using Fn = std::remove_cvref_t<F>;
        static_assert(sizeof(Fn) <= Capacity,
                      "the callable's capture does not fit; capture less or raise the capacity");
        static_assert(alignof(Fn) <= alignof(std::max_align_t), "over-aligned capture");
        static_assert(std::is_nothrow_move_constructible_v<Fn>, "the capture must move without "
                                                                "throwing");
        if constexpr (std::is_pointer_v<Fn> || std::is_member_pointer_v<Fn>) {
            if (!f) return;
        }
        ::new (static_cast<void*>(_storage)) Fn(std::forward<F>(f));
        _invoke = [](void* self, Args&&... args) -> R {
            return (*static_cast<Fn*>(self))(std::forward<Args>(args)...);
        };
        _manage = [](void* self, void* into) noexcept {
            Fn* fn = static_cast<Fn*>(self);
            if (into) ::new (into) Fn(std::move(*fn));
            fn->~Fn();
        };
    }

    InlineFunction(InlineFunction&& other) noexcept { TakeFrom(other); }
    InlineFunction& operator=(InlineFunction&& other) noexcept {
        if (this != &other) {
            Reset();
            TakeFrom(other);
        }
        return *this;
    }
    InlineFunction& operator=(std::nullptr_t) noexcept {
        Reset();
        return *this;
    }
    InlineFunction(const InlineFunction&) = delete;
    InlineFunction& operator=(const InlineFunction&) = delete;
    ~InlineFunction() { Reset(); }

    explicit operator bool() const { return _invoke != nullptr; }

    R operator()(Args... args) const {
        return _invoke(const_cast<std::byte*>(_storage), std::forward<Args>(args)...);
    }

private:
    using Invoke = R (*)(void*, Args&&...);
    /// Moves the callable into `into` (when not null) and destroys it where it was.
    using Manage = void (*)(void*, void*) noexcept;

    void Reset() noexcept {
        if (_manage) _manage(_storage, nullptr);
        _invoke = nullptr;
        _manage = nullptr;
    }
    void TakeFrom(InlineFunction& other) noexcept {
        if (!other._manage) return;
        other._manage(other._storage, _storage);
        _invoke = other._invoke;
        _manage = other._manage;
        other._invoke = nullptr;
        other._manage = nullptr;
    }

    alignas(std::max_align_t) std::byte _storage[Capacity];
    Invoke _invoke = nullptr;
    Manage _manage = nullptr;
};

} // namespace clawline
