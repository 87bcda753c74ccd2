/*
 * Answers ray, sphere-cast, overlap and character-sweep queries against Bullet's objects and
 * reports the colliders they belong to. Casts gather the objects whose bounds the path crosses,
 * sort them by where the path enters, and test them in that order until nothing left can be
 * nearer. Overlaps also gather by bounds, then measure the sphere against each shape directly.
 * QueryFilter screens whole objects before their single shapes are looked at. The candidate lists
 * are members reused from query to query, so one query must finish with a list before another
 * fills it.
 */
#include "platform/physics/PhysicsQuery.h"

#include "platform/physics/BulletConvert.h"
#include "platform/physics/CharacterBody.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

namespace clawline {

namespace {

// Where a segment from + t * delta (t in 0..1) first enters a box; false when it misses.
bool SegmentEntersBox(const btVector3& from, const btVector3& delta, const btVector3& min,
                      const btVector3& max, float& entry) {
    // The segment is cut down axis by axis to the part between both faces. From x = -2 with delta
    // 4, a box from -1 to 1 leaves 0.25 to 0.75, so entry is 0.25. Because near starts at 0, a
    // segment that begins inside the box enters at 0.
    float near = 0.0f;
    float far = 1.0f;
    for (int axis = 0; axis < 3; ++axis) {
        // Along this axis the segment hardly moves, and dividing by delta would blow up. It either
        // lies between the two faces all the way or misses the box.
        if (std::abs(delta[axis]) < 1e-12f) {
            if (from[axis] < min[axis] || from[axis] > max[axis]) return false;
            continue;
        }
        float t1 = (min[axis] - from[axis]) / delta[axis];
        float t2 = (max[axis] - from[axis]) / delta[axis];
        // A negative delta meets the max face first, so the two are put in order of travel.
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
        // With radii 1 and 0.5 and centres 1.2 apart, depth is 0.3. Spheres that just touch count
        // as a hit of depth 0.
        depth = r + radius - distance;
        // The point lies on the shape's surface towards the query centre. When the centres
        // coincide there is no direction to divide out, so the shape's own centre is used.
        point = pose.getOrigin() + (distance > 1e-6f ? d * (r / distance) : btVector3(0, 0, 0));
        return true;
    }
    case BOX_SHAPE_PROXYTYPE: {
        // Bullet keeps a box's half extents without the collision margin, so this getter is needed
        // to measure the full box.
        btVector3 half = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
        btVector3 local = pose.invXform(center);
        btVector3 clamped(std::clamp(local.x(), -half.x(), half.x()),
                          std::clamp(local.y(), -half.y(), half.y()),
                          std::clamp(local.z(), -half.z(), half.z()));
        // Clamping gives the point of the box nearest to the centre, in the box's own space. A
        // distance of 0 means that the centre itself is inside.
        float distance = (local - clamped).length();
        if (distance > radius) return false;
        if (distance > 0.0f) {
            depth = radius - distance;
        } else {
            // From inside, the depth is the radius plus the way to the nearest face. With half
            // extents of 1, a centre at (0.8, 0, 0) and radius 0.5, that is 0.5 + 0.2 = 0.7.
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
        // A capsule is a segment with a radius around it, so from its nearest segment point on,
        // the test is the one for two spheres. The segment is taken along local y, so any other
        // direction has to come from the pose.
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
        // With no real measure, depth 0 makes this contact lose to any deeper one when SphereCast
        // picks the deepest.
        depth = 0;
        point = clamped;
        return true;
    }
    }
}

// What ray and sweep callbacks share: which objects and shapes the filter lets through,
// and the hit normal in world space.
bool ProxyAccepted(const QueryFilter& filter, const btBroadphaseProxy* proxy) {
    // Objects without a proxy are unknown to the world and are left out of the query.
    const PhysicsProxy* p =
        PhysicsQuery::ProxyOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
    return p && filter.AcceptsObject(*p);
}

Collider* ShapeAccepted(const QueryFilter& filter, const btCollisionObject* object,
                        const btCollisionWorld::LocalShapeInfo* info) {
    // For a compound, Bullet puts the child's index in m_triangleIndex. A plain convex shape comes
    // without info, and -1 then tells ColliderAt that there is no index.
    Collider* shape = PhysicsQuery::ColliderAt(object, info ? info->m_triangleIndex : -1);
    return shape && filter.Accepts(*shape) ? shape : nullptr;
}

btVector3 WorldNormal(const btCollisionObject* object, const btVector3& normal, bool inWorldSpace) {
    // A normal is a direction, so only the object's rotation applies and its position must stay
    // out.
    return inWorldSpace ? normal : object->getWorldTransform().getBasis() * normal;
}

} // namespace

class PhysicsQuery::AabbCollector final : public btBroadphaseAabbCallback {
public:
    explicit AabbCollector(std::vector<const btCollisionObject*>& out) : _out(out) {}
    bool process(const btBroadphaseProxy* proxy) override {
        _out.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        // Returning true keeps the broadphase walk going. Filtering is left to CollectOverlaps.
        return true;
    }

private:
    std::vector<const btCollisionObject*>& _out;
};

// Gathers what a cast's path crosses in the broadphase, with where it enters each.
class PhysicsQuery::CandidateCollector final : public btBroadphaseRayCallback {
public:
    CandidateCollector(std::vector<SweepCandidate>& out, const QueryFilter& filter,
                       const btVector3& from, const btVector3& to, const btVector3& castMin,
                       const btVector3& castMax)
        : _out(out), _filter(filter), _from(from), _delta(to - from), _castMin(castMin),
          _castMax(castMax) {
        // The loop and m_lambda_max fill the base class fields that Bullet's tree walk reads to
        // test node bounds, so they must be set before rayTest. A delta of (3, 0, 4) gives
        // direction (0.6, 0, 0.8) and m_lambda_max 5, the path's length. A path of no length
        // cannot be normalized and gets a zero direction.
        btVector3 direction = _delta.fuzzyZero() ? btVector3(0, 0, 0) : _delta.normalized();
        for (int axis = 0; axis < 3; ++axis) {
            // A large number stands in for the inverse of 0, which keeps infinities out of the
            // bounds tests.
            m_rayDirectionInverse[axis] =
                direction[axis] == 0.0f ? BT_LARGE_FLOAT : 1.0f / direction[axis];
            m_signs[axis] = m_rayDirectionInverse[axis] < 0.0f;
        }
        m_lambda_max = direction.dot(_delta);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        const PhysicsProxy* p = ProxyOf(object);
        if (!p || !_filter.AcceptsObject(*p)) return true;
        // An object spanning 5 to 6 on x, met by a sphere of radius 0.5, is tested as 4.5 to 6.5.
        // The cast can then be treated as a bare segment.
        float entry = 0;
        // The cast shape's bounds grow the object's, so the entry is never later than a real
        // hit.
        if (!SegmentEntersBox(_from, _delta, proxy->m_aabbMin - _castMax,
                              proxy->m_aabbMax - _castMin, entry))
            return true;
        // The key stays 0 here and is filled in by CastInOrder before it sorts.
        _out.push_back({entry, 0, object, p});
        return true;
    }

private:
    std::vector<SweepCandidate>& _out;
    const QueryFilter& _filter;
    btVector3 _from;
    btVector3 _delta;
    btVector3 _castMin;
    btVector3 _castMax;
};

struct PhysicsQuery::RayCallback final : public btCollisionWorld::RayResultCallback {
    explicit RayCallback(const QueryFilter& filter) : Filter(filter) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ProxyAccepted(Filter, proxy);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                             bool normalInWorldSpace) override {
        Collider* shape = ShapeAccepted(Filter, result.m_collisionObject, result.m_localShapeInfo);
        // Returning the old fraction leaves the search as it was, so a shape the filter turns down
        // does not hide what lies behind it.
        if (!shape) return m_closestHitFraction;
        // Lowering this fraction makes Bullet pass over farther hits. CastInOrder watches the same
        // field to know when it may stop.
        m_closestHitFraction = result.m_hitFraction;
        m_collisionObject = result.m_collisionObject;
        Hit = shape;
        Normal = WorldNormal(result.m_collisionObject, result.m_hitNormalLocal, normalInWorldSpace);
        return result.m_hitFraction;
    }
    const QueryFilter& Filter;
    Collider* Hit = nullptr;
    btVector3 Normal{0, 0, 0};
};

