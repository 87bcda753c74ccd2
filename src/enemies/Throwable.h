#pragma once

#include "platform/scene/Component.h"

namespace clawline {

struct Collision;

/// Base of everything the claw throws into enemies: armed (Activated) from the throw, it hurts
/// the enemies it touches, and it disarms itself when it lands on the ground or a wall (layer
/// 0). Enemies read the flag when they count a hit.
class Throwable : public Component {
public:
    /// Armed: hurts the enemies it touches.
    bool Activated = false;

    /// Each collision that begins is offered here first, then a landing disarms.
    void OnCollisionEnter(const Collision& collision) override;

protected:
    /// What this kind does with a collision that just began; nothing by default.
    virtual void OnCollision(const Collision& /*collision*/) {}
    /// Clears Activated when the other side is ground or a wall.
    void DisarmOnLanding(const Collision& collision);
};

} // namespace clawline
