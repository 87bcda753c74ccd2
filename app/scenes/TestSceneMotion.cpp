/*
 * Poses the aim, ring and breathing characters afresh each frame from the time since start, so no
 * error builds up. Two routines started on the first frame run beside that: one cycles the shot,
 * the other replays the explosion. Targets are looked up through their Ref at use and skipped when
 * gone, except that losing the claw ends the shot routine for good.
 */
#include "scenes/TestSceneMotion.h"

#include "platform/time/Time.h"
#include "platform/time/Tween.h"
#include "platform/time/Wait.h"

#include <cmath>

namespace clawline {

void TestSceneMotion::OnFirstFrame() {
    StartRoutine(ShootLoop());
    StartRoutine(ExplosionLoop());
}

void TestSceneMotion::OnFrame() {
    auto t = static_cast<float>(Time::TimeSinceStart());
    if (SceneNode* aim = FiringPoint.Get())
        aim->SetLocalEulerAngles({0, AimSweep * std::sin(t * 0.7f), 0});
    if (SceneNode* ring = Ring.Get()) ring->SetLocalEulerAngles({90, 0, t * 60.0f});
    for (std::size_t i = 0; i < Breathers.size(); ++i) {
        SceneNode* node = Breathers[i].Get();
        if (!node) continue;
        // Squash and stretch about the feet, each character out of step with the next.
        float s = 0.045f * std::sin(t * 3.5f + static_cast<float>(i) * 1.7f);
        // Width gives back half of what height gains, keeping volume nearly constant: at the peak
        // s = 0.045, height is 1.045 and width 0.9775.
        node->SetLocalScale({1.0f - s * 0.5f, 1.0f + s, 1.0f - s * 0.5f});
    }
}

// Switches the node off and then on, in that order, so one that is already active goes through
// activation again.
void TestSceneMotion::Replay(SceneNode* node) {
    if (!node) return;
    node->SetActive(false);
    node->SetActive(true);
}

TimedRoutine TestSceneMotion::ShootLoop() {
    for (;;) {
        SceneNode* claw = Claw.Get();
        if (!claw) co_return;
        claw->SetLocalPosition(ClawRest);
        co_await Wait::Seconds(0.15f);
        ++_shots;
        // The shot's whip: a value from 3 down to 0 drives sag (a quarter of it) and sway.
        if (ChainRenderer* chain = Chain.Get())
            Tween::Value(*chain, 3.0f, 0.0f, 1.0f, [](ChainRenderer& c, float v) {
                c.SagAmplitude = v * 0.25f;
                c.SwayMultiplier = v;
            });
        Tween::LocalMove(*claw, ClawReach, 0.45f).SetEase(Ease::OutQuad);
        co_await Wait::Seconds(0.45f);
        Replay(Sparks.Get());
        co_await Wait::Seconds(0.3f);
        // The claw may have been destroyed during the waits, so it is looked up again instead of
        // reusing the pointer from the top of the loop.
        if (!Claw) co_return;
        Tween::LocalMove(*Claw.Get(), ClawRest, 0.5f).SetEase(Ease::InOutQuad);
        co_await Wait::Seconds(0.5f);
        co_await Wait::Seconds(0.8f);
    }
}

// Bursts come 3.5 seconds apart, the first after 0.4, independently of the shots.
TimedRoutine TestSceneMotion::ExplosionLoop() {
    for (;;) {
        co_await Wait::Seconds(0.4f);
        Replay(Explosion.Get());
        co_await Wait::Seconds(3.1f);
    }
}

} // namespace clawline