struct PhysicsQuery::SweepCallback final : public btCollisionWorld::ConvexResultCallback {
    explicit SweepCallback(const QueryFilter& filter) : Filter(filter) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ProxyAccepted(Filter, proxy);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result,
                             bool normalInWorldSpace) override {
        Collider* shape =
            ShapeAccepted(Filter, result.m_hitCollisionObject, result.m_localShapeInfo);
        if (!shape) return m_closestHitFraction;
        btVector3 normal =
            WorldNormal(result.m_hitCollisionObject, result.m_hitNormalLocal, normalInWorldSpace);
        // A surface that fails the facing test must not lower the fraction, or it would hide an
        // acceptable one farther along the path.
        if (!Filter.Faces(normal)) return m_closestHitFraction;
        m_closestHitFraction = result.m_hitFraction;
        Hit = shape;
        Normal = normal;
        // Despite its name, this field holds a world-space point for a convex sweep, so it is not
        // transformed as the normal may be.
        Point = result.m_hitPointLocal;
        return result.m_hitFraction;
    }
    const QueryFilter& Filter;
    Collider* Hit = nullptr;
    btVector3 Normal{0, 0, 0};
    btVector3 Point{0, 0, 0};
};

PhysicsQuery::PhysicsQuery(btBroadphaseInterface& broadphase) : _broadphase(broadphase) {
    // Clearing the lists between queries keeps their capacity, so a query allocates only when it
    // outgrows what is reserved here or was reached before.
    _nearby.reserve(128);
    _overlaps.reserve(64);
    _crossed.reserve(128);
}

