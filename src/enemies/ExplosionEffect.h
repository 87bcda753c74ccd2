#pragma once

#include "platform/core/Vec3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneNode.h"

namespace clawline {

class MeshRenderer;
class ParticleBurst;

/// The pooled explosion: a white flash, a fireball, a shock ring that runs out to the blast's
/// reach turned to face the camera, flying debris and a cloud of smoke. It plays where the pool
/// puts it (the pool moves a copy after activating it, so it waits for the move) and again
/// whenever a spawn moves it while it still shows; then it hides itself.
class ExplosionEffect final : public Component {
public:
    /// Seconds from the bang until the copy hides itself, when the last smoke has gone.
    static constexpr float LIFETIME = 1.8f;
    /// The flash swells to this size, metres across, and is gone after FLASH_TIME.
    static constexpr float FLASH_SIZE = 3.2f;
    static constexpr float FLASH_TIME = 0.16f;
    /// The smoke rises once the fireball has had its moment: earlier, it hides it.
    static constexpr float SMOKE_DELAY = 0.15f;
    /// The ring runs out to the bomb's reach, metres across, in RING_TIME.
    static constexpr float RING_SIZE = 15.0f;
    static constexpr float RING_TIME = 0.45f;

    Ref<ParticleBurst> Fireball;
    Ref<ParticleBurst> Sparks;
    Ref<ParticleBurst> Debris;
    Ref<ParticleBurst> Smoke;
    /// A sphere of its own material, which fades.
    Ref<MeshRenderer> Flash;
    /// A torus of its own material, which fades as it runs out.
    Ref<MeshRenderer> Ring;

    /// Goes off where the node is now.
    void Play();
    /// Seconds since it last went off.
    float Age() const { return _age; }
    int PlayCount() const { return _plays; }

protected:
    void OnEnable() override;
    void OnFrame() override;

private:
    void Animate();

    bool _pending = false;
    bool _smoked = false;
    Vec3 _playedAt{};
    float _age = 0.0f;
    int _plays = 0;
};

} // namespace clawline
