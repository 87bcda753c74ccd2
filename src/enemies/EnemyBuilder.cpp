#include "enemies/EnemyBuilder.h"

#include "enemies/Crown.h"
#include "enemies/EnemyAI.h"
#include "enemies/EnemyBodyAnimator.h"
#include "enemies/EnemyController.h"
#include "enemies/EnemyThrow.h"
#include "enemies/FaceBuilder.h"
#include "enemies/FaceExpressionHandler.h"
#include "enemies/FriendController.h"
#include "enemies/RagdollController.h"
#include "enemies/RocketLauncher.h"
#include "enemies/Shield.h"
#include "enemies/ThrowableBuilder.h"
#include "enemies/UIHealthbar.h"
#include "game/levels/LevelBuilder.h"
#include "platform/core/Mathf.h"
#include "platform/graphics/BlobShadow.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Mesh.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/ParticleBurst.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterBody.h"
#include "platform/physics/ConeJoint.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SpriteLibrary.h"
#include "player/PlayerController.h"

#include <cmath>
#include <memory>
#include <vector>

namespace clawline {

namespace {

constexpr ColorRGBA SKIN = ColorRGBA::FromHex(0xFFD9B3FF);
constexpr ColorRGBA BOOT = ColorRGBA::FromHex(0x3A2E2AFF);
constexpr ColorRGBA BELT = ColorRGBA::FromHex(0x2E2A36FF);
constexpr ColorRGBA GOLD = ColorRGBA::FromHex(0xFFC83CFF);
constexpr ColorRGBA GEM = ColorRGBA::FromHex(0xE8304AFF);
constexpr ColorRGBA SHIELD_FACE = ColorRGBA::FromHex(0xA9BED3FF);
constexpr ColorRGBA SHIELD_RIM = ColorRGBA::FromHex(0x4F6480FF);
constexpr ColorRGBA LAUNCHER = ColorRGBA::FromHex(0x4A4A58FF);
constexpr ColorRGBA LAUNCHER_BAND = ColorRGBA::FromHex(0xFFB02EFF);
constexpr ColorRGBA GLOVE = ColorRGBA::FromHex(0xE8303CFF);
constexpr ColorRGBA WHITE = ColorRGBA::FromHex(0xF4F4F4FF);
constexpr ColorRGBA HELMET = ColorRGBA::FromHex(0x6E88A8FF);
constexpr ColorRGBA LENS = ColorRGBA::FromHex(0x7FE0FFFF);
constexpr ColorRGBA PAD = ColorRGBA::FromHex(0x2A2430FF);
constexpr ColorRGBA HEART = ColorRGBA::FromHex(0xFF4A6AFF);
constexpr ColorRGBA BAR_BACK{0.08f, 0.07f, 0.12f, 0.85f};
constexpr ColorRGBA BAR_FILL = ColorRGBA::FromHex(0xFF3B3BFF);

// The figure, at scale 1: feet at the root, hips at 0.62 m, a round chest, a big head (the face
// is what the player reads), short arms and legs. Shapes of parts that are not joined to each
// other keep clear of one another, so a limp body does not kick itself apart.
constexpr Vec3 HIPS_AT{0, 0.62f, 0};
constexpr Vec3 HIPS_SIZE{0.46f, 0.26f, 0.3f};
constexpr Vec3 CHEST_AT{0, 0.12f, 0}; // from the hips: the waist
constexpr Vec3 CHEST_CENTRE{0, 0.26f, 0};
constexpr Vec3 CHEST_SIZE{0.56f, 0.5f, 0.38f};
constexpr Vec3 HEAD_AT{0, 0.5f, 0}; // from the chest: the neck
constexpr Vec3 HEAD_CENTRE{0, 0.37f, 0};
constexpr float HEAD_RADIUS = FaceBuilder::HEAD_RADIUS;
constexpr float SHOULDER_X = 0.4f;
constexpr float SHOULDER_Y = 0.42f;
constexpr float UPPER_ARM = 0.34f; // shoulder to elbow
constexpr float ARM_RADIUS = 0.1f;
constexpr float HIP_X = 0.14f;
constexpr float LEG = 0.56f; // hip joint to the sole
constexpr float LEG_RADIUS = 0.12f;
/// The hit volume's top: the brow.
constexpr float HIT_HEIGHT = 1.85f;

// Masses: 8.8 kg of parts and the rest in the root, 20 kg in all.
constexpr float HIPS_MASS = 1.5f;
constexpr float CHEST_MASS = 2.5f;
constexpr float HEAD_MASS = 1.2f;
constexpr float ARM_MASS = 0.5f;
constexpr float LEG_MASS = 0.8f;
constexpr float PARTS_MASS = HIPS_MASS + CHEST_MASS + HEAD_MASS + 4 * ARM_MASS + 2 * LEG_MASS;

std::shared_ptr<Material> Paint(ColorRGBA color, const char* name) {
    return Material::Create(color, name);
}

/// Materials that never change, shared by every enemy.
struct Paints {
    std::shared_ptr<Material> Skin = Paint(SKIN, "EnemySkin");
    std::shared_ptr<Material> Boot = Paint(BOOT, "EnemyBoot");
    std::shared_ptr<Material> Belt = Paint(BELT, "EnemyBelt");
    std::shared_ptr<Material> Gold = [] {
        auto m = Paint(GOLD, "EnemyGold");
        m->EnableKeyword("_EMISSION");
        m->SetColor("_EmissionColor", GOLD * 0.35f);
        return m;
    }();
    std::shared_ptr<Material> Gem = Paint(GEM, "EnemyGem");
    std::shared_ptr<Material> ShieldFace = Paint(SHIELD_FACE, "ShieldFace");
    std::shared_ptr<Material> ShieldRim = Paint(SHIELD_RIM, "ShieldRim");
    std::shared_ptr<Material> Launcher = Paint(LAUNCHER, "Launcher");
    std::shared_ptr<Material> LauncherBand = Paint(LAUNCHER_BAND, "LauncherBand");
    std::shared_ptr<Material> Glove = Paint(GLOVE, "Glove");
    std::shared_ptr<Material> White = Paint(WHITE, "EnemyWhite");
    std::shared_ptr<Material> Helmet = Paint(HELMET, "Helmet");
    std::shared_ptr<Material> Lens = [] {
        auto m = Paint(LENS, "GoggleLens");
        m->EnableKeyword("_EMISSION");
        m->SetColor("_EmissionColor", LENS * 0.4f);
        return m;
    }();
    std::shared_ptr<Material> Pad = Paint(PAD, "ShoulderPad");
    std::shared_ptr<Material> Heart = Paint(HEART, "FriendHeart");

