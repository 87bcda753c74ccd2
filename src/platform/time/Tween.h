#pragma once

#include "platform/core/ColorRGBA.h"
#include "platform/core/InlineFunction.h"
#include "platform/core/Quat.h"
#include "platform/core/Vec3.h"
#include "platform/scene/Object.h"
#include "platform/scene/Ref.h"
#include "platform/time/Ease.h"

#include <concepts>
#include <cstdint>
#include <type_traits>

namespace clawline {

class SceneNode;

enum class LoopType { Restart, Yoyo };
/// Fast takes the shortest way to the target angles; FastBeyond360 turns the full difference.
enum class RotateMode { Fast, FastBeyond360 };

/// Bytes a tween's callback may capture (six pointers): tweens are made during play, so their
/// callbacks live inside the tween's pooled record instead of on the heap.
inline constexpr std::size_t TWEEN_CALLBACK_BYTES = 48;
template <typename Signature> using TweenCallback = InlineFunction<Signature, TWEEN_CALLBACK_BYTES>;

/// What a tween does to its value. Called with Capture when play begins (read the start value),
/// then with Apply and the eased fraction on every update. One callable for both, so the start
/// value lives in its capture rather than in a block shared between two.
enum class TweenStep { Capture, Apply };
inline constexpr std::size_t TWEEN_BODY_BYTES = 192;
using TweenBody = InlineFunction<void(TweenStep, float, bool), TWEEN_BODY_BYTES>;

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
    Tween& OnUpdate(TweenCallback<void()> callback);
    Tween& OnComplete(TweenCallback<void()> callback);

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
    static Tween Float(ObjectId target, TweenCallback<float()> get, TweenCallback<void(float)> set,
                       float to, float duration);
    /// A float of `object` through `get(T&)` and `set(T&, float)`.
    template <typename T, typename Get, typename Set>
    requires std::derived_from<T, Object>
    static Tween Float(T& object, Get get, Set set, float to, float duration) {
        return Held<float>(object, duration, std::move(get), std::move(set), to, &LerpFloat);
    }
    /// Whole numbers, rounded half to even along the way.
    static Tween Int(ObjectId target, TweenCallback<int()> get, TweenCallback<void(int)> set,
                     int to, float duration);
    static Tween Color(ObjectId target, TweenCallback<ColorRGBA()> get,
                       TweenCallback<void(ColorRGBA)> set, ColorRGBA to, float duration);
    /// A colour of `object` through `get(T&)` and `set(T&, ColorRGBA)`.
    template <typename T, typename Get, typename Set>
    requires std::derived_from<T, Object>
    static Tween Color(T& object, Get get, Set set, ColorRGBA to, float duration) {
        return Held<ColorRGBA>(object, duration, std::move(get), std::move(set), to, &LerpColor);
    }
    /// A free value from `from` to `to`, handed to onValue on every update.
    static Tween Value(float from, float to, float duration, TweenCallback<void(float)> onValue);
    /// A free value handed to onValue together with `object`, for as long as `object` lives.
    template <typename T>
    requires std::derived_from<T, Object>
    static Tween Value(T& object, float from, float to, float duration,
                       std::type_identity_t<TweenCallback<void(T&, float)>> onValue) {
        Ref<T> held(object);
        return Make(object.Id(), duration,
                    [held, from, to, onValue = std::move(onValue)](TweenStep step, float t, bool) {
                        if (step != TweenStep::Apply) return;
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
    static Tween Make(ObjectId owner, float duration, TweenBody body);
    static float LerpFloat(float a, float b, float t, bool snap);
    static ColorRGBA LerpColor(ColorRGBA a, ColorRGBA b, float t, bool snap);

    /// A value of `object` between a start read when play begins and `to`.
    template <typename V, typename T, typename Get, typename Set>
    static Tween Held(T& object, float duration, Get get, Set set, V to,
                      V (*lerp)(V, V, float, bool)) {
        Ref<T> held(object);
        return Make(object.Id(), duration,
                    [held, from = V{}, get = std::move(get), set = std::move(set), to,
                     lerp](TweenStep step, float t, bool snap) mutable {
                        T* o = held.Get();
                        if (!o) return;
                        if (step == TweenStep::Capture)
                            from = get(*o);
                        else
                            set(*o, lerp(from, to, t, snap));
                    });
    }

    std::uint32_t _slot = 0;
    std::uint32_t _generation = 0;
};

} // namespace clawline
