#pragma once

// Internal to the physics library: it brings in Bullet.
#include "platform/core/Vec3.h"
#include "platform/scene/Object.h"

#include <compare>
#include <cstdint>
#include <vector>

class btCollisionDispatcher;

namespace clawline {

class Collider;
class PhysicsWorld;

/// Which pairs of shapes touch from one step to the next, and the contacts that began in the
/// last step, handed to the components of both sides. A pair begins to touch when a manifold
/// point comes within a hair (or the solver pushed on it), or when a fast shape swept through
/// the other; it stays touching while its manifold keeps points, so resting contacts do not
/// flicker.
class ContactTracker final {
public:
    ContactTracker();

    /// A touch found along a fast move rather than by overlap; the next Gather counts it.
    void AddSweptTouch(ObjectId mover, ObjectId other, Vec3 point, Vec3 normal);
    /// After a step: the pairs touching now, and among them the contacts that began.
    void Gather(const PhysicsWorld& world, btCollisionDispatcher& dispatcher);
    /// OnTriggerEnter or OnCollisionEnter for every contact that began; handlers may change the
    /// scene, and a side taken away meanwhile hears nothing more.
    void Deliver();
    /// Contacts are being handed out (the world must not step from a handler).
    bool Delivering() const { return _delivering; }

private:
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
    struct SweptTouch {
        ObjectId Mover;
        ObjectId Other;
        Vec3 Point{};
        Vec3 Normal{}; ///< from the other shape towards the mover
    };

    static Vec3 ContactVelocity(const Collider& c);
    static void DeliverSide(const ContactEvent& event, bool sideA);
    static void DeliverToNode(ObjectId nodeId, ObjectId selfId, ObjectId otherId,
                              const ContactEvent& event, bool sideA);

    std::vector<PairCandidate> _candidates;
    std::vector<PairKey> _touching; ///< sorted
    std::vector<PairKey> _nextTouching;
    std::vector<ContactEvent> _events;
    std::vector<SweptTouch> _swept;
    bool _delivering = false;
};

} // namespace clawline
