#pragma once

#include "platform/core/Quat.h"
#include "platform/core/Vec3.h"
#include "platform/graphics/Renderer.h"
#include "platform/scene/Ref.h"

#include <memory>
#include <vector>

namespace clawline {

class LineRenderer;

/// Links drawn as interlocking rings, or only a curve handed to a line renderer.
enum class ChainStyle { Links, Line };

/// One link's pose in world space; its long axis is its local +z.
struct ChainLink {
    Vec3 Position;
    Quat Rotation;
};

/// The procedural chain between a start node (the firing point) and an end node (the claw
/// head). The chain hangs SagAmplitude metres below the straight line at its middle and sways
/// sideways in a wave scaled by SwayMultiplier; both ends stay pinned. Firing whips it by
/// tweening both up and letting them settle to 0, where the chain is taut and still.
///
/// Link poses are worked out headless in the late frame (after everything has moved), so tests
/// and the renderer read the same thing. A LineRenderer on the same node is fed the chain's curve
/// every frame and lends the chain its look: while the chain has no material of its own, links
/// wear the line's material and are as wide as the line's start width.
class ChainRenderer final : public Renderer {
public:
    static constexpr int MAX_LINKS = 400;
    /// A link is this much of its length wide (the ChainLink mesh's proportion).
    static constexpr float LINK_WIDTH_RATIO = 0.6f;

    RendererKind Kind() const override { return RendererKind::Chain; }

    Ref<SceneNode> Start;
    Ref<SceneNode> End;
    /// Metres the middle hangs below the straight line; 0 is taut.
    float SagAmplitude = 0.0f;
    /// Scales the sideways wave; 0 holds the chain still.
    float SwayMultiplier = 0.0f;
    /// Metres of sway at the middle per unit of SwayMultiplier.
    float SwayAmplitude = 0.08f;
    /// Waves per second.
    float SwayFrequency = 2.0f;
    /// Wave crests along the chain, so it snakes rather than swings as one piece.
    float SwayWaves = 1.5f;
    /// Metres between link centres, and the length of one link; links overlap to interlock.
    float LinkSpacing = 0.13f;
    float LinkSize = 0.2f;
    ChainStyle Style = ChainStyle::Links;
    /// Segments of the curve handed to a line renderer.
    int CurveResolution = 32;

    void SetEnds(SceneNode& start, SceneNode& end);
    /// Works the links and the curve out now from the ends and the game clock.
    void Refresh();

    const std::vector<ChainLink>& Links() const { return _links; }
    /// CurveResolution + 1 points from start to end.
    const std::vector<Vec3>& Curve() const { return _curve; }
    /// The point a fraction t (0 at the start, 1 at the end) along the chain, now.
    Vec3 PointAt(float t) const;
    /// Straight distance between the ends; 0 when either is missing.
    float Length() const;

    /// The line renderer on this node, if any.
    LineRenderer* Line() const;
    /// What links are drawn with: this chain's material, else its line's; null is plain white.
    std::shared_ptr<Material> LinkMaterial() const;
    /// Effective link length and spacing, after borrowing the line's width.
    float EffectiveLinkSize() const;
    float EffectiveLinkSpacing() const;

protected:
    void OnLateFrame() override { Refresh(); }

private:
    Vec3 PointAt(float t, Vec3 start, Vec3 end, double time) const;

    std::vector<ChainLink> _links;
    std::vector<Vec3> _curve;
};

} // namespace clawline
