#include "platform/physics/PhysicsWorld.h"

#include "platform/core/Assert.h"
#include "platform/engine/Engine.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/CharacterBody.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Joint.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <btBulletDynamicsCommon.h>
#include <cmath>

namespace clawline {

namespace {

// Every object joins the broadphase with the same group; the pair filter below decides.
constexpr int FILTER_GROUP = btBroadphaseProxy::DefaultFilter;
constexpr int FILTER_MASK = btBroadphaseProxy::AllFilter;
// Bullet keeps manifold points up to 2 cm apart; a pair begins to touch when one is this close
// (or the solver pushed on it). Once touching, it stays so while the manifold has points, so
// resting contacts do not flicker.
constexpr float CONTACT_OFFSET = 0.002f;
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

Collider* ResolveCollider(ObjectId id) {
    return static_cast<Collider*>(Object::Resolve(id));
}

PhysicsProxy* ProxyOf(const btCollisionObject* object) {
    return static_cast<PhysicsProxy*>(object->getUserPointer());
}

bool InSubtree(const SceneNode* node, const SceneNode* root) {
    return node && (node == root || node->IsChildOf(*root));
}

bool ShouldPair(const PhysicsProxy& a, const PhysicsProxy& b) {
    if (a.Owner && a.Owner == b.Owner) return false;
    if (a.Kind == MotionKind::Static && b.Kind == MotionKind::Static) return false;
    if (!(a.CollidesWith & b.LayerBits) || !(b.CollidesWith & a.LayerBits)) return false;
    if (a.IgnoreSubtree && InSubtree(b.Node, a.IgnoreSubtree)) return false;
    if (b.IgnoreSubtree && InSubtree(a.Node, b.IgnoreSubtree)) return false;
    return true;
}

// Bullet's solver grows its work lists to each new record count of contacts; starting them at a
// game-sized capacity keeps steps from allocating once a level is running.
class PresizedSolver final : public btSequentialImpulseConstraintSolver {
public:
    static constexpr int BODIES = 512;
    static constexpr int CONTACTS = 2048;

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

class PairFilter final : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0,
                                 btBroadphaseProxy* proxy1) const override {
        const PhysicsProxy* a = ProxyOf(static_cast<btCollisionObject*>(proxy0->m_clientObject));
        const PhysicsProxy* b = ProxyOf(static_cast<btCollisionObject*>(proxy1->m_clientObject));
        return a && b && ShouldPair(*a, *b);
    }
};

btTransform PoseOf(const SceneNode& node) {
    return ToBt(node.Position(), node.Rotation());
}

Vec3 AbsScale(Vec3 s) {
    return {std::abs(s.x), std::abs(s.y), std::abs(s.z)};
}

bool Close(Vec3 a, Vec3 b) {
    return (a - b).SqrLength() <= POSE_EPSILON * POSE_EPSILON;
}

bool Close(Quat a, Quat b) {
    return std::abs(std::abs(Quat::Dot(a, b)) - 1.0f) <= POSE_EPSILON;
}

struct PairKey {
    std::uint64_t A = 0;
    std::uint64_t B = 0;
    auto operator<=>(const PairKey&) const = default;
};

struct PairCandidate {
    PairKey Key;
    Collider* A = nullptr;
    Collider* B = nullptr;
    float Distance = 0;
    Vec3 Point{};
    Vec3 Normal{}; ///< from B towards A
};

struct ContactEvent {
    ObjectId A;
    ObjectId B;
    bool Trigger = false;
    Vec3 Point{};
    Vec3 Normal{}; ///< from B towards A
    Vec3 VelocityA{};
    Vec3 VelocityB{};
};

// A touch found along a fast move rather than by overlap.
struct SweptTouch {
    ObjectId Mover;
    ObjectId Other;
    Vec3 Point{};
    Vec3 Normal{}; ///< from the other shape towards the mover
};

// Half the thinnest size of a shape: a move longer than this between steps may skip over things.
float HalfThickness(const btCollisionShape& shape) {
    btVector3 min, max;
    shape.getAabb(btTransform::getIdentity(), min, max);
    btVector3 size = max - min;
    return 0.5f * std::min({size.x(), size.y(), size.z()});
}

struct SphereContact {
    Collider* Shape = nullptr;
    float Depth = 0;
    Vec3 Point{};
};

// Which shapes a query or sweep sees.
struct QueryFilter {
    std::uint32_t Mask = ~0u;
    bool Triggers = true;
    const Collider* Ignore = nullptr;
    const Rigidbody* IgnoreOwner = nullptr;
    const SceneNode* IgnoreSubtree = nullptr;
    bool OnlyTriggers = false;
    // Sweeps that slide (character bodies) skip surfaces they are leaving or gliding along.
    bool RequireFacing = false;
    btVector3 Direction{0, 0, 0};

