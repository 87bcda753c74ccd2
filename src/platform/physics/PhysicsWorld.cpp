#include "platform/physics/PhysicsWorld.h"

#include "platform/core/Assert.h"
#include "platform/engine/Engine.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/CharacterBody.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ContactTracker.h"
#include "platform/physics/Joint.h"
#include "platform/physics/PhysicsQuery.h"
#include "platform/physics/QueryFilter.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <btBulletDynamicsCommon.h>
#include <cmath>

namespace clawline {

namespace {

// Every object joins the broadphase with the same group; the pair filter below decides.
constexpr int FILTER_GROUP = btBroadphaseProxy::DefaultFilter;
constexpr int FILTER_MASK = btBroadphaseProxy::AllFilter;
// A kinematic node that jumps farther than this in one step was placed, not moved: it gets no
// velocity from the jump (which would fling what it lands next to).
constexpr float TELEPORT_DISTANCE = 2.0f;
// Moves between steps longer than half a shape's thickness can pass through thin things without
// ever overlapping them; such a trigger sweeps its path. A trigger placed farther than this was
// put there (taken from a pool, say) and crossed nothing on the way.
constexpr float TRIGGER_SWEEP_LIMIT = 4.0f;
constexpr float POSE_EPSILON = 1e-6f;
// Solid sphere of half a metre: the inertia of a body that has no solid shape.
constexpr float BARE_BODY_INERTIA = 0.1f;

bool ShouldPair(const PhysicsProxy& a, const PhysicsProxy& b) {
    if (a.Owner && a.Owner == b.Owner) return false;
    if (a.Kind == MotionKind::Static && b.Kind == MotionKind::Static) return false;
    // Neither is pushed by the other (static, moved by code, kinematic): such a pair matters
    // only to whoever hears that it touches.
    if (a.Kind != MotionKind::Dynamic && b.Kind != MotionKind::Dynamic && !a.Reports && !b.Reports)
        return false;
    if (!(a.CollidesWith & b.LayerBits) || !(b.CollidesWith & a.LayerBits)) return false;
    if (a.IgnoreSubtree && QueryFilter::InSubtree(b.Node, a.IgnoreSubtree)) return false;
    if (b.IgnoreSubtree && QueryFilter::InSubtree(a.Node, b.IgnoreSubtree)) return false;
    return true;
}

// Bullet's solver grows its work lists to each new record count of contacts; starting them at a
// game-sized capacity keeps steps from allocating once a level is running.
class PresizedSolver final : public btSequentialImpulseConstraintSolver {
public:
    // Starting capacities, not limits: Bullet's arrays still grow past them when a scene needs
    // more.
    static constexpr int BODIES = 512;
    static constexpr int CONTACTS = 2048;

    // Friction lists get twice the room of contacts, 4096 entries, because Bullet can make two
    // friction directions for a contact.
    PresizedSolver() {
        m_tmpSolverBodyPool.reserve(BODIES);
        m_tmpSolverContactConstraintPool.reserve(CONTACTS);
        m_tmpSolverNonContactConstraintPool.reserve(BODIES);
        m_tmpSolverContactFrictionConstraintPool.reserve(CONTACTS * 2);
        m_tmpSolverContactRollingFrictionConstraintPool.reserve(BODIES);
        m_orderTmpConstraintPool.reserve(CONTACTS);
        m_orderNonContactConstraintPool.reserve(BODIES);
        m_orderFrictionConstraintPool.reserve(CONTACTS * 2);
        m_tmpConstraintSizesPool.reserve(BODIES);
    }
};

// Counts the pairs handed to the narrow phase in a step: the work the filter and sleeping save.
class CountingDispatcher final : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;
    std::uint64_t Tests = 0;

    bool needsCollision(const btCollisionObject* body0, const btCollisionObject* body1) override {
        bool needs = btCollisionDispatcher::needsCollision(body0, body1);
        Tests += needs ? 1 : 0;
        return needs;
    }
};

// Adds the pairs an object's bounds overlap that the filter turned away before and may let
// through now, keeping those that exist (and their contacts) as they are.
class PairAdder final : public btBroadphaseAabbCallback {
public:
    PairAdder(btBroadphaseProxy& self, btOverlappingPairCache& cache)
        : _self(&self), _cache(&cache) {}
    bool process(const btBroadphaseProxy* proxy) override {
        if (proxy != _self)
            _cache->addOverlappingPair(_self, const_cast<btBroadphaseProxy*>(proxy));
        return true;
    }

private:
    btBroadphaseProxy* _self;
    btOverlappingPairCache* _cache;
};

// Bullet asks this when two bounds begin to overlap and keeps the pair on a yes. A later change to
// a proxy's layers, kind or subtree therefore has no effect on existing pairs until
// refreshBroadphaseProxy makes them form again.
class PairFilter final : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0,
                                 btBroadphaseProxy* proxy1) const override {
        const PhysicsProxy* a =
            PhysicsQuery::ProxyOf(static_cast<btCollisionObject*>(proxy0->m_clientObject));
        const PhysicsProxy* b =
            PhysicsQuery::ProxyOf(static_cast<btCollisionObject*>(proxy1->m_clientObject));
        // An object without a proxy record pairs with nothing.
        return a && b && ShouldPair(*a, *b);
    }
};

// Carries position and rotation only. Bullet transforms hold no scale, so scale goes into the
// shape itself when Attach makes it.
btTransform PoseOf(const SceneNode& node) {
    return ToBt(node.Position(), node.Rotation());
}

// Shapes are sized by magnitude, so mirroring a node, from (2, 1, 1) to (-2, 1, 1), does not count
// as a change of scale and rebuilds nothing.
Vec3 AbsScale(Vec3 s) {
    return {std::abs(s.x), std::abs(s.y), std::abs(s.z)};
}

// Compares squared lengths, hence the squared epsilon.
bool Close(Vec3 a, Vec3 b) {
    return (a - b).SqrLength() <= POSE_EPSILON * POSE_EPSILON;
}

bool Close(Quat a, Quat b) {
    return std::abs(std::abs(Quat::Dot(a, b)) - 1.0f) <= POSE_EPSILON;
}

// Half the thinnest size of a shape: a move longer than this between steps may skip over things.
float HalfThickness(const btCollisionShape& shape) {
    // Bounds are taken in the shape's own axes, so the node's rotation cannot inflate them. A box
    // of 2 by 0.2 by 4 gives about 0.1.
    btVector3 min, max;
    shape.getAabb(btTransform::getIdentity(), min, max);
    btVector3 size = max - min;
    return 0.5f * std::min({size.x(), size.y(), size.z()});
}

} // namespace

