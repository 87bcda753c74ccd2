#pragma once

#include "enemies/Throwable.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneNode.h"

namespace clawline {

/// Goes off at its first collision of any kind once thrown: everything within reach is flung
/// away, enemies in reach die or lose their whole health at once, the camera shakes and the
/// pooled explosion plays. Unarmed, it only bounces. A bomb the super launch adds at run time has
/// no fuse; it glows instead, so the player sees what the throw became.
class Bomb final : public Throwable {
public:
    /// What the explosion reaches, metres from the bomb.
    static constexpr float EXPLOSION_RADIUS = 7.5f;
    /// Impulse per metre between the bomb and what it throws: farther things fly harder.
    static constexpr float IMPULSE = 25.0f;
    static constexpr float SHAKE_TIME = 0.25f;
    static constexpr float SHAKE_STRENGTH = 0.05f;

    /// The burning fuse shown once the claw grabs the bomb; none on a bomb added at run time.
    Ref<SceneNode> Fuse;

    /// The claw has taken the bomb: the fuse burns and every living enemy is frightened.
    void ActivateFuse();

protected:
    void OnFirstFrame() override;
    void OnCollision(const Collision& collision) override;

private:
    void Explode();
};

} // namespace clawline
