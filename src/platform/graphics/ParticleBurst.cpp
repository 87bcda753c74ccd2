/*
 * Spawns short-lived particles around a node and moves them each frame until they age out. Play
 * seeds the random state, clears old particles and emits the first batch; OnFrame then ages what
 * is alive and, while a positive Rate keeps emission going, adds more. Emit draws from the state
 * Play seeded, so Play must come first. Enabled bursts are also kept in one static list, which
 * Live exposes.
 */
#include "platform/graphics/ParticleBurst.h"

#include "platform/core/Random.h"
#include "platform/engine/Engine.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace clawline {

namespace {

// Non-owning pointers, entered by OnEnable and taken out by OnDisable or the destructor. The
// static is built on first use, so static initialization order doesn't matter.
std::vector<ParticleBurst*>& LiveList() {
    static std::vector<ParticleBurst*> bursts;
    return bursts;
}

// Advances the state by a fixed step, then scrambles a copy of it; a zero state works too, because
// the step comes first.
std::uint64_t SplitMix(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

} // namespace

ParticleBurst::ParticleBurst(ParticlePreset preset) {
    ApplyPreset(preset);
}

// Erasing does nothing if OnDisable has already removed the entry.
ParticleBurst::~ParticleBurst() {
    std::erase(LiveList(), this);
}

const std::vector<ParticleBurst*>& ParticleBurst::Live() {
    return LiveList();
}

// Leaves Rate, PlayOnEnable, LocalDirection and UseRealTime as they were. Live particles pick up
// new colours, gravity, drag and end size at the next Simulate, but keep their own StartSize,
// Shade and Lifetime.
void ParticleBurst::ApplyPreset(ParticlePreset preset) {
    // What every preset shares; each sets the rest.
    LifetimeJitter = 0.3f;
    SpeedJitter = 0.5f;
    Direction = Vec3::Up();
    SpawnRadius = 0.2f;
    MaxSpin = 360.0f;
    ShadeJitter = 0.15f;
    switch (preset) {
    case ParticlePreset::Explosion:
        // Cartoon puffs that shrink away rather than fade: alpha blending, not additive, so the
        // fireball stays orange over bright sand and sky instead of bleaching to white.
        Count = 24;
        Lifetime = 0.6f;
        Speed = 5.0f;
        Spread = 180.0f;
        StartSize = 1.5f;
        EndSizeFactor = 0.15f;
        StartColor = {1.0f, 0.86f, 0.3f, 1.0f};
        EndColor = {0.95f, 0.3f, 0.08f, 1.0f};
        ShadeJitter = 0.2f;
        // Simulate applies Gravity downwards, so a negative value makes the puffs rise.
        Gravity = -2.0f;
        Drag = 4.0f;
        Shape = ParticleShape::Billboard;
        Blend = RenderMode::Transparent;
        break;
    case ParticlePreset::Sparks:
        Count = 28;
        Lifetime = 0.45f;
        Speed = 9.0f;
        Spread = 70.0f;
        StartSize = 0.14f;
        EndSizeFactor = 0.4f;
        StartColor = {1.0f, 0.9f, 0.35f, 1.0f};
        EndColor = {1.0f, 0.45f, 0.05f, 0.0f};
        Gravity = 14.0f;
        Drag = 1.0f;
        Shape = ParticleShape::Billboard;
        Blend = RenderMode::Transparent;
        break;
    case ParticlePreset::Dust:
        Count = 16;
        Lifetime = 0.9f;
        Speed = 2.2f;
        Spread = 85.0f;
        StartSize = 0.45f;
        // Dust swells as it fades: 0.45 grows to 0.99 while alpha falls from 0.7 to 0.
        EndSizeFactor = 2.2f;
        StartColor = {0.86f, 0.8f, 0.7f, 0.7f};
        EndColor = {0.86f, 0.8f, 0.7f, 0.0f};
        Gravity = -0.4f;
        Drag = 2.5f;
        Shape = ParticleShape::Billboard;
        Blend = RenderMode::Transparent;
        break;
    case ParticlePreset::Debris:
        Count = 14;
        Lifetime = 1.2f;
        Speed = 5.5f;
        Spread = 60.0f;
        StartSize = 0.18f;
        EndSizeFactor = 0.6f;
        StartColor = {0.72f, 0.5f, 0.3f, 1.0f};
        EndColor = {0.72f, 0.5f, 0.3f, 1.0f};
        Gravity = 16.0f;
        Drag = 0.4f;
        Shape = ParticleShape::Cube;
        Blend = RenderMode::Opaque;
        break;
    }
}

void ParticleBurst::OnEnable() {
    LiveList().push_back(this);
    if (PlayOnEnable) Play();
}

void ParticleBurst::OnDisable() {
    std::erase(LiveList(), this);
    Stop();
}

// Keeps the top 24 bits, which a float holds exactly, so the result is in [0, 1) and can't round
// up to 1.
float ParticleBurst::NextFloat() {
    return static_cast<float>(SplitMix(_rng) >> 40) / static_cast<float>(1ULL << 24);
}

void ParticleBurst::Play() {
    ++_plays;
    Vec3 origin = Node().Position();
    // Seeded from the game seed and where and how often this burst went off: the same run
    // replays the same bursts, and bursts in different places differ.
    _rng = Random::Seed() ^ static_cast<std::uint64_t>(_plays) * 0x2545F4914F6CDD1DULL;
    for (float f : {origin.x, origin.y, origin.z}) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &f, sizeof bits);
        _rng = (_rng ^ bits) * 0x100000001B3ULL;
    }
    _particles.clear();
    // A negative Count would turn into a huge size here; Emit simply adds nothing for it.
    _particles.reserve(static_cast<std::size_t>(std::max(0, Count)));
    Emit(Count);
    _emitting = Rate > 0.0f;
    _owed = 0.0f;
}

