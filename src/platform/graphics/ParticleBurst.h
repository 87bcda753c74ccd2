#pragma once

#include "platform/core/ColorRGBA.h"
#include "platform/core/Quat.h"
#include "platform/core/Vec3.h"
#include "platform/graphics/Material.h"
#include "platform/scene/Component.h"

#include <cstdint>
#include <vector>

namespace clawline {

enum class ParticlePreset { Explosion, Sparks, Dust, Debris };
/// Billboards always face the camera; cubes tumble and take the light.
enum class ParticleShape { Billboard, Cube };

/// One particle in world space, with its look for this frame already worked out.
struct Particle {
    Vec3 Position;
    Vec3 Velocity;
    Quat Rotation;
    Vec3 Spin; ///< axis times degrees per second
    float Age = 0;
    float Lifetime = 1;
    float StartSize = 0.2f;
    float Size = 0.2f;
    /// Brightness of this particle against the burst's colours, so puffs differ.
    float Shade = 1;
    ColorRGBA Color;
};

/// A one-shot burst that plays when its node is activated (or on Play()): every particle is
/// emitted at once from around the node and flies out, slows, falls and fades. With a Rate it
/// goes on emitting from wherever the node is after that, until StopEmitting(), so a moving node
/// leaves a trail of particles behind it. Simulated in the
/// frame on game time, headless as well, so tests can read the particles; the renderer only
/// draws them. The burst's randomness is its own, seeded from the game seed and the place it
/// goes off, so a burst never shifts the game's random sequence and a replay repeats it.
class ParticleBurst final : public Component {
public:
    explicit ParticleBurst(ParticlePreset preset = ParticlePreset::Explosion);
    void ApplyPreset(ParticlePreset preset);

    int Count = 40;
    /// Seconds each particle lives, give or take LifetimeJitter of it.
    float Lifetime = 0.6f;
    float LifetimeJitter = 0.3f;
    /// Metres per second at launch, give or take SpeedJitter of it.
    float Speed = 6.0f;
    float SpeedJitter = 0.5f;
    /// Half-angle in degrees of the cone particles leave in around Direction; 180 is all ways.
    float Spread = 180.0f;
    Vec3 Direction = Vec3::Up();
    /// Direction is in the node's space, so the cone turns with the node (a muzzle's flash).
    bool LocalDirection = false;
    /// Particles per second emitted after the burst, for as long as it plays; 0 is one-shot.
    float Rate = 0.0f;
    /// Particles start within this radius of the node.
    float SpawnRadius = 0.2f;
    /// Metres across at birth; EndSizeFactor times that at death.
    float StartSize = 0.5f;
    float EndSizeFactor = 1.5f;
    ColorRGBA StartColor{1.0f, 0.8f, 0.3f, 1.0f};
    ColorRGBA EndColor{0.9f, 0.2f, 0.05f, 0.0f};
    /// Particles are born up to this much darker or brighter than the colours (0..1).
    float ShadeJitter = 0.15f;
    /// Downward acceleration in m/s^2 (negative floats up, like smoke).
    float Gravity = 0.0f;
    /// Fraction of speed lost per second.
    float Drag = 2.0f;
    /// Degrees per second a cube tumbles at most.
    float MaxSpin = 360.0f;
    ParticleShape Shape = ParticleShape::Billboard;
    RenderMode Blend = RenderMode::Additive;
    bool PlayOnEnable = true;
    /// Keeps going while the game is paused (interface effects).
    bool UseRealTime = false;

    /// Emits Count particles at once, and goes on at Rate per second when it has one.
    void Play();
    /// Emits no more; what is out lives on.
    void StopEmitting() { _emitting = false; }
    /// Removes every particle at once.
    void Stop();
    bool IsPlaying() const { return _emitting || !_particles.empty(); }
    bool IsEmitting() const { return _emitting; }
    const std::vector<Particle>& Particles() const { return _particles; }
    /// Advances the particles by dt seconds (the frame does this).
    void Simulate(float dt);
    /// How many times it has played.
    int PlayCount() const { return _plays; }

    static const std::vector<ParticleBurst*>& Live();
    ~ParticleBurst() override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

private:
    float NextFloat();
    void Emit(int count);

    std::vector<Particle> _particles;
    std::uint64_t _rng = 0;
    int _plays = 0;
    bool _emitting = false;
    /// Particles owed by Rate that have not made a whole one yet.
    float _owed = 0.0f;
};

} // namespace clawline