    static const Paints& Get() {
        static const Paints paints;
        return paints;
    }
};

/// A child that only shows a shape, so its size never scales a collider.
SceneNode& Look(Scene& scene, SceneNode& parent, const std::shared_ptr<const Mesh>& mesh,
                std::shared_ptr<Material> material, Vec3 at, Vec3 scale, Vec3 euler = {},
                const char* name = "Look") {
    SceneNode& node = scene.CreateNode(name, &parent);
    node.SetLocalPosition(at);
    node.SetLocalEulerAngles(euler);
    node.SetLocalScale(scale);
    node.AddComponent<MeshRenderer>(mesh, std::move(material));
    return node;
}

SceneNode& Look(Scene& scene, SceneNode& parent, PrimitiveType shape,
                std::shared_ptr<Material> material, Vec3 at, Vec3 scale, Vec3 euler = {},
                const char* name = "Look") {
    return Look(scene, parent, Mesh::Builtin(shape), std::move(material), at, scale, euler, name);
}

/// A body part: its own node on the parts' layer, with a body that starts animated.
Rigidbody& Part(SceneNode& node, float mass) {
    node.SetLayer(EnemyBuilder::PART_LAYER);
    Rigidbody& body = node.AddComponent<Rigidbody>();
    body.SetMass(mass);
    body.SetKinematic(true);
    body.SetUseGravity(false);
    // Limp limbs settle instead of swinging for ever.
    body.SetDrag(0.05f);
    body.SetAngularDrag(0.4f);
    return body;
}

ConeJoint& Cone(SceneNode& node, Rigidbody& to, Vec3 axis, float swing, float twist,
                Vec3 anchor = {}) {
    ConeJoint& joint = node.AddComponent<ConeJoint>();
    joint.SetConnectedBody(&to);
    joint.SetAnchor(anchor);
    joint.SetAxis(axis);
    joint.SetSwingLimit(swing);
    joint.SetTwistLimit(twist);
    return joint;
}

const std::shared_ptr<const Mesh>& StarMesh() {
    static const std::shared_ptr<const Mesh> mesh = [] {
        std::vector<Vec2> outline;
        for (int i = 0; i < 10; ++i) {
            float a = (90.0f + 36.0f * static_cast<float>(i)) * Mathf::DEG2RAD;
            float r = i % 2 == 0 ? 0.5f : 0.22f;
            outline.push_back({std::cos(a) * r, std::sin(a) * r});
        }
        return Mesh::Extrusion("RankStar", outline, 0.2f);
    }();
    return mesh;
}

const std::shared_ptr<const Mesh>& HeartMesh() {
    static const std::shared_ptr<const Mesh> mesh = [] {
        std::vector<Vec2> outline;
        constexpr int STEPS = 28;
        for (int i = 0; i < STEPS; ++i) {
            float t = static_cast<float>(i) / STEPS * 2.0f * Mathf::PI;
            float x = 16.0f * std::pow(std::sin(t), 3.0f);
            float y = 13.0f * std::cos(t) - 5.0f * std::cos(2 * t) - 2.0f * std::cos(3 * t) -
                      std::cos(4 * t);
            outline.push_back({x / 34.0f, (y + 2.0f) / 34.0f});
        }
        return Mesh::Extrusion("Badge", outline, 0.2f);
    }();
    return mesh;
}

struct Rig {
    SceneNode* Hips = nullptr;
    SceneNode* Chest = nullptr;
    SceneNode* Head = nullptr;
    SceneNode* Upper[2] = {};
    SceneNode* Lower[2] = {};
    SceneNode* Legs[2] = {};
    Rigidbody* ChestBody = nullptr;
    MeshRenderer* BodyRenderer = nullptr;
};

Rig BuildBody(Scene& scene, SceneNode& root, const EnemyLook& look) {
    const Paints& paints = Paints::Get();
    // The enemy's own body colour: every coloured part shares it, so greying it greys them all.
    std::shared_ptr<Material> body = Paint(look.Body, "EnemyBody");
    Rig rig;

    SceneNode& hips = scene.CreateNode("Hips", &root);
    hips.SetLocalPosition(HIPS_AT);
    hips.AddComponent<BoxCollider>(HIPS_SIZE);
    Rigidbody& hipsBody = Part(hips, HIPS_MASS);
    Look(scene, hips, PrimitiveType::Sphere, body, {0, -0.02f, 0}, {0.52f, 0.34f, 0.36f});
    Look(scene, hips, PrimitiveType::Cylinder, paints.Belt, {0, 0.1f, 0}, {0.56f, 0.04f, 0.4f});
    rig.Hips = &hips;

    SceneNode& chest = scene.CreateNode("Chest", &hips);
    chest.SetLocalPosition(CHEST_AT);
    chest.AddComponent<BoxCollider>(CHEST_SIZE, CHEST_CENTRE);
    Rigidbody& chestBody = Part(chest, CHEST_MASS);
    SceneNode& torso = Look(scene, chest, PrimitiveType::Sphere, body, {0, 0.27f, 0},
                            {0.66f, 0.64f, 0.48f}, {}, "Torso");
    rig.BodyRenderer = torso.GetComponent<MeshRenderer>();
    rig.Chest = &chest;
    rig.ChestBody = &chestBody;

    SceneNode& head = scene.CreateNode("Head", &chest);
    head.SetLocalPosition(HEAD_AT);
    head.AddComponent<SphereCollider>(HEAD_RADIUS * 0.95f, HEAD_CENTRE);
    Part(head, HEAD_MASS);
    Look(scene, head, PrimitiveType::Sphere, paints.Skin, HEAD_CENTRE,
         Vec3::One() * (HEAD_RADIUS * 2.0f), {}, "Skull");
    Cone(head, chestBody, Vec3::Up(), 35.0f, 30.0f);
    rig.Head = &head;

    for (int side = 0; side < 2; ++side) {
        float s = side == EnemyBodyAnimator::LEFT ? -1.0f : 1.0f;
        SceneNode& upper = scene.CreateNode(side == 0 ? "UpperArmLeft" : "UpperArmRight", &chest);
        upper.SetLocalPosition({s * SHOULDER_X, SHOULDER_Y, 0});
        upper.AddComponent<CapsuleCollider>(ARM_RADIUS, UPPER_ARM + 2 * ARM_RADIUS,
                                            Vec3{0, -UPPER_ARM * 0.5f, 0});
        Rigidbody& upperBody = Part(upper, ARM_MASS);
        Look(scene, upper, PrimitiveType::Sphere, body, {0, -0.02f, 0}, {0.26f, 0.26f, 0.26f});
        Look(scene, upper, PrimitiveType::Capsule, body, {0, -UPPER_ARM * 0.5f, 0},
             {0.2f, 0.2f, 0.2f});
        Cone(upper, chestBody, Vec3::Down(), 80.0f, 30.0f);

        SceneNode& lower = scene.CreateNode(side == 0 ? "LowerArmLeft" : "LowerArmRight", &upper);
        lower.SetLocalPosition({0, -UPPER_ARM, 0});
        lower.AddComponent<CapsuleCollider>(ARM_RADIUS, 0.42f, Vec3{0, -0.16f, 0});
        Part(lower, ARM_MASS);
        Look(scene, lower, PrimitiveType::Capsule, body, {0, -0.09f, 0}, {0.18f, 0.12f, 0.18f});
        bool gloves = look.Gear == EnemyGear::Gloves;
        Look(scene, lower, PrimitiveType::Sphere, gloves ? paints.Glove : paints.Skin,
             {0, -0.27f, gloves ? 0.02f : 0.0f},
             gloves ? Vec3{0.3f, 0.3f, 0.34f} : Vec3{0.22f, 0.22f, 0.22f}, {}, "Hand");
        if (gloves)
            Look(scene, lower, PrimitiveType::Cylinder, paints.White, {0, -0.15f, 0},
                 {0.22f, 0.05f, 0.22f});
        HingeJoint& elbow = lower.AddComponent<HingeJoint>();
        elbow.SetConnectedBody(&upperBody);
        elbow.SetAxis(Vec3::Right());
        elbow.SetUseLimits(true);
        elbow.SetLimits({-130.0f, 5.0f});

        SceneNode& leg = scene.CreateNode(side == 0 ? "LegLeft" : "LegRight", &hips);
        // The hip joint stands LEG above the ground; the leg's shape stops just short of it.
        leg.SetLocalPosition({s * HIP_X, LEG - HIPS_AT.y, 0});
        leg.AddComponent<CapsuleCollider>(LEG_RADIUS, LEG - 0.02f, Vec3{0, -LEG * 0.5f + 0.01f, 0});
        Part(leg, LEG_MASS);
        Look(scene, leg, PrimitiveType::Capsule, body, {0, -0.22f, 0}, {0.23f, 0.2f, 0.23f});
        Look(scene, leg, PrimitiveType::Sphere, paints.Boot, {0, -0.47f, 0.05f},
             {0.27f, 0.17f, 0.38f}, {}, "Boot");
        Cone(leg, hipsBody, Vec3::Down(), 50.0f, 15.0f);

        rig.Upper[side] = &upper;
        rig.Lower[side] = &lower;
        rig.Legs[side] = &leg;
    }
    // The waist: the hips hang from the chest, which the root holds.
    Cone(hips, chestBody, Vec3::Up(), 30.0f, 20.0f, CHEST_AT);
    return rig;
}

void BuildGear(Scene& scene, const Rig& rig, const EnemyLook& look) {
    const Paints& paints = Paints::Get();
    SceneNode& head = *rig.Head;
    Vec3 top = HEAD_CENTRE + Vec3{0, HEAD_RADIUS, 0};
    switch (look.Gear) {
    case EnemyGear::None:
    case EnemyGear::Gloves:
        break;
    case EnemyGear::Headband: {
        // Round the crown of the head, clear of the brows, with two tails flying out behind.
        Look(scene, head, PrimitiveType::Cylinder, paints.White,
             HEAD_CENTRE + Vec3{0, 0.27f, -0.03f}, {0.68f, 0.05f, 0.68f}, {-14.0f, 0, 0});
        for (float s : {-1.0f, 1.0f})
            Look(scene, head, PrimitiveType::Box, paints.White,
                 HEAD_CENTRE + Vec3{s * 0.07f, 0.2f, -0.4f}, {0.05f, 0.04f, 0.26f},
                 {10.0f, s * 20.0f, 0});
        break;
    }
    case EnemyGear::Helmet:
        // Worn tipped back, so the brows show under its rim.
        Look(scene, head, PrimitiveType::Sphere, paints.Helmet,
             HEAD_CENTRE + Vec3{0, 0.15f, -0.07f}, {0.84f, 0.6f, 0.84f}, {-24.0f, 0, 0});
        Look(scene, head, PrimitiveType::Box, paints.Helmet, top + Vec3{0, 0.0f, -0.05f},
             {0.06f, 0.12f, 0.56f}, {-24.0f, 0, 0});
        break;
    case EnemyGear::Goggles:
        Look(scene, head, PrimitiveType::Cylinder, paints.Belt, HEAD_CENTRE + Vec3{0, 0.23f, 0},
             {0.79f, 0.04f, 0.79f}, {-15.0f, 0, 0});
        for (float s : {-1.0f, 1.0f}) {
            Look(scene, head, PrimitiveType::Cylinder, paints.Belt,
                 HEAD_CENTRE + Vec3{s * 0.12f, 0.27f, 0.3f}, {0.15f, 0.05f, 0.15f}, {-60.0f, 0, 0});
            Look(scene, head, PrimitiveType::Sphere, paints.Lens,
                 HEAD_CENTRE + Vec3{s * 0.12f, 0.285f, 0.33f}, {0.11f, 0.04f, 0.11f},
                 {-60.0f, 0, 0});
        }
        break;
    case EnemyGear::Rank:
        for (int side = 0; side < 2; ++side) {
            float s = side == 0 ? -1.0f : 1.0f;
            SceneNode& shoulder = *rig.Upper[side];
            Look(scene, shoulder, PrimitiveType::Sphere, paints.Pad, {0, 0.02f, 0},
                 {0.36f, 0.24f, 0.36f});
            for (int i = 0; i < 3; ++i)
                Look(scene, shoulder, PrimitiveType::Cone, paints.Gold,
                     {s * 0.05f, 0.14f, (static_cast<float>(i) - 1.0f) * 0.1f},
                     {0.08f, 0.16f, 0.08f}, {0, 0, -s * 20.0f});
        }
        Look(scene, *rig.Chest, StarMesh(), paints.Gold, {0, 0.36f, 0.25f}, {0.2f, 0.2f, 0.2f});
        Look(scene, *rig.Hips, PrimitiveType::Box, paints.Gold, {0, 0.1f, 0.2f},
             {0.12f, 0.09f, 0.04f});
        // Brows of rank: a heavy dark ridge over the face.
        Look(scene, head, PrimitiveType::Box, paints.Pad, HEAD_CENTRE + Vec3{0, 0.3f, 0.12f},
             {0.5f, 0.06f, 0.3f}, {-20.0f, 0, 0});
        break;
    case EnemyGear::Cap:
        // Tipped back with the peak up, clear of the face.
        Look(scene, head, PrimitiveType::Sphere, paints.White, HEAD_CENTRE + Vec3{0, 0.17f, -0.08f},
             {0.82f, 0.54f, 0.82f}, {-28.0f, 0, 0});
        Look(scene, head, PrimitiveType::Cylinder, paints.White,
             HEAD_CENTRE + Vec3{0, 0.34f, 0.26f}, {0.42f, 0.03f, 0.3f}, {-32.0f, 0, 0});
        Look(scene, *rig.Chest, HeartMesh(), paints.Heart, {0, 0.3f, 0.25f}, {0.2f, 0.2f, 0.2f});
        break;
    }
}

void BuildShield(Scene& scene, SceneNode& root, const Rig& rig) {
    const Paints& paints = Paints::Get();
    SceneNode& upper = *rig.Upper[EnemyBodyAnimator::LEFT];
    SceneNode& lower = *rig.Lower[EnemyBodyAnimator::LEFT];
    // Placed with the arm in its shield pose, so the shield stands square in front of the body
    // when the bearer raises it; it hangs from the forearm from then on.
    Quat upperRest = upper.LocalRotation();
    Quat lowerRest = lower.LocalRotation();
    upper.SetLocalRotation(upperRest * Quat::Euler(EnemyBodyAnimator::SHIELD_UPPER_ARM));
    lower.SetLocalRotation(lowerRest * Quat::Euler(EnemyBodyAnimator::SHIELD_LOWER_ARM));

    // Held out at arm's length on a handle, a claw's step (half a metre) clear of the bearer's
    // hit volume: nearer, the claw could meet shield and bearer in one step and take the
    // bearer. Up to the chin and no higher: the face above it is what the player reads.
    constexpr Vec3 SIZE{0.95f, 1.0f, 0.1f};
    constexpr Vec3 AT{0, 0.82f, 1.05f};
    SceneNode& shield = scene.CreateNode("Shield", &lower);
    shield.SetPosition(root.TransformPoint(AT));
    shield.SetRotation(root.Rotation());
    shield.SetTag("Grab");
    shield.SetLayer(LevelBuilder::THROWN_LAYER);
    shield.AddComponent<BoxCollider>(SIZE);
    Rigidbody& body = shield.AddComponent<Rigidbody>();
    body.SetMass(LevelBuilder::THROWN_MASS);
    body.SetKinematic(true);
    body.SetUseGravity(false);
    shield.AddComponent<Shield>();
    Look(scene, shield, PrimitiveType::Box, paints.ShieldRim, {}, SIZE);
    Look(scene, shield, PrimitiveType::Box, paints.ShieldFace, {0, 0, 0.02f},
         {SIZE.x - 0.12f, SIZE.y - 0.12f, SIZE.z});
    Look(scene, shield, PrimitiveType::Sphere, paints.Gold, {0, 0.05f, 0.07f},
         {0.24f, 0.24f, 0.12f});
    Look(scene, shield, PrimitiveType::Box, paints.ShieldRim, {0, 0.05f, 0.06f},
         {0.08f, SIZE.y - 0.2f, 0.04f});
    // The handle, from the back of the shield to the fist.
    Vec3 fist = shield.InverseTransformPoint(lower.TransformPoint({0, -0.27f, 0}));
    Vec3 back{0, 0, -SIZE.z / 2};
    Vec3 span = fist - back;
    Look(scene, shield, PrimitiveType::Box, paints.ShieldRim, (fist + back) * 0.5f,
         {0.07f, 0.07f, span.Length()})
        .SetLocalRotation(Quat::LookRotation(span));
    upper.SetLocalRotation(upperRest);
    lower.SetLocalRotation(lowerRest);
}

RocketLauncher& BuildLauncher(Scene& scene, const Rig& rig) {
    const Paints& paints = Paints::Get();
    SceneNode& launcher = scene.CreateNode("RocketLauncher", rig.Chest);
    launcher.SetLocalPosition({SHOULDER_X + 0.02f, SHOULDER_Y + 0.2f, 0.05f});
    Look(scene, launcher, PrimitiveType::Cylinder, paints.Launcher, {}, {0.3f, 0.55f, 0.3f},
         {90.0f, 0, 0});
    for (float z : {-0.42f, 0.42f})
        Look(scene, launcher, PrimitiveType::Cylinder, paints.LauncherBand, {0, 0, z},
             {0.36f, 0.07f, 0.36f}, {90.0f, 0, 0});
    Look(scene, launcher, PrimitiveType::Cylinder, paints.Belt, {0, 0, 0.55f}, {0.2f, 0.01f, 0.2f},
         {90.0f, 0, 0});
    Look(scene, launcher, PrimitiveType::Box, paints.Launcher, {0, -0.16f, 0.05f},
         {0.06f, 0.16f, 0.08f});
    Look(scene, launcher, PrimitiveType::Box, paints.LauncherBand, {-0.1f, 0.12f, 0.15f},
         {0.05f, 0.08f, 0.12f});
    SceneNode& muzzle = scene.CreateNode("RocketSpawn", &launcher);
    muzzle.SetLocalPosition({0, 0, 0.55f});
    RocketLauncher& component = launcher.AddComponent<RocketLauncher>();
    component.RocketSpawn = &muzzle;
    SceneNode& flash = ThrowableBuilder::BuildMuzzleFlash(scene, muzzle);
    for (ParticleBurst* effect : flash.GetComponentsInChildren<ParticleBurst>(true))
        component.Effects.emplace_back(effect);
    return component;
}

void BuildCrown(Scene& scene, SceneNode* parent, const Rig& rig, float scale) {
    const Paints& paints = Paints::Get();
    SceneNode& seat = scene.CreateNode("CrownSeat", rig.Head);
    seat.SetLocalPosition(HEAD_CENTRE + Vec3{0, HEAD_RADIUS + 0.05f, 0});
    // Beside its wearer, not under it, following the seat on its head: the claw takes
    // whatever hangs under an enemy as that enemy, and a boss cannot be taken.
    SceneNode& crown = scene.CreateNode("Crown", parent);
    crown.SetPositionAndRotation(seat.Position(), seat.Rotation());
    crown.SetLocalScale(Vec3::One() * scale);
    crown.SetTag("Grab");
    crown.SetLayer(LevelBuilder::THROWN_LAYER);
    // Worn, the sphere is what the claw takes; taken, the box is what it lands on.
    crown.AddComponent<SphereCollider>(0.3f);
    crown.AddComponent<BoxCollider>(Vec3{0.5f, 0.3f, 0.5f}, Vec3{0, 0.1f, 0}).SetEnabled(false);
    Rigidbody& body = crown.AddComponent<Rigidbody>();
    body.SetMass(LevelBuilder::THROWN_MASS);
    body.SetKinematic(true);
    body.SetUseGravity(false);
    crown.AddComponent<Crown>().Parent = &seat;
    Look(scene, crown, PrimitiveType::Cylinder, paints.Gold, {0, 0.02f, 0}, {0.5f, 0.06f, 0.5f});
    for (int i = 0; i < 5; ++i) {
        float a = static_cast<float>(i) / 5.0f * 2.0f * Mathf::PI;
        Vec3 at{std::sin(a) * 0.21f, 0.14f, std::cos(a) * 0.21f};
        Look(scene, crown, PrimitiveType::Cone, paints.Gold, at, {0.12f, 0.2f, 0.12f});
        Look(scene, crown, PrimitiveType::Sphere, paints.Gem, at + Vec3{0, -0.05f, 0},
             {0.06f, 0.06f, 0.06f});
    }
}

} // namespace

SceneNode& EnemyBuilder::Build(Scene& scene, SceneNode* parent, const EnemyLook& look) {
    SceneNode& root = scene.CreateNode(look.Name, parent);
    root.SetLocalScale(Vec3::One() * look.Scale);
    root.SetTag("Grab");
    root.SetLayer(LevelBuilder::THROWN_LAYER);

    // The hit volume first: it is the shape the enemy's own node is known by (what the claw
    // grabs, what counts a hit, what a super launch turns solid). It reaches a little past the
    // body, so what flies at the enemy counts as a hit before it knocks into a limb, but stops
    // at the brow, so the claw can still be aimed past it at a crown.
    root.AddComponent<CapsuleCollider>(0.5f, HIT_HEIGHT, Vec3{0, HIT_HEIGHT * 0.5f, 0})
        .SetIsTrigger(true);
    root.AddComponent<CharacterBody>(0.4f, HEIGHT - 0.1f, Vec3{0, (HEIGHT - 0.1f) * 0.5f, 0});
    Rigidbody& rootBody = root.AddComponent<Rigidbody>();
    rootBody.SetMass(MASS - PARTS_MASS);
    rootBody.SetKinematic(true);
    rootBody.SetUseGravity(false);
    // The root's shapes (the hit volume, solid once a super launch turns the enemy into a bomb)
    // enclose the limbs; they must not fight them.
    rootBody.SetTouchesOwnTree(false);

    Rig rig = BuildBody(scene, root, look);
    // Under the hips rather than the root: the spot stays under the body when it goes limp, is
    // carried off or thrown.
    rig.Hips->AddComponent<BlobShadow>().Radius = 0.6f;
    // The root holds the chest: grabbed, the body hangs from it; the boss's death camera
    // follows the chest.
    root.AddComponent<FixedJoint>().SetConnectedBody(rig.ChestBody);
    BuildGear(scene, rig, look);
    if (look.Shield) BuildShield(scene, root, rig);
    RocketLauncher* launcher = look.RocketLauncher ? &BuildLauncher(scene, rig) : nullptr;
    if (look.Crown) BuildCrown(scene, parent, rig, look.Scale);

    EnemyBodyAnimator& animator = root.AddComponent<EnemyBodyAnimator>();
    animator.Hips = rig.Hips;
    animator.Chest = rig.Chest;
    animator.Head = rig.Head;
    for (int side = 0; side < 2; ++side) {
        animator.UpperArms[side] = rig.Upper[side];
        animator.LowerArms[side] = rig.Lower[side];
        animator.Legs[side] = rig.Legs[side];
    }

    EnemyAI& ai = root.AddComponent<EnemyAI>();
    ai.RocketLauncher = launcher;
    root.AddComponent<EnemyThrow>();
    RagdollController& ragdoll = root.AddComponent<RagdollController>();
    EnemyController& enemy = root.AddComponent<EnemyController>();
    enemy.Animator = &animator;
    enemy.Ragdoll = &ragdoll;
    enemy.EnemyAI = &ai;
    enemy.ColorRenderer = rig.BodyRenderer;
    enemy.Face = &FaceBuilder::Build(scene, *rig.Head);
    enemy.Face->Node().SetLocalPosition(HEAD_CENTRE);
    if (look.Friend) root.AddComponent<FriendController>(Ref<EnemyController>(&enemy));
    return root;
}

SceneNode& EnemyBuilder::BuildHealthbar(Scene& scene, SceneNode* parent) {
    SceneNode& node = scene.CreateNode("Healthbar", parent);
    RectTransform& rect = RectTransform::Of(node);
    // Wide enough to read at a quarter of its size, where the farthest bosses stand.
    rect.Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {270, 44});
    Image& back = node.AddComponent<Image>();
    back.SetSprite(SpriteLibrary::Get(SpriteLibrary::ROUNDED_PANEL));
    back.Type = ImageType::Sliced;
    back.Color = BAR_BACK;
    back.RaycastTarget = false;

    RectTransform& fillRect = RectTransform::Create(node, "Fill");
    fillRect.Stretch(7);
    Image& fill = fillRect.Node().AddComponent<Image>();
    fill.SetSprite(SpriteLibrary::Get(SpriteLibrary::WHITE));
    fill.Type = ImageType::Filled;
    fill.FillMethod = ImageFillMethod::Horizontal;
    fill.FillOrigin = ImageFillOrigin::Left;
    fill.Color = BAR_FILL;
    fill.RaycastTarget = false;

    node.AddComponent<UIHealthbar>().Fill = &fill;
    return node;
}

void EnemyBuilder::SetUpLayers(PhysicsWorld& world) {
    world.SetLayerCollision(PlayerController::CLAW_LAYER, PART_LAYER, false);
}

} // namespace clawline
