#pragma once

namespace clawline {

class Scene;
class SceneNode;

/// Builds the bombs, the rockets and the explosion in code, as a scene editor would have laid
/// them out: the bombs the levels place, and the templates of the object pool.
class ThrowableBuilder final {
public:
    ThrowableBuilder() = delete;

    /// A bomb's size, metres across, and its mass, as the levels place it and as the pool makes
    /// it; the mass is the one every throw is made for (LevelBuilder::THROWN_MASS).
    static constexpr float BOMB_SIZE = 0.8f;
    static constexpr float BOMB_MASS = 20.0f;
    /// A rocket's length and thickness, metres.
    static constexpr float ROCKET_LENGTH = 0.9f;
    static constexpr float ROCKET_WIDTH = 0.24f;

    /// Makes node a bomb: round, black, with a short fuse that burns once the claw takes it.
    /// Tagged "Grab" on the thrown layer, with a body of its own.
    static void DressBomb(Scene& scene, SceneNode& node, float size, float mass);
    /// The pool's bomb, the one the menu's bomb button drops.
    static SceneNode& BuildBomb(Scene& scene, SceneNode* parent);
    /// The pool's rocket, nose along +z: a trigger on a weightless body held still until it is
    /// shot, tagged "Grab" so the claw can catch it.
    static SceneNode& BuildRocket(Scene& scene, SceneNode* parent);
    /// The pool's explosion.
    static SceneNode& BuildExplosion(Scene& scene, SceneNode* parent);
    /// The flash and smoke a launcher plays at its muzzle when it fires.
    static SceneNode& BuildMuzzleFlash(Scene& scene, SceneNode& muzzle);
};

} // namespace clawline