struct PhysicsWorld::Backend {
    btDefaultCollisionConfiguration Config;
    CountingDispatcher Dispatcher{&Config};
    btDbvtBroadphase Broadphase;
    PresizedSolver Solver;
    PairFilter Filter;
    btDiscreteDynamicsWorld World{&Dispatcher, &Broadphase, &Solver, &Config};
    PhysicsQuery Query{Broadphase};
    ContactTracker Contacts;

    Backend() {
        // Set before anything joins, so no pair can form unfiltered.
        World.getPairCache()->setOverlapFilterCallback(&Filter);
        // Static shapes keep their bounds; the world refreshes those of the objects we move.
        World.setForceUpdateAllAabbs(false);
    }

    // Pairs the filter turned away may be wanted now (the object reports, or became dynamic).
    void FormMissingPairs(btCollisionObject& object) {
        btBroadphaseProxy* proxy = object.getBroadphaseHandle();
        if (!proxy) return;
        PairAdder adder(*proxy, *World.getPairCache());
        Broadphase.aabbTest(proxy->m_aabbMin, proxy->m_aabbMax, adder);
    }

    // Sweeps a fast shape along its move and keeps the nearest thing it passed through.
    void TraceMove(ObjectId mover, const btCollisionShape& shape, const btQuaternion& rotation,
                   const btVector3& from, const btVector3& to, const QueryFilter& filter) {
        // Guards the cast below, which is valid for convex shapes only. Compounds and other
        // concave shapes are not traced.
        if (!shape.isConvex()) return;
        PhysicsQuery::SweepHit hit;
        if (Query.Sweep(static_cast<const btConvexShape&>(shape), from, to, filter, hit, rotation))
            Contacts.AddSweptTouch(mover, hit.Shape->Id(), FromBt(hit.Point),
                                   FromBt(hit.Normal).Normalized());
    }
};

PhysicsWorld::PhysicsWorld(Engine& engine)
    : _backend(std::make_unique<Backend>()), _engine(&engine) {
    _layerMasks.fill(~0u);
    _backend->World.setGravity(ToBt(_gravity));
    _bodies.reserve(256);
    _colliders.reserve(512);
    _writeOrder.reserve(256);
    // A level joining the simulation (the next one, for the flight to it) queues all of its
    // shapes and bodies at once; room for them keeps that frame from growing the lists.
    _pending.reserve(512);
    _dirtyBodies.reserve(256);
    _joints.reserve(128);
    engine.SetPhysics(this);
    Adopt(engine.GetScene());
}

// Takes things apart in order of dependence: constraints refer to bodies, and bodies refer to
// collider shapes. The Bullet bodies and shapes belong to the components, so they must have left
// the Bullet world before it is destroyed.
PhysicsWorld::~PhysicsWorld() {
    // Components outlive the world when the engine goes last: leave them holding nothing of ours.
    for (Joint* joint : _joints) {
        DropConstraint(*joint);
        joint->_world = nullptr;
    }
    for (Rigidbody* body : _bodies) {
        // Bullet holds the live velocity while a body is in the world. Copying it back lets
        // AddBody restore it if the body joins a world again.
        body->_velocity = FromBt(body->_body->getLinearVelocity());
        body->_angularVelocity = FromBt(body->_body->getAngularVelocity());
        _backend->World.removeRigidBody(body->_body.get());
        // Cleared before the colliders are detached below, so that Detach does not refresh a body
        // that has already left the Bullet world. The null world likewise stops MarkDirty from
        // listing it.
        body->_inWorld = false;
        body->_dirty = false;
        body->_world = nullptr;
    }
    for (Collider* collider : _colliders) {
        Detach(*collider);
        collider->_world = nullptr;
    }
    _backend.reset();
    // The engine may have gone first; then there is nothing to unregister from.
    if (Engine::HasCurrent() && &Engine::Current() == _engine && _engine->Physics() == this)
        _engine->SetPhysics(nullptr);
}

// For callers that cannot work without physics; Find is the variant that may return null.
PhysicsWorld& PhysicsWorld::Current() {
    PhysicsWorld* world = Find();
    CLAW_ASSERT(world, "the engine runs without a physics world");
    return *world;
}

// Null when no engine runs, when the engine has no physics, or when its physics is some other
// implementation.
PhysicsWorld* PhysicsWorld::Find() {
    return Engine::HasCurrent() ? dynamic_cast<PhysicsWorld*>(Engine::Current().Physics())
                                : nullptr;
}

void PhysicsWorld::Adopt(Scene& scene) {
    auto takesPart = [](const Component& c) {
        return c.IsActiveAndEnabled() && c.Node().SimulatedInHierarchy();
    };
    for (Rigidbody* body : scene.FindComponents<Rigidbody>())
        if (takesPart(*body) && !body->_world) AddBody(*body);
    for (Collider* collider : scene.FindComponents<Collider>())
        if (takesPart(*collider) && !collider->_world) AddCollider(*collider);
    for (Joint* joint : scene.FindComponents<Joint>())
        if (takesPart(*joint) && !joint->_world) AddJoint(*joint);
}

void PhysicsWorld::SetGravity(Vec3 gravity) {
    // Kept beside Bullet's copy because ApplyBodySettings gives it to bodies that join or switch
    // their gravity on later.
    _gravity = gravity;
    _backend->World.setGravity(ToBt(gravity));
    // Bullet only tells awake bodies; sleeping ones must learn it too.
    for (Rigidbody* body : _bodies)
        if (body->_useGravity && !body->_kinematic) {
            // Kinematic bodies and those with gravity off are passed over; they pick the value up
            // in ApplyBodySettings if their settings change.
            body->_body->setGravity(ToBt(gravity));
            body->_body->activate(true);
        }
}

// Writes both cells, (a, b) and (b, a), because ShouldPair needs each side to accept the other.
// When a equals b the second write just repeats the first.
void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
    CLAW_ASSERT(a >= 0 && a < 32 && b >= 0 && b < 32, "layers are 0..31");
    auto set = [&](int row, int column) {
        if (collide)
            _layerMasks[row] |= 1u << column;
        else
            _layerMasks[row] &= ~(1u << column);
    };
    set(a, b);
    set(b, a);
    // Pairs are filtered when they form: re-form every pair under the new matrix.
    btDiscreteDynamicsWorld& world = _backend->World;
    for (Rigidbody* body : _bodies) {
        // A body's mask is derived from the matrix, so it has to be worked out again before its
        // pairs re-form.
        body->_proxy.CollidesWith = MaskOfLayers(body->_proxy.LayerBits);
        world.refreshBroadphaseProxy(body->_body.get());
    }
    for (Collider* collider : _colliders) {
        // Compound shapes were covered by their body above. Pending ones read the matrix when
        // Flush places them, and have no Bullet proxy to refresh yet.
        if (collider->_placement != Collider::Placement::Standalone) continue;
        UpdateProxyFilter(*collider);
        world.refreshBroadphaseProxy(collider->_object.get());
    }
}