    bool Accepts(const Collider& c) const {
        if (&c == Ignore) return false;
        if (c.IsTrigger() ? !Triggers : OnlyTriggers) return false;
        if (IgnoreOwner && c.AttachedRigidbody() == IgnoreOwner) return false;
        if (!((Mask >> (c.Node().Layer() & 31)) & 1u)) return false;
        return !IgnoreSubtree || !InSubtree(&c.Node(), IgnoreSubtree);
    }
    bool AcceptsObject(const PhysicsProxy& p) const {
        if (p.Shape) return Accepts(*p.Shape);
        if (OnlyTriggers || (IgnoreOwner && p.Owner == IgnoreOwner)) return false;
        return (p.LayerBits & Mask) != 0;
    }
    bool Faces(const btVector3& normal) const {
        return !RequireFacing || normal.dot(Direction) < -1e-4f;
    }
};

class AabbCollector final : public btBroadphaseAabbCallback {
public:
    explicit AabbCollector(std::vector<const btCollisionObject*>& out) : _out(out) {}
    bool process(const btBroadphaseProxy* proxy) override {
        _out.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }

private:
    std::vector<const btCollisionObject*>& _out;
};

// Where a segment from + t * delta (t in 0..1) first enters a box; false when it misses.
bool SegmentEntersBox(const btVector3& from, const btVector3& delta, const btVector3& min,
                      const btVector3& max, float& entry) {
    float near = 0.0f;
    float far = 1.0f;
    for (int axis = 0; axis < 3; ++axis) {
        if (std::abs(delta[axis]) < 1e-12f) {
            if (from[axis] < min[axis] || from[axis] > max[axis]) return false;
            continue;
        }
        float t1 = (min[axis] - from[axis]) / delta[axis];
        float t2 = (max[axis] - from[axis]) / delta[axis];
        if (t1 > t2) std::swap(t1, t2);
        near = std::max(near, t1);
        far = std::min(far, t2);
        if (near > far) return false;
    }
    entry = near;
    return true;
}

// Exact sphere tests against our three shape kinds; depth is how far the sphere reaches in.
bool SphereTouches(const btCollisionShape& shape, const btTransform& pose, const btVector3& center,
                   float radius, float& depth, btVector3& point) {
    switch (shape.getShapeType()) {
    case SPHERE_SHAPE_PROXYTYPE: {
        float r = static_cast<const btSphereShape&>(shape).getRadius();
        btVector3 d = center - pose.getOrigin();
        float distance = d.length();
        if (distance > r + radius) return false;
        depth = r + radius - distance;
        point = pose.getOrigin() + (distance > 1e-6f ? d * (r / distance) : btVector3(0, 0, 0));
        return true;
    }
    case BOX_SHAPE_PROXYTYPE: {
        btVector3 half = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
        btVector3 local = pose.invXform(center);
        btVector3 clamped(std::clamp(local.x(), -half.x(), half.x()),
                          std::clamp(local.y(), -half.y(), half.y()),
                          std::clamp(local.z(), -half.z(), half.z()));
        float distance = (local - clamped).length();
        if (distance > radius) return false;
        if (distance > 0.0f) {
            depth = radius - distance;
        } else {
            btVector3 inside = half - local.absolute();
            depth = radius + std::min({inside.x(), inside.y(), inside.z()});
        }
        point = pose * clamped;
        return true;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
        const auto& capsule = static_cast<const btCapsuleShape&>(shape);
        float r = capsule.getRadius();
        float hh = capsule.getHalfHeight();
        btVector3 local = pose.invXform(center);
        btVector3 onSegment(0, std::clamp(local.y(), -hh, hh), 0);
        btVector3 d = local - onSegment;
        float distance = d.length();
        if (distance > r + radius) return false;
        depth = r + radius - distance;
        point = pose * (onSegment + (distance > 1e-6f ? d * (r / distance) : btVector3(0, 0, 0)));
        return true;
    }
    default: {
        // Not made by us; its bounds will do.
        btVector3 min, max;
        shape.getAabb(pose, min, max);
        btVector3 clamped(std::clamp(center.x(), min.x(), max.x()),
                          std::clamp(center.y(), min.y(), max.y()),
                          std::clamp(center.z(), min.z(), max.z()));
        if ((clamped - center).length() > radius) return false;
        depth = 0;
        point = clamped;
        return true;
    }
    }
}

} // namespace

struct SweepCandidate {
    float Entry = 0;       ///< fraction of the cast where it enters the object's bounds
    std::uint64_t Key = 0; ///< breaks ties the same way every run
    btCollisionObject* Object = nullptr;
    const PhysicsProxy* Proxy = nullptr;
};

// Gathers what a cast's path crosses in the broadphase, with where it enters each.
class CandidateCollector final : public btBroadphaseRayCallback {
public:
    CandidateCollector(std::vector<SweepCandidate>& out, const QueryFilter& filter,
                       const btVector3& from, const btVector3& to, const btVector3& castMin,
                       const btVector3& castMax)
        : _out(out), _filter(filter), _from(from), _delta(to - from), _castMin(castMin),
          _castMax(castMax) {
        btVector3 direction = _delta.fuzzyZero() ? btVector3(0, 0, 0) : _delta.normalized();
        for (int axis = 0; axis < 3; ++axis) {
            m_rayDirectionInverse[axis] =
                direction[axis] == 0.0f ? BT_LARGE_FLOAT : 1.0f / direction[axis];
            m_signs[axis] = m_rayDirectionInverse[axis] < 0.0f;
        }
        m_lambda_max = direction.dot(_delta);
    }

    bool process(const btBroadphaseProxy* proxy) override;

private:
    std::vector<SweepCandidate>& _out;
    const QueryFilter& _filter;
    btVector3 _from;
    btVector3 _delta;
    btVector3 _castMin;
    btVector3 _castMax;
};

struct PhysicsWorld::Backend {
    btDefaultCollisionConfiguration Config;
    btCollisionDispatcher Dispatcher{&Config};
    btDbvtBroadphase Broadphase;
    PresizedSolver Solver;
    PairFilter Filter;
    btDiscreteDynamicsWorld World{&Dispatcher, &Broadphase, &Solver, &Config};

    std::vector<PairCandidate> Candidates;
    std::vector<PairKey> Touching;
    std::vector<PairKey> NextTouching;
    std::vector<ContactEvent> Events;
    std::vector<const btCollisionObject*> Nearby;
    std::vector<SphereContact> Overlaps;
    std::vector<SweepCandidate> Crossed;
    std::vector<SweptTouch> Swept;
    bool Delivering = false;

    Backend() {
        World.getPairCache()->setOverlapFilterCallback(&Filter);
        // Static shapes keep their bounds; the world refreshes those of the objects we move.
        World.setForceUpdateAllAabbs(false);
        Candidates.reserve(512);
        Touching.reserve(512);
        NextTouching.reserve(512);
        Events.reserve(128);
        Nearby.reserve(128);
        Overlaps.reserve(64);
        Crossed.reserve(128);
        Swept.reserve(32);
    }

