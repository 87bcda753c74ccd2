#pragma once

#include "platform/core/Vec3.h"
#include "platform/scene/Component.h"
#include "platform/time/Tween.h"

namespace clawline {

/// A level piece that slides into place when told to (a bridge, a wall): hidden until then
/// unless StartDisaled is off. Nothing in the game calls Move; levels bind it to a button.
class TransformMove final : public Component {
public:
    /// The node starts deactivated.
    bool StartDisaled = true;
    /// Seconds before the move starts.
    float Delay = 0.0f;
    /// Seconds the move takes.
    float CompleteTime = 0.5f;
    /// Local position at the end of the move.
    Vec3 EndPos{};

    /// Shows the node and slides it to EndPos.
    void Move();

protected:
    void OnFirstFrame() override;

private:
    Tween _move;
};

} // namespace clawline
