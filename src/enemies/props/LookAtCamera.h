#pragma once

#include "platform/scene/Component.h"

namespace clawline {

/// A marker over an enemy (its node's first child) that shows only while the enemy's behaviour
/// runs, and turns to face the camera.
class LookAtCamera final : public Component {
protected:
    void OnFrame() override;
};

} // namespace clawline