    static std::uint64_t KeyOf(const PhysicsProxy& proxy) {
        return proxy.Shape ? proxy.Shape->_key : proxy.Body->_key;
    }

    // Bullet's casts test everything along the path; nearest-first lets a cast stop at the first
    // object that lies beyond its best hit so far, which long casts through a level need.
    template <typename Test>
    void CastInOrder(const btVector3& from, const btVector3& to, const btVector3& castMin,
                     const btVector3& castMax, const QueryFilter& filter, const btScalar& closest,
                     Test&& test) {
        Crossed.clear();
        CandidateCollector collector(Crossed, filter, from, to, castMin, castMax);
        Broadphase.rayTest(from, to, collector, castMin, castMax);
        for (SweepCandidate& candidate : Crossed)
            candidate.Key = KeyOf(*candidate.Proxy);
        std::sort(Crossed.begin(), Crossed.end(),
                  [](const SweepCandidate& a, const SweepCandidate& b) {
                      return a.Entry != b.Entry ? a.Entry < b.Entry : a.Key < b.Key;
                  });
        for (const SweepCandidate& candidate : Crossed) {
            if (candidate.Entry > closest) break;
            test(candidate.Object);
        }
    }

    template <typename Callback>
    void Sweep(const btConvexShape& shape, const btVector3& from, const btVector3& to,
               const QueryFilter& filter, Callback& callback,
               const btQuaternion& rotation = btQuaternion::getIdentity()) {
        btTransform start(rotation, from);
        btTransform end(rotation, to);
        btVector3 castMin, castMax;
        shape.getAabb(btTransform(rotation), castMin, castMax);
        CastInOrder(from, to, castMin, castMax, filter, callback.m_closestHitFraction,
                    [&](btCollisionObject* object) {
                        btCollisionWorld::objectQuerySingle(
                            &shape, start, end, object, object->getCollisionShape(),
                            object->getWorldTransform(), callback, 0.0f);
                    });
    }

    // The collider a Bullet object (and, for a compound, child `index`) stands for.
    static Collider* ColliderAt(const btCollisionObject* object, int index) {
        const PhysicsProxy* proxy = ProxyOf(object);
        if (!proxy) return nullptr;
        if (proxy->Shape) return proxy->Shape;
        if (!proxy->Body) return nullptr;
        const std::vector<Collider*>& shapes = proxy->Body->_shapes;
        bool compound = object->getCollisionShape() == proxy->Body->_compound.get();
        if (compound && index >= 0 && static_cast<std::size_t>(index) < shapes.size())
            return shapes[static_cast<std::size_t>(index)];
        return shapes.size() == 1 ? shapes[0] : nullptr;
    }

    static Vec3 ContactVelocity(const Collider& c) {
        const Rigidbody* owner = c._owner;
        if (!owner || !owner->_inWorld) return Vec3::Zero();
        return owner->_kinematic ? FromBt(owner->_body->getLinearVelocity())
                                 : owner->_preStepVelocity;
    }

    void CollectOverlaps(const btVector3& center, float radius, const QueryFilter& filter) {
        Overlaps.clear();
        Nearby.clear();
        AabbCollector collector(Nearby);
        btVector3 extent(radius, radius, radius);
        Broadphase.aabbTest(center - extent, center + extent, collector);
        for (const btCollisionObject* object : Nearby) {
            const PhysicsProxy* proxy = ProxyOf(object);
            if (!proxy || !filter.AcceptsObject(*proxy)) continue;
            float depth = 0;
            btVector3 point;
            if (proxy->Shape) {
                if (SphereTouches(*object->getCollisionShape(), object->getWorldTransform(), center,
                                  radius, depth, point))
                    Overlaps.push_back({proxy->Shape, depth, FromBt(point)});
                continue;
            }
            const Rigidbody& body = *proxy->Body;
            if (object->getCollisionShape() != body._compound.get()) {
                Collider* shape = ColliderAt(object, -1);
                if (shape && filter.Accepts(*shape) &&
                    SphereTouches(*object->getCollisionShape(), object->getWorldTransform(), center,
                                  radius, depth, point))
                    Overlaps.push_back({shape, depth, FromBt(point)});
                continue;
            }
            const btCompoundShape& compound = *body._compound;
            int count =
                std::min(compound.getNumChildShapes(), static_cast<int>(body._shapes.size()));
            for (int i = 0; i < count; ++i) {
                Collider* shape = body._shapes[static_cast<std::size_t>(i)];
                if (!filter.Accepts(*shape)) continue;
                btTransform pose = object->getWorldTransform() * compound.getChildTransform(i);
                if (SphereTouches(*compound.getChildShape(i), pose, center, radius, depth, point))
                    Overlaps.push_back({shape, depth, FromBt(point)});
            }
        }
        std::sort(Overlaps.begin(), Overlaps.end(),
                  [](const SphereContact& a, const SphereContact& b) {
                      return a.Shape->_key < b.Shape->_key;
                  });
    }

    // What ray and sweep callbacks share: which objects and shapes the filter lets through,
    // and the hit normal in world space.
    static bool ProxyAccepted(const QueryFilter& filter, const btBroadphaseProxy* proxy) {
        const PhysicsProxy* p = ProxyOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
        return p && filter.AcceptsObject(*p);
    }
    static Collider* ShapeAccepted(const QueryFilter& filter, const btCollisionObject* object,
                                   const btCollisionWorld::LocalShapeInfo* info) {
        Collider* shape = ColliderAt(object, info ? info->m_triangleIndex : -1);
        return shape && filter.Accepts(*shape) ? shape : nullptr;
    }
    static btVector3 WorldNormal(const btCollisionObject* object, const btVector3& normal,
                                 bool inWorldSpace) {
        return inWorldSpace ? normal : object->getWorldTransform().getBasis() * normal;
    }

