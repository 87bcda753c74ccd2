/*
 * Assembles the bomb, the rocket, the muzzle flash and the explosion from primitive shapes,
 * materials and particle bursts. On the bomb and the rocket the root node carries the collider,
 * the body and the behaviour, while the visible shapes are scaled children. Whatever burns later
 * hangs under a node that starts inactive, and the behaviour is given that node. Unchanging
 * materials come from one shared set; the explosion's flash and ring get new ones for each copy.
 */
#include "enemies/ThrowableBuilder.h"

#include "enemies/Bomb.h"
#include "enemies/ExplosionEffect.h"
#include "enemies/Rocket.h"
#include "game/levels/LevelBuilder.h"
#include "platform/graphics/BlobShadow.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Mesh.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/ParticleBurst.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Scene.h"
#include "player/FireFlicker.h"

#include <memory>

namespace clawline {

namespace {

constexpr ColorRGBA BOMB_COLOR = ColorRGBA::FromHex(0x26262EFF);
constexpr ColorRGBA BOMB_SHINE = ColorRGBA::FromHex(0x8A8AA0FF);
constexpr ColorRGBA CAP_COLOR = ColorRGBA::FromHex(0x5A5A66FF);
constexpr ColorRGBA ROPE_COLOR = ColorRGBA::FromHex(0xC8A070FF);
constexpr ColorRGBA SPARK_COLOR = ColorRGBA::FromHex(0xFFE27AFF);
constexpr ColorRGBA FLAME_COLOR = ColorRGBA::FromHex(0xFF8A2AFF);
constexpr ColorRGBA FLAME_CORE = ColorRGBA::FromHex(0xFFF0A0FF);
constexpr ColorRGBA ROCKET_BODY = ColorRGBA::FromHex(0xF2F2EEFF);
constexpr ColorRGBA ROCKET_RED = ColorRGBA::FromHex(0xE8303CFF);
constexpr ColorRGBA NOZZLE = ColorRGBA::FromHex(0x3A3A44FF);
constexpr ColorRGBA SMOKE{0.78f, 0.76f, 0.74f, 0.75f};
// A saturated start: a pale fireball over sand reads as a dust cloud.
constexpr ColorRGBA FIRE_HOT{1.0f, 0.74f, 0.2f, 1.0f};
constexpr ColorRGBA FIRE_OUT{0.95f, 0.28f, 0.06f, 1.0f};
constexpr ColorRGBA FLASH_COLOR{1.0f, 0.78f, 0.42f, 1.0f};
constexpr ColorRGBA RING_COLOR{1.0f, 0.88f, 0.6f, 0.8f};
constexpr ColorRGBA DEBRIS_COLOR = ColorRGBA::FromHex(0x4A3A30FF);
// Thinner than the rocket's trail, 0.45 against 0.75 alpha.
constexpr ColorRGBA BLAST_SMOKE{0.45f, 0.42f, 0.4f, 0.45f};

std::shared_ptr<Material> Paint(ColorRGBA color, const char* name) {
    return Material::Create(color, name);
}

std::shared_ptr<Material> Glow(ColorRGBA color, const char* name, float alpha = 1.0f) {
    std::shared_ptr<Material> material = Material::Create(color.WithAlpha(alpha), name);
    material->EnableKeyword("_EMISSION");
    material->SetColor("_EmissionColor", color);
    material->Lighting = Shading::Unlit;
    if (alpha < 1.0f) material->Mode = RenderMode::Transparent;
    return material;
}

/// Materials that never change, shared by every copy.
struct Paints {
    std::shared_ptr<Material> Bomb = Paint(BOMB_COLOR, "Bomb");
    // A lambda called on the spot, because the initializer must both create the material and
    // change its lighting.
    std::shared_ptr<Material> Shine = [] {
        auto m = Paint(BOMB_SHINE, "BombShine");
        m->Lighting = Shading::Unlit;
        return m;
    }();
    std::shared_ptr<Material> Cap = Paint(CAP_COLOR, "BombCap");
    std::shared_ptr<Material> Rope = Paint(ROPE_COLOR, "Fuse");
    std::shared_ptr<Material> Spark = Glow(SPARK_COLOR, "FuseSpark");
    std::shared_ptr<Material> Flame = Glow(FLAME_COLOR, "RocketFlame", 0.85f);
    std::shared_ptr<Material> FlameCore = Glow(FLAME_CORE, "RocketFlameCore", 0.7f);
    std::shared_ptr<Material> RocketBody = Paint(ROCKET_BODY, "RocketBody");
    std::shared_ptr<Material> RocketRed = Paint(ROCKET_RED, "RocketRed");
    std::shared_ptr<Material> Nozzle = Paint(NOZZLE, "RocketNozzle");

