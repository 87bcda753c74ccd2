#pragma once

#include "platform/core/Vec3.h"
#include "platform/scene/Component.h"

#include <functional>
#include <optional>
#include <vector>

namespace clawline {

/// A soft round dark spot on the ground under a character or prop: what anchors it to the floor.
/// It lies on the ground straight below the node, shrinks a little and fades as the node rises,
/// and is gone FadeHeight metres up.
class BlobShadow final : public Component {
public:
    /// Where the ground is under a world point (its height), or nothing when there is none
    /// below. Without a probe the ground is the plane y = GroundHeight.
    using GroundProbe = std::function<std::optional<float>(Vec3 from)>;

    /// Metres across half the spot, at ground contact; scaled by the node's x/z scale.
    float Radius = 0.5f;
    /// Darkness at ground contact, 0..1.
    float Opacity = 0.55f;
    float GroundHeight = 0.0f;
    float FadeHeight = 6.0f;
    /// Shifts the spot from the node's position (a model whose pivot is not over its feet).
    Vec3 Offset;

    /// The spot as it should be drawn now: centre on the ground, radius and opacity.
    struct Footprint {
        Vec3 Centre;
        float Radius = 0;
        float Opacity = 0;
    };
    /// Opacity 0 when the node is too high or there is no ground below.
    Footprint Current() const;

    static void SetGroundProbe(GroundProbe probe);
    static const std::vector<BlobShadow*>& Live();

    ~BlobShadow() override;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace clawline
