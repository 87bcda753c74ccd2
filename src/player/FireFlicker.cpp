/*
 * Runs a looping scale tween and a spark routine from the moment the node is enabled.
 */
#include "player/FireFlicker.h"

#include "platform/graphics/ParticleBurst.h"
#include "platform/scene/SceneNode.h"
#include "platform/time/Wait.h"

namespace clawline {

void FireFlicker::OnEnable() {
    _breath.Kill();
    // Hiding can stop a breath midway; without this reset the next one would start from that
    // leftover size.
    Node().SetLocalScale(Vec3::One());
    _breath =
        Tween::Scale(Node(), Swell, 0.12f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutSine);
    StartRoutine(Sparks());
}

void FireFlicker::OnDisable() {
    _breath.Kill();
}

TimedRoutine FireFlicker::Sparks() {
    while (true) {
        co_await Wait::Seconds(SparkInterval);
        if (ParticleBurst* burst = Node().GetComponentInChildren<ParticleBurst>()) burst->Play();
    }
}

} // namespace clawline
