#include "player/skins/SkinModels.h"

#include "platform/core/ColorRGBA.h"
#include "platform/core/Quat.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Mesh.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"
#include "player/ClawAnimator.h"
#include "player/ClawSkin.h"
#include "player/PlayerController.h"
#include "player/skins/SkinIcon.h"
#include "player/skins/SkinSpinner.h"

#include <array>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace clawline {

namespace {

using MaterialPtr = std::shared_ptr<Material>;

// Primitives stand along y; +90 about x lays them along the claw's +z, -90 along -z.
constexpr Vec3 ALONG_Z{90.0f, 0.0f, 0.0f};
constexpr Vec3 BACK_Z{-90.0f, 0.0f, 0.0f};
constexpr Vec3 ALONG_X{0.0f, 0.0f, 90.0f};

constexpr ColorRGBA STEEL = ColorRGBA::FromHex(0xB4BCCBFF);
constexpr ColorRGBA DARK_STEEL = ColorRGBA::FromHex(0x4A5061FF);
constexpr ColorRGBA IRON = ColorRGBA::FromHex(0x3A3E4AFF);
constexpr ColorRGBA GOLD = ColorRGBA::FromHex(0xFFC733FF);
constexpr ColorRGBA GOLD_TIP = ColorRGBA::FromHex(0xFF9F1CFF);
constexpr ColorRGBA INK = ColorRGBA::FromHex(0x1C1E2AFF);
constexpr ColorRGBA WHITE = ColorRGBA::FromHex(0xFAFAFFFF);
constexpr ColorRGBA WOOD = ColorRGBA::FromHex(0xB9783FFF);

/// The chain looks the skins choose from.
MaterialPtr GlowChain(ColorRGBA color, const char* name) {
    MaterialPtr material = Material::Create(color, name);
    material->EnableKeyword("_EMISSION");
    material->SetColor("_EmissionColor", color * 0.6f);
    return material;
}

MaterialPtr PlainChain(ColorRGBA color, const char* name) {
    return Material::Create(color, name);
}

MaterialPtr Glowing(ColorRGBA color, ColorRGBA glow, const char* name) {
    MaterialPtr material = Material::Create(color, name);
    material->EnableKeyword("_EMISSION");
    material->SetColor("_EmissionColor", glow);
    return material;
}

/// A placed, turned and sized primitive inside its parent.
SceneNode& Part(Scene& scene, SceneNode& parent, PrimitiveType shape, const char* name,
                MaterialPtr material, Vec3 position, Vec3 scale, Vec3 euler = {}) {
    SceneNode& node = scene.CreateNode(name, &parent);
    node.SetLocalPosition(position);
    node.SetLocalEulerAngles(euler);
    node.SetLocalScale(scale);
    node.AddComponent<MeshRenderer>(Mesh::Builtin(shape), std::move(material));
    return node;
}

/// A primitive whose own +y points along direction.
SceneNode& Pointing(Scene& scene, SceneNode& parent, PrimitiveType shape, const char* name,
                    MaterialPtr material, Vec3 position, Vec3 scale, Vec3 direction) {
    SceneNode& node = Part(scene, parent, shape, name, std::move(material), position, scale);
    node.SetLocalRotation(Quat::FromToRotation(Vec3::Up(), direction));
    return node;
}

/// One primitive of a merged mesh, placed inside the mesh's node.
struct Piece {
    PrimitiveType Shape = PrimitiveType::Box;
    Vec3 Position;
    Vec3 Scale{1, 1, 1};
    Quat Rotation;
};

/// A bent rod: boxes laid along an arc of the circle of the given radius around centre, in
/// the plane the two unit axes span, from angle `from` to `to` (degrees, 0 along axisA).
void AddArc(std::vector<Piece>& pieces, Vec3 centre, Vec3 axisA, Vec3 axisB, float radius,
            float from, float to, int count, float thickness, Vec3 thicknessAxis) {
    const float step = (to - from) / static_cast<float>(count);
    const float rad = std::numbers::pi_v<float> / 180.0f;
    // A little longer than the chord, so the boxes close up on the outside of the bend.
    const float length = 2.0f * radius * std::sin(std::abs(step) * rad * 0.5f) * 1.25f;
    for (int i = 0; i < count; ++i) {
        float angle = (from + step * (static_cast<float>(i) + 0.5f)) * rad;
        Vec3 radial = axisA * std::cos(angle) + axisB * std::sin(angle);
        Vec3 tangent = axisB * std::cos(angle) - axisA * std::sin(angle);
        pieces.push_back({PrimitiveType::Box,
                          centre + radial * radius,
                          {thickness, thickness, length},
                          Quat::LookRotation(tangent, thicknessAxis)});
    }
}

/// Several primitives as one mesh on one node: a part that takes a tint as a whole.
SceneNode& Merged(Scene& scene, SceneNode& parent, const char* name, MaterialPtr material,
                  const std::vector<Piece>& pieces) {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    for (const Piece& piece : pieces) {
        const Mesh& mesh = *Mesh::Builtin(piece.Shape);
        auto base = static_cast<std::uint32_t>(vertices.size());
        for (const MeshVertex& v : mesh.Vertices()) {
            Vec3 normal{v.Normal.x / piece.Scale.x, v.Normal.y / piece.Scale.y,
                        v.Normal.z / piece.Scale.z};
            vertices.push_back(
                {piece.Position + piece.Rotation * Vec3::Scale(v.Position, piece.Scale),
                 (piece.Rotation * normal).Normalized(), v.Uv});
        }
        for (std::uint32_t index : mesh.Indices())
            indices.push_back(base + index);
    }
    SceneNode& node = scene.CreateNode(name, &parent);
    node.AddComponent<MeshRenderer>(
        std::make_shared<Mesh>(name, std::move(vertices), std::move(indices)), std::move(material));
    return node;
}

Piece P(PrimitiveType shape, Vec3 position, Vec3 scale, Vec3 euler = {}) {
    return {shape, position, scale, Quat::Euler(euler)};
}

ClawSkin& AddSkin(SceneNode& node, Rarity rarity, ColorType colorType, bool colorDefault,
                  SceneNode& tinted, MaterialPtr chain, float chainSize) {
    ClawSkin& skin = node.AddComponent<ClawSkin>();
    skin.Rarity = rarity;
    skin.ColorType = colorType;
    skin.ColorDefault = colorDefault;
    skin.Renderer = tinted.GetComponent<MeshRenderer>();
    skin.ChainMaterial = std::move(chain);
    skin.ChainSize = chainSize;
    return skin;
}

using Condition = ClawTransition::Condition;

/// Closing is held: only playing "Open" opens the claw again, so a claw that came home shut
/// stays shut until the next shot, as every skin with moving parts does.
void ClosingTransitions(ClawAnimator& animator) {
    animator.Transitions = {
        {"", PlayerController::IsClosing, Condition::IfTrue, 0.0f, "Close"},
    };
}

/// The chunky three-pronged claw: a steel hub and three golden fingers that lean out and in.
void BuildDefault(Scene& scene, SceneNode& skin) {
    auto steel = Material::Create(STEEL, "DefaultHub");
    auto gold = Material::Create(GOLD, "DefaultProng");
    auto tip = Glowing(GOLD_TIP, GOLD_TIP * 0.25f, "DefaultTip");
    auto collar = Material::Create(ColorRGBA::FromHex(0x1C2B52FF), "DefaultCollar");
    SceneNode& hub = Part(scene, skin, PrimitiveType::Sphere, "Hub", steel, {}, {0.4f, 0.4f, 0.4f});
    Part(scene, skin, PrimitiveType::Cylinder, "Collar", collar, {0, 0, -0.18f},
         {0.24f, 0.06f, 0.24f}, ALONG_Z);
    Part(scene, skin, PrimitiveType::Sphere, "Nose", steel, {0, 0, 0.16f}, {0.2f, 0.2f, 0.2f});
    ClawAnimator& animator = skin.AddComponent<ClawAnimator>();
    // Two prongs above and one below: from behind and above it reads as a claw, not a ball.
    for (float roll : {60.0f, 180.0f, 300.0f}) {
        SceneNode& pivot = scene.CreateNode("Prong", &skin);
        pivot.SetLocalEulerAngles({0, 0, roll});
        SceneNode& hinge = scene.CreateNode("Hinge", &pivot);
        hinge.SetLocalPosition({0, 0.16f, 0.05f});
        Part(scene, hinge, PrimitiveType::Sphere, "Joint", steel, {}, {0.15f, 0.15f, 0.15f});
        Part(scene, hinge, PrimitiveType::Capsule, "Finger", gold, {0, 0, 0.24f},
             {0.15f, 0.24f, 0.15f}, ALONG_Z);
        SceneNode& knuckle = scene.CreateNode("Knuckle", &hinge);
        knuckle.SetLocalPosition({0, 0, 0.46f});
        knuckle.SetLocalEulerAngles({70, 0, 0});
        Part(scene, knuckle, PrimitiveType::Sphere, "KnuckleBall", gold, {}, {0.17f, 0.17f, 0.17f});
        Part(scene, knuckle, PrimitiveType::Cone, "Tip", tip, {0, 0, 0.16f}, {0.18f, 0.36f, 0.18f},
             ALONG_Z);
        animator.Prongs.emplace_back(hinge);
    }
    animator.Body = &skin;
    animator.States = {
        {"Idle", 30.0f, 0.08f, 0.0f, 0.0f},        {"Open", 48.0f, 0.08f, 0.0f, 0.0f},
        {"Close", 8.0f, 0.06f, 0.0f, 0.0f},        {"JiggleLarge", 30.0f, 0.08f, 0.45f, 1.0f},
        {"JiggleSmall", 30.0f, 0.08f, 0.3f, 0.5f},
    };
    animator.DefaultState = "Idle";
    ClosingTransitions(animator);
    AddSkin(skin, Rarity::Common, ColorType::Both, true, hub,
            GlowChain(ColorRGBA::FromHex(0x5CD9FFFF), "DefaultChain"), ClawSkin::DEFAULT_CHAIN_SIZE)
        .Animator = &animator;
}

/// An iron ball bristling with long spikes: a star from every side.
void BuildSpikeBall(Scene& scene, SceneNode& skin) {
    auto iron = Material::Create(ColorRGBA::FromHex(0x5A6072FF), "SpikeBallIron");
    auto spike = Material::Create(STEEL, "SpikeBallSpike");
    SceneNode& ball =
        Part(scene, skin, PrimitiveType::Sphere, "Ball", iron, {0, 0, 0.05f}, {0.5f, 0.5f, 0.5f});
    // The six axes and the eight corners of a cube: even all round, bold at any angle.
    std::array<Vec3, 14> directions{{{1, 0, 0},
                                     {-1, 0, 0},
                                     {0, 1, 0},
                                     {0, -1, 0},
                                     {0, 0, 1},
                                     {0, 0, -1},
                                     {1, 1, 1},
                                     {1, 1, -1},
                                     {1, -1, 1},
                                     {1, -1, -1},
                                     {-1, 1, 1},
                                     {-1, 1, -1},
                                     {-1, -1, 1},
                                     {-1, -1, -1}}};
    for (Vec3 d : directions) {
        Vec3 dir = d.Normalized();
        if (dir.z < -0.9f) continue; // the chain comes in there
        Pointing(scene, skin, PrimitiveType::Cone, "Spike", spike, Vec3{0, 0, 0.05f} + dir * 0.3f,
                 {0.16f, 0.3f, 0.16f}, dir);
    }
    Part(scene, skin, PrimitiveType::Torus, "Eye", spike, {0, 0, -0.25f}, {0.2f, 0.4f, 0.2f},
         ALONG_Z);
    AddSkin(skin, Rarity::Common, ColorType::Both, false, ball, PlainChain(IRON, "SpikeBallChain"),
            0.085f);
}

/// The red horseshoe magnet with silver poles, lying flat so the U reads from above.
void BuildMagnet(Scene& scene, SceneNode& skin) {
    auto red = Material::Create(ColorRGBA::FromHex(0xE8322EFF), "MagnetBody");
    auto pole =
        Glowing(ColorRGBA::FromHex(0xE6ECF5FF), ColorRGBA::FromHex(0x1A3038FF), "MagnetPole");
    std::vector<Piece> u;
    AddArc(u, {0, 0, 0.0f}, {1, 0, 0}, {0, 0, -1}, 0.26f, 0.0f, 180.0f, 9, 0.22f, Vec3::Up());
    for (float side : {-1.0f, 1.0f})
        u.push_back(P(PrimitiveType::Box, {side * 0.26f, 0, 0.13f}, {0.22f, 0.22f, 0.27f}));
    SceneNode& body = Merged(scene, skin, "Body", red, u);
    for (float side : {-1.0f, 1.0f})
        Part(scene, skin, PrimitiveType::Box, "Pole", pole, {side * 0.26f, 0, 0.35f},
             {0.23f, 0.23f, 0.16f});
    MaterialPtr chain = GlowChain(ColorRGBA::FromHex(0x64CCE0FF), "MagnetChain");
    AddSkin(skin, Rarity::Rare, ColorType::Both, false, body, chain, ClawSkin::DEFAULT_CHAIN_SIZE);
}

/// A butcher's hook: an eye for the chain, a thick shank and a deep curl ending in a point.
void BuildMeatHook(Scene& scene, SceneNode& skin) {
    auto steel = Material::Create(ColorRGBA::FromHex(0xC9CED8FF), "MeatHookSteel");
    auto grip = Material::Create(ColorRGBA::FromHex(0xB5452AFF), "MeatHookGrip");
    Part(scene, skin, PrimitiveType::Torus, "Eye", steel, {0, 0, -0.34f}, {0.3f, 0.7f, 0.3f},
         ALONG_X);
    std::vector<Piece> hook{
        P(PrimitiveType::Cylinder, {0, 0, -0.06f}, {0.12f, 0.2f, 0.12f}, ALONG_Z)};
    // The curl turns in the claw's flat plane, so the camera above sees the whole J, and rises
    // a little so the side view does too.
    constexpr float RADIUS = 0.22f;
    const Vec3 centre{RADIUS, 0, 0.14f};
    AddArc(hook, centre, {-1, 0, 0}, Vec3{0, 0.35f, 1}.Normalized(), RADIUS, 0.0f, 200.0f, 10,
           0.12f, Vec3::Up());
    SceneNode& body = Merged(scene, skin, "Hook", steel, hook);
    const float end = 200.0f * std::numbers::pi_v<float> / 180.0f;
    const Vec3 axisB = Vec3{0, 0.35f, 1}.Normalized();
    Vec3 tip =
        centre + Vec3{-1, 0, 0} * (RADIUS * std::cos(end)) + axisB * (RADIUS * std::sin(end));
    Vec3 tangent = axisB * std::cos(end) - Vec3{-1, 0, 0} * std::sin(end);
    Pointing(scene, skin, PrimitiveType::Cone, "Point", steel, tip + tangent * 0.08f,
             {0.13f, 0.2f, 0.13f}, tangent);
    Part(scene, skin, PrimitiveType::Cylinder, "Grip", grip, {0, 0, -0.12f}, {0.16f, 0.1f, 0.16f},
         ALONG_Z);
    AddSkin(skin, Rarity::Common, ColorType::ChainOnly, false, body,
            PlainChain(STEEL, "MeatHookChain"), ClawSkin::DEFAULT_CHAIN_SIZE);
}

/// A white cartoon glove: a palm, four fingers and a thumb that open wide and curl shut.
void BuildHand(Scene& scene, SceneNode& skin) {
    auto glove = Material::Create(WHITE, "HandGlove");
    auto cuff = Material::Create(ColorRGBA::FromHex(0xE4E7F2FF), "HandCuff");
    SceneNode& palm =
        Part(scene, skin, PrimitiveType::Sphere, "Palm", glove, {0, 0, 0.02f}, {0.5f, 0.2f, 0.44f});
    Part(scene, skin, PrimitiveType::Cylinder, "Cuff", cuff, {0, 0, -0.24f}, {0.42f, 0.07f, 0.3f},
         ALONG_Z);
    ClawAnimator& animator = skin.AddComponent<ClawAnimator>();
    constexpr std::array<float, 4> SPREAD{-0.17f, -0.06f, 0.06f, 0.17f};
    constexpr std::array<float, 4> LENGTH{0.13f, 0.16f, 0.15f, 0.12f};
    for (std::size_t i = 0; i < SPREAD.size(); ++i) {
        SceneNode& pivot = scene.CreateNode("Finger", &skin);
        pivot.SetLocalPosition({SPREAD[i], 0.0f, 0.18f});
        pivot.SetLocalEulerAngles({0, SPREAD[i] * 60.0f, 0});
        SceneNode& hinge = scene.CreateNode("Hinge", &pivot);
        Part(scene, hinge, PrimitiveType::Capsule, "Digit", glove, {0, 0, LENGTH[i]},
             {0.1f, LENGTH[i] + 0.02f, 0.1f}, ALONG_Z);
        animator.Prongs.emplace_back(hinge);
    }
    SceneNode& thumbPivot = scene.CreateNode("Thumb", &skin);
    thumbPivot.SetLocalPosition({0.2f, 0.0f, -0.02f});
    thumbPivot.SetLocalEulerAngles({0, 60.0f, 0});
    SceneNode& thumbHinge = scene.CreateNode("Hinge", &thumbPivot);
    Part(scene, thumbHinge, PrimitiveType::Capsule, "Digit", glove, {0, 0, 0.12f},
         {0.11f, 0.13f, 0.11f}, ALONG_Z);
    animator.Prongs.emplace_back(thumbHinge);
    animator.Body = &skin;
    // Fingers lift to open and curl down to close.
    animator.States = {
        {"Idle", 0.0f, 0.08f, 0.0f, 0.0f},
        {"Open", 25.0f, 0.07f, 0.0f, 0.0f},
        {"Close", -75.0f, 0.06f, 0.0f, 0.0f},
    };
    animator.DefaultState = "Idle";
    ClosingTransitions(animator);
    AddSkin(skin, Rarity::Rare, ColorType::ChainOnly, true, palm, GlowChain(WHITE, "HandChain"),
            ClawSkin::DEFAULT_CHAIN_SIZE)
        .Animator = &animator;
}

/// Two toothed half-round jaws on a spring hinge, snapping together in front of a base plate.
void BuildBearTrap(Scene& scene, SceneNode& skin, bool teeth) {
    auto iron =
        Material::Create(teeth ? ColorRGBA::FromHex(0xF27A9AFF) : ColorRGBA::FromHex(0x8E97ABFF),
                         teeth ? "TeethGum" : "BearTrapJaw");
    // Teeth glow a little so they stay white on the shaded side of the grin.
    auto tooth = teeth ? Glowing(WHITE, ColorRGBA::FromHex(0x404048FF), "TeethTooth")
                       : Material::Create(ColorRGBA::FromHex(0xF2F4F8FF), "BearTrapTooth");
    auto base = Material::Create(teeth ? ColorRGBA::FromHex(0xFFD23CFF) : DARK_STEEL,
                                 teeth ? "TeethFoot" : "BearTrapBase");
    SceneNode* tinted = nullptr;
    // The chattering teeth turn their grin half toward the camera behind, which would
    // otherwise only ever see the back of the gums.
    SceneNode& rig = scene.CreateNode(teeth ? "Grin" : "Trap", &skin);
    if (teeth) rig.SetLocalEulerAngles({0, 70.0f, 0});
    ClawAnimator& animator = skin.AddComponent<ClawAnimator>();
    for (int j = 0; j < 2; ++j) {
        SceneNode& pivot = scene.CreateNode("Jaw", &rig);
        pivot.SetLocalEulerAngles({0, 0, j == 0 ? 0.0f : 180.0f});
        SceneNode& hinge = scene.CreateNode("Hinge", &pivot);
        hinge.SetLocalPosition({0, 0.02f, -0.12f});
        if (teeth) {
            // Chattering teeth: a fat gum with a row of square teeth along its front.
            SceneNode& gum = Part(scene, hinge, PrimitiveType::Capsule, "Gum", iron,
                                  {0, 0.05f, 0.2f}, {0.22f, 0.28f, 0.42f}, ALONG_X);
            gum.SetLocalScale({0.24f, 0.32f, 0.44f});
            if (!tinted) tinted = &gum;
            // The teeth stand proud of the gum's front edge, so they show from above too.
            std::vector<Piece> row;
            for (int t = 0; t < 5; ++t) {
                float x = -0.24f + 0.12f * static_cast<float>(t);
                float z = 0.37f - 0.04f * std::abs(x) / 0.24f;
                row.push_back(P(PrimitiveType::Box, {x, -0.07f, z}, {0.11f, 0.15f, 0.1f}));
            }
            Merged(scene, hinge, "Teeth", tooth, row);
        } else {
            // One mesh per jaw: the spine on the hinge, the half-round rim and its teeth.
            constexpr float RIM = 0.32f;
            std::vector<Piece> rim{P(PrimitiveType::Box, {}, {0.68f, 0.07f, 0.07f})};
            AddArc(rim, {}, {1, 0, 0}, {0, 0, 1}, RIM, 0.0f, 180.0f, 9, 0.075f, Vec3::Up());
            SceneNode& jaw = Merged(scene, hinge, "Jaw", iron, rim);
            if (!tinted) tinted = &jaw;
            std::vector<Piece> points;
            for (int t = 0; t < 7; ++t) {
                float angle = (12.0f + 156.0f * static_cast<float>(t) / 6.0f) *
                              std::numbers::pi_v<float> / 180.0f;
                Vec3 at{std::cos(angle) * RIM, -0.08f, std::sin(angle) * RIM};
                points.push_back({PrimitiveType::Cone,
                                  at,
                                  {0.09f, 0.14f, 0.09f},
                                  Quat::FromToRotation(Vec3::Up(), Vec3::Down())});
            }
            Merged(scene, hinge, "Teeth", tooth, points);
        }
        animator.Prongs.emplace_back(hinge);
    }
    if (teeth) {
        // The wind-up key at the back and two little feet.
        Part(scene, rig, PrimitiveType::Cylinder, "KeyStem", base, {0.0f, 0.0f, -0.24f},
             {0.05f, 0.08f, 0.05f}, ALONG_Z);
        Part(scene, rig, PrimitiveType::Torus, "KeyBow", base, {-0.12f, 0.0f, -0.34f},
             {0.3f, 0.5f, 0.3f}, ALONG_Z);
        Part(scene, rig, PrimitiveType::Torus, "KeyBow", base, {0.12f, 0.0f, -0.34f},
             {0.3f, 0.5f, 0.3f}, ALONG_Z);
    } else {
        // The hinge bar with a coiled spring at each end, and the pan in the middle.
        Part(scene, rig, PrimitiveType::Cylinder, "Bar", base, {0, 0, -0.12f},
             {0.06f, 0.38f, 0.06f}, ALONG_X);
        for (float side : {-1.0f, 1.0f})
            for (int coil = 0; coil < 3; ++coil)
                Part(scene, rig, PrimitiveType::Torus, "Spring", base,
                     {side * (0.3f + 0.04f * static_cast<float>(coil)), 0, -0.12f},
                     {0.18f, 0.3f, 0.18f}, ALONG_X);
        Part(scene, rig, PrimitiveType::Cylinder, "Pan", base, {0, 0, 0.12f},
             {0.22f, 0.015f, 0.22f});
    }
    animator.Body = &skin;
    animator.States = {
        {"Idle", 22.0f, 0.08f, 0.0f, 0.0f},
        {"Open", teeth ? 32.0f : 55.0f, 0.06f, 0.0f, 0.0f},
        {"Close", 0.0f, 0.04f, 0.0f, 0.0f},
    };
    animator.DefaultState = "Idle";
    ClosingTransitions(animator);
    if (teeth)
        AddSkin(skin, Rarity::Epic, ColorType::ChainOnly, false, *tinted,
                PlainChain(WHITE, "TeethChain"), ClawSkin::DEFAULT_CHAIN_SIZE)
            .Animator = &animator;
    else
        AddSkin(skin, Rarity::Rare, ColorType::ChainOnly, true, *tinted,
                PlainChain(IRON, "BearTrapChain"), 0.09f)
            .Animator = &animator;
}

/// A pistol-grip power drill: a chunky housing, a handle hanging below, a long fluted bit.
void BuildDrill(Scene& scene, SceneNode& skin) {
    auto housing = Material::Create(ColorRGBA::FromHex(0xFFB21EFF), "DrillHousing");
    auto black = Material::Create(INK, "DrillGrip");
    auto steel = Material::Create(STEEL, "DrillBit");
    // Rolled onto its side, so from behind the grip sticks out in an L beside the bit.
    SceneNode& rig = scene.CreateNode("Drill", &skin);
    rig.SetLocalEulerAngles({0, 0, -70.0f});
    SceneNode& body =
        Merged(scene, rig, "Housing", housing,
               {P(PrimitiveType::Capsule, {0, 0.08f, -0.12f}, {0.24f, 0.2f, 0.24f}, ALONG_Z),
                P(PrimitiveType::Box, {0, -0.3f, -0.24f}, {0.2f, 0.08f, 0.24f})});
    Part(scene, rig, PrimitiveType::Box, "Grip", black, {0, -0.14f, -0.2f}, {0.14f, 0.3f, 0.16f},
         {-15.0f, 0, 0});
    Part(scene, rig, PrimitiveType::Cylinder, "Chuck", black, {0, 0.08f, 0.12f},
         {0.14f, 0.06f, 0.14f}, ALONG_Z);
    SceneNode& bit = scene.CreateNode("Bit", &rig);
    bit.SetLocalPosition({0, 0.08f, 0.18f});
    bit.AddComponent<SkinSpinner>();
    Part(scene, bit, PrimitiveType::Cone, "Point", steel, {0, 0, 0.2f}, {0.12f, 0.44f, 0.12f},
         ALONG_Z);
    for (int i = 0; i < 4; ++i) {
        Part(scene, bit, PrimitiveType::Box, "Flute", steel,
             {0, 0, 0.05f + 0.06f * static_cast<float>(i)},
             {0.12f - 0.015f * static_cast<float>(i), 0.025f, 0.035f},
             {0, 0, 40.0f * static_cast<float>(i)});
    }
    AddSkin(skin, Rarity::Rare, ColorType::ClawOnly, true, body,
            PlainChain(DARK_STEEL, "DrillChain"), ClawSkin::DEFAULT_CHAIN_SIZE);
}

/// A broad sword laid flat: wide blade, crossguard, wrapped grip and a round pommel.
void BuildBlade(Scene& scene, SceneNode& skin) {
    auto steel =
        Glowing(ColorRGBA::FromHex(0xDDE6F2FF), ColorRGBA::FromHex(0x18202AFF), "BladeSteel");
    auto guard = Material::Create(GOLD, "BladeGuard");
    auto grip = Material::Create(ColorRGBA::FromHex(0x6B2E1FFF), "BladeGrip");
    Merged(scene, skin, "Blade", steel,
           {P(PrimitiveType::Box, {0, 0, 0.16f}, {0.19f, 0.04f, 0.56f}),
            P(PrimitiveType::Box, {0, 0, 0.44f}, {0.134f, 0.04f, 0.134f}, {0, 45.0f, 0})});
    SceneNode& cross = Merged(scene, skin, "Hilt", guard,
                              {P(PrimitiveType::Box, {0, 0, -0.14f}, {0.5f, 0.08f, 0.08f}),
                               P(PrimitiveType::Sphere, {0, 0, -0.36f}, {0.13f, 0.13f, 0.13f})});
    Part(scene, skin, PrimitiveType::Cylinder, "Grip", grip, {0, 0, -0.25f},
         {0.075f, 0.09f, 0.075f}, ALONG_Z);
    AddSkin(skin, Rarity::Rare, ColorType::ClawOnly, true, cross, PlainChain(STEEL, "BladeChain"),
            0.065f);
}

/// A white unicorn's head, its golden spiral horn leading the way.
void BuildUnicorn(Scene& scene, SceneNode& skin) {
    auto coat = Material::Create(WHITE, "UnicornCoat");
    auto horn = Glowing(GOLD, GOLD * 0.3f, "UnicornHorn");
    auto ink = Material::Create(INK, "UnicornEye");
    auto muzzle = Material::Create(ColorRGBA::FromHex(0xFFC9DCFF), "UnicornMuzzle");
    SceneNode& head = Part(scene, skin, PrimitiveType::Sphere, "Head", coat, {0, 0.02f, -0.05f},
                           {0.42f, 0.4f, 0.44f});
    Part(scene, skin, PrimitiveType::Capsule, "Snout", coat, {0, -0.08f, 0.16f},
         {0.26f, 0.18f, 0.24f}, {70.0f, 0, 0});
    Part(scene, skin, PrimitiveType::Sphere, "Nose", muzzle, {0, -0.13f, 0.3f},
         {0.22f, 0.16f, 0.14f});
    Pointing(scene, skin, PrimitiveType::Cone, "Horn", horn, {0, 0.26f, 0.14f}, {0.1f, 0.42f, 0.1f},
             Vec3{0, 0.55f, 1}.Normalized());
    for (float side : {-1.0f, 1.0f}) {
        Pointing(scene, skin, PrimitiveType::Cone, "Ear", coat, {side * 0.13f, 0.22f, -0.12f},
                 {0.09f, 0.16f, 0.06f}, Vec3{side * 0.3f, 1, -0.2f}.Normalized());
        Part(scene, skin, PrimitiveType::Sphere, "Eye", ink, {side * 0.17f, 0.06f, 0.08f},
             {0.07f, 0.09f, 0.05f});
    }
    // A rainbow mane tumbling down the back of the head.
    constexpr std::array<std::uint32_t, 5> MANE{0xFF5A8AFF, 0xFFB02EFF, 0xFFE83CFF, 0x6AD9F2FF,
                                                0xA45CFFFF};
    for (std::size_t i = 0; i < MANE.size(); ++i) {
        float t = static_cast<float>(i) / static_cast<float>(MANE.size() - 1);
        Part(scene, skin, PrimitiveType::Sphere, "Mane",
             Material::Create(ColorRGBA::FromHex(MANE[i]), "UnicornMane"),
             {0.0f, 0.22f - 0.3f * t, -0.2f - 0.1f * std::sin(t * 3.0f)}, {0.16f, 0.16f, 0.16f});
    }
    AddSkin(skin, Rarity::Epic, ColorType::ChainOnly, false, head,
            GlowChain(ColorRGBA::FromHex(0xFFB3E6FF), "UnicornChain"),
            ClawSkin::DEFAULT_CHAIN_SIZE);
}

/// A chainsaw: an orange motor housing with its top handle and a long toothed bar, laid flat
/// so the bar and its teeth read from above.
void BuildChainsaw(Scene& scene, SceneNode& skin) {
    auto housing = Material::Create(ColorRGBA::FromHex(0xFF6A1AFF), "ChainsawHousing");
    auto black = Material::Create(INK, "ChainsawHandle");
    auto bar = Material::Create(STEEL, "ChainsawBar");
    auto tooth = Material::Create(DARK_STEEL, "ChainsawTooth");
    SceneNode& body = Part(scene, skin, PrimitiveType::Box, "Housing", housing, {0, 0, -0.2f},
                           {0.26f, 0.22f, 0.3f});
    // The wraparound front handle, a hoop across the saw that faces the camera behind, and the
    // rear grip sticking out at the back.
    std::vector<Piece> handle;
    AddArc(handle, {0, 0.0f, -0.02f}, {1, 0, 0}, {0, 1, 0}, 0.2f, -20.0f, 200.0f, 10, 0.05f,
           Vec3::Forward());
    AddArc(handle, {0, 0.02f, -0.36f}, {0, 0, 1}, {0, 1, 0}, 0.1f, 90.0f, 270.0f, 5, 0.05f,
           Vec3::Right());
    Merged(scene, skin, "Handle", black, handle);
    std::vector<Piece> blade{P(PrimitiveType::Box, {0, 0, 0.17f}, {0.16f, 0.04f, 0.48f}),
                             P(PrimitiveType::Cylinder, {0, 0, 0.41f}, {0.16f, 0.02f, 0.16f})};
    Merged(scene, skin, "Bar", bar, blade);
    std::vector<Piece> teeth;
    for (int i = 0; i < 7; ++i) {
        float z = -0.03f + 0.068f * static_cast<float>(i);
        for (float side : {-1.0f, 1.0f})
            teeth.push_back(P(PrimitiveType::Box, {side * 0.09f, 0, z}, {0.045f, 0.05f, 0.045f},
                              {0, 45.0f, 0}));
    }
    teeth.push_back(P(PrimitiveType::Box, {0, 0, 0.5f}, {0.045f, 0.05f, 0.045f}, {0, 45.0f, 0}));
    Merged(scene, skin, "Teeth", tooth, teeth);
    AddSkin(skin, Rarity::Epic, ColorType::ClawOnly, true, body,
            PlainChain(DARK_STEEL, "ChainsawChain"), 0.085f);
}

/// A potted saguaro: a tall trunk, two arms turned up, white spines and a pink flower.
void BuildCactus(Scene& scene, SceneNode& skin) {
    auto green = Material::Create(ColorRGBA::FromHex(0x3FB84AFF), "CactusGreen");
    auto pot = Material::Create(ColorRGBA::FromHex(0xD9683AFF), "CactusPot");
    auto spine = Material::Create(WHITE, "CactusSpine");
    auto flower = Material::Create(ColorRGBA::FromHex(0xFF6AD5FF), "CactusFlower");
    SceneNode& plant = scene.CreateNode("Plant", &skin);
    // Leaning forward, so it leads the flight and still stands up for the camera.
    plant.SetLocalEulerAngles({35.0f, 0, 0});
    plant.SetLocalPosition({0, -0.1f, -0.05f});
    Part(scene, plant, PrimitiveType::Cylinder, "Pot", pot, {0, -0.2f, 0}, {0.3f, 0.1f, 0.3f});
    Part(scene, plant, PrimitiveType::Cylinder, "Rim", pot, {0, -0.1f, 0}, {0.34f, 0.03f, 0.34f});
    SceneNode& trunk = Part(scene, plant, PrimitiveType::Capsule, "Trunk", green, {0, 0.16f, 0},
                            {0.18f, 0.26f, 0.18f});
    for (float side : {-1.0f, 1.0f}) {
        Part(scene, plant, PrimitiveType::Capsule, "ArmOut", green, {side * 0.14f, 0.1f, 0},
             {0.1f, 0.07f, 0.1f}, {0, 0, 90.0f});
        Part(scene, plant, PrimitiveType::Capsule, "ArmUp", green,
             {side * 0.2f, side > 0 ? 0.2f : 0.16f, 0}, {0.1f, 0.11f, 0.1f});
    }
    for (int i = 0; i < 8; ++i) {
        float a = static_cast<float>(i) * std::numbers::pi_v<float> / 4.0f;
        Vec3 dir{std::cos(a), 0.0f, std::sin(a)};
        Pointing(scene, plant, PrimitiveType::Cone, "Spine", spine,
                 Vec3{0, 0.1f + 0.08f * static_cast<float>(i % 3), 0} + dir * 0.09f,
                 {0.025f, 0.06f, 0.025f}, dir);
    }
    Part(scene, plant, PrimitiveType::Sphere, "Flower", flower, {0, 0.44f, 0}, {0.1f, 0.06f, 0.1f});
    AddSkin(skin, Rarity::Common, ColorType::ChainOnly, false, trunk,
            PlainChain(ColorRGBA::FromHex(0xC9A46BFF), "CactusChain"), 0.08f);
}

/// A blue swordfish: a long bill, a tall dorsal sail and a forked tail.
void BuildSwordfish(Scene& scene, SceneNode& skin) {
    auto blue = Material::Create(ColorRGBA::FromHex(0x2F6FD8FF), "SwordfishBody");
    auto belly = Material::Create(ColorRGBA::FromHex(0xD7E6F5FF), "SwordfishBelly");
    auto fin = Material::Create(ColorRGBA::FromHex(0x1E4A9AFF), "SwordfishFin");
    auto ink = Material::Create(INK, "SwordfishEye");
    SceneNode& body = Part(scene, skin, PrimitiveType::Sphere, "Body", blue, {0, 0, -0.02f},
                           {0.22f, 0.26f, 0.56f});
    Part(scene, skin, PrimitiveType::Sphere, "Belly", belly, {0, -0.05f, 0.0f},
         {0.18f, 0.18f, 0.46f});
    Part(scene, skin, PrimitiveType::Cone, "Bill", belly, {0, 0.02f, 0.44f}, {0.05f, 0.36f, 0.05f},
         ALONG_Z);
    Pointing(scene, skin, PrimitiveType::Cone, "Sail", fin, {0, 0.2f, -0.02f},
             {0.03f, 0.24f, 0.24f}, Vec3{0, 1, -0.35f}.Normalized());
    for (float side : {-1.0f, 1.0f}) {
        Pointing(scene, skin, PrimitiveType::Cone, "Tail", fin, {0, side * 0.1f, -0.36f},
                 {0.03f, 0.2f, 0.12f}, Vec3{0, side, -0.8f}.Normalized());
        Part(scene, skin, PrimitiveType::Sphere, "Eye", ink, {side * 0.09f, 0.05f, 0.17f},
             {0.05f, 0.05f, 0.04f});
        Pointing(scene, skin, PrimitiveType::Cone, "Fin", fin, {side * 0.11f, -0.07f, 0.05f},
                 {0.03f, 0.14f, 0.1f}, Vec3{side, -0.4f, -0.6f}.Normalized());
    }
    AddSkin(skin, Rarity::Epic, ColorType::ChainOnly, false, body,
            PlainChain(WHITE, "SwordfishChain"), 0.065f);
}

/// A plunger: a red rubber cup facing the way it flies, on a long wooden stick.
void BuildPlunger(Scene& scene, SceneNode& skin) {
    auto rubber = Material::Create(ColorRGBA::FromHex(0xD92B3AFF), "PlungerCup");
    auto wood = Material::Create(WOOD, "PlungerStick");
    SceneNode& cup =
        Part(scene, skin, PrimitiveType::Sphere, "Cup", rubber, {0, 0, 0.22f}, {0.5f, 0.5f, 0.3f});
    Part(scene, skin, PrimitiveType::Cylinder, "Lip", rubber, {0, 0, 0.34f}, {0.5f, 0.03f, 0.5f},
         ALONG_Z);
    Part(scene, skin, PrimitiveType::Cylinder, "Stick", wood, {0, 0, -0.1f}, {0.08f, 0.3f, 0.08f},
         ALONG_Z);
    Part(scene, skin, PrimitiveType::Sphere, "Knob", wood, {0, 0, -0.42f}, {0.12f, 0.12f, 0.12f});
    AddSkin(skin, Rarity::Common, ColorType::None, true, cup, PlainChain(WOOD, "PlungerChain"),
            ClawSkin::DEFAULT_CHAIN_SIZE);
}

} // namespace

