#include "enemies/props/TransformMove.h"

#include "platform/scene/SceneNode.h"

namespace clawline {

void TransformMove::OnFirstFrame() {
    Node().SetActive(!StartDisaled);
}

void TransformMove::Move() {
    Node().SetActive(true);
    // A reusable button moves it again: one slide at a time, from wherever it stands.
    _move.Kill();
    _move = Tween::LocalMove(Node(), EndPos, CompleteTime).SetDelay(Delay);
}

} // namespace clawline