    struct RayCallback final : public btCollisionWorld::RayResultCallback {
        explicit RayCallback(const QueryFilter& filter) : Filter(filter) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return ProxyAccepted(Filter, proxy);
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                                 bool normalInWorldSpace) override {
            Collider* shape =
                ShapeAccepted(Filter, result.m_collisionObject, result.m_localShapeInfo);
            if (!shape) return m_closestHitFraction;
            m_closestHitFraction = result.m_hitFraction;
            m_collisionObject = result.m_collisionObject;
            Hit = shape;
            Normal =
                WorldNormal(result.m_collisionObject, result.m_hitNormalLocal, normalInWorldSpace);
            return result.m_hitFraction;
        }
        const QueryFilter& Filter;
        Collider* Hit = nullptr;
        btVector3 Normal{0, 0, 0};
    };

    struct SweepCallback final : public btCollisionWorld::ConvexResultCallback {
        explicit SweepCallback(const QueryFilter& filter) : Filter(filter) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return ProxyAccepted(Filter, proxy);
        }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result,
                                 bool normalInWorldSpace) override {
            Collider* shape =
                ShapeAccepted(Filter, result.m_hitCollisionObject, result.m_localShapeInfo);
            if (!shape) return m_closestHitFraction;
            btVector3 normal = WorldNormal(result.m_hitCollisionObject, result.m_hitNormalLocal,
                                           normalInWorldSpace);
            if (!Filter.Faces(normal)) return m_closestHitFraction;
            m_closestHitFraction = result.m_hitFraction;
            Hit = shape;
            Normal = normal;
            Point = result.m_hitPointLocal;
            return result.m_hitFraction;
        }
        const QueryFilter& Filter;
        Collider* Hit = nullptr;
        btVector3 Normal{0, 0, 0};
        btVector3 Point{0, 0, 0};
    };

    // Sweeps a fast shape along its move and keeps the nearest thing it passed through.
    void TraceMove(ObjectId mover, const btCollisionShape& shape, const btQuaternion& rotation,
                   const btVector3& from, const btVector3& to, const QueryFilter& filter) {
        if (!shape.isConvex()) return;
        SweepCallback callback(filter);
        Sweep(static_cast<const btConvexShape&>(shape), from, to, filter, callback, rotation);
        if (callback.Hit)
            Swept.push_back({mover, callback.Hit->Id(), FromBt(callback.Point),
                             FromBt(callback.Normal).Normalized()});
    }
};

bool CandidateCollector::process(const btBroadphaseProxy* proxy) {
    auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
    const PhysicsProxy* p = ProxyOf(object);
    if (!p || !_filter.AcceptsObject(*p)) return true;
    float entry = 0;
    // The cast shape's bounds grow the object's, so the entry is never later than a real hit.
    if (!SegmentEntersBox(_from, _delta, proxy->m_aabbMin - _castMax, proxy->m_aabbMax - _castMin,
                          entry))
        return true;
    _out.push_back({entry, 0, object, p});
    return true;
}

PhysicsWorld::PhysicsWorld(Engine& engine)
    : _backend(std::make_unique<Backend>()), _engine(&engine) {
    _layerMasks.fill(~0u);
    _backend->World.setGravity(ToBt(_gravity));
    _bodies.reserve(256);
    _colliders.reserve(512);
    _writeOrder.reserve(256);
    _pending.reserve(64);
    engine.SetPhysics(this);
    Adopt(engine.GetScene());
}

PhysicsWorld::~PhysicsWorld() {
    // Components outlive the world when the engine goes last: leave them holding nothing of ours.
    for (Joint* joint : _joints) {
        DropConstraint(*joint);
        joint->_world = nullptr;
    }
    for (Rigidbody* body : _bodies) {
        body->_velocity = FromBt(body->_body->getLinearVelocity());
        body->_angularVelocity = FromBt(body->_body->getAngularVelocity());
        _backend->World.removeRigidBody(body->_body.get());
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

PhysicsWorld& PhysicsWorld::Current() {
    PhysicsWorld* world = Find();
    CLAW_ASSERT(world, "the engine runs without a physics world");
    return *world;
}

PhysicsWorld* PhysicsWorld::Find() {
    return Engine::HasCurrent() ? dynamic_cast<PhysicsWorld*>(Engine::Current().Physics())
                                : nullptr;
}

void PhysicsWorld::Adopt(Scene& scene) {
    for (Rigidbody* body : scene.FindComponents<Rigidbody>())
        if (body->IsActiveAndEnabled() && !body->_world) AddBody(*body);
    for (Collider* collider : scene.FindComponents<Collider>())
        if (collider->IsActiveAndEnabled() && !collider->_world) AddCollider(*collider);
    for (Joint* joint : scene.FindComponents<Joint>())
        if (joint->IsActiveAndEnabled() && !joint->_world) AddJoint(*joint);
}

void PhysicsWorld::SetGravity(Vec3 gravity) {
    _gravity = gravity;
    _backend->World.setGravity(ToBt(gravity));
    // Bullet only tells awake bodies; sleeping ones must learn it too.
    for (Rigidbody* body : _bodies)
        if (body->_useGravity && !body->_kinematic) {
            body->_body->setGravity(ToBt(gravity));
            body->_body->activate(true);
        }
}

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
        body->_proxy.CollidesWith = MaskOfLayers(body->_proxy.LayerBits);
        world.refreshBroadphaseProxy(body->_body.get());
    }
    for (Collider* collider : _colliders) {
        if (collider->_placement != Collider::Placement::Standalone) continue;
        UpdateProxyFilter(*collider);
        world.refreshBroadphaseProxy(collider->_object.get());
    }
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
    return (_layerMasks[LayerIndex(a)] >> LayerIndex(b)) & 1u;
}

