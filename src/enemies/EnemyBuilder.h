#pragma once

#include "enemies/EnemyLook.h"

namespace clawline {

class PhysicsWorld;
class Scene;
class SceneNode;

/// Builds enemies in code as a scene editor would have laid them out: a chunky figure with a
/// big head (its face), a body of physics parts held together by joints, and every component an
/// enemy carries. Also the health bar that the object pool makes copies of.
class EnemyBuilder final {
public:
    EnemyBuilder() = delete;

    /// The body parts' own layer: the claw passes through them to the enemy's hit volume, which
    /// is what it grabs; everything else meets them.
    static constexpr int PART_LAYER = 10;
    /// Height of the figure at scale 1, feet to the top of the head.
    static constexpr float HEIGHT = 2.0f;
    /// The enemy's whole mass: what the claw's throw is made for (see the level builder).
    static constexpr float MASS = 20.0f;
    /// Height above the feet, at scale 1, where a claw takes hold of the figure: the chest.
    static constexpr float GRIP_HEIGHT = 1.15f;

    /// The enemy's root, its feet at the node, facing +z, tagged "Grab". Its EnemyController,
    /// EnemyAI, body animator, ragdoll and face are set up with their defaults; levels set the
    /// behaviour's values afterwards.
    static SceneNode& Build(Scene& scene, SceneNode* parent, const EnemyLook& look);
    /// The pooled health bar, "Healthbar", made under the canvas it is drawn on.
    static SceneNode& BuildHealthbar(Scene& scene, SceneNode* parent);
    /// Keeps the claw from touching the body parts.
    static void SetUpLayers(PhysicsWorld& world);
};

} // namespace clawline
