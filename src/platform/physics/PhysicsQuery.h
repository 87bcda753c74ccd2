#pragma once

// Internal to the physics library: it brings in Bullet.
#include "platform/core/Vec3.h"
#include "platform/physics/QueryFilter.h"
#include "platform/physics/RaycastHit.h"

#include <btBulletCollisionCommon.h>
#include <cstdint>
#include <vector>

namespace clawline {

class CharacterBody;
class Collider;
struct PhysicsProxy;

/// The world's queries: rays, sphere casts, sphere overlaps and the sweeps of convex shapes
/// (character bodies, fast triggers and bodies). Bullet's casts test everything along the path;
/// these walk the broadphase nearest first, so a cast stops at the first object beyond its best
/// hit, and they report in the same order every run. Hits name shapes; the world fills in the
/// bodies they move with.
class PhysicsQuery final {
public:
    /// The nearest shape a sweep ran into.
    struct SweepHit {
        Collider* Shape = nullptr;
        btVector3 Point{0, 0, 0};
        btVector3 Normal{0, 0, 0};
        btScalar Fraction = 1; ///< of the way from start to end
    };

    explicit PhysicsQuery(btBroadphaseInterface& broadphase);
    PhysicsQuery(const PhysicsQuery&) = delete;
    PhysicsQuery& operator=(const PhysicsQuery&) = delete;

    /// Nearest shape along a ray; hit's body is left to the caller.
    bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, const QueryFilter& filter,
                 RaycastHit& hit);
    /// Nearest shape a sphere runs into, at distance 0 for one it starts inside; hit's body is
    /// left to the caller.
    bool SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                    const QueryFilter& filter, RaycastHit& hit);
    /// Shapes touching the sphere, in the order they joined the world.
    std::size_t OverlapSphere(Vec3 center, float radius, const QueryFilter& filter,
                              std::vector<Collider*>& out);
    /// Nearest shape a convex shape runs into on its way from `from` to `to`.
    bool Sweep(const btConvexShape& shape, const btVector3& from, const btVector3& to,
               const QueryFilter& filter, SweepHit& hit,
               const btQuaternion& rotation = btQuaternion::getIdentity());
    /// A character body's move: solid shapes only, none of its own node tree, and only surfaces
    /// it runs into rather than leaves or glides along. `mask` is the layers it touches.
    bool SweepCharacter(const CharacterBody& character, std::uint32_t mask, Vec3 from, Vec3 delta,
                        RaycastHit& hit);

    /// The collider a Bullet object (and, for a compound, child `index`) stands for.
    static Collider* ColliderAt(const btCollisionObject* object, int index);
    static PhysicsProxy* ProxyOf(const btCollisionObject* object);

private:
    class AabbCollector;
    class CandidateCollector;
    struct RayCallback;
    struct SweepCallback;

    struct SweepCandidate {
        float Entry = 0;       ///< fraction of the cast where it enters the object's bounds
        std::uint64_t Key = 0; ///< breaks ties the same way every run
        btCollisionObject* Object = nullptr;
        const PhysicsProxy* Proxy = nullptr;
    };
    struct SphereContact {
        Collider* Shape = nullptr;
        float Depth = 0;
        Vec3 Point{};
    };

    static std::uint64_t KeyOf(const PhysicsProxy& proxy);
    template <typename Test>
    void CastInOrder(const btVector3& from, const btVector3& to, const btVector3& castMin,
                     const btVector3& castMax, const QueryFilter& filter, const btScalar& closest,
                     Test&& test);
    void SweepInOrder(const btConvexShape& shape, const btVector3& from, const btVector3& to,
                      const QueryFilter& filter, SweepCallback& callback,
                      const btQuaternion& rotation);
    void CollectOverlaps(const btVector3& center, float radius, const QueryFilter& filter);

    btBroadphaseInterface& _broadphase;
    std::vector<const btCollisionObject*> _nearby;
    std::vector<SphereContact> _overlaps;
    std::vector<SweepCandidate> _crossed;
};

} // namespace clawline