PhysicsProxy* PhysicsQuery::ProxyOf(const btCollisionObject* object) {
    return static_cast<PhysicsProxy*>(object->getUserPointer());
}

// Finds the collider behind a hit. A shape that stands alone answers for itself whatever the
// index. For a compound, the index picks from the body's shapes, so that list must keep the order
// of the compound's children. Without a usable index, the answer is the body's only shape, or null
// if it has several or none.
Collider* PhysicsQuery::ColliderAt(const btCollisionObject* object, int index) {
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

// The proxy must have a Shape or a Body, since the body is used unchecked when there is no shape.
std::uint64_t PhysicsQuery::KeyOf(const PhysicsProxy& proxy) {
    return proxy.Shape ? proxy.Shape->_key : proxy.Body->_key;
}

// Runs test on the gathered objects from the earliest entry on. Here closest must refer to the
// fraction field of the callback that test feeds, because the loop reads it again after each test.
// The test must not start another cast on this object, since that would refill _crossed during the
// loop.
template <typename Test>
void PhysicsQuery::CastInOrder(const btVector3& from, const btVector3& to, const btVector3& castMin,
                               const btVector3& castMax, const QueryFilter& filter,
                               const btScalar& closest, Test&& test) {
    _crossed.clear();
    CandidateCollector collector(_crossed, filter, from, to, castMin, castMax);
    _broadphase.rayTest(from, to, collector, castMin, castMax);
    for (SweepCandidate& candidate : _crossed)
        candidate.Key = KeyOf(*candidate.Proxy);
    std::sort(_crossed.begin(), _crossed.end(),
              [](const SweepCandidate& a, const SweepCandidate& b) {
                  // Equal entries are common, for instance 0 for every object whose grown bounds
                  // hold the start. The key settles these ties, so the result does not hang on the
                  // order in which the broadphase reports objects.
                  return a.Entry != b.Entry ? a.Entry < b.Entry : a.Key < b.Key;
              });
    for (const SweepCandidate& candidate : _crossed) {
        // An entry is a lower bound for the object's real hit, and later entries are no smaller.
        // With entries 0.1, 0.3 and 0.6 and a hit at 0.4 in the first object, the second is still
        // tested and the third ends the loop.
        if (candidate.Entry > closest) break;
        test(candidate.Object);
    }
}

void PhysicsQuery::SweepInOrder(const btConvexShape& shape, const btVector3& from,
                                const btVector3& to, const QueryFilter& filter,
                                SweepCallback& callback, const btQuaternion& rotation) {
    btTransform start(rotation, from);
    btTransform end(rotation, to);
    btVector3 castMin, castMax;
    // The bounds are taken at the origin with the rotation applied, which makes them offsets from
    // any point of the path.
    shape.getAabb(btTransform(rotation), castMin, castMax);
    CastInOrder(from, to, castMin, castMax, filter, callback.m_closestHitFraction,
                [&](btCollisionObject* object) {
                    // Start and end share one rotation, so the shape slides without turning and
                    // these bounds hold all along the path.
                    btCollisionWorld::objectQuerySingle(
                        &shape, start, end, object, object->getCollisionShape(),
                        object->getWorldTransform(), callback, 0.0f);
                });
}

void PhysicsQuery::CollectOverlaps(const btVector3& center, float radius,
                                   const QueryFilter& filter) {
    // Both lists are refilled here, so contacts from an earlier query are gone after this call.
    _overlaps.clear();
    _nearby.clear();
    AabbCollector collector(_nearby);
    btVector3 extent(radius, radius, radius);
    // This finds objects whose bounds meet the sphere's box. Some lie only in its corners, and
    // SphereTouches sorts those out.
    _broadphase.aabbTest(center - extent, center + extent, collector);
    for (const btCollisionObject* object : _nearby) {
        const PhysicsProxy* proxy = ProxyOf(object);
        if (!proxy || !filter.AcceptsObject(*proxy)) continue;
        float depth = 0;
        btVector3 point;
        if (proxy->Shape) {
            if (SphereTouches(*object->getCollisionShape(), object->getWorldTransform(), center,
                              radius, depth, point))
                _overlaps.push_back({proxy->Shape, depth, FromBt(point)});
            continue;
        }
        const Rigidbody& body = *proxy->Body;
        // A body may carry a shape directly instead of its compound. There are no children to walk
        // then, and ColliderAt finds the collider without an index.
        if (object->getCollisionShape() != body._compound.get()) {
            Collider* shape = ColliderAt(object, -1);
            if (shape && filter.Accepts(*shape) &&
                SphereTouches(*object->getCollisionShape(), object->getWorldTransform(), center,
                              radius, depth, point))
                _overlaps.push_back({shape, depth, FromBt(point)});
            continue;
        }
        const btCompoundShape& compound = *body._compound;
        // Shapes and children are paired by index, and the smaller count keeps the index inside
        // both lists.
        int count = std::min(compound.getNumChildShapes(), static_cast<int>(body._shapes.size()));
        for (int i = 0; i < count; ++i) {
            Collider* shape = body._shapes[static_cast<std::size_t>(i)];
            if (!filter.Accepts(*shape)) continue;
            // A child's transform is relative to the body, so the body's pose has to come first in
            // the product.
            btTransform pose = object->getWorldTransform() * compound.getChildTransform(i);
            if (SphereTouches(*compound.getChildShape(i), pose, center, radius, depth, point))
                _overlaps.push_back({shape, depth, FromBt(point)});
        }
    }
    // Key order makes the list independent of the broadphase's order. OverlapSphere passes this
    // order on, and SphereCast relies on it to settle equal depths.
    std::sort(_overlaps.begin(), _overlaps.end(),
              [](const SphereContact& a, const SphereContact& b) {
                  return a.Shape->_key < b.Shape->_key;
              });
}

bool PhysicsQuery::Raycast(Vec3 origin, Vec3 direction, float maxDistance,
                           const QueryFilter& filter, RaycastHit& hit) {
    Vec3 dir = direction.Normalized();
    // An infinite distance would give an end point that is not finite, and the hit distance is a
    // fraction of this length, so a finite limit takes its place.
    float distance = std::isinf(maxDistance) ? PhysicsWorld::MAX_CAST_DISTANCE : maxDistance;
    // Written as a negation, the distance test also turns down NaN. On every false return, hit is
    // left untouched.
    if (dir == Vec3::Zero() || !(distance > 0.0f)) return false;
    btVector3 from = ToBt(origin);
    btVector3 to = ToBt(origin + dir * distance);
    RayCallback callback(filter);
    btTransform start(btQuaternion::getIdentity(), from);
    btTransform end(btQuaternion::getIdentity(), to);
    // A ray has no thickness, so the objects' bounds are not grown.
    btVector3 none(0, 0, 0);
    CastInOrder(from, to, none, none, filter, callback.m_closestHitFraction,
                [&](btCollisionObject* object) {
                    btCollisionWorld::rayTestSingle(start, end, object, object->getCollisionShape(),
                                                    object->getWorldTransform(), callback);
                });
    if (!callback.Hit) return false;
    float fraction = callback.m_closestHitFraction;
    hit.HitCollider = callback.Hit;
    hit.HitNode = &callback.Hit->Node();
    // Point and distance both follow from the fraction. With a distance of 20 and a fraction of
    // 0.25, the hit is 5 units along the ray.
    hit.Point = origin + dir * (distance * fraction);
    hit.Normal = FromBt(callback.Normal).Normalized();
    hit.Distance = distance * fraction;
    return true;
}

bool PhysicsQuery::SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                              const QueryFilter& filter, RaycastHit& hit) {
    Vec3 dir = direction.Normalized();
    // Bullet's sweep misses shapes it starts inside; those are the nearest of all.
    CollectOverlaps(ToBt(origin), radius, filter);
    // This runs before direction and distance are checked, so a cast that goes nowhere still
    // reports what the sphere already touches.
    if (!_overlaps.empty()) {
        const SphereContact* deepest = &_overlaps[0];
        // The strict comparison keeps the first of equally deep contacts, which is the one with
        // the lowest key.
        for (const SphereContact& contact : _overlaps)
            if (contact.Depth > deepest->Depth) deepest = &contact;
        hit.HitCollider = deepest->Shape;
        hit.HitNode = &deepest->Shape->Node();
        hit.Point = deepest->Point;
        // A sphere that starts in contact has no surface it ran into, so the normal points back
        // against the cast, or up when there is no direction.
        hit.Normal = dir == Vec3::Zero() ? Vec3::Up() : -dir;
        hit.Distance = 0.0f;
        return true;
    }
    float distance = std::isinf(maxDistance) ? PhysicsWorld::MAX_CAST_DISTANCE : maxDistance;
    if (dir == Vec3::Zero() || !(distance > 0.0f) || !(radius > 0.0f)) return false;
    btSphereShape sphere(radius);
    SweepHit swept;
    if (!Sweep(sphere, ToBt(origin), ToBt(origin + dir * distance), filter, swept)) return false;
    hit.HitCollider = swept.Shape;
    hit.HitNode = &swept.Shape->Node();
    hit.Point = FromBt(swept.Point);
    hit.Normal = FromBt(swept.Normal).Normalized();
    hit.Distance = distance * swept.Fraction;
    return true;
}