// Applies a change of _touchesOwnTree to the body and to its triggers, which are separate Bullet
// objects with their own records. Each is refreshed after its record changes, because pairs are
// judged only as they form.
void PhysicsWorld::ApplyTreeFilter(Rigidbody& body) {
    btDiscreteDynamicsWorld& world = _backend->World;
    body._proxy.IgnoreSubtree = body._touchesOwnTree ? nullptr : &body.Node();
    world.refreshBroadphaseProxy(body._body.get());
    for (Collider* collider : body._attached) {
        UpdateProxyFilter(*collider);
        world.refreshBroadphaseProxy(collider->_object.get());
    }
}

// One cell is enough, as SetLayerCollision keeps the matrix symmetric.
bool PhysicsWorld::LayersCollide(int a, int b) const {
    return (_layerMasks[LayerIndex(a)] >> LayerIndex(b)) & 1u;
}

// The union of the rows of the given layers: bits 0b101 combine rows 0 and 2. No layers give mask
// 0, so a body without solid shapes collides with nothing.
std::uint32_t PhysicsWorld::MaskOfLayers(std::uint32_t layerBits) const {
    std::uint32_t mask = 0;
    for (int layer = 0; layer < 32; ++layer)
        if ((layerBits >> layer) & 1u) mask |= _layerMasks[layer];
    return mask;
}

// Membership.

void PhysicsWorld::AddBody(Rigidbody& body) {
    // A second call changes nothing, so enabling code and Adopt may both offer the same body.
    if (body._world) return;
    body._world = this;
    // Bodies and colliders draw from one rising counter. The key records joining order and settles
    // ties by it, where pointer order would vary between runs.
    body._key = _nextKey++;
    _bodies.push_back(&body);
    SceneNode& node = body.Node();
    // Only the first join creates the Bullet body; later ones reuse it. It gets no motion state,
    // since SyncTransforms and WriteBack copy the poses themselves.
    if (!body._body) {
        body._compound = std::make_unique<btCompoundShape>();
        btRigidBody::btRigidBodyConstructionInfo info(body._mass, nullptr, body._compound.get(),
                                                      btVector3(0, 0, 0));
        body._body = std::make_unique<btRigidBody>(info);
    }
    btRigidBody& rb = *body._body;
    rb.setUserPointer(&body._proxy);
    // Starts from a fresh record. The layer bits and mask are filled in by RebuildCompound, which
    // the MarkDirty below schedules.
    body._proxy = PhysicsProxy{};
    body._proxy.Body = &body;
    // The body is its own owner. Its triggers carry the same owner, which is how ShouldPair keeps
    // them from pairing with it.
    body._proxy.Owner = &body;
    body._proxy.Node = &node;
    body._proxy.IgnoreSubtree = body._touchesOwnTree ? nullptr : &node;
    btTransform pose = PoseOf(node);
    rb.setWorldTransform(pose);
    // Bullet derives a kinematic body's velocity from the gap between this pose and the world
    // pose. Setting both alike keeps a stale pose from an earlier stay from becoming motion.
    rb.setInterpolationWorldTransform(pose);
    rb.setLinearVelocity(ToBt(body._velocity));
    rb.setAngularVelocity(ToBt(body._angularVelocity));
    rb.setInterpolationLinearVelocity(ToBt(body._velocity));
    rb.setInterpolationAngularVelocity(ToBt(body._angularVelocity));
    body._inWorld = true;
    // Has to come before addRigidBody, which reads the flags to decide whether the body counts as
    // static and whether it receives the world's gravity.
    ApplyBodySettings(body);
    _backend->World.addRigidBody(&rb, FILTER_GROUP, FILTER_MASK);
    body._syncedVersion = node.TransformVersion();
    MarkDirty(body);
    // Joints that were waiting for this body can now be made.
    _constraintsPending = true;
    // Shapes already in the world below this node now move with it.
    _scratch.clear();
    node.GetComponentsInChildren<Collider>(_scratch);
    for (Collider* collider : _scratch) {
        if (collider->_world != this || collider->_owner == &body || collider->IsCharacter())
            continue;
        // The nearest body up the tree wins, so a shape below another body that sits closer to it
        // stays there. This body can already be found because its world was set above.
        if (FindOwner(*collider) != &body) continue;
        Detach(*collider);
        Queue(*collider);
    }
}

// Removes the body but not its colliders, which are queued again and find a new owner at the next
// flush.
void PhysicsWorld::RemoveBody(Rigidbody& body) {
    if (body._world != this) return;
    btRigidBody& rb = *body._body;
    body._velocity = FromBt(rb.getLinearVelocity());
    body._angularVelocity = FromBt(rb.getAngularVelocity());
    // Drops constraints on either end of which this body sits. The joints stay listed and form
    // again if the body returns.
    for (Joint* joint : _joints) {
        btTypedConstraint* constraint = joint->_constraint.get();
        if (constraint &&
            (&constraint->getRigidBodyA() == &rb || &constraint->getRigidBodyB() == &rb))
            DropConstraint(*joint);
    }
    // Its shapes pass to the next body up the tree, or become static.
    _scratch.assign(body._shapes.begin(), body._shapes.end());
    // Works on a copy, since Detach erases from both of the body's own lists.
    _scratch.insert(_scratch.end(), body._attached.begin(), body._attached.end());
    for (Collider* collider : _scratch)
        Detach(*collider);
    _backend->World.removeRigidBody(&rb);
    std::erase(_bodies, &body);
    std::erase(_writeOrder, &body);
    // Has to follow the detaching above, because losing a solid shape marks the body dirty again
    // and would leave its pointer in the list.
    if (body._dirty) std::erase(_dirtyBodies, &body);
    body._dirty = false;
    body._inWorld = false;
    body._world = nullptr;
    // Queued only now that the body has no world. FindOwner will then pass over it and settle on
    // the next body up, or on none.
    for (Collider* collider : _scratch)
        Queue(*collider);
}

