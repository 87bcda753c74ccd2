#pragma once

#include "platform/core/ColorRGBA.h"
#include "platform/core/Quat.h"
#include "platform/core/Vec3.h"
#include "platform/scene/Object.h"
#include "platform/scene/Ref.h"
#include "platform/time/Ease.h"

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>

namespace clawline {

class SceneNode;

enum class LoopType { Restart, Yoyo };
/// Fast takes the shortest way to the target angles; FastBeyond360 turns the full difference.
enum class RotateMode { Fast, FastBeyond360 };

/// Handle to one running value animation. Setters return the handle so a tween reads as one
/// statement: `Tween::Scale(node, 1.1f, 1).SetLoops(-1, LoopType::Yoyo);`. A tween made on an
/// object holds a handle to it, never the object itself, and ends without touching it and
/// without its callbacks once the object (or one SetTarget added) has been freed.
class Tween final {
public:
    Tween() = default;

    bool IsActive() const;
    /// Stops at once; with complete, jumps to the end value and runs the completion callback.
    void Kill(bool complete = false);

    Tween& SetDelay(float seconds);
    Tween& SetEase(Ease ease);
    /// loops -1 repeats without end; Yoyo plays every other loop backwards.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    /// Runs on the real clock, so it moves while the time scale is 0.
    Tween& SetRealTime(bool realTime = true);
    /// Whole-unit values only (positions, shakes).
    Tween& SetSnapping(bool snapping = true);
    /// Ties the tween to one more object: it also ends once that is freed, and KillTarget finds it
    /// by either. The object the tween was made on stays its owner.
    Tween& SetTarget(ObjectId target);
    Tween& OnUpdate(std::function<void()> callback);
    Tween& OnComplete(std::function<void()> callback);

    /// Fraction of the current loop in the current direction: 0 -> 1 going, 1 -> 0 coming back.
    float ElapsedDirectionalPercentage() const;
    int CompletedLoops() const;

    static Tween Move(SceneNode& node, Vec3 to, float duration);
    static Tween LocalMove(SceneNode& node, Vec3 to, float duration);
    static Tween LocalMoveX(SceneNode& node, float to, float duration);
    static Tween LocalMoveY(SceneNode& node, float to, float duration);
    static Tween Rotate(SceneNode& node, Vec3 eulerTo, float duration,
                        RotateMode mode = RotateMode::Fast);
    static Tween LocalRotate(SceneNode& node, Vec3 eulerTo, float duration,
                             RotateMode mode = RotateMode::Fast);
    static Tween RotateTo(SceneNode& node, Quat to, float duration);
    static Tween LocalRotateTo(SceneNode& node, Quat to, float duration);
    static Tween Scale(SceneNode& node, Vec3 to, float duration);
    static Tween Scale(SceneNode& node, float to, float duration);
    /// Any float through a getter and setter; `target` (may be empty) ends the tween when freed.
    static Tween Float(ObjectId target, std::function<float()> get, std::function<void(float)> set,
                       float to, float duration);
    /// A float of `object` through `get(T&)` and `set(T&, float)`.
    template <typename T, typename Get, typename Set>
    requires std::derived_from<T, Object>
    static Tween Float(T& object, Get get, Set set, float to, float duration) {
        return Held<float>(object, duration, std::move(get), std::move(set), to, &LerpFloat);
    }
    /// Whole numbers, rounded half to even along the way.
    static Tween Int(ObjectId target, std::function<int()> get, std::function<void(int)> set,
                     int to, float duration);
    static Tween Color(ObjectId target, std::function<ColorRGBA()> get,
                       std::function<void(ColorRGBA)> set, ColorRGBA to, float duration);
    /// A colour of `object` through `get(T&)` and `set(T&, ColorRGBA)`.
    template <typename T, typename Get, typename Set>
    requires std::derived_from<T, Object>
    static Tween Color(T& object, Get get, Set set, ColorRGBA to, float duration) {
        return Held<ColorRGBA>(object, duration, std::move(get), std::move(set), to, &LerpColor);
    }
    /// A free value from `from` to `to`, handed to onValue on every update.
    static Tween Value(float from, float to, float duration, std::function<void(float)> onValue);
    /// A free value handed to onValue together with `object`, for as long as `object` lives.
    template <typename T>
    requires std::derived_from<T, Object>
    static Tween Value(T& object, float from, float to, float duration,
                       std::type_identity_t<std::function<void(T&, float)>> onValue) {
        Ref<T> held(object);
        return Make(object.Id(), duration, nullptr,
                    [held, from, to, onValue = std::move(onValue)](float t, bool) {
                        if (T* o = held.Get()) onValue(*o, from + (to - from) * t);
                    });
    }
    /// Jolts the local position around where it started and returns it there exactly.
    static Tween ShakePosition(SceneNode& node, float duration, float strength, int vibrato = 10,
                               float randomness = 90, bool snapping = false, bool fadeOut = true);

    /// Kills every tween (a scene reload does this first).
    static void KillAll(bool complete = false);
    /// Kills the tweens of one target; returns how many.
    static int KillTarget(ObjectId target, bool complete = false);
    static std::size_t ActiveCount();

private:
    friend class TweenManager;
    Tween(std::uint32_t slot, std::uint32_t generation) : _slot(slot), _generation(generation) {}

    /// A new tween owned by `owner` (may be empty).
    static Tween Make(ObjectId owner, float duration, std::function<void()> capture,
                      std::function<void(float, bool)> apply);
    static float LerpFloat(float a, float b, float t, bool snap);
    static ColorRGBA LerpColor(ColorRGBA a, ColorRGBA b, float t, bool snap);

    /// A value of `object` between a start read when play begins and `to`.
    template <typename V, typename T, typename Get, typename Set>
    static Tween Held(T& object, float duration, Get get, Set set, V to,
                      V (*lerp)(V, V, float, bool)) {
        Ref<T> held(object);
        auto from = std::make_shared<V>();
        return Make(
            object.Id(), duration,
            [held, from, get = std::move(get)] {
                if (T* o = held.Get()) *from = get(*o);
            },
            [held, from, set = std::move(set), to, lerp](float t, bool snap) {
                if (T* o = held.Get()) set(*o, lerp(*from, to, t, snap));
            });
    }

    std::uint32_t _slot = 0;
    std::uint32_t _generation = 0;
};

} // namespace clawline
