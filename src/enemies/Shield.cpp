#include "enemies/Shield.h"

#include "platform/scene/SceneNode.h"

namespace clawline {

namespace {

constexpr int JOLT_VIBRATO = 10;
constexpr float JOLT_RANDOMNESS = 10.0f;

} // namespace

void Shield::OnCollisionEnter(const Collision& collision) {
    if (Activated) {
        DisarmOnLanding(collision);
        return;
    }
    // In its bearer's hands or in the claw's: a blow only shakes it. A blow during a jolt starts
    // over from where the shield rests, not from where the last one had shaken it to.
    _jolt.Kill(true);
    _jolt = Tween::ShakePosition(Node(), JOLT_TIME, JOLT_STRENGTH, JOLT_VIBRATO, JOLT_RANDOMNESS,
                                 false, true);
}

void Shield::OnDestroy() {
    _jolt.Kill();
}

} // namespace clawline