void PhysicsWorld::ApplyBodySettings(Rigidbody& body) {
    btRigidBody& rb = *body._body;
    bool wasKinematic = rb.isKinematicObject();
    int flags = rb.getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (body._kinematic) {
        // Bullet marks a massless body static; ours is kinematic instead.
        rb.setMassProps(0.0f, btVector3(0, 0, 0));
        rb.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        // At rest it sleeps like any body, and its pairs with sleeping neighbours go untested;
        // moving its node wakes it (SyncTransforms), so it is followed as before.
        rb.forceActivationState(body._sleepingAllowed ? ACTIVE_TAG : DISABLE_DEACTIVATION);
        rb.activate(true);
    } else {
        rb.setCollisionFlags(flags);
        ApplyMass(body);
        rb.forceActivationState(body._sleepingAllowed ? ACTIVE_TAG : DISABLE_DEACTIVATION);
        rb.activate(true);
    }
    if (wasKinematic != body._kinematic) {
        // Start the new mode from where the body is, with no made-up motion.
        rb.setInterpolationWorldTransform(rb.getWorldTransform());
        rb.setInterpolationLinearVelocity(rb.getLinearVelocity());
        rb.setInterpolationAngularVelocity(rb.getAngularVelocity());
    }
    MotionKind kind = body._kinematic ? MotionKind::Kinematic : MotionKind::Dynamic;
    MotionKind was = body._proxy.Kind;
    body._proxy.Kind = kind;
    for (Collider* collider : body._attached)
        collider->_proxy.Kind = kind;
    // A dynamic body is pushed by static and kinematic shapes the filter kept from a kinematic one.
    if (body._inWorld && was != MotionKind::Dynamic && kind == MotionKind::Dynamic)
        _backend->FormMissingPairs(rb);

    if (body._useGravity) {
        rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(ToBt(_gravity));
    } else {
        rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(btVector3(0, 0, 0));
    }
    rb.setDamping(std::clamp(body._drag, 0.0f, 1.0f), std::clamp(body._angularDrag, 0.0f, 1.0f));
    RigidbodyConstraints c = body._constraints;
    auto factor = [c](RigidbodyConstraints flag) { return HasFlag(c, flag) ? 0.0f : 1.0f; };
    rb.setLinearFactor(btVector3(factor(RigidbodyConstraints::FreezePositionX),
                                 factor(RigidbodyConstraints::FreezePositionY),
                                 factor(RigidbodyConstraints::FreezePositionZ)));
    rb.setAngularFactor(btVector3(factor(RigidbodyConstraints::FreezeRotationX),
                                  factor(RigidbodyConstraints::FreezeRotationY),
                                  factor(RigidbodyConstraints::FreezeRotationZ)));
    if (body._continuous && !body._shapes.empty()) {
        btVector3 min, max;
        body._body->getCollisionShape()->getAabb(btTransform::getIdentity(), min, max);
        btVector3 size = max - min;
        float smallest = std::max(std::min({size.x(), size.y(), size.z()}), 0.01f);
        rb.setCcdMotionThreshold(smallest * 0.5f);
        rb.setCcdSweptSphereRadius(smallest * 0.4f);
    } else {
        rb.setCcdMotionThreshold(0.0f);
    }
}

void PhysicsWorld::ApplyMass(Rigidbody& body) {
    if (body._kinematic) return;
    btVector3 inertia(1, 1, 1);
    // An empty compound would give no usable inertia, so a sphere stands in: 2/5 of mass times 0.5
    // squared is 0.1 times mass. A bare body of mass 5 gets 0.5 on each axis.
    if (body._shapes.empty())
        inertia *= BARE_BODY_INERTIA * body._mass;
    else
        body._body->getCollisionShape()->calculateLocalInertia(body._mass, inertia);
    body._body->setMassProps(body._mass, inertia);
    // setMassProps changes only the local inertia; this brings the world-space tensor the solver
    // uses into line with it.
    body._body->updateInertiaTensor();
}

// Only registers the shape. It reaches Bullet at the next flush, by which time its body may have
// joined too.
void PhysicsWorld::AddCollider(Collider& collider) {
    if (collider._world) return;
    collider._world = this;
    collider._key = _nextKey++;
    // SyncTransforms compares this with the step count to tell placing a new shape from moving an
    // old one.
    collider._joinedStep = _stepCount;
    collider._moved = false;
    _colliders.push_back(&collider);
    Queue(collider);
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
    if (collider._world != this) return;
    Detach(collider);
    std::erase(_colliders, &collider);
    collider._world = nullptr;
}

// Takes a shape out and places it afresh, for changes that may alter its owner, size or role.
// Bullet sees the result at the next flush.
void PhysicsWorld::ReplaceCollider(Collider& collider) {
    Detach(collider);
    Queue(collider);
}

// Placed and parked shapes had their owner stored by Attach. A pending one has none recorded yet,
// so the tree is walked for it. A character moves with no body, whatever is above it.
Rigidbody* PhysicsWorld::OwnerOf(const Collider& collider) const {
    switch (collider._placement) {
    case Collider::Placement::Compound:
    case Collider::Placement::Standalone:
    case Collider::Placement::Parked:
        return collider._owner;
    default:
        return collider.IsCharacter() ? nullptr : FindOwner(collider);
    }
}

// Makes no constraint yet: the bodies it links may not have joined. CreateConstraints tries again
// after each change that could help.
void PhysicsWorld::AddJoint(Joint& joint) {
    if (joint._world) return;
    joint._world = this;
    _joints.push_back(&joint);
    _constraintsPending = true;
}

void PhysicsWorld::RemoveJoint(Joint& joint) {
    if (joint._world != this) return;
    DropConstraint(joint);
    std::erase(_joints, &joint);
    joint._world = nullptr;
}

void PhysicsWorld::DropConstraint(Joint& joint) {
    // Whatever changed may let the joint (re)form at the next flush.
    _constraintsPending = true;
    if (!joint._constraint) return;
    // Bullet keeps a plain pointer to the constraint, so it must leave the world before it is
    // destroyed.
    _backend->World.removeConstraint(joint._constraint.get());
    joint._constraint.reset();
}

// Placing shapes.

void PhysicsWorld::Queue(Collider& collider) {
    // Overwrites the placement, so a shape that was placed must go through Detach first, or its
    // place in Bullet would be forgotten.
    collider._placement = Collider::Placement::Pending;
    _pending.push_back(&collider);
}