std::size_t PhysicsQuery::OverlapSphere(Vec3 center, float radius, const QueryFilter& filter,
                                        std::vector<Collider*>& out) {
    // The caller's old contents are dropped even when nothing is found.
    out.clear();
    CollectOverlaps(ToBt(center), radius, filter);
    for (const SphereContact& contact : _overlaps)
        out.push_back(contact.Shape);
    return out.size();
}

bool PhysicsQuery::Sweep(const btConvexShape& shape, const btVector3& from, const btVector3& to,
                         const QueryFilter& filter, SweepHit& hit, const btQuaternion& rotation) {
    SweepCallback callback(filter);
    SweepInOrder(shape, from, to, filter, callback, rotation);
    // On a miss, hit keeps whatever the caller had in it.
    if (!callback.Hit) return false;
    hit.Shape = callback.Hit;
    hit.Point = callback.Point;
    // The normal is passed on as Bullet gave it. Both callers in this class normalize it
    // themselves.
    hit.Normal = callback.Normal;
    hit.Fraction = callback.m_closestHitFraction;
    return true;
}

bool PhysicsQuery::SweepCharacter(const CharacterBody& character, std::uint32_t mask, Vec3 from,
                                  Vec3 delta, RaycastHit& hit) {
    float length = delta.Length();
    // A move of no length has no direction, and this return also keeps the division below from
    // dividing by 0.
    if (length <= 0.0f) return false;
    QueryFilter filter;
    filter.Mask = mask;
    filter.Triggers = false;
    // The sweep starts where the character stands, so the filter is given the character and its
    // node tree to ignore.
    filter.Ignore = &character;
    filter.IgnoreSubtree = &character.Node();
    // Together with Direction, this switches on the facing test that SweepCallback makes for each
    // hit.
    filter.RequireFacing = true;
    filter.Direction = ToBt(delta / length);
    SweepHit swept;
    // The cast is unchecked, so the character's shape has to be a convex one.
    if (!Sweep(*static_cast<const btConvexShape*>(character._shape.get()), ToBt(from),
               ToBt(from + delta), filter, swept))
        return false;
    hit.HitCollider = swept.Shape;
    hit.HitNode = &swept.Shape->Node();
    hit.Point = FromBt(swept.Point);
    hit.Normal = FromBt(swept.Normal).Normalized();
    // A move of length 2 stopped at fraction 0.25 gives a distance of 0.5, the part of the move
    // that is free.
    hit.Distance = length * swept.Fraction;
    return true;
}

} // namespace clawline
