/*
 * Starts tweens and hands callers a small handle, a slot and a generation, for adjusting or ending
 * them. A factory packs a getter, a setter and an interpolation into one body and registers it
 * with the current engine's TweenManager. The body is called with a Capture step, which reads the
 * start value, and with an Apply step, which writes the value for fraction t; Capture has to come
 * first, as the start is zero until then. Handle methods look the record up again on each call, so
 * a handle whose tween is gone does nothing and reads as zero.
 */
#include "platform/time/Tween.h"

#include "platform/core/Mathf.h"
#include "platform/core/Random.h"
#include "platform/engine/Engine.h"
#include "platform/scene/SceneNode.h"
#include "platform/time/TweenManager.h"

#include <algorithm>
#include <cmath>

namespace clawline {

namespace {

// Handle methods and the static kill and count calls test Engine::HasCurrent() before coming here.
// The factories do not, so they may be called only while an engine exists.
TweenManager& Manager() {
    return Engine::Current().Tweens();
}

// t is not clamped, so a curve that overshoots carries on past b: from 0 to 10, t = 1.1 gives 11.
Vec3 LerpVec(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * t;
}

Vec3 Snap(Vec3 v) {
    return Vec3{std::nearbyint(v.x), std::nearbyint(v.y), std::nearbyint(v.z)};
}

/// A tween between a captured start and a fixed end, written through a setter.
template <typename V, typename Get, typename Set, typename Lerp>
Tween MakeValueTween(ObjectId target, float duration, Get get, Set set, V to, Lerp lerp) {
    // The closure owns the getter and setter and is mutable because it stores the start. That
    // start is read at Capture, not here, so a change to the value between creation and Capture is
    // respected.
    return Manager().Create(target, duration,
                            [from = V{}, get = std::move(get), set = std::move(set), to,
                             lerp](TweenStep step, float t, bool snap) mutable {
                                if (step == TweenStep::Capture)
                                    from = get();
                                else
                                    set(lerp(from, to, t, snap));
                            });
}

// Rounding applies to the result, the end included: a snapped move to x = 2.6 finishes at 3.
Vec3 Vec3Lerp(Vec3 a, Vec3 b, float t, bool snap) {
    Vec3 v = LerpVec(a, b, t);
    return snap ? Snap(v) : v;
}

// The unnamed snap flag is there only to match the signature the value tweens call; rotations
// ignore snapping.
Quat QuatSlerp(Quat a, Quat b, float t, bool) {
    return Quat::SlerpUnclamped(a, b, t);
}

// Tweens the Euler angles themselves, as a captured start plus a delta per axis, which allows
// turns of more than 180 degrees. RotateTo and LocalRotateTo interpolate quaternions instead.
Tween EulerTween(SceneNode& node, Vec3 eulerTo, float duration, RotateMode mode, bool local) {
    Ref<SceneNode> held(node);
    return Manager().Create(node.Id(), duration,
                            [held, from = Vec3{}, delta = Vec3{}, eulerTo, mode,
                             local](TweenStep step, float t, bool) mutable {
                                SceneNode* n = held.Get();
                                // The node may be destroyed while its tween is still registered,
                                // so the reference is resolved afresh on each step.
                                if (!n) return;
                                if (step == TweenStep::Capture) {
                                    from = local ? n->LocalEulerAngles() : n->EulerAngles();
                                    if (mode == RotateMode::Fast) {
                                        delta = Vec3{Mathf::DeltaAngle(from.x, eulerTo.x),
                                                     Mathf::DeltaAngle(from.y, eulerTo.y),
                                                     Mathf::DeltaAngle(from.z, eulerTo.z)};
                                    } else {
                                        // The plain difference keeps direction and full turns: 350
                                        // to 10 turns back through 340 degrees, and 0 to 720 makes
                                        // two whole turns.
                                        delta = eulerTo - from;
                                    }
                                    return;
                                }
                                // Worked out from the captured start, never from the node's
                                // present angles, so neither rounding nor angle wrapping builds up
                                // from frame to frame.
                                Vec3 e = from + delta * t;
                                if (local)
                                    n->SetLocalEulerAngles(e);
                                else
                                    n->SetEulerAngles(e);
                            });
}

} // namespace

bool Tween::IsActive() const {
    return Engine::HasCurrent() && Manager().Get(_slot, _generation) != nullptr;
}

void Tween::Kill(bool complete) {
    // The manager's Kill takes the slot without the generation, so the handle is checked first; a
    // stale one could otherwise end a different tween holding that slot.
    if (IsActive()) Manager().Kill(_slot, complete);
}

// Runs `body` with `r` as the live record, then returns the handle even when there is no record,
// so a chain of setters stays valid. It ends in a return and must therefore be the last statement
// of its function.
#define CLAW_TWEEN_SET(body)                                                                       \
    if (Engine::HasCurrent())                                                                      \
        if (TweenManager::Record* r = Manager().Get(_slot, _generation)) {                         \
            body;                                                                                  \
        }                                                                                          \
    return *this

Tween& Tween::SetDelay(float seconds) {
    CLAW_TWEEN_SET(r->Delay = std::max(seconds, 0.0f));
}
Tween& Tween::SetEase(Ease ease) {
    CLAW_TWEEN_SET(r->Curve = ease);
}
Tween& Tween::SetLoops(int loops, LoopType type) {
    // Zero loops count as one pass; negative values are stored as given.
    CLAW_TWEEN_SET(r->Loops = loops == 0 ? 1 : loops; r->Loop = type);
}
Tween& Tween::SetRealTime(bool realTime) {
    CLAW_TWEEN_SET(r->RealTime = realTime);
}
Tween& Tween::SetSnapping(bool snapping) {
    CLAW_TWEEN_SET(r->Snapping = snapping);
}
Tween& Tween::SetTarget(ObjectId target) {
    CLAW_TWEEN_SET(r->Target = target);
}
// A record holds one callback of each kind, so a second call replaces the first.
Tween& Tween::OnUpdate(TweenCallback<void()> callback) {
    CLAW_TWEEN_SET(r->Update = std::move(callback));
}
Tween& Tween::OnComplete(TweenCallback<void()> callback) {
    CLAW_TWEEN_SET(r->Complete = std::move(callback));
}

#undef CLAW_TWEEN_SET

// A result of 0 can also mean that the tween is gone; IsActive() tells the two apart.
float Tween::ElapsedDirectionalPercentage() const {
    if (!Engine::HasCurrent()) return 0;
    const TweenManager::Record* r = Manager().Get(_slot, _generation);
    return r ? r->Directional : 0.0f;
}

int Tween::CompletedLoops() const {
    if (!Engine::HasCurrent()) return 0;
    const TweenManager::Record* r = Manager().Get(_slot, _generation);
    return r ? r->CompletedLoops : 0;
}

Tween Tween::Move(SceneNode& node, Vec3 to, float duration) {
    return Held<Vec3>(
        node, duration, [](SceneNode& n) { return n.Position(); },
        [](SceneNode& n, Vec3 v) { n.SetPosition(v); }, to, &Vec3Lerp);
}

Tween Tween::LocalMove(SceneNode& node, Vec3 to, float duration) {
    return Held<Vec3>(
        node, duration, [](SceneNode& n) { return n.LocalPosition(); },
        [](SceneNode& n, Vec3 v) { n.SetLocalPosition(v); }, to, &Vec3Lerp);
}

Tween Tween::LocalMoveX(SceneNode& node, float to, float duration) {
    return Float(
        node, [](SceneNode& n) { return n.LocalPosition().x; },
        [](SceneNode& n, float x) {
            // The other axes are read again at each write, so LocalMoveX and LocalMoveY can run on
            // one node together without undoing each other.
            Vec3 p = n.LocalPosition();
            n.SetLocalPosition(Vec3{x, p.y, p.z});
        },
        to, duration);
}

Tween Tween::LocalMoveY(SceneNode& node, float to, float duration) {
    return Float(
        node, [](SceneNode& n) { return n.LocalPosition().y; },
        [](SceneNode& n, float y) {
            Vec3 p = n.LocalPosition();
            n.SetLocalPosition(Vec3{p.x, y, p.z});
        },
        to, duration);
}

Tween Tween::Rotate(SceneNode& node, Vec3 eulerTo, float duration, RotateMode mode) {
    return EulerTween(node, eulerTo, duration, mode, false);
}

Tween Tween::LocalRotate(SceneNode& node, Vec3 eulerTo, float duration, RotateMode mode) {
    return EulerTween(node, eulerTo, duration, mode, true);
}

Tween Tween::RotateTo(SceneNode& node, Quat to, float duration) {
    return Held<Quat>(
        node, duration, [](SceneNode& n) { return n.Rotation(); },
        [](SceneNode& n, Quat q) { n.SetRotation(q); }, to, &QuatSlerp);
}

Tween Tween::LocalRotateTo(SceneNode& node, Quat to, float duration) {
    return Held<Quat>(
        node, duration, [](SceneNode& n) { return n.LocalRotation(); },
        [](SceneNode& n, Quat q) { n.SetLocalRotation(q); }, to, &QuatSlerp);
}

Tween Tween::Scale(SceneNode& node, Vec3 to, float duration) {
    return Held<Vec3>(
        node, duration, [](SceneNode& n) { return n.LocalScale(); },
        [](SceneNode& n, Vec3 v) { n.SetLocalScale(v); }, to, &Vec3Lerp);
}

Tween Tween::Scale(SceneNode& node, float to, float duration) {
    return Scale(node, Vec3{to, to, to}, duration);
}

// For custom bodies: the body receives Capture as well as Apply and must remember its own start
// value.
Tween Tween::Make(ObjectId owner, float duration, TweenBody body) {
    return Manager().Create(owner, duration, std::move(body));
}

float Tween::LerpFloat(float a, float b, float t, bool snap) {
    float v = a + (b - a) * t;
    return snap ? std::nearbyint(v) : v;
}

// Channels, alpha included, are not clamped, so an overshooting curve can leave the range between
// the two colours.
ColorRGBA Tween::LerpColor(ColorRGBA a, ColorRGBA b, float t, bool) {
    return ColorRGBA{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
                     a.a + (b.a - a.a) * t};
}

Tween Tween::Float(ObjectId target, TweenCallback<float()> get, TweenCallback<void(float)> set,
                   float to, float duration) {
    return MakeValueTween<float>(target, duration, std::move(get), std::move(set), to, &LerpFloat);
}

Tween Tween::Int(ObjectId target, TweenCallback<int()> get, TweenCallback<void(int)> set, int to,
                 float duration) {
    return MakeValueTween<int>(
        target, duration, std::move(get), std::move(set), to, [](int a, int b, float t, bool) {
            // In double: a float cannot hold every int (2147483647 reads as 2^31, which no int
            // holds), and b - a may not fit an int either.
            const double v = std::nearbyint(a + (static_cast<double>(b) - a) * t);
            // An overshooting curve is held at the ends: 0 to 10 at t = 1.1 gives 11, written as
            // 10. This also keeps the cast within int's range.
            return static_cast<int>(std::clamp(v, static_cast<double>(std::min(a, b)),
                                               static_cast<double>(std::max(a, b))));
        });
}

Tween Tween::Color(ObjectId target, TweenCallback<ColorRGBA()> get,
                   TweenCallback<void(ColorRGBA)> set, ColorRGBA to, float duration) {
    return MakeValueTween<ColorRGBA>(target, duration, std::move(get), std::move(set), to,
                                     &LerpColor);
}

Tween Tween::Value(float from, float to, float duration, TweenCallback<void(float)> onValue) {
    // The target id is empty, so ending an object's tweens reaches this one only after SetTarget
    // names that object.
    return Manager().Create(
        ObjectId{}, duration,
        [from, to, onValue = std::move(onValue)](TweenStep step, float t, bool) {
            // The start is given by the caller, so Capture has nothing to read and must not reach
            // the callback.
            if (step == TweenStep::Apply) onValue(from + (to - from) * t);
        });
}

// Cuts the duration into equal segments and moves in a straight line from one random offset to the
// next, around the local position found at Capture.
Tween Tween::ShakePosition(SceneNode& node, float duration, float strength, int vibrato,
                           float randomness, bool snapping, bool fadeOut) {
    struct ShakeState {
        Vec3 Origin;
        Vec3 From;
        Vec3 To;
        int Segment = -1;
    };
    Ref<SceneNode> held(node);
    // One jolt per 1/vibrato of a second, each a new direction bent at most `randomness`
    // degrees away from the reverse of the last one.
    // At least two segments: out to a jolt and back, even for a very short shake.
    int segments = std::max(2, static_cast<int>(std::nearbyint(vibrato * duration)) + 1);
    auto nextOffset = [strength, randomness, fadeOut](Vec3 previous, float t) {
        // The first jolt has no previous offset to reverse, so it takes a random direction.
        Vec3 dir =
            previous.SqrLength() > 0 ? previous.Normalized() * -1.0f : Random::OnUnitSphere();
        Quat bend = Quat::AngleAxis(Random::Range(-randomness, randomness), Random::OnUnitSphere());
        // t is the fraction at which the jolt is reached. With 6 segments and strength 1, the
        // first jolt measures 5/6 and the fifth 1/6.
        float amount = fadeOut ? strength * (1.0f - t) : strength;
        return (bend * dir).Normalized() * amount;
    };
    Tween tween = Manager().Create(
        node.Id(), duration,
        [held, state = ShakeState{}, segments, nextOffset](TweenStep step, float t,
                                                           bool snap) mutable {
            SceneNode* n = held.Get();
            if (!n) return;
            // Clears the whole state, so another Capture begins a fresh shake from wherever the
            // node then is.
            if (step == TweenStep::Capture) {
                state.Origin = n->LocalPosition();
                state.From = Vec3{};
                state.To = Vec3{};
                state.Segment = -1;
                return;
            }
            if (t >= 1.0f) {
                n->SetLocalPosition(state.Origin); // a shake always ends where it began
                return;
            }
            // With vibrato 10 and 0.5 seconds there are 6 segments; t = 0.25 gives 1.5, which is
            // segment 1, half way along.
            int segment =
                std::min(segments - 1, static_cast<int>(t * static_cast<float>(segments)));
            // A long frame can skip several segments. Each is still stepped through, because a
            // jolt's direction depends on the one before it.
            while (state.Segment < segment) {
                ++state.Segment;
                state.From = state.To;
                bool last = state.Segment == segments - 1;
                // The last segment heads back to a zero offset, so the node does not jump when t
                // reaches 1.
                state.To = last ? Vec3{}
                                : nextOffset(state.From, static_cast<float>(state.Segment + 1) /
                                                             static_cast<float>(segments));
            }
            float local = t * static_cast<float>(segments) - static_cast<float>(segment);
            Vec3 p = state.Origin + LerpVec(state.From, state.To, local);
            // Snapping rounds the whole position, not the offset: origin 2 with offset 0.4 stays
            // at 2.
            n->SetLocalPosition(snap ? Snap(p) : p);
        });
    // Linear easing gives the segments equal time and keeps t from falling within a pass; the
    // segment walk above only goes forward.
    tween.SetEase(Ease::Linear).SetSnapping(snapping);
    return tween;
}

void Tween::KillAll(bool complete) {
    if (Engine::HasCurrent()) Manager().KillAll(complete);
}

int Tween::KillTarget(ObjectId target, bool complete) {
    // Without an engine there are no tweens to end, hence 0.
    return Engine::HasCurrent() ? Manager().KillTarget(target, complete) : 0;
}

std::size_t Tween::ActiveCount() {
    return Engine::HasCurrent() ? Manager().ActiveCount() : 0;
}

} // namespace clawline
