/*
 * Wraps the object in an additive glowing sphere sized from its drawn meshes, with a spark emitter
 * as the sphere's child. Everything is built once on creation: the bounds give the halo's centre
 * and width, the width also sets the embers' spawn radius, and an endless tween then throbs the
 * halo until the component is destroyed.
 */
#include "enemies/BombGlow.h"

#include "platform/graphics/Material.h"
#include "platform/graphics/Mesh.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/ParticleBurst.h"
#include "platform/scene/Scene.h"

#include <algorithm>
#include <limits>
#include <memory>

namespace clawline {

namespace {

constexpr float THROB_TIME = 0.14f;
constexpr float THROB = 1.15f;

/// The world box round every mesh drawn for node and below.
bool DrawnBounds(const SceneNode& node, Vec3& min, Vec3& max) {
    // The box starts inside out, so the first corner replaces both ends. With no mesh it stays
    // that way, and the false result tells the caller not to use it.
    constexpr float BIG = std::numeric_limits<float>::max();
    min = {BIG, BIG, BIG};
    max = {-BIG, -BIG, -BIG};
    bool any = false;
    for (MeshRenderer* renderer : node.GetComponentsInChildren<MeshRenderer>()) {
        const Mesh* mesh = renderer->GetMesh().get();
        if (!mesh) continue;
        Vec3 lo = mesh->BoundsMin();
        Vec3 hi = mesh->BoundsMax();
        for (int corner = 0; corner < 8; ++corner) {
            // The three bits of the index pick an end on each axis: corner 5 (binary 101) takes
            // hi.x, lo.y, hi.z. All eight are needed because a rotated node can make any of them
            // the outermost in the world.
            Vec3 local{corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y,
                       corner & 4 ? hi.z : lo.z};
            Vec3 world = renderer->Node().TransformPoint(local);
            min = Vec3::Min(min, world);
            max = Vec3::Max(max, world);
        }
        any = true;
    }
    return any;
}

} // namespace

void BombGlow::OnCreate() {
    Vec3 min, max;
    // Measured before the halo exists, so its own sphere is not counted. With nothing drawn the
    // box shrinks to a point, and the 0.5 floor below still gives a halo 0.6 across.
    if (!DrawnBounds(Node(), min, max)) min = max = Node().Position();
    Vec3 size = max - min;
    float across = std::max({size.x, size.y, size.z, 0.5f}) * MARGIN;

    Scene& scene = GetScene();
    SceneNode& halo = scene.CreateNode("BombGlow", &Node());
    halo.SetPosition((min + max) * 0.5f);
    // The halo keeps its size in the world whatever the object's own scale.
    Vec3 lossy = Node().LossyScale();
    // Dividing by the parent's scale cancels it: a width of 2.4 under a scale of 2 becomes 1.2
    // locally. The 0.01 floor prevents division by zero on a flattened axis.
    halo.SetLocalScale({across / std::max(lossy.x, 0.01f), across / std::max(lossy.y, 0.01f),
                        across / std::max(lossy.z, 0.01f)});
    std::shared_ptr<Material> glow = Material::Create(COLOR.WithAlpha(0.4f), "BombGlow");
    glow->Lighting = Shading::Unlit;
    glow->Mode = RenderMode::Additive;
    glow->EnableKeyword("_EMISSION");
    glow->SetColor("_EmissionColor", COLOR);
    halo.AddComponent<MeshRenderer>(Mesh::Builtin(PrimitiveType::Sphere), glow);

    SceneNode& embers = scene.CreateNode("Embers", &halo);
    ParticleBurst& burst = embers.AddComponent<ParticleBurst>(ParticlePreset::Sparks);
    burst.Count = 6;
    burst.Rate = 40.0f;
    burst.SpawnRadius = across * 0.35f;
    burst.Speed = 1.5f;
    burst.Spread = 180.0f;
    burst.Gravity = -1.0f;
    burst.StartSize = 0.18f;
    burst.Lifetime = 0.4f;
    burst.StartColor = {1.0f, 0.85f, 0.3f, 1.0f};
    burst.EndColor = {COLOR.r, COLOR.g, COLOR.b, 0.0f};
    Halo = &halo;

    _throb = Tween::Scale(halo, halo.LocalScale() * THROB, THROB_TIME)
                 .SetLoops(-1, LoopType::Yoyo)
                 .SetEase(Ease::InOutSine);
}

void BombGlow::OnDestroy() {
    // The tween loops without end, so it has to be stopped here.
    _throb.Kill();
}

} // namespace clawline