// Costs next to nothing when nothing is waiting, which lets each query call it first.
void PhysicsWorld::Flush() {
    // Placing a shape never queues another, so the list holds still while we walk it.
    for (Collider* collider : _pending)
        Attach(*collider);
    _pending.clear();
    for (Rigidbody* body : _dirtyBodies)
        RebuildCompound(*body);
    _dirtyBodies.clear();
    // Comes last so that constraints are built on bodies that already have their final shape and
    // mass.
    CreateConstraints();
}

// Gives a queued shape one of three places: parked if it takes no part, in its body's compound if
// it is solid and has a body, or else a collision object of its own.
void PhysicsWorld::Attach(Collider& collider) {
    Rigidbody* owner = collider.IsCharacter() ? nullptr : FindOwner(collider);
    collider._owner = owner;
    // A parked shape remembers its owner but has nothing in Bullet.
    if (!collider.Simulated()) {
        collider._placement = Collider::Placement::Parked;
        return;
    }
    SceneNode& node = collider.Node();
    Vec3 scale = AbsScale(node.LossyScale());
    // Reuses the shape while neither its settings nor its scale changed. Replacing it is possible
    // here because Detach has already taken the old one out of the Bullet world.
    if (!collider._shape || collider._shapeDirty || scale != collider._shapeScale) {
        collider._shape = collider.MakeShape(scale);
        collider._shapeScale = scale;
        collider._shapeDirty = false;
    }
    collider._syncedVersion = node.TransformVersion();
    // A trigger cannot join the compound: Bullet's no-response flag applies to a whole collision
    // object and would make the body's solid shapes hollow too.
    if (owner && !collider._isTrigger) {
        // Kept sorted by key, so the order of children does not depend on the order in which
        // shapes were detached and placed again.
        auto at = std::upper_bound(
            owner->_shapes.begin(), owner->_shapes.end(), &collider,
            [](const Collider* a, const Collider* b) { return a->_key < b->_key; });
        owner->_shapes.insert(at, &collider);
        collider._placement = Collider::Placement::Compound;
        MarkDirty(*owner);
        return;
    }
    if (!collider._object) collider._object = std::make_unique<btCollisionObject>();
    btCollisionObject& object = *collider._object;
    object.setCollisionShape(collider._shape.get());
    object.setUserPointer(&collider._proxy);
    // The record and pose have to be ready before addCollisionObject, which takes the bounds from
    // the pose and may start judging pairs at once.
    UpdateProxyFilter(collider);
    Vec3 position;
    Quat rotation;
    collider.ShapePose(position, rotation);
    btTransform pose = ToBt(position, rotation);
    object.setWorldTransform(pose);
    object.setInterpolationWorldTransform(pose);
    _backend->World.addCollisionObject(&object, FILTER_GROUP, FILTER_MASK);
    collider._placement = Collider::Placement::Standalone;
    // This list is how the body reaches its triggers when it moves, changes kind or leaves.
    if (owner) owner->_attached.push_back(&collider);
}

