#pragma once

#include "platform/core/Vec3.h"

namespace clawline {

class ButtonPress;
class DeathPlane;
class DestroyBox;
class ExitDoor;
class Scene;
class SceneNode;

/// Builds the level props that do something, in code: their looks, bodies, joints and
/// components, on a node the level builder has named and placed. Interactive things keep one
/// look in every world, so the player learns them once.
class PropBuilder final {
public:
    PropBuilder() = delete;

    /// The exit's doorway (width, height, depth of its volume), centred on the exit's node.
    static constexpr Vec3 DOORWAY{3.0f, 3.5f, 1.0f};
    /// Degrees each leaf swings open, away from the player.
    static constexpr float DOOR_SWING = 90.0f;
    /// Of each leaf: heavy enough to swing open over about a third of a second on its motor
    /// rather than snap.
    static constexpr float DOOR_MASS = 40.0f;
    /// Height above an enemy's feet (before its scale) where its marker hangs.
    static constexpr float MARKER_HEIGHT = 2.75f;

    /// A framed doorway with two leaves hinged at its posts, shut, with a light beyond that
    /// shows through the cracks and fills the doorway once they swing open.
    static ExitDoor& BuildExitDoor(Scene& scene, SceneNode& exit);
    /// A floor button of `size` standing on the floor under its node: a housing and a cap that
    /// sinks when pushed. Its volume reaches above the cap, so what lands on it counts.
    static ButtonPress& BuildButton(Scene& scene, SceneNode& node, Vec3 size);
    /// A crate of `pieces` slats side by side along x, with the burst it shatters in as its last
    /// child.
    static DestroyBox& BuildCrate(Scene& scene, SceneNode& node, Vec3 size, int pieces, float mass);
    /// A kill volume of `size`, with its debug view hidden under it.
    static DeathPlane& BuildDeathPlane(Scene& scene, SceneNode& node, Vec3 size);
    /// The sign over an enemy that shows while it is active; `root` is the enemy's root.
    static SceneNode& BuildMarker(Scene& scene, SceneNode& root);
};

} // namespace clawline