std::string_view SkinModels::Name(SkinType type) {
    constexpr std::array<std::string_view, SKIN_TYPE_COUNT> NAMES{
        "Default", "SpikeBall", "Magnet",  "MeatHook", "Hand",   "BearTrap",  "Drill",
        "Blade",   "Teeth",     "Unicorn", "Chainsaw", "Cactus", "Swordfish", "Plunger"};
    auto index = static_cast<std::size_t>(type);
    return index < NAMES.size() ? NAMES[index] : std::string_view("Unknown");
}

SceneNode& SkinModels::BuildSkinModel(Scene& scene, SceneNode* skinParent, SkinType type) {
    SceneNode& skin = scene.CreateNode(std::string(Name(type)), skinParent);
    switch (type) {
    case SkinType::Default:
        BuildDefault(scene, skin);
        break;
    case SkinType::SpikeBall:
        BuildSpikeBall(scene, skin);
        break;
    case SkinType::Magnet:
        BuildMagnet(scene, skin);
        break;
    case SkinType::MeatHook:
        BuildMeatHook(scene, skin);
        break;
    case SkinType::Hand:
        BuildHand(scene, skin);
        break;
    case SkinType::BearTrap:
        BuildBearTrap(scene, skin, false);
        break;
    case SkinType::Drill:
        BuildDrill(scene, skin);
        break;
    case SkinType::Blade:
        BuildBlade(scene, skin);
        break;
    case SkinType::Teeth:
        BuildBearTrap(scene, skin, true);
        break;
    case SkinType::Unicorn:
        BuildUnicorn(scene, skin);
        break;
    case SkinType::Chainsaw:
        BuildChainsaw(scene, skin);
        break;
    case SkinType::Cactus:
        BuildCactus(scene, skin);
        break;
    case SkinType::Swordfish:
        BuildSwordfish(scene, skin);
        break;
    case SkinType::Plunger:
        BuildPlunger(scene, skin);
        break;
    }
    if (ClawSkin* settings = skin.GetComponent<ClawSkin>())
        settings->Sprite = SkinIcon::Make(type, Name(type), settings->Rarity);
    if (type != SkinType::Default) skin.SetActive(false);
    return skin;
}

void SkinModels::BuildAllSkins(Scene& scene, SceneNode& skinParent) {
    for (int i = 0; i < SKIN_TYPE_COUNT; ++i)
        BuildSkinModel(scene, &skinParent, static_cast<SkinType>(i));
}

} // namespace clawline