void PhysicsWorld::UpdateProxyFilter(Collider& collider) {
    PhysicsProxy& proxy = collider._proxy;
    const SceneNode& node = collider.Node();
    Rigidbody* owner = collider._owner;
    proxy.Shape = &collider;
    proxy.Body = nullptr;
    proxy.Owner = owner;
    proxy.Node = &node;
    // A character, or a shape of a body kept apart from its own tree, ignores that tree.
    proxy.IgnoreSubtree = collider.IsCharacter()             ? &node
                          : owner && !owner->_touchesOwnTree ? &owner->Node()
                                                             : nullptr;
    proxy.Trigger = collider._isTrigger;
    proxy.Reports = Reports(collider);
    if (owner)
        proxy.Kind = owner->_kinematic ? MotionKind::Kinematic : MotionKind::Dynamic;
    else if (collider.IsCharacter())
        proxy.Kind = MotionKind::Kinematic;
    else
        proxy.Kind = collider._moved ? MotionKind::Moved : MotionKind::Static;
    int layer = LayerIndex(node.Layer());
    proxy.LayerBits = 1u << layer;
    proxy.CollidesWith = _layerMasks[layer];

    btCollisionObject& object = *collider._object;
    int flags = proxy.Kind == MotionKind::Static ? btCollisionObject::CF_STATIC_OBJECT
                                                 : btCollisionObject::CF_KINEMATIC_OBJECT;
    if (proxy.Trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object.setCollisionFlags(flags);
    // Static shapes sleep so the world never refreshes their bounds; moving ones stay awake so
    // their pairs are tested even against sleeping neighbours.
    object.forceActivationState(proxy.Kind == MotionKind::Static ? ISLAND_SLEEPING
                                                                 : DISABLE_DEACTIVATION);
}

// Undoes whichever placement the shape has and leaves it with none. Harmless for a shape that is
// parked or unplaced, as Bullet holds nothing of those.
void PhysicsWorld::Detach(Collider& collider) {
    switch (collider._placement) {
    case Collider::Placement::Pending:
        std::erase(_pending, &collider);
        break;
    case Collider::Placement::Compound: {
        Rigidbody& owner = *collider._owner;
        btRigidBody& rb = *owner._body;
        if (rb.getCollisionShape() == collider._shape.get()) {
            // The body wore this shape itself; it must not keep it a moment longer.
            rb.setCollisionShape(owner._compound.get());
            // Pairs made for the old shape have collision algorithms that still expect it, so they
            // are dropped along with it.
            if (owner._inWorld) _backend->World.refreshBroadphaseProxy(&rb);
        } else {
            owner._compound->removeChildShape(collider._shape.get());
        }
        std::erase(owner._shapes, &collider);
        // Mass distribution, layers and child indices all depend on the list of shapes. The
        // rebuild waits for the next flush, so removing ten shapes costs one rebuild.
        MarkDirty(owner);
        break;
    }
    case Collider::Placement::Standalone:
        _backend->World.removeCollisionObject(collider._object.get());
        if (collider._owner) std::erase(collider._owner->_attached, &collider);
        break;
    default:
        break;
    }
    collider._placement = Collider::Placement::None;
    collider._owner = nullptr;
    collider._childIndex = -1;
}

// The flag keeps a body from being listed twice. A body outside this world is not listed, so no
// pointer to it stays behind.
void PhysicsWorld::MarkDirty(Rigidbody& body) {
    if (body._dirty || body._world != this) return;
    body._dirty = true;
    _dirtyBodies.push_back(&body);
}

void PhysicsWorld::RebuildCompound(Rigidbody& body) {
    body._dirty = false;
    btCompoundShape& compound = *body._compound;
    while (compound.getNumChildShapes() > 0)
        compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
    // Relative to the node: the body takes the node's pose at the next sync in any case.
    btTransform toBody = PoseOf(body.Node()).inverse();
    std::uint32_t layerBits = 0;
    for (std::size_t i = 0; i < body._shapes.size(); ++i) {
        Collider& collider = *body._shapes[i];
        collider._childIndex = static_cast<int>(i);
        Vec3 position;
        Quat rotation;
        collider.ShapePose(position, rotation);
        btTransform local = toBody * ToBt(position, rotation);
        collider._localPosition = FromBt(local.getOrigin());
        collider._localRotation = FromBt(local.getRotation());
        layerBits |= 1u << LayerIndex(collider.Node().Layer());
        collider._syncedVersion = collider.Node().TransformVersion();
    }
    // A single shape centred on the body's node needs no compound: Bullet pairs plain shapes
    // faster, and without allocating as pairs come and go.
    btCollisionShape* shape = &compound;
    if (body._shapes.size() == 1) {
        const Collider& only = *body._shapes[0];
        if (&only.Node() == &body.Node() && Close(only._localPosition, Vec3::Zero()) &&
            Close(only._localRotation, Quat::Identity()))
            shape = only._shape.get();
    }
    if (shape == &compound)
        for (const Collider* collider : body._shapes)
            compound.addChildShape(ToBt(collider->_localPosition, collider->_localRotation),
                                   collider->_shape.get());
    btRigidBody& rb = *body._body;
    bool shapeChanged = rb.getCollisionShape() != shape;
    rb.setCollisionShape(shape);
    std::uint32_t oldBits = body._proxy.LayerBits;
    std::uint32_t oldMask = body._proxy.CollidesWith;
    bool reported = body._proxy.Reports;
    body._proxy.LayerBits = layerBits;
    body._proxy.CollidesWith = MaskOfLayers(layerBits);
    body._proxy.Reports = Reports(body);
    ApplyBodySettings(body);
    if (!body._inWorld) return;
    btDiscreteDynamicsWorld& world = _backend->World;
    world.updateSingleAabb(&rb);
    // New pairs (and their algorithms) for a new shape or a new filter.
    if (shapeChanged || layerBits != oldBits || body._proxy.CollidesWith != oldMask)
        world.refreshBroadphaseProxy(&rb);
    else if (!reported && body._proxy.Reports)
        _backend->FormMissingPairs(rb);
}

// Moves a standalone object to its node's pose at once. A limit of zero or less skips the sweep; a
// trigger that may move is otherwise swept if it went farther than half its thickness but not
// beyond the limit. With a trigger 0.2 thick and a limit of 4, a move of 0.05 is skipped, 1.5 is
// swept and 5 is taken as a placement.
void PhysicsWorld::PlaceStandalone(Collider& collider, float traceLimit) {
    Vec3 position;
    Quat rotation;
    collider.ShapePose(position, rotation);
    btCollisionObject& object = *collider._object;
    btTransform pose = ToBt(position, rotation);
    if (traceLimit > 0.0f && collider._isTrigger && collider._proxy.Kind != MotionKind::Static) {
        // The old position must be read before the new pose is set below. The sweep uses the new
        // rotation for the whole path.
        btVector3 from = object.getWorldTransform().getOrigin();
        float moved = (pose.getOrigin() - from).length();
        if (moved > HalfThickness(*collider._shape) && moved <= traceLimit) {
            QueryFilter filter;
            filter.Mask = collider._proxy.CollidesWith;
            filter.Ignore = &collider;
            // Leaves out the body the trigger belongs to, which travels along with it.
            filter.IgnoreOwner = collider._owner;
            _backend->TraceMove(collider.Id(), *collider._shape, pose.getRotation(), from,
                                pose.getOrigin(), filter);
        }
    }
    object.setWorldTransform(pose);
    // Needed by hand, because the world was told not to refresh the bounds of objects that are not
    // active.
    _backend->World.updateSingleAabb(&object);
    collider._syncedVersion = collider.Node().TransformVersion();
}

// Starts at the collider's own node and climbs, so the nearest body wins. Bodies outside this
// world are passed over, and a shape below one of those goes to the next body up.
Rigidbody* PhysicsWorld::FindOwner(const Collider& collider) const {
    for (const SceneNode* node = &collider.Node(); node; node = node->Parent())
        for (const auto& component : node->Components())
            if (auto* body = dynamic_cast<Rigidbody*>(component.get());
                body && body->_world == this)
                return body;
    return nullptr;
}

// Detects reparenting. A shape with an owner only needs that owner still above it; one without
// must check that no body has come to be above it.
bool PhysicsWorld::OwnerStillHolds(const Collider& collider) const {
    if (collider.IsCharacter()) return true;
    if (!collider._owner) return FindOwner(collider) == nullptr;
    // A body added between the two would have claimed the shape when it joined.
    const SceneNode* ownerNode = &collider._owner->Node();
    for (const SceneNode* node = &collider.Node(); node; node = node->Parent())
        if (node == ownerNode) return true;
    return false;
}

void PhysicsWorld::CreateConstraints() {
    // Only a new joint, a dropped constraint or a body joining can make one possible.
    if (!_constraintsPending) return;
    _constraintsPending = false;
    for (Joint* joint : _joints) {
        if (joint->_constraint) continue;
        Rigidbody* own = joint->Node().GetComponent<Rigidbody>();
        // The joint stays without a constraint; a body joining later sets the pending flag and
        // brings it back here.
        if (!own || own->_world != this) continue;
        Rigidbody* connected = joint->_connected.Get();
        // A joint that asked for no second body is tied to the world, whereas one whose second
        // body is missing, outside this world or the same as its own has to wait.
        if (joint->_hasConnected && (!connected || connected->_world != this || connected == own))
            continue;
        // Frames are worked out once and then kept. A constraint made again after a body left and
        // returned thus holds the original arrangement, not whatever pose the bodies are in by
        // then.
        if (!joint->_framesValid) {
            const SceneNode& node = joint->Node();
            Vec3 axis = node.TransformDirection(joint->_axis).Normalized();
            if (axis == Vec3::Zero()) axis = Vec3::Forward();
            btTransform frame = ToBt(node.TransformPoint(joint->_anchor),
                                     Quat::FromToRotation(Vec3::Forward(), axis));
            btTransform ownFrame = PoseOf(node).inverse() * frame;
            // Without a connected body the frame stays in world space, since Bullet's fixed body
            // sits at the origin.
            btTransform connectedFrame =
                connected ? PoseOf(connected->Node()).inverse() * frame : frame;
            joint->_ownFramePosition = FromBt(ownFrame.getOrigin());
            joint->_ownFrameRotation = FromBt(ownFrame.getRotation());
            joint->_connectedFramePosition = FromBt(connectedFrame.getOrigin());
            joint->_connectedFrameRotation = FromBt(connectedFrame.getRotation());
            joint->_framesValid = true;
        }
        btRigidBody& other = connected ? *connected->_body : btTypedConstraint::getFixedBody();
        joint->_constraint = joint->MakeConstraint(
            *own->_body, other, ToBt(joint->_ownFramePosition, joint->_ownFrameRotation),
            ToBt(joint->_connectedFramePosition, joint->_connectedFrameRotation));
        joint->ApplySettings();
        // The second argument turns off collision between the two linked bodies. It stays false
        // for a joint to the world, which has no second body to exempt.
        _backend->World.addConstraint(joint->_constraint.get(),
                                      connected && !joint->_enableCollision);
        // A sleeping body would not respond to its new constraint until something else woke it.
        own->_body->activate(true);
    }
}

// Who hears contacts. Delivery goes to the components of a shape's node and of its body's
// node, so those are the nodes asked.

bool PhysicsWorld::Reports(const Collider& collider) const {
    if (collider._isTrigger || collider.Node().ContactListeners() > 0) return true;
    return collider._owner && collider._owner->Node().ContactListeners() > 0;
}

bool PhysicsWorld::Reports(const Rigidbody& body) const {
    if (body.Node().ContactListeners() > 0) return true;
    return std::any_of(body._shapes.begin(), body._shapes.end(),
                       [](const Collider* c) { return c->Node().ContactListeners() > 0; });
}

void PhysicsWorld::RefreshReports() {
    _listenerGeneration = SceneNode::ContactListenerGeneration();
    // Only a listener joining makes an object report, and only the objects the filter may have
    // kept apart (those not pushed about) can have missed pairs for it.
    for (Rigidbody* body : _bodies) {
        bool reports = Reports(*body);
        bool gained = reports && !body->_proxy.Reports;
        body->_proxy.Reports = reports;
        if (gained && body->_proxy.Kind != MotionKind::Dynamic)
            _backend->FormMissingPairs(*body->_body);
    }
    for (Collider* collider : _colliders) {
        if (collider->_placement != Collider::Placement::Standalone) continue;
        bool reports = Reports(*collider);
        bool gained = reports && !collider->_proxy.Reports;
        collider->_proxy.Reports = reports;
        if (gained && collider->_proxy.Kind != MotionKind::Dynamic)
            _backend->FormMissingPairs(*collider->_object);
    }
}

std::uint64_t PhysicsWorld::PairTestCount() const {
    return _backend->Dispatcher.Tests;
}

std::size_t PhysicsWorld::PairCount() const {
    return static_cast<std::size_t>(
        _backend->Broadphase.getOverlappingPairCache()->getNumOverlappingPairs());
}

// The step.

void PhysicsWorld::SyncTransforms() {
    Flush();
    if (_listenerGeneration != SceneNode::ContactListenerGeneration()) RefreshReports();
    btDiscreteDynamicsWorld& world = _backend->World;
    for (Rigidbody* body : _bodies) {
        SceneNode& node = body->Node();
        std::uint64_t version = node.TransformVersion();
        if (version == body->_syncedVersion) continue;
        body->_syncedVersion = version;
        btRigidBody& rb = *body->_body;
        btTransform pose = PoseOf(node);
        rb.setWorldTransform(pose);
        if (body->_kinematic) {
            // Bullet gives a kinematic body the velocity of its move, so it pushes what it meets.
            btVector3 jump = pose.getOrigin() - rb.getInterpolationWorldTransform().getOrigin();
            if (jump.length2() > TELEPORT_DISTANCE * TELEPORT_DISTANCE)
                rb.setInterpolationWorldTransform(pose);
            rb.activate(true);
        } else {
            rb.setInterpolationWorldTransform(pose);
            rb.activate(true);
        }
        world.updateSingleAabb(&rb);
    }
    for (Collider* collider : _colliders) {
        if (collider->_placement != Collider::Placement::Compound &&
            collider->_placement != Collider::Placement::Standalone)
            continue;
        SceneNode& node = collider->Node();
        std::uint64_t version = node.TransformVersion();
        if (version == collider->_syncedVersion) continue;
        collider->_syncedVersion = version;
        if (!OwnerStillHolds(*collider) || AbsScale(node.LossyScale()) != collider->_shapeScale) {
            ReplaceCollider(*collider);
            continue;
        }
        if (collider->_placement == Collider::Placement::Compound) {
            Rigidbody& owner = *collider->_owner;
            if (&node == &owner.Node() || owner._dirty ||
                owner._body->getCollisionShape() != owner._compound.get())
                continue;
            Vec3 position;
            Quat rotation;
            collider->ShapePose(position, rotation);
            btTransform local = PoseOf(owner.Node()).inverse() * ToBt(position, rotation);
            Vec3 localPosition = FromBt(local.getOrigin());
            Quat localRotation = FromBt(local.getRotation());
            if (Close(localPosition, collider->_localPosition) &&
                Close(localRotation, collider->_localRotation))
                continue;
            collider->_localPosition = localPosition;
            collider->_localRotation = localRotation;
            owner._compound->updateChildTransform(collider->_childIndex, local, true);
            world.updateSingleAabb(owner._body.get());
            continue;
        }
        if (!collider->_moved && !collider->_owner && !collider->IsCharacter() &&
            collider->_joinedStep < _stepCount) {
            Vec3 position;
            Quat rotation;
            collider->ShapePose(position, rotation);
            const btTransform& current = collider->_object->getWorldTransform();
            if (!Close(position, FromBt(current.getOrigin())) ||
                !Close(rotation, FromBt(current.getRotation()))) {
                // Code moves this static shape: from now on it is tested like a kinematic one.
                collider->_moved = true;
                UpdateProxyFilter(*collider);
                world.refreshBroadphaseProxy(collider->_object.get());
            }
        }
        PlaceStandalone(*collider, TRIGGER_SWEEP_LIMIT);
    }
    Flush();
}

void PhysicsWorld::Step(float fixedDelta) {
    CLAW_ASSERT(!_backend->Contacts.Delivering(),
                "the physics world cannot step from a contact handler");
    SyncTransforms();
    for (Joint* joint : _joints)
        if (joint->_constraint) joint->BeforeStep();
    for (Rigidbody* body : _bodies) {
        // Taken after the sync, so a body placed by code starts from its new position and the
        // trigger trace sees only the simulated part of its move.
        body->_preStepVelocity = FromBt(body->_body->getLinearVelocity());
        body->_preStepPosition = FromBt(body->_body->getWorldTransform().getOrigin());
        body->_awake = body->_body->isActive();
    }
    // With zero substeps Bullet advances by exactly the given time in one go, instead of saving up
    // time and interpolating poses.
    _backend->World.stepSimulation(fixedDelta, 0, fixedDelta);
    // Raised before contacts are delivered, so shapes added by a handler join under the new count
    // and may still be positioned freely until the next step.
    ++_stepCount;
    WriteBack();
    _backend->Contacts.Gather(*this, _backend->Dispatcher);
    // Comes last, so handlers find the nodes already at their new poses.
    _backend->Contacts.Deliver();
}

void PhysicsWorld::WriteBack() {
    _writeOrder.clear();
    for (Rigidbody* body : _bodies) {
        // A body that fell asleep during the step still moved in it.
        bool moved = body->_awake || body->_body->isActive();
        // Kinematic bodies are led by their nodes, so there is nothing to write back for them.
        if (body->_kinematic || !moved) continue;
        int depth = 0;
        for (const SceneNode* node = body->Node().Parent(); node; node = node->Parent())
            ++depth;
        // Counts the ancestors: 0 for a root, 1 for its child.
        body->_depth = depth;
        _writeOrder.push_back(body);
    }
    // Parents first: placing a parent moves its children, which are then placed themselves.
    auto parentsFirst = [](const Rigidbody* a, const Rigidbody* b) {
        // Equal depths fall back on joining order, which keeps the result the same from run to
        // run.
        return a->_depth != b->_depth ? a->_depth < b->_depth : a->_key < b->_key;
    };
    // _bodies is already in joining order, so when the bodies are all at one depth the list needs
    // no sorting.
    if (!std::is_sorted(_writeOrder.begin(), _writeOrder.end(), parentsFirst))
        std::sort(_writeOrder.begin(), _writeOrder.end(), parentsFirst);
    for (Rigidbody* body : _writeOrder) {
        const btTransform& pose = body->_body->getWorldTransform();
        body->Node().SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
    }
    // A separate pass, because writing a parent also changes its descendants' versions; they are
    // final only when each pose has been written.
    for (Rigidbody* body : _writeOrder) {
        SceneNode& node = body->Node();
        std::uint64_t version = node.TransformVersion();
        // Without this the next sync would take our own write for an outside move and wake the
        // body, so it could not stay asleep.
        body->_syncedVersion = version;
        // Shapes on child nodes are left out; the next sync finds their local pose unchanged and
        // does nothing more.
        for (Collider* collider : body->_shapes)
            if (&collider->Node() == &node) collider->_syncedVersion = version;
        // Its triggers moved with the simulation, however far: none of that was a placement.
        for (Collider* collider : body->_attached)
            PlaceStandalone(*collider, INFINITE_DISTANCE);
        TraceThroughTriggers(*body);
    }
}

void PhysicsWorld::TraceThroughTriggers(Rigidbody& body) {
    // A thrown body can cross a trigger volume between two steps; Bullet's own sweeps for fast
    // bodies only look for solid things.
    btRigidBody& rb = *body._body;
    const btCollisionShape& shape = *rb.getCollisionShape();
    // A body with no solid shape or several wears its compound, which cannot be swept. Past this
    // line it wears its single shape, so _shapes[0] below exists.
    if (&shape == body._compound.get()) return;
    btVector3 from = ToBt(body._preStepPosition);
    const btTransform& pose = rb.getWorldTransform();
    // A shorter move leaves the old and new positions overlapping, so ordinary contacts find the
    // trigger. For a ball of radius 0.25, moving 0.2 is skipped and moving 1 is traced.
    if ((pose.getOrigin() - from).length() <= HalfThickness(shape)) return;
    QueryFilter filter;
    filter.Mask = body._proxy.CollidesWith;
    // Solid things are left to Bullet's own collision, and the body's own triggers are excluded
    // because they travel with it.
    filter.OnlyTriggers = true;
    filter.IgnoreOwner = &body;
    _backend->TraceMove(body._shapes[0]->Id(), shape, pose.getRotation(), from, pose.getOrigin(),
                        filter);
}

// Queries: the casts themselves are PhysicsQuery's; the world brings its shapes up to date
// first and names the bodies hit.

namespace {

QueryFilter FilterFor(LayerMask mask, QueryTriggers triggers) {
    QueryFilter filter;
    filter.Mask = mask.Bits;
    filter.Triggers = triggers == QueryTriggers::Collide;
    return filter;
}

} // namespace

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance,
                           LayerMask mask, QueryTriggers triggers) {
    // Lets the ray hit shapes that joined since the last step. It does not read moved nodes; those
    // reach Bullet in SyncTransforms.
    Flush();
    if (!_backend->Query.Raycast(origin, direction, maxDistance, FilterFor(mask, triggers), hit))
        return false;
    hit.HitBody = OwnerOf(*hit.HitCollider);
    return true;
}

