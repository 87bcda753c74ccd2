#pragma once

#include "platform/core/Vec3.h"
#include "platform/scene/Component.h"

namespace clawline {

/// Keeps a part of a skin turning about one of its own axes (the drill's bit), on game time,
/// so it stops with the game.
class SkinSpinner final : public Component {
public:
    float DegreesPerSecond = 720.0f;
    /// Local axis it turns about.
    Vec3 Axis = Vec3::Forward();

protected:
    void OnFrame() override;
};

} // namespace clawline
