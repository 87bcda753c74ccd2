#pragma once

#include "player/CrosshairState.h"
#include "player/RaycastState.h"

#include <array>

namespace clawline {

class Crosshair;
class PhysicsWorld;
class Scene;
class SceneNode;

/// The claw as a scene editor would lay it out: what the game scene and the in-game view put
/// in place for the player.
class ClawBuilder final {
public:
    ClawBuilder() = delete;

    /// Where the claw head rests, local to the firing point: low and ahead, so the camera rig
    /// behind and above sees it at the bottom centre with the start of its chain.
    static constexpr float CLAW_REST_DOWN = 0.45f;
    static constexpr float CLAW_REST_AHEAD = 1.0f;
    /// Radius of the claw head's contact volume.
    static constexpr float CLAW_RADIUS = 0.35f;
    /// The firing point's own volume ("Body", tagged "Player"): what presses the buttons only
    /// the player may press, as a pull carries it past them. On a layer of its own that the claw
    /// head and the targeting cast never meet.
    static constexpr int BODY_LAYER = 11;
    static constexpr float BODY_RADIUS = 0.5f;

    /// The firing point ("Player", tagged "Player") with its controller and editor values, its
    /// volume, the launcher the chain comes out of, the claw head with its trigger volume, the skin
    /// parent with every skin model (the default three-pronged claw shown), the glowing chain, and
    /// the super-launch flames (hidden).
    static SceneNode& BuildClaw(Scene& scene, SceneNode* parent);

    /// What the firing point's volume may touch.
    static void SetUpLayers(PhysicsWorld& world);

    /// The crosshair ring, under the in-game view's node.
    static Crosshair& BuildCrosshair(SceneNode& view);

    /// The crosshair's look per RaycastState: a quiet white ring with nothing to do, green to
    /// grab, the pull rings' cyan to pull, orange while holding something to throw, faint while
    /// the claw is out, red (with a cross) for what cannot be grabbed. Targets get a bigger
    /// ring, so the change reads even in the corner of the eye.
    static std::array<CrosshairState, RAYCAST_STATE_COUNT> CrosshairLooks();
};

} // namespace clawline