std::uint32_t PhysicsWorld::MaskOfLayers(std::uint32_t layerBits) const {
    std::uint32_t mask = 0;
    for (int layer = 0; layer < 32; ++layer)
        if ((layerBits >> layer) & 1u) mask |= _layerMasks[layer];
    return mask;
}

// Membership.

void PhysicsWorld::AddBody(Rigidbody& body) {
    if (body._world) return;
    body._world = this;
    body._key = _nextKey++;
    _bodies.push_back(&body);
    SceneNode& node = body.Node();
    if (!body._body) {
        body._compound = std::make_unique<btCompoundShape>();
        btRigidBody::btRigidBodyConstructionInfo info(body._mass, nullptr, body._compound.get(),
                                                      btVector3(0, 0, 0));
        body._body = std::make_unique<btRigidBody>(info);
    }
    btRigidBody& rb = *body._body;
    rb.setUserPointer(&body._proxy);
    body._proxy = PhysicsProxy{};
    body._proxy.Body = &body;
    body._proxy.Owner = &body;
    body._proxy.Node = &node;
    btTransform pose = PoseOf(node);
    rb.setWorldTransform(pose);
    rb.setInterpolationWorldTransform(pose);
    rb.setLinearVelocity(ToBt(body._velocity));
    rb.setAngularVelocity(ToBt(body._angularVelocity));
    rb.setInterpolationLinearVelocity(ToBt(body._velocity));
    rb.setInterpolationAngularVelocity(ToBt(body._angularVelocity));
    body._inWorld = true;
    ApplyBodySettings(body);
    _backend->World.addRigidBody(&rb, FILTER_GROUP, FILTER_MASK);
    body._syncedVersion = node.TransformVersion();
    MarkDirty(body);
    _constraintsPending = true;
    // Shapes already in the world below this node now move with it.
    _scratch.clear();
    node.GetComponentsInChildren<Collider>(_scratch);
    for (Collider* collider : _scratch) {
        if (collider->_world != this || collider->_owner == &body || collider->IsCharacter())
            continue;
        if (FindOwner(*collider) != &body) continue;
        Detach(*collider);
        Queue(*collider);
    }
}

void PhysicsWorld::RemoveBody(Rigidbody& body) {
    if (body._world != this) return;
    btRigidBody& rb = *body._body;
    body._velocity = FromBt(rb.getLinearVelocity());
    body._angularVelocity = FromBt(rb.getAngularVelocity());
    for (Joint* joint : _joints) {
        btTypedConstraint* constraint = joint->_constraint.get();
        if (constraint &&
            (&constraint->getRigidBodyA() == &rb || &constraint->getRigidBodyB() == &rb))
            DropConstraint(*joint);
    }
    // Its shapes pass to the next body up the tree, or become static.
    _scratch.assign(body._shapes.begin(), body._shapes.end());
    _scratch.insert(_scratch.end(), body._attached.begin(), body._attached.end());
    for (Collider* collider : _scratch)
        Detach(*collider);
    _backend->World.removeRigidBody(&rb);
    std::erase(_bodies, &body);
    std::erase(_writeOrder, &body);
    if (body._dirty) std::erase(_dirtyBodies, &body);
    body._dirty = false;
    body._inWorld = false;
    body._world = nullptr;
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
        rb.forceActivationState(DISABLE_DEACTIVATION);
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
    body._proxy.Kind = kind;
    for (Collider* collider : body._attached)
        collider->_proxy.Kind = kind;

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
    if (body._shapes.empty())
        inertia *= BARE_BODY_INERTIA * body._mass;
    else
        body._body->getCollisionShape()->calculateLocalInertia(body._mass, inertia);
    body._body->setMassProps(body._mass, inertia);
    body._body->updateInertiaTensor();
}

void PhysicsWorld::AddCollider(Collider& collider) {
    if (collider._world) return;
    collider._world = this;
    collider._key = _nextKey++;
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

void PhysicsWorld::ReplaceCollider(Collider& collider) {
    Detach(collider);
    Queue(collider);
}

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
    _backend->World.removeConstraint(joint._constraint.get());
    joint._constraint.reset();
}

// Placing shapes.

void PhysicsWorld::Queue(Collider& collider) {
    collider._placement = Collider::Placement::Pending;
    _pending.push_back(&collider);
}

void PhysicsWorld::Flush() {
    // Placing a shape never queues another, so the list holds still while we walk it.
    for (Collider* collider : _pending)
        Attach(*collider);
    _pending.clear();
    for (Rigidbody* body : _dirtyBodies)
        RebuildCompound(*body);
    _dirtyBodies.clear();
    CreateConstraints();
}

void PhysicsWorld::Attach(Collider& collider) {
    Rigidbody* owner = collider.IsCharacter() ? nullptr : FindOwner(collider);
    collider._owner = owner;
    if (!collider.Simulated()) {
        collider._placement = Collider::Placement::Parked;
        return;
    }
    SceneNode& node = collider.Node();
    Vec3 scale = AbsScale(node.LossyScale());
    if (!collider._shape || collider._shapeDirty || scale != collider._shapeScale) {
        collider._shape = collider.MakeShape(scale);
        collider._shapeScale = scale;
        collider._shapeDirty = false;
    }
    collider._syncedVersion = node.TransformVersion();
    if (owner && !collider._isTrigger) {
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
    UpdateProxyFilter(collider);
    Vec3 position;
    Quat rotation;
    collider.ShapePose(position, rotation);
    btTransform pose = ToBt(position, rotation);
    object.setWorldTransform(pose);
    object.setInterpolationWorldTransform(pose);
    _backend->World.addCollisionObject(&object, FILTER_GROUP, FILTER_MASK);
    collider._placement = Collider::Placement::Standalone;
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
    proxy.IgnoreSubtree = collider.IsCharacter() ? &node : nullptr;
    proxy.Trigger = collider._isTrigger;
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
            if (owner._inWorld) _backend->World.refreshBroadphaseProxy(&rb);
        } else {
            owner._compound->removeChildShape(collider._shape.get());
        }
        std::erase(owner._shapes, &collider);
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
    body._proxy.LayerBits = layerBits;
    body._proxy.CollidesWith = MaskOfLayers(layerBits);
    ApplyBodySettings(body);
    if (!body._inWorld) return;
    btDiscreteDynamicsWorld& world = _backend->World;
    // New pairs (and their algorithms) for a new shape or a new filter.
    if (shapeChanged || layerBits != oldBits || body._proxy.CollidesWith != oldMask)
        world.refreshBroadphaseProxy(&rb);
    world.updateSingleAabb(&rb);
}

