#pragma once

#include "platform/core/Vec3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneNode.h"
#include "platform/time/Tween.h"
#include "platform/ui/Image.h"

namespace clawline {

/// A pooled health bar on the interface canvas: it follows its enemy on the screen, shrinks
/// with the camera's distance, and shows the health as the fill of its Fill image.
class UIHealthbar final : public Component {
public:
    /// The bar shrinks from full size at the camera to nothing at this distance, but never
    /// below MIN_SCALE.
    static constexpr float SHRINK_DISTANCE = 45.0f;
    static constexpr float MIN_SCALE = 0.25f;
    static constexpr float FILL_TIME = 0.1f;

    /// The node the bar follows.
    Ref<SceneNode> Target;
    /// Added to the target's position.
    Vec3 Offset;
    /// Its fill amount, 0..1, is the health.
    Ref<Image> Fill;

    /// Follows target from now on, full.
    void Setup(SceneNode& target, Vec3 offset);
    /// Slides the fill to percent; at 0 or below the bar goes away at once.
    void UpdateHealth(float percent);
    /// The scale for a camera this far from the target.
    static float ScaleFor(float distance);

protected:
    void OnLateFrame() override;

private:
    Tween _fillTween;
};

} // namespace clawline
