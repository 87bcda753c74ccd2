/*
 * Moves an upright capsule by sweeping it through the physics world and writing the result to its
 * node. Move works on a local position and touches the node once at the end, then has the world
 * place the shape there. Changes to size or to the collision switch go through ShapeChanged, so
 * the world's copy follows.
 */
#include "platform/physics/CharacterBody.h"

#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"

#include <algorithm>
#include <btBulletCollisionCommon.h>

namespace clawline {

namespace {
constexpr float MIN_MOVE = 1e-6f;
} // namespace

void CharacterBody::SetRadius(float radius) {
    _radius = radius;
    ShapeChanged();
}

void CharacterBody::SetHeight(float height) {
    _height = height;
    ShapeChanged();
}

void CharacterBody::SetCollisionEnabled(bool enabled) {
    if (_collisionEnabled == enabled) return;
    _collisionEnabled = enabled;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> CharacterBody::MakeShape(Vec3 scale) const {
    return CapsuleCollider::MakeCapsule(_radius * std::max(scale.x, scale.z), _height * scale.y);
}

// Center is scaled but not rotated, matching the offset Move uses for its sweeps.
void CharacterBody::ShapePose(Vec3& position, Quat& rotation) const {
    const SceneNode& node = Node();
    position = node.Position() + Vec3::Scale(node.LossyScale(), Center());
    rotation = Quat::Identity();
}

void CharacterBody::Move(Vec3 displacement) {
    _grounded = false;
    SceneNode& node = Node();
    PhysicsWorld* world = World();
    if (!world || !_collisionEnabled || !IsActiveAndEnabled()) {
        node.SetPosition(node.Position() + displacement);
        return;
    }
    Vec3 offset = Vec3::Scale(node.LossyScale(), Center());
    Vec3 position = node.Position();
    Vec3 remaining = displacement;
    for (int sweep = 0; sweep < 2; ++sweep) {
        float length = remaining.Length();
        if (length < MIN_MOVE) break;
        Vec3 direction = remaining / length;
        RaycastHit hit;
        if (!world->SweepCharacter(*this, position + offset, remaining, hit)) {
            position += remaining;
            remaining = Vec3::Zero();
            break;
        }
        // A hit closer than the skin gives zero travel rather than a step backwards.
        float travel = std::max(hit.Distance - SKIN_WIDTH, 0.0f);
        position += direction * travel;
        if (hit.Normal.y >= GROUND_NORMAL_Y) _grounded = true;
        // Slide what is left along the surface that stopped us.
        Vec3 left = direction * (length - travel);
        // Removes the part pointing into the surface. Falling 1 onto a floor 0.5 below travels
        // 0.49; the 0.51 left cancels fully, so the second sweep ends at MIN_MOVE.
        remaining = left - hit.Normal * Vec3::Dot(left, hit.Normal);
    }
    node.SetPosition(position);
    world->PlaceCharacter(*this);
}

} // namespace clawline