void PhysicsWorld::PlaceStandalone(Collider& collider, float traceLimit) {
    Vec3 position;
    Quat rotation;
    collider.ShapePose(position, rotation);
    btCollisionObject& object = *collider._object;
    btTransform pose = ToBt(position, rotation);
    if (traceLimit > 0.0f && collider._isTrigger && collider._proxy.Kind != MotionKind::Static) {
        btVector3 from = object.getWorldTransform().getOrigin();
        float moved = (pose.getOrigin() - from).length();
        if (moved > HalfThickness(*collider._shape) && moved <= traceLimit) {
            QueryFilter filter;
            filter.Mask = collider._proxy.CollidesWith;
            filter.Ignore = &collider;
            filter.IgnoreOwner = collider._owner;
            _backend->TraceMove(collider.Id(), *collider._shape, pose.getRotation(), from,
                                pose.getOrigin(), filter);
        }
    }
    object.setWorldTransform(pose);
    _backend->World.updateSingleAabb(&object);
    collider._syncedVersion = collider.Node().TransformVersion();
}

Rigidbody* PhysicsWorld::FindOwner(const Collider& collider) const {
    for (const SceneNode* node = &collider.Node(); node; node = node->Parent())
        for (const auto& component : node->Components())
            if (auto* body = dynamic_cast<Rigidbody*>(component.get());
                body && body->_world == this)
                return body;
    return nullptr;
}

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
        if (!own || own->_world != this) continue;
        Rigidbody* connected = joint->_connected.Get();
        if (joint->_hasConnected && (!connected || connected->_world != this || connected == own))
            continue;
        if (!joint->_framesValid) {
            const SceneNode& node = joint->Node();
            Vec3 axis = node.TransformDirection(joint->_axis).Normalized();
            if (axis == Vec3::Zero()) axis = Vec3::Forward();
            btTransform frame = ToBt(node.TransformPoint(joint->_anchor),
                                     Quat::FromToRotation(Vec3::Forward(), axis));
            btTransform ownFrame = PoseOf(node).inverse() * frame;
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
        _backend->World.addConstraint(joint->_constraint.get(),
                                      connected && !joint->_enableCollision);
        own->_body->activate(true);
    }
}

// The step.

void PhysicsWorld::SyncTransforms() {
    Flush();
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
    CLAW_ASSERT(!_backend->Delivering, "the physics world cannot step from a contact handler");
    SyncTransforms();
    for (Joint* joint : _joints)
        if (joint->_constraint) joint->BeforeStep();
    for (Rigidbody* body : _bodies) {
        body->_preStepVelocity = FromBt(body->_body->getLinearVelocity());
        body->_preStepPosition = FromBt(body->_body->getWorldTransform().getOrigin());
        body->_awake = body->_body->isActive();
    }
    _backend->World.stepSimulation(fixedDelta, 0, fixedDelta);
    ++_stepCount;
    WriteBack();
    GatherContacts();
    DeliverContacts();
}

