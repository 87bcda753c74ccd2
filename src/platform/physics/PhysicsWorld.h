#pragma once

#include "platform/core/Vec3.h"
#include "platform/engine/PhysicsStepper.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/RaycastHit.h"

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace clawline {

class CharacterBody;
class Scene;
class Engine;
class Collider;
class Joint;
class Rigidbody;

/// The physics of one engine: owns the Bullet world, keeps it in step with the scene's bodies,
/// shapes and joints, and delivers contacts after each step. Made beside the engine, it registers
/// itself as the engine's physics (and unregisters when it goes):
///
///     Engine engine;
///     PhysicsWorld world(engine);
///
/// Components join the current engine's world when they are enabled; the world takes in those
/// already enabled when it is made.
///
/// Contacts are reported once when a pair of shapes begins to touch (OnTriggerEnter when either
/// is a trigger, OnCollisionEnter otherwise), to the components of each shape's node and, when
/// the shape belongs to a body on another node, to that node's components too. Every pair is
/// tested but two static shapes, and two that neither push each other (static, moved by code or
/// kinematic) when neither is a trigger nor has a node whose components hear contacts; a static
/// shape that code moves counts as kinematic. Resting bodies sleep, kinematic ones included,
/// and a pair of sleeping things is not tested. Nodes that are not simulated
/// (SceneNode::SetSimulated) take no part: their bodies, shapes and joints leave the world and
/// come back as they were. A trigger
/// that moves fast, and a fast body crossing a trigger, sweep their path between steps so a thin
/// thing in the way is not skipped (the nearest one is reported). A node's layer is read when its
/// shape joins the world.
class PhysicsWorld final : public PhysicsStepper {
public:
    static constexpr float INFINITE_DISTANCE = std::numeric_limits<float>::infinity();
    /// How far a cast without a limit looks.
    static constexpr float MAX_CAST_DISTANCE = 1000.0f;

    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// The current engine's world.
    static PhysicsWorld& Current();
    /// The current engine's world, or null when it runs without one.
    static PhysicsWorld* Find();
    static bool HasCurrent() { return Find() != nullptr; }

    /// (0, -9.81, 0) by default.
    Vec3 Gravity() const { return _gravity; }
    void SetGravity(Vec3 gravity);

    /// Whether shapes on layers a and b touch (all pairs do by default). A body's compound is
    /// paired by the layers of all its shapes; each pair of shapes is then checked on report.
    void SetLayerCollision(int a, int b, bool collide);
    bool LayersCollide(int a, int b) const;
    /// The layers that shapes on `layer` touch.
    LayerMask CollisionMask(int layer) const { return LayerMask{_layerMasks[LayerIndex(layer)]}; }

    /// One step: node poses in, simulate, poses out, then the contacts that began.
    void Step(float fixedDelta) override;
    /// Queries see poses as of the last step; this pushes nodes moved since into the world now.
    void SyncTransforms();

    /// Nearest shape along a ray.
    bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit,
                 float maxDistance = INFINITE_DISTANCE, LayerMask mask = LayerMask::All(),
                 QueryTriggers triggers = QueryTriggers::Collide);
    /// Nearest shape a sphere runs into; a shape the sphere starts inside is hit at distance 0.
    bool SphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit,
                    float maxDistance = INFINITE_DISTANCE, LayerMask mask = LayerMask::All(),
                    QueryTriggers triggers = QueryTriggers::Collide);
    /// Shapes touching the sphere, in the order they joined the world; returns how many.
    /// The pointers stay valid until something is freed (end of frame, scene load).
    std::size_t OverlapSphere(Vec3 center, float radius, std::vector<Collider*>& out,
                              LayerMask mask = LayerMask::All(),
                              QueryTriggers triggers = QueryTriggers::Collide);

    std::size_t BodyCount() const { return _bodies.size(); }
    std::size_t ColliderCount() const { return _colliders.size(); }
    std::uint64_t StepCount() const { return _stepCount; }
    /// Pairs of objects whose bounds overlap and that the filter lets through (the broad phase).
    std::size_t PairCount() const;
    /// Pairs handed to the narrow phase by all steps so far: overlapping, let through, and not
    /// both asleep. The difference over a stretch of steps is the work they did on pairs.
    std::uint64_t PairTestCount() const;

private:
    friend class CharacterBody;
    friend class Collider;
    friend class Joint;
    friend class Rigidbody;

    struct Backend;

    static int LayerIndex(int layer) { return layer & 31; }

    // Membership, called by the components.
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    void ApplyBodySettings(Rigidbody& body);
    /// The body keeps to, or stops keeping apart from, its own tree: its pairs form again.
    void ApplyTreeFilter(Rigidbody& body);
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    /// The shape changed (size, trigger, simulated): take it out now, put it back at the flush.
    void ReplaceCollider(Collider& collider);
    Rigidbody* OwnerOf(const Collider& collider) const;
    void AddJoint(Joint& joint);
    void RemoveJoint(Joint& joint);
    void DropConstraint(Joint& joint);

    // Character bodies.
    bool SweepCharacter(const CharacterBody& character, Vec3 from, Vec3 delta, RaycastHit& hit);
    void PlaceCharacter(CharacterBody& character);

    // Keeping Bullet in line with the scene.
    void Flush();
    void Queue(Collider& collider);
    void Attach(Collider& collider);
    void Detach(Collider& collider);
    void MarkDirty(Rigidbody& body);
    void RebuildCompound(Rigidbody& body);
    void ApplyMass(Rigidbody& body);
    /// Moves a lone shape to its node's pose; a trigger that moved fast, but no farther than
    /// traceLimit, sweeps its path for what it passed through.
    void PlaceStandalone(Collider& collider, float traceLimit = 0.0f);
    void UpdateProxyFilter(Collider& collider);
    Rigidbody* FindOwner(const Collider& collider) const;
    bool OwnerStillHolds(const Collider& collider) const;
    void CreateConstraints();
    void WriteBack();
    void TraceThroughTriggers(Rigidbody& body);
    std::uint32_t MaskOfLayers(std::uint32_t layerBits) const;
    bool Reports(const Collider& collider) const;
    bool Reports(const Rigidbody& body) const;
    /// A component that hears contacts joined a node: pairs kept from a silent object may form.
    void RefreshReports();

    void Adopt(Scene& scene);

    std::unique_ptr<Backend> _backend;
    std::vector<Rigidbody*> _bodies;      ///< in joining order
    std::vector<Collider*> _colliders;    ///< in joining order
    std::vector<Joint*> _joints;          ///< in joining order
    std::vector<Collider*> _pending;      ///< waiting to be placed
    std::vector<Rigidbody*> _dirtyBodies; ///< compounds to rebuild
    std::vector<Rigidbody*> _writeOrder;  ///< dynamic bodies, parents first
    std::vector<Collider*> _scratch;
    std::array<std::uint32_t, 32> _layerMasks{};
    Vec3 _gravity{0.0f, -9.81f, 0.0f};
    std::uint64_t _nextKey = 1;
    std::uint64_t _stepCount = 0;
    std::uint64_t _listenerGeneration = 0;
    bool _constraintsPending = false;
    Engine* _engine;
};

} // namespace clawline