    // Made when a builder first asks and kept until the program ends. The set is const, but the
    // materials behind its pointers are not: changing one would change every object that wears it.
    static const Paints& Get() {
        static const Paints paints;
        return paints;
    }
};

/// A child that only shows a shape, so its size never scales a collider.
SceneNode& Look(Scene& scene, SceneNode& parent, PrimitiveType shape,
                std::shared_ptr<Material> material, Vec3 at, Vec3 scale, Vec3 euler = {},
                const char* name = "Look") {
    SceneNode& node = scene.CreateNode(name, &parent);
    node.SetLocalPosition(at);
    node.SetLocalEulerAngles(euler);
    node.SetLocalScale(scale);
    node.AddComponent<MeshRenderer>(Mesh::Builtin(shape), std::move(material));
    return node;
}

/// The thin ring of the explosion's shock wave: a plain torus has too fat a tube at this size.
const std::shared_ptr<const Mesh>& ShockRingMesh() {
    // Built once. All explosions share this shape even though each has its own ring material.
    static const std::shared_ptr<const Mesh> mesh = Mesh::Torus(0.5f, 0.025f, 48, 8);
    return mesh;
}

} // namespace

// The shapes and their places are all derived from size, so a bomb of another size keeps its
// proportions, but the spark burst's figures are fixed. The root is not scaled; the size goes into
// the collider and the children instead.
void ThrowableBuilder::DressBomb(Scene& scene, SceneNode& node, float size, float mass) {
    const Paints& paints = Paints::Get();
    node.SetTag("Grab");
    node.SetLayer(LevelBuilder::THROWN_LAYER);
    // Half the size, to fit the Body sphere, which is scaled by the full size: 0.8 gives a radius
    // of 0.4.
    node.AddComponent<SphereCollider>(size / 2);
    node.AddComponent<Rigidbody>().SetMass(mass);
    // Slightly wider than the bomb: 0.48 against a radius of 0.4 at size 0.8.
    node.AddComponent<BlobShadow>().Radius = size * 0.6f;

    float r = size / 2;
    Look(scene, node, PrimitiveType::Sphere, paints.Bomb, {}, Vec3::One() * size, {}, "Body");
    // A glint high on the front left, where the light comes from: round, and a toy.
    Look(scene, node, PrimitiveType::Sphere, paints.Shine, Vec3{-0.38f, 0.42f, -0.55f} * r,
         Vec3{0.28f, 0.2f, 0.1f} * r, {-30.0f, 35.0f, 0}, "Shine");
    // At size 0.8 the cap's centre is at 0.38, just under the top of the sphere at 0.4, so it sits
    // into the curve.
    Look(scene, node, PrimitiveType::Cylinder, paints.Cap, {0, r * 0.95f, 0},
         Vec3{0.45f, 0.08f, 0.45f} * size, {}, "Cap");
    // The turn of -18 degrees about z leans the top of the rope towards +x, the side where the
    // fuse node sits.
    Look(scene, node, PrimitiveType::Cylinder, paints.Rope, {0.03f * size, r + 0.12f * size, 0},
         Vec3{0.07f, 0.14f, 0.07f} * size, {0, 0, -18.0f}, "Rope");

    // The spark at the rope's end, lit once the claw takes the bomb.
    SceneNode& fuse = scene.CreateNode("Fuse", &node);
    // At size 0.8 this is x 0.064 and y 0.616, above and beyond the rope's centre at 0.024 and
    // 0.496. It must move with the rope if that is changed.
    fuse.SetLocalPosition({0.08f * size, r + 0.27f * size, 0});
    // The flicker swells a node of its own: it plays no bursts and keeps its scale at one.
    SceneNode& flicker = scene.CreateNode("Flicker", &fuse);
    flicker.AddComponent<FireFlicker>().Swell = 1.6f;
    Look(scene, flicker, PrimitiveType::Sphere, paints.Spark, {}, Vec3::One() * (0.16f * size), {},
         "Spark");
    ParticleBurst& sparks = fuse.AddComponent<ParticleBurst>(ParticlePreset::Sparks);
    sparks.Count = 6;
    sparks.Rate = 45.0f;
    sparks.Speed = 3.0f;
    sparks.Spread = 75.0f;
    sparks.Lifetime = 0.3f;
    sparks.StartSize = 0.09f;
    sparks.SpawnRadius = 0.03f;
    sparks.Gravity = 6.0f;
    // One switch for both the flickering spark and the burst, since both belong to this node.
    fuse.SetActive(false);
    node.AddComponent<Bomb>().Fuse = &fuse;
}

SceneNode& ThrowableBuilder::BuildBomb(Scene& scene, SceneNode* parent) {
    SceneNode& node = scene.CreateNode("Bomb", parent);
    // Passes the shared constants, 0.8 and 20, so a pooled bomb differs from others dressed with
    // them only in where it hangs.
    DressBomb(scene, node, BOMB_SIZE, BOMB_MASS);
    return node;
}

// The collider is 0.54 long and centred 0.225 ahead of the origin, so it runs from z -0.045 to
// 0.495. It is 0.34 across, 0.1 more than the rocket's width.
SceneNode& ThrowableBuilder::BuildRocket(Scene& scene, SceneNode* parent) {
    const Paints& paints = Paints::Get();
    SceneNode& node = scene.CreateNode("Rocket", parent);
    node.SetTag("Grab");
    node.SetLayer(LevelBuilder::THROWN_LAYER);
    // The front two thirds only: loaded, the tail sits in the launcher's tube, inside the
    // bearer's hit volume, and a shot rocket that left it touching would count as a hit on its
    // own bearer.
    node.AddComponent<BoxCollider>(
            Vec3{ROCKET_WIDTH + 0.1f, ROCKET_WIDTH + 0.1f, ROCKET_LENGTH * 0.6f},
            Vec3{0, 0, ROCKET_LENGTH * 0.25f})
        .SetIsTrigger(true);
    // The same resting state that Rocket::Load restores: kinematic and without gravity. Shoot
    // turns off only the first, which is why the rocket flies level instead of in an arc.
    Rigidbody& body = node.AddComponent<Rigidbody>();
    body.SetMass(LevelBuilder::THROWN_MASS);
    body.SetKinematic(true);
    body.SetUseGravity(false);

    constexpr float W = ROCKET_WIDTH;
    constexpr float L = ROCKET_LENGTH;
    // Cylinders and cones stand along y; the rocket lies along z.
    constexpr Vec3 ALONG_Z{90.0f, 0, 0};
    Look(scene, node, PrimitiveType::Cylinder, paints.RocketBody, {0, 0, -0.05f}, {W, L * 0.33f, W},
         ALONG_Z, "Body");
    // Four hundredths wider than the body, so the band stands proud of it instead of sharing its
    // surface.
    Look(scene, node, PrimitiveType::Cylinder, paints.RocketRed, {0, 0, 0.12f},
         {W * 1.04f, 0.04f, W * 1.04f}, ALONG_Z, "Band");
    Look(scene, node, PrimitiveType::Cone, paints.RocketRed, {0, 0, L * 0.33f + 0.1f},
         {W, 0.28f, W}, ALONG_Z, "Nose");
    Look(scene, node, PrimitiveType::Cylinder, paints.Nozzle, {0, 0, -L * 0.38f - 0.06f},
         {W * 0.8f, 0.05f, W * 0.8f}, ALONG_Z, "Nozzle");
    // Each fin hangs on a pivot rolled about the rocket's axis by 45, 135, 225 or 315 degrees. The
    // same local offset, 0.149 out from the axis, therefore spreads the four evenly around the
    // tail.
    for (int i = 0; i < 4; ++i) {
        SceneNode& fin = scene.CreateNode("Fin", &node);
        fin.SetLocalEulerAngles({0, 0, 45.0f + 90.0f * static_cast<float>(i)});
        Look(scene, fin, PrimitiveType::Box, paints.RocketRed, {0, W * 0.62f, -L * 0.3f},
             {0.03f, W * 0.55f, 0.2f});
    }

    // Lit while it flies: a flame out of the nozzle, a stream of smoke and embers behind.
    SceneNode& flame = scene.CreateNode("Flame", &node);
    // At z -0.438, just behind the nozzle's centre at -0.402.
    flame.SetLocalPosition({0, 0, -L * 0.42f - 0.06f});
    SceneNode& tongue = scene.CreateNode("Tongue", &flame);
    // Turned the opposite way to the nose cone, so the flame points backwards.
    Look(scene, tongue, PrimitiveType::Cone, paints.Flame, {0, 0, -0.2f},
         {W * 0.9f, 0.45f, W * 0.9f}, {-90.0f, 0, 0});
    // Shorter, narrower and nearer the nozzle than the outer flame, to lie within it as a bright
    // centre.
    Look(scene, tongue, PrimitiveType::Cone, paints.FlameCore, {0, 0, -0.12f},
         {W * 0.5f, 0.26f, W * 0.5f}, {-90.0f, 0, 0});
    // On the tongue and not on the flame node, so the swelling does not scale the smoke and
    // embers.
    tongue.AddComponent<FireFlicker>().Swell = 1.3f;
    SceneNode& smoke = scene.CreateNode("Smoke", &flame);
    smoke.SetLocalPosition({0, 0, -0.35f});
    ParticleBurst& trail = smoke.AddComponent<ParticleBurst>(ParticlePreset::Dust);
    // No opening burst: the trail comes from the rate alone.
    trail.Count = 0;
    trail.Rate = 50.0f;
    trail.Speed = 0.5f;
    trail.Spread = 180.0f;
    trail.Lifetime = 0.8f;
    trail.StartSize = 0.22f;
    trail.EndSizeFactor = 3.2f;
    trail.StartColor = SMOKE;
    // The same colour at zero alpha, so the smoke fades out without changing hue.
    trail.EndColor = SMOKE.WithAlpha(0.0f);
    trail.Gravity = -0.6f;
    trail.SpawnRadius = 0.05f;
    SceneNode& embers = scene.CreateNode("Embers", &flame);
    embers.SetLocalPosition({0, 0, -0.3f});
    ParticleBurst& hot = embers.AddComponent<ParticleBurst>(ParticlePreset::Sparks);
    hot.Count = 0;
    hot.Rate = 40.0f;
    // Backwards in the rocket's own space, so the embers leave by the tail whichever way it flies.
    hot.Direction = Vec3::Back();
    hot.LocalDirection = true;
    hot.Spread = 25.0f;
    hot.Speed = 3.0f;
    hot.Lifetime = 0.25f;
    hot.StartSize = 0.12f;
    hot.Gravity = 0.0f;
    // Tongue, smoke and embers all hang below this node, so Rocket::SetFlame switches them
    // together.
    flame.SetActive(false);

    Rocket& rocket = node.AddComponent<Rocket>();
    // Without this reference SetFlame returns early and the rocket would fly with no flame or
    // trail.
    rocket.Flame = &flame;
    return node;
}

// The returned node only groups the three effects and stays active itself. RocketLauncher::Fire
// activates the node of each effect it holds and then plays it, which suits children that start
// inactive.
SceneNode& ThrowableBuilder::BuildMuzzleFlash(Scene& scene, SceneNode& muzzle) {
    SceneNode& node = scene.CreateNode("MuzzleFlash", &muzzle);
    SceneNode& fire = scene.CreateNode("Fire", &node);
    ParticleBurst& puff = fire.AddComponent<ParticleBurst>(ParticlePreset::Explosion);
    // Fire calls Play right after activating the node, so starting on activation as well would
    // begin the burst twice.
    puff.PlayOnEnable = false;
    puff.Count = 10;
    puff.Direction = Vec3::Forward();
    puff.LocalDirection = true;
    puff.Spread = 30.0f;
    puff.Speed = 5.0f;
    puff.StartSize = 0.45f;
    puff.Lifetime = 0.22f;
    SceneNode& sparks = scene.CreateNode("Sparks", &node);
    ParticleBurst& spray = sparks.AddComponent<ParticleBurst>(ParticlePreset::Sparks);
    spray.PlayOnEnable = false;
    spray.Count = 14;
    spray.Direction = Vec3::Forward();
    spray.LocalDirection = true;
    spray.Spread = 40.0f;
    spray.Gravity = 4.0f;
    SceneNode& smoke = scene.CreateNode("Smoke", &node);
    // Starts half a metre behind the muzzle and blows backwards, opposite to the fire and the
    // sparks.
    smoke.SetLocalPosition({0, 0, -0.5f});
    ParticleBurst& back = smoke.AddComponent<ParticleBurst>(ParticlePreset::Dust);
    back.PlayOnEnable = false;
    back.Count = 8;
    back.Direction = Vec3::Back();
    back.LocalDirection = true;
    back.Spread = 35.0f;
    back.Speed = 2.5f;
    for (SceneNode* effect : {&fire, &sparks, &smoke})
        effect->SetActive(false);
    return node;
}

// Four particle bursts plus two meshes, a flash sphere and a shock ring, each on its own child.
// ExplosionEffect on the root receives a reference to all six.
SceneNode& ThrowableBuilder::BuildExplosion(Scene& scene, SceneNode* parent) {
    SceneNode& node = scene.CreateNode("Explosion", parent);
    ExplosionEffect& effect = node.AddComponent<ExplosionEffect>();

    // Gives each burst a child node of its own and keeps it from playing on mere activation. The
    // preset supplies whatever the lines below do not set.
    auto burst = [&](const char* name, ParticlePreset preset) -> ParticleBurst& {
        SceneNode& child = scene.CreateNode(name, &node);
        ParticleBurst& b = child.AddComponent<ParticleBurst>(preset);
        b.PlayOnEnable = false;
        return b;
    };
    ParticleBurst& fireball = burst("Fireball", ParticlePreset::Explosion);
    fireball.Count = 34;
    fireball.Speed = 8.0f;
    fireball.StartSize = 2.4f;
    fireball.SpawnRadius = 0.6f;
    fireball.Lifetime = 0.7f;
    fireball.StartColor = FIRE_HOT;
    fireball.EndColor = FIRE_OUT;
    ParticleBurst& sparks = burst("Sparks", ParticlePreset::Sparks);
    sparks.Count = 40;
    // Twice the fireball's speed, so the sparks break out of it: 16 for 0.6 seconds is 9.6,
    // against 8 for 0.7 seconds, 5.6, before gravity or drag.
    sparks.Speed = 16.0f;
    sparks.Spread = 180.0f;
    sparks.StartSize = 0.22f;
    sparks.Lifetime = 0.6f;
    ParticleBurst& debris = burst("Debris", ParticlePreset::Debris);
    debris.Count = 22;
    debris.Speed = 10.0f;
    debris.Spread = 70.0f;
    debris.StartSize = 0.3f;
    debris.StartColor = DEBRIS_COLOR;
    // The same as the start, so the fragments keep their colour as they fall.
    debris.EndColor = DEBRIS_COLOR;
    ParticleBurst& smoke = burst("Smoke", ParticlePreset::Dust);
    smoke.Count = 14;
    smoke.Speed = 2.5f;
    smoke.Spread = 180.0f;
    smoke.StartSize = 1.3f;
    smoke.EndSizeFactor = 2.4f;
    // Longer than the fireball's 0.7, so smoke still hangs there once the fire is gone.
    smoke.Lifetime = 1.3f;
    smoke.SpawnRadius = 0.8f;
    smoke.Gravity = -1.2f;
    smoke.StartColor = BLAST_SMOKE;
    smoke.EndColor = BLAST_SMOKE.WithAlpha(0.0f);
    effect.Fireball = &fireball;
    effect.Sparks = &sparks;
    effect.Debris = &debris;
    effect.Smoke = &smoke;

    // Flash and ring fade on their own, so each copy has its own materials.
    SceneNode& flash = scene.CreateNode("Flash", &node);
    // Any alpha below 1 makes Glow choose transparent mode, which the next line replaces with
    // additive.
    auto flashPaint = Glow(FLASH_COLOR, "ExplosionFlash", 0.99f);
    flashPaint->Mode = RenderMode::Additive;
    effect.Flash =
        &flash.AddComponent<MeshRenderer>(Mesh::Builtin(PrimitiveType::Sphere), flashPaint);
    SceneNode& ring = scene.CreateNode("ShockRing", &node);
    // The ring's own alpha, 0.8, has to be passed on: Glow would otherwise put 1 in its place and
    // leave the material out of transparent mode.
    auto ringPaint = Glow(RING_COLOR, "ShockRing", RING_COLOR.a);
    effect.Ring = &ring.AddComponent<MeshRenderer>(ShockRingMesh(), ringPaint);
    return node;
}

} // namespace clawline