void PhysicsWorld::WriteBack() {
    _writeOrder.clear();
    for (Rigidbody* body : _bodies) {
        // A body that fell asleep during the step still moved in it.
        bool moved = body->_awake || body->_body->isActive();
        if (body->_kinematic || !moved) continue;
        int depth = 0;
        for (const SceneNode* node = body->Node().Parent(); node; node = node->Parent())
            ++depth;
        body->_depth = depth;
        _writeOrder.push_back(body);
    }
    // Parents first: placing a parent moves its children, which are then placed themselves.
    auto parentsFirst = [](const Rigidbody* a, const Rigidbody* b) {
        return a->_depth != b->_depth ? a->_depth < b->_depth : a->_key < b->_key;
    };
    if (!std::is_sorted(_writeOrder.begin(), _writeOrder.end(), parentsFirst))
        std::sort(_writeOrder.begin(), _writeOrder.end(), parentsFirst);
    for (Rigidbody* body : _writeOrder) {
        const btTransform& pose = body->_body->getWorldTransform();
        body->Node().SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
    }
    for (Rigidbody* body : _writeOrder) {
        SceneNode& node = body->Node();
        std::uint64_t version = node.TransformVersion();
        body->_syncedVersion = version;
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
    if (&shape == body._compound.get()) return;
    btVector3 from = ToBt(body._preStepPosition);
    const btTransform& pose = rb.getWorldTransform();
    if ((pose.getOrigin() - from).length() <= HalfThickness(shape)) return;
    QueryFilter filter;
    filter.Mask = body._proxy.CollidesWith;
    filter.OnlyTriggers = true;
    filter.IgnoreOwner = &body;
    _backend->TraceMove(body._shapes[0]->Id(), shape, pose.getRotation(), from, pose.getOrigin(),
                        filter);
}

// Contacts.

void PhysicsWorld::GatherContacts() {
    Backend& backend = *_backend;
    backend.Candidates.clear();
    btCollisionDispatcher& dispatcher = backend.Dispatcher;
    int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        int points = manifold->getNumContacts();
        if (points == 0) continue;
        int best = 0;
        float impulse = 0.0f;
        for (int j = 0; j < points; ++j) {
            const btManifoldPoint& p = manifold->getContactPoint(j);
            impulse = std::max(impulse, p.getAppliedImpulse());
            if (p.getDistance() < manifold->getContactPoint(best).getDistance()) best = j;
        }
        const btManifoldPoint& point = manifold->getContactPoint(best);
        Collider* a = Backend::ColliderAt(manifold->getBody0(), point.m_index0);
        Collider* b = Backend::ColliderAt(manifold->getBody1(), point.m_index1);
        if (!a || !b || a == b) continue;
        if (!LayersCollide(a->Node().Layer(), b->Node().Layer())) continue;
        PairCandidate candidate;
        // A point the solver pushed on is a contact even while still a hair apart: Bullet stops
        // an approaching body at the surface, in the step that sees it coming.
        candidate.Distance =
            impulse > 0.0f ? std::min(point.getDistance(), 0.0f) : point.getDistance();
        candidate.Normal = FromBt(point.m_normalWorldOnB);
        candidate.Point =
            FromBt((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f);
        if (a->_key > b->_key) {
            std::swap(a, b);
            candidate.Normal = -candidate.Normal;
        }
        candidate.Key = {a->_key, b->_key};
        candidate.A = a;
        candidate.B = b;
        backend.Candidates.push_back(candidate);
    }
    auto placed = [this](const Collider* c) {
        return c && c->_world == this &&
               (c->_placement == Collider::Placement::Compound ||
                c->_placement == Collider::Placement::Standalone);
    };
    for (const SweptTouch& touch : backend.Swept) {
        Collider* a = ResolveCollider(touch.Mover);
        Collider* b = ResolveCollider(touch.Other);
        if (!placed(a) || !placed(b) || a == b) continue;
        if (!LayersCollide(a->Node().Layer(), b->Node().Layer())) continue;
        PairCandidate candidate;
        candidate.Distance = -1.0f; // passed through: touching in this step
        candidate.Point = touch.Point;
        candidate.Normal = touch.Normal;
        if (a->_key > b->_key) {
            std::swap(a, b);
            candidate.Normal = -candidate.Normal;
        }
        candidate.Key = {a->_key, b->_key};
        candidate.A = a;
        candidate.B = b;
        backend.Candidates.push_back(candidate);
    }
    backend.Swept.clear();
    std::sort(backend.Candidates.begin(), backend.Candidates.end(),
              [](const PairCandidate& x, const PairCandidate& y) {
                  return x.Key != y.Key ? x.Key < y.Key : x.Distance < y.Distance;
              });
    backend.NextTouching.clear();
    backend.Events.clear();
    const std::size_t count = backend.Candidates.size();
    for (std::size_t i = 0; i < count;) {
        const PairCandidate& deepest = backend.Candidates[i];
        std::size_t next = i + 1;
        while (next < count && backend.Candidates[next].Key == deepest.Key)
            ++next;
        bool was =
            std::binary_search(backend.Touching.begin(), backend.Touching.end(), deepest.Key);
        if (was || deepest.Distance <= CONTACT_OFFSET) {
            backend.NextTouching.push_back(deepest.Key);
            if (!was) {
                ContactEvent event;
                event.A = deepest.A->Id();
                event.B = deepest.B->Id();
                event.Trigger = deepest.A->IsTrigger() || deepest.B->IsTrigger();
                event.Point = deepest.Point;
                event.Normal = deepest.Normal;
                event.VelocityA = Backend::ContactVelocity(*deepest.A);
                event.VelocityB = Backend::ContactVelocity(*deepest.B);
                backend.Events.push_back(event);
            }
        }
        i = next;
    }
    backend.Touching.swap(backend.NextTouching);
}

namespace {

// Hands one side's message to every live component of a node, checking before each call that
// nothing a handler did has taken the node or either shape away.
void DeliverToNode(ObjectId nodeId, ObjectId selfId, ObjectId otherId, const ContactEvent& event,
                   bool sideA) {
    for (std::size_t i = 0;; ++i) {
        auto* node = static_cast<SceneNode*>(Object::Resolve(nodeId));
        if (!node || !node->ActiveInHierarchy()) return;
        Collider* self = ResolveCollider(selfId);
        Collider* other = ResolveCollider(otherId);
        if (!self || !other || !self->IsActiveAndEnabled() || !other->IsActiveAndEnabled()) return;
        const auto& components = node->Components();
        if (i >= components.size()) return;
        Component* component = components[i].get();
        if (!component->IsActiveAndEnabled()) continue;
        if (event.Trigger) {
            component->OnTriggerEnter(*other);
            continue;
        }
        Collision collision;
        collision.OtherCollider = other;
        collision.OtherBody = other->AttachedRigidbody();
        collision.OtherNode = &other->Node();
        collision.ThisCollider = self;
        collision.Point = event.Point;
        collision.Normal = sideA ? event.Normal : -event.Normal;
        collision.RelativeVelocity =
            sideA ? event.VelocityB - event.VelocityA : event.VelocityA - event.VelocityB;
        component->OnCollisionEnter(collision);
    }
}

void DeliverSide(const ContactEvent& event, bool sideA) {
    ObjectId selfId = sideA ? event.A : event.B;
    ObjectId otherId = sideA ? event.B : event.A;
    Collider* self = ResolveCollider(selfId);
    if (!self || !self->IsActiveAndEnabled()) return;
    ObjectId nodeId = self->Node().Id();
    Rigidbody* body = self->AttachedRigidbody();
    ObjectId bodyNodeId = body && &body->Node() != &self->Node() ? body->Node().Id() : ObjectId{};
    DeliverToNode(nodeId, selfId, otherId, event, sideA);
    if (bodyNodeId) DeliverToNode(bodyNodeId, selfId, otherId, event, sideA);
}

} // namespace

void PhysicsWorld::DeliverContacts() {
    Backend& backend = *_backend;
    backend.Delivering = true;
    // The list is only rebuilt by the next step, so handlers cannot disturb this walk.
    for (std::size_t i = 0; i < backend.Events.size(); ++i) {
        ContactEvent event = backend.Events[i];
        DeliverSide(event, true);
        DeliverSide(event, false);
    }
    backend.Delivering = false;
}

// Queries.

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance,
                           LayerMask mask, QueryTriggers triggers) {
    Flush();
    Vec3 dir = direction.Normalized();
    float distance = std::isinf(maxDistance) ? MAX_CAST_DISTANCE : maxDistance;
    if (dir == Vec3::Zero() || !(distance > 0.0f)) return false;
    QueryFilter filter;
    filter.Mask = mask.Bits;
    filter.Triggers = triggers == QueryTriggers::Collide;
    btVector3 from = ToBt(origin);
    btVector3 to = ToBt(origin + dir * distance);
    Backend::RayCallback callback(filter);
    btTransform start(btQuaternion::getIdentity(), from);
    btTransform end(btQuaternion::getIdentity(), to);
    btVector3 none(0, 0, 0);
    _backend->CastInOrder(from, to, none, none, filter, callback.m_closestHitFraction,
                          [&](btCollisionObject* object) {
                              btCollisionWorld::rayTestSingle(
                                  start, end, object, object->getCollisionShape(),
                                  object->getWorldTransform(), callback);
                          });
    if (!callback.Hit) return false;
    float fraction = callback.m_closestHitFraction;
    hit.HitCollider = callback.Hit;
    hit.HitBody = OwnerOf(*callback.Hit);
    hit.HitNode = &callback.Hit->Node();
    hit.Point = origin + dir * (distance * fraction);
    hit.Normal = FromBt(callback.Normal).Normalized();
    hit.Distance = distance * fraction;
    return true;
}