bool PhysicsWorld::SphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit,
                              float maxDistance, LayerMask mask, QueryTriggers triggers) {
    Flush();
    if (!_backend->Query.SphereCast(origin, radius, direction, maxDistance,
                                    FilterFor(mask, triggers), hit))
        return false;
    hit.HitBody = OwnerOf(*hit.HitCollider);
    return true;
}

std::size_t PhysicsWorld::OverlapSphere(Vec3 center, float radius, std::vector<Collider*>& out,
                                        LayerMask mask, QueryTriggers triggers) {
    Flush();
    return _backend->Query.OverlapSphere(center, radius, FilterFor(mask, triggers), out);
}

bool PhysicsWorld::SweepCharacter(const CharacterBody& character, Vec3 from, Vec3 delta,
                                  RaycastHit& hit) {
    Flush();
    // A character that is parked or not in the world reports no hit, which a caller cannot tell
    // from a free path.
    if (character._placement != Collider::Placement::Standalone) return false;
    if (!_backend->Query.SweepCharacter(
            character, _layerMasks[LayerIndex(character.Node().Layer())], from, delta, hit))
        return false;
    hit.HitBody = OwnerOf(*hit.HitCollider);
    return true;
}

// Brings the character's object to its node without waiting for the next sync. One still queued is
// passed over, since Attach takes the node's pose when it places it.
void PhysicsWorld::PlaceCharacter(CharacterBody& character) {
    if (character._placement == Collider::Placement::Standalone) PlaceStandalone(character);
}

} // namespace clawline
