#pragma once

#include "platform/core/ColorRGBA.h"
#include "platform/core/Quat.h"
#include "platform/core/Vec3.h"
#include "platform/scene/Object.h"
#include "platform/time/Ease.h"

#include <cstdint>
#include <functional>

namespace clawline {

class SceneNode;

enum class LoopType { Restart, Yoyo };
/// Fast takes the shortest way to the target angles; FastBeyond360 turns the full difference.
enum class RotateMode { Fast, FastBeyond360 };

/// Handle to one running value animation. Setters return the handle so a tween reads as one
/// statement: `Tween::Scale(node, 1.1f, 1).SetLoops(-1, LoopType::Yoyo);`. A tween whose
/// target object has been freed ends without touching it and without its callbacks.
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
    /// Whole numbers, rounded half to even along the way.
    static Tween Int(ObjectId target, std::function<int()> get, std::function<void(int)> set,
                     int to, float duration);
    static Tween Color(ObjectId target, std::function<ColorRGBA()> get,
                       std::function<void(ColorRGBA)> set, ColorRGBA to, float duration);
    /// A free value from `from` to `to`, handed to onValue on every update.
    static Tween Value(float from, float to, float duration, std::function<void(float)> onValue);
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

    std::uint32_t _slot = 0;
    std::uint32_t _generation = 0;
};

} // namespace clawline