bool PhysicsWorld::SphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit,
                              float maxDistance, LayerMask mask, QueryTriggers triggers) {
    Flush();
    QueryFilter filter;
    filter.Mask = mask.Bits;
    filter.Triggers = triggers == QueryTriggers::Collide;
    Vec3 dir = direction.Normalized();
    Backend& backend = *_backend;
    // Bullet's sweep misses shapes it starts inside; those are the nearest of all.
    backend.CollectOverlaps(ToBt(origin), radius, filter);
    if (!backend.Overlaps.empty()) {
        const SphereContact* deepest = &backend.Overlaps[0];
        for (const SphereContact& contact : backend.Overlaps)
            if (contact.Depth > deepest->Depth) deepest = &contact;
        hit.HitCollider = deepest->Shape;
        hit.HitBody = OwnerOf(*deepest->Shape);
        hit.HitNode = &deepest->Shape->Node();
        hit.Point = deepest->Point;
        hit.Normal = dir == Vec3::Zero() ? Vec3::Up() : -dir;
        hit.Distance = 0.0f;
        return true;
    }
    float distance = std::isinf(maxDistance) ? MAX_CAST_DISTANCE : maxDistance;
    if (dir == Vec3::Zero() || !(distance > 0.0f) || !(radius > 0.0f)) return false;
    btSphereShape sphere(radius);
    Backend::SweepCallback callback(filter);
    backend.Sweep(sphere, ToBt(origin), ToBt(origin + dir * distance), filter, callback);
    if (!callback.Hit) return false;
    hit.HitCollider = callback.Hit;
    hit.HitBody = OwnerOf(*callback.Hit);
    hit.HitNode = &callback.Hit->Node();
    hit.Point = FromBt(callback.Point);
    hit.Normal = FromBt(callback.Normal).Normalized();
    hit.Distance = distance * callback.m_closestHitFraction;
    return true;
}

std::size_t PhysicsWorld::OverlapSphere(Vec3 center, float radius, std::vector<Collider*>& out,
                                        LayerMask mask, QueryTriggers triggers) {
    Flush();
    out.clear();
    QueryFilter filter;
    filter.Mask = mask.Bits;
    filter.Triggers = triggers == QueryTriggers::Collide;
    _backend->CollectOverlaps(ToBt(center), radius, filter);
    for (const SphereContact& contact : _backend->Overlaps)
        out.push_back(contact.Shape);
    return out.size();
}

// Character bodies.

bool PhysicsWorld::SweepCharacter(const CharacterBody& character, Vec3 from, Vec3 delta,
                                  RaycastHit& hit) {
    Flush();
    if (character._placement != Collider::Placement::Standalone) return false;
    float length = delta.Length();
    if (length <= 0.0f) return false;
    QueryFilter filter;
    filter.Mask = _layerMasks[LayerIndex(character.Node().Layer())];
    filter.Triggers = false;
    filter.Ignore = &character;
    filter.IgnoreSubtree = &character.Node();
    filter.RequireFacing = true;
    filter.Direction = ToBt(delta / length);
    Backend::SweepCallback callback(filter);
    _backend->Sweep(*static_cast<const btConvexShape*>(character._shape.get()), ToBt(from),
                    ToBt(from + delta), filter, callback);
    if (!callback.Hit) return false;
    hit.HitCollider = callback.Hit;
    hit.HitBody = OwnerOf(*callback.Hit);
    hit.HitNode = &callback.Hit->Node();
    hit.Point = FromBt(callback.Point);
    hit.Normal = FromBt(callback.Normal).Normalized();
    hit.Distance = length * callback.m_closestHitFraction;
    return true;
}

void PhysicsWorld::PlaceCharacter(CharacterBody& character) {
    if (character._placement == Collider::Placement::Standalone) PlaceStandalone(character);
}

} // namespace clawline
