/*
 * Builds a still-life of the game's level out of primitives: a walled yard with a launcher and
 * claw, enemies, crates, a bomb, a pull point and an exit. Build first resets the render settings,
 * then creates the nodes through small helpers that assemble a figure, a crate or a glowing
 * material. At the end it hands the moving pieces to a TestSceneMotion component. An overlay
 * function, kept in static storage and set through SetOverlay before Build, runs last and can add
 * to the finished scene.
 */
#include "scenes/TestScene.h"

#include "platform/graphics/BlobShadow.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/ChainRenderer.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/ParticleBurst.h"
#include "platform/graphics/Primitive.h"
#include "platform/graphics/RenderSettings.h"
#include "platform/scene/Scene.h"
#include "scenes/TestSceneMotion.h"

#include <string>

namespace clawline {

namespace {

// The function-local static is constructed on first use, so the overlay can be set at any point,
// even before main. It returns a reference because SetOverlay assigns through it.
std::function<void(Scene&)>& Overlay() {
    static std::function<void(Scene&)> overlay;
    return overlay;
}

constexpr ColorRGBA INK{0.08f, 0.08f, 0.12f, 1.0f};
constexpr ColorRGBA EYE_WHITE{1.0f, 1.0f, 1.0f, 1.0f};

// Position, scale and angles are relative to the parent, so a part grows with the figure or crate
// it belongs to. The node is returned for callers that swap its material.
SceneNode& Part(Scene& scene, SceneNode& parent, PrimitiveType type, const char* name,
                ColorRGBA color, Vec3 position, Vec3 scale, Vec3 euler = {}) {
    SceneNode& node = Primitive::Create(scene, type, name, color, &parent);
    node.SetLocalPosition(position);
    node.SetLocalScale(scale);
    node.SetLocalEulerAngles(euler);
    return node;
}

void AddShadow(SceneNode& node, float radius) {
    auto& shadow = node.AddComponent<BlobShadow>();
    shadow.Radius = radius;
}

// A chunky character facing the camera (-z): a big head carries the face.
SceneNode& Humanoid(Scene& scene, const std::string& name, ColorRGBA color, Vec3 position,
                    float size) {
    // The root stands at floor level and carries position and size; the visible parts hang from
    // Body, while the shadow sits on the root.
    SceneNode& root = scene.CreateNode(name);
    root.SetPosition(position);
    root.SetLocalScale({size, size, size});
    SceneNode& body = scene.CreateNode("Body", &root);
    ColorRGBA darker{color.r * 0.7f, color.g * 0.7f, color.b * 0.7f, 1.0f};
    Part(scene, body, PrimitiveType::Capsule, "Torso", color, {0, 1.0f, 0}, {0.9f, 0.45f, 0.7f});
    Part(scene, body, PrimitiveType::Sphere, "Head", color, {0, 2.0f, 0}, {1.15f, 1.05f, 1.05f});
    // One pass per side: the sign mirrors the x offsets and also flips the arms' roll, to -25 and
    // 25 degrees.
    for (float side : {-1.0f, 1.0f}) {
        Part(scene, body, PrimitiveType::Sphere, "Eye", EYE_WHITE, {side * 0.22f, 2.08f, -0.43f},
             {0.3f, 0.36f, 0.16f});
        // Placed 0.07 nearer the camera than the eye white, or it would be buried inside it.
        Part(scene, body, PrimitiveType::Sphere, "Pupil", INK, {side * 0.2f, 2.06f, -0.5f},
             {0.14f, 0.18f, 0.08f});
        Part(scene, body, PrimitiveType::Capsule, "Arm", color, {side * 0.55f, 1.05f, 0},
             {0.22f, 0.28f, 0.22f}, {0, 0, side * 25.0f});
        Part(scene, body, PrimitiveType::Capsule, "Leg", darker, {side * 0.22f, 0.3f, 0},
             {0.3f, 0.25f, 0.3f});
    }
    Part(scene, body, PrimitiveType::Box, "Mouth", INK, {0, 1.76f, -0.49f}, {0.3f, 0.06f, 0.05f});
    AddShadow(root, 0.75f);
    return root;
}

// Each call makes a new material. To give several parts one glow, call it once and share the
// result, as the exit frame does.
std::shared_ptr<Material> Glowing(ColorRGBA color, ColorRGBA glow) {
    auto material = Material::Create(color, "Glow");
    material->EnableKeyword("_EMISSION");
    material->SetColor("_EmissionColor", glow);
    return material;
}

void Crate(Scene& scene, const char* name, Vec3 position, float size, float yaw, ColorRGBA color) {
    SceneNode& crate = Primitive::Create(scene, PrimitiveType::Box, name, color);
    // The given position is the spot on the floor. The box is centred on its node, so it is raised
    // by half its size: a 1.4 crate at y 0 gets its centre at 0.7.
    crate.SetPosition(position + Vec3{0, size * 0.5f, 0});
    crate.SetLocalScale({size, size, size});
    crate.SetLocalEulerAngles({0, yaw, 0});
    // The band takes the crate's scale and is 2% wider, so it stands just proud of the sides:
    // 0.014 on each for a 1.4 crate. At exactly 1 the faces would coincide and flicker.
    SceneNode& band =
        Part(scene, crate, PrimitiveType::Box, "Band",
             {color.r * 0.65f, color.g * 0.65f, color.b * 0.65f, 1.0f}, {}, {1.02f, 0.2f, 1.02f});
    (void)band;
    AddShadow(crate, size * 0.8f);
}

} // namespace

void TestScene::Build(Scene& scene) {
    // Clears what an earlier scene may have set. It has to come before the settings below, which
    // it would otherwise wipe.
    RenderSettings::Reset();
    RenderSettings::SetSkybox(Material::SkyGradient(SKY_TOP, SKY_BOTTOM));
    // Fog takes the sky's lower colour, so distant objects fade into the horizon instead of
    // standing out against it.
    RenderSettings::SetFogColor(SKY_BOTTOM);
    RenderSettings::SetFogStartDistance(22.0f);
    // Distances count from the camera at z -10. The exit at z 38 is about 48 away, some 41% of the
    // way from 22 to 85, so it stays readable, while the hills are almost gone.
    RenderSettings::SetFogEndDistance(85.0f);

    SceneNode& cameraNode = scene.CreateNode("Main Camera");
    cameraNode.SetTag("MainCamera");
    cameraNode.SetPosition({0, 5.2f, -10.0f});
    // Tilted down 20 degrees from a height of 5.2, the view's centre meets the floor about 14.3
    // ahead, near z 4.
    cameraNode.SetLocalEulerAngles({20, 0, 0});
    cameraNode.AddComponent<Camera>();

    // A sunny training yard: sand floor in big soft tiles, low walls either side.
    SceneNode& ground =
        Primitive::Create(scene, PrimitiveType::Plane, "Ground", ColorRGBA::White());
    ground.SetPosition({0, 0, 60});
    ground.SetLocalScale({80, 1, 200});
    {
        Material& floor = ground.GetComponent<MeshRenderer>()->GetMaterial();
        floor.SetMainTexture(
            Texture::Checker(64, 2, {0.96f, 0.8f, 0.52f, 1.0f}, {0.9f, 0.73f, 0.46f, 1.0f}));
        // Repeats the texture every 8 units both ways, 10 times across and 25 along. The 80 and
        // 200 must match the ground's scale above, or the tiles stretch.
        floor.TextureScale = {80.0f / 8.0f, 200.0f / 8.0f};
    }
    const ColorRGBA wallColors[] = {{0.95f, 0.95f, 0.98f, 1}, {0.3f, 0.78f, 0.82f, 1}};
    for (int i = 0; i < 14; ++i) {
        for (float side : {-1.0f, 1.0f}) {
            // Adding one on the right side makes colours alternate along each wall and differ
            // across the yard: at i = 0 the left is white and the right teal, at i = 1 the
            // reverse.
            SceneNode& wall = Primitive::Create(scene, PrimitiveType::Box, "Wall",
                                                wallColors[(i + (side > 0 ? 1 : 0)) % 2]);
            // Segments are 4 long and 4 apart, so they meet without gaps and run from z -6 to 50,
            // past the exit.
            wall.SetPosition({side * 7.5f, 0.6f, -4.0f + static_cast<float>(i) * 4.0f});
            wall.SetLocalScale({1.0f, 1.2f, 4.0f});
        }
    }
    // Far scenery that melts into the fog.
    const ColorRGBA hill{0.45f, 0.75f, 0.45f, 1.0f};
    for (int i = 0; i < 7; ++i) {
        float x = -30.0f + static_cast<float>(i) * 10.0f;
        SceneNode& h = Primitive::Create(scene, PrimitiveType::Sphere, "Hill", hill);
        // Centres lie below the floor so that only domes show. Hills are 10 apart but 16 wide, and
        // so overlap into one ridge.
        h.SetPosition({x, -2.0f, 75.0f + static_cast<float>(i % 3) * 6.0f});
        h.SetLocalScale({16.0f, 10.0f + static_cast<float>(i % 2) * 6.0f, 12.0f});
    }

    // The player: a launcher at the bottom centre with the claw on its glowing chain.
    SceneNode& firingPoint = scene.CreateNode("FiringPoint");
    firingPoint.SetPosition({0, 1.6f, -5.5f});
    Part(scene, firingPoint, PrimitiveType::Cylinder, "Launcher", {0.2f, 0.3f, 0.55f, 1},
         {0, -0.05f, -0.35f}, {0.34f, 0.2f, 0.34f}, {90, 0, 0});
    SceneNode& claw = scene.CreateNode("ClawHead", &firingPoint);
    claw.SetLocalPosition({0, 0, 0.9f});
    const ColorRGBA steel{0.6f, 0.63f, 0.7f, 1.0f};
    Part(scene, claw, PrimitiveType::Sphere, "Hub", steel, {}, {0.45f, 0.45f, 0.45f});
    for (int i = 0; i < 3; ++i) {
        float angle = static_cast<float>(i) * 120.0f;
        // Each prong has its own pivot, rolled 0, 120 or 240 degrees about the claw's axis, so one
        // tip offset serves all three.
        SceneNode& arm = scene.CreateNode("Prong", &claw);
        arm.SetLocalEulerAngles({0, 0, angle});
        Part(scene, arm, PrimitiveType::Cone, "Tip", {1.0f, 0.78f, 0.2f, 1}, {0, 0.22f, 0.32f},
             {0.14f, 0.5f, 0.14f}, {70, 0, 0});
    }
    AddShadow(claw, 0.35f);

    auto& chain = firingPoint.AddComponent<ChainRenderer>();
    chain.SetEnds(firingPoint, claw);
    chain.SetSharedMaterial(Glowing({0.3f, 0.8f, 1.0f, 1}, {0.1f, 0.55f, 0.9f, 1}));

    // Effects wait inactive, as effect children of prefabs do; activating one plays it.
    SceneNode& sparks = scene.CreateNode("Sparks", &claw);
    // Parented to the claw, so the burst appears wherever the claw has moved, and sprays back
    // toward the camera.
    sparks.AddComponent<ParticleBurst>(ParticlePreset::Sparks).Direction = Vec3::Back();
    sparks.SetActive(false);

    // The cast: walkers red, punchers orange, runners yellow, shield bearers blue, rocket
    // enemies purple, friends green.
    std::vector<Ref<SceneNode>> breathers;
    breathers.emplace_back(
        Humanoid(scene, "Walker", {0.93f, 0.22f, 0.2f, 1}, {0.6f, 0, 3.0f}, 1.0f));
    breathers.emplace_back(
        Humanoid(scene, "Puncher", {1.0f, 0.55f, 0.12f, 1}, {-3.2f, 0, 11.0f}, 1.1f));
    breathers.emplace_back(
        Humanoid(scene, "Runner", {1.0f, 0.85f, 0.15f, 1}, {3.4f, 0, 16.0f}, 0.95f));
    SceneNode& shielder =
        Humanoid(scene, "ShieldBearer", {0.2f, 0.45f, 0.95f, 1}, {-1.0f, 0, 22.0f}, 1.1f);
    // Attached to the figure's root, so it shares the 1.1 scale: 1.3 wide becomes 1.43. The
    // negative z puts it in front of the torso.
    Part(scene, shielder, PrimitiveType::Box, "Shield", {0.75f, 0.8f, 0.9f, 1}, {0.1f, 1.1f, -0.6f},
         {1.3f, 1.5f, 0.15f});
    breathers.emplace_back(shielder);
    breathers.emplace_back(
        Humanoid(scene, "Rocketeer", {0.6f, 0.25f, 0.85f, 1}, {4.6f, 0, 27.0f}, 1.0f));
    breathers.emplace_back(
        Humanoid(scene, "Friend", {0.3f, 0.8f, 0.3f, 1}, {-4.6f, 0, 31.0f}, 1.0f));

    Crate(scene, "Crate", {-4.2f, 0, 6.0f}, 1.4f, 15.0f, {0.8f, 0.55f, 0.3f, 1});
    Crate(scene, "Crate", {-4.9f, 0, 8.0f}, 1.0f, -20.0f, {0.85f, 0.6f, 0.35f, 1});
    Crate(scene, "Crate", {5.0f, 0, 12.0f}, 1.6f, 5.0f, {0.8f, 0.55f, 0.3f, 1});

    SceneNode& bomb =
        Primitive::Create(scene, PrimitiveType::Sphere, "Bomb", {0.15f, 0.15f, 0.2f, 1});
    bomb.SetPosition({3.3f, 0.55f, 7.5f});
    bomb.SetLocalScale({1.1f, 1.1f, 1.1f});
    Part(scene, bomb, PrimitiveType::Cylinder, "Fuse", {0.6f, 0.5f, 0.4f, 1}, {0, 0.55f, 0},
         {0.12f, 0.1f, 0.12f});
    SceneNode& ember = Part(scene, bomb, PrimitiveType::Sphere, "Ember", {1, 0.8f, 0.3f, 1},
                            {0, 0.68f, 0}, {0.14f, 0.14f, 0.14f});
    ember.GetComponent<MeshRenderer>()->SetSharedMaterial(
        Glowing({1, 0.8f, 0.3f, 1}, {1.0f, 0.55f, 0.1f, 1}));
    AddShadow(bomb, 0.6f);

    // A pull point: a bright ring in the air.
    SceneNode& ring =
        Primitive::Create(scene, PrimitiveType::Torus, "PullPoint", {1, 0.3f, 0.75f, 1});
    ring.SetPosition({-3.0f, 4.2f, 15.0f});
    ring.SetLocalScale({2.2f, 2.2f, 2.2f});
    ring.GetComponent<MeshRenderer>()->SetSharedMaterial(
        Glowing({1, 0.35f, 0.8f, 1}, {0.9f, 0.15f, 0.6f, 1}));

    // The exit: a big door with a glowing frame at the far end.
    SceneNode& exit = scene.CreateNode("Exit");
    exit.SetPosition({0, 0, 38.0f});
    auto frame = Glowing({0.45f, 0.95f, 0.35f, 1}, {0.25f, 0.8f, 0.2f, 1});
    for (float side : {-1.0f, 1.0f}) {
        // No colour is given because the shared frame material replaces it straight away.
        SceneNode& post = Part(scene, exit, PrimitiveType::Box, "Post", {}, {side * 2.2f, 2.5f, 0},
                               {0.5f, 5.0f, 0.5f});
        post.GetComponent<MeshRenderer>()->SetSharedMaterial(frame);
    }
    // As wide as the posts' outer edges: 2 * (2.2 + 0.25) = 4.9. The door's 3.9 likewise fills the
    // space between their inner edges, so moving the posts means resizing both.
    SceneNode& lintel =
        Part(scene, exit, PrimitiveType::Box, "Lintel", {}, {0, 5.2f, 0}, {4.9f, 0.5f, 0.5f});
    lintel.GetComponent<MeshRenderer>()->SetSharedMaterial(frame);
    Part(scene, exit, PrimitiveType::Box, "Door", {0.55f, 0.35f, 0.25f, 1}, {0, 2.5f, 0.1f},
         {3.9f, 5.0f, 0.2f});

    SceneNode& explosion = scene.CreateNode("Explosion");
    explosion.SetPosition({2.6f, 1.0f, 11.0f});
    explosion.AddComponent<ParticleBurst>(ParticlePreset::Explosion);
    SceneNode& dust = scene.CreateNode("Dust", &explosion);
    // The explosion's centre is 1 above the floor, so this offset brings the dust down to ground
    // level.
    dust.SetLocalPosition({0, -1.0f, 0});
    dust.AddComponent<ParticleBurst>(ParticlePreset::Dust);
    SceneNode& debris = scene.CreateNode("Debris", &explosion);
    debris.AddComponent<ParticleBurst>(ParticlePreset::Debris);
    // Switching off the parent also holds back dust and debris, so one activation starts all
    // three.
    explosion.SetActive(false);

    SceneNode& director = scene.CreateNode("TestSceneMotion");
    auto& motion = director.AddComponent<TestSceneMotion>();
    motion.FiringPoint = firingPoint;
    motion.Claw = claw;
    motion.Chain = chain;
    motion.Sparks = sparks;
    motion.Explosion = explosion;
    motion.Ring = ring;
    // The list is moved away here, so it must not be used afterwards.
    motion.Breathers = std::move(breathers);

    // Called last, so the overlay can find everything built above; without one set, nothing
    // happens.
    if (const auto& overlay = Overlay()) overlay(scene);
}

// Replaces any earlier overlay and stays in force for each later Build; an empty function removes
// it. A scene already built is not changed.
void TestScene::SetOverlay(std::function<void(Scene&)> build) {
    Overlay() = std::move(build);
}

} // namespace clawline