void ParticleBurst::Emit(int count) {
    Vec3 origin = Node().Position();
    Vec3 axis = (LocalDirection ? Node().TransformDirection(Direction) : Direction).Normalized();
    if (axis.SqrLength() == 0) axis = Vec3::Up();
    Quat toAxis = Quat::FromToRotation(Vec3::Up(), axis);
    // 0 degrees gives 1, straight along the axis; 180 gives -1, the whole sphere.
    float cosSpread = std::cos(Mathf::Clamp(Spread, 0.0f, 180.0f) * Mathf::DEG2RAD);
    for (int i = 0; i < count; ++i) {
        // Uniform over the spherical cap around the axis.
        float cosTheta = Mathf::Lerp(1.0f, cosSpread, NextFloat());
        // Rounding could take the difference just below zero, and the root would then be NaN.
        float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
        float phi = NextFloat() * 2.0f * Mathf::PI;
        Vec3 dir = toAxis * Vec3{sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi)};
        Vec3 offset{NextFloat() * 2 - 1, NextFloat() * 2 - 1, NextFloat() * 2 - 1};
        Particle p;
        // Offsets from the corners of the cube are pulled onto the unit sphere, so no particle
        // starts farther than SpawnRadius from the node.
        p.Position = origin + Vec3::ClampMagnitude(offset, 1.0f) * SpawnRadius;
        // Speed 5 with jitter 0.5 gives 2.5 to 7.5.
        p.Velocity = dir * (Speed * (1.0f + SpeedJitter * (NextFloat() * 2 - 1)));
        // The floor keeps Simulate's division by Lifetime away from zero.
        p.Lifetime = std::max(0.05f, Lifetime * (1.0f + LifetimeJitter * (NextFloat() * 2 - 1)));
        p.StartSize = StartSize * (0.7f + 0.6f * NextFloat());
        p.Size = p.StartSize;
        // One factor for all three channels varies brightness, not hue; it is stored because
        // Simulate recomputes the colour each step.
        p.Shade = 1.0f + ShadeJitter * (NextFloat() * 2 - 1);
        p.Color = {StartColor.r * p.Shade, StartColor.g * p.Shade, StartColor.b * p.Shade,
                   StartColor.a};
        p.Rotation = Quat::Euler(NextFloat() * 360, NextFloat() * 360, NextFloat() * 360);
        p.Spin = Vec3{NextFloat() * 2 - 1, NextFloat() * 2 - 1, NextFloat() * 2 - 1} * MaxSpin;
        _particles.push_back(p);
    }
}

void ParticleBurst::Stop() {
    _particles.clear();
    _emitting = false;
}

void ParticleBurst::OnFrame() {
    if (!IsPlaying()) return;
    float dt = UseRealTime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    Simulate(dt);
    if (!_emitting || dt <= 0) return;
    // The new ones are born where the node is now, after the old ones have moved on.
    _owed += Rate * dt;
    // Carries the fraction over, so slow rates still emit: Rate 6 at dt 0.25 owes 1.5, giving one
    // particle now and 0.5 towards the next.
    int whole = static_cast<int>(_owed);
    _owed -= static_cast<float>(whole);
    Emit(whole);
}

void ParticleBurst::Simulate(float dt) {
    if (dt <= 0) return;
    // Drag 4 at dt 0.1 keeps 0.6 of the velocity; without the clamp, a long frame would reverse
    // it.
    float keep = std::max(0.0f, 1.0f - Drag * dt);
    for (Particle& p : _particles) {
        p.Age += dt;
        p.Velocity = p.Velocity * keep + Vec3::Down() * (Gravity * dt);
        p.Position += p.Velocity * dt;
        float spin = p.Spin.Length();
        // Spin's direction is the axis and its length the turning speed; a zero spin has no axis
        // to turn about.
        if (spin > 0) p.Rotation = Quat::AngleAxis(spin * dt, p.Spin) * p.Rotation;
        float t = Mathf::Clamp01(p.Age / p.Lifetime);
        p.Size = p.StartSize * Mathf::Lerp(1.0f, EndSizeFactor, t);
        ColorRGBA c = ColorRGBA::Lerp(StartColor, EndColor, t);
        p.Color = {c.r * p.Shade, c.g * p.Shade, c.b * p.Shade, c.a};
    }
    std::erase_if(_particles, [](const Particle& p) { return p.Age >= p.Lifetime; });
}

} // namespace clawline
