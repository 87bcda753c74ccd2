#pragma once

#include "platform/core/Quat.h"
#include "platform/core/Vec3.h"
#include "platform/physics/PhysicsProxy.h"
#include "platform/scene/Component.h"

#include <cstdint>
#include <memory>

class btCollisionObject;
class btCollisionShape;

namespace clawline {

class PhysicsWorld;
class Rigidbody;

/// Base of every collision shape on a node. A shape moves with the nearest enabled Rigidbody on
/// its node or an ancestor (several shapes make one compound body); without one it is static,
/// and following its node when code moves it. The node's scale applies to the shape. Disabling
/// the component takes the shape out of the world.
class Collider : public Component {
public:
    ~Collider() override;

    /// A trigger reports overlaps (OnTriggerEnter) and never pushes anything.
    bool IsTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool trigger);

    /// The body this shape moves with; null for a static shape.
    Rigidbody* AttachedRigidbody() const;

    /// The shape's centre in the node's space.
    Vec3 Center() const { return _center; }
    void SetCenter(Vec3 center);

protected:
    explicit Collider(Vec3 center = {});

    void OnEnable() override;
    void OnDisable() override;
    /// Leaves the world while the node is not simulated, and joins it again when it is.
    void OnSimulationChanged() override;

    /// Subclasses call this when a dimension changes, so the world rebuilds the shape.
    void ShapeChanged();

    /// A Bullet shape of this collider's dimensions times the node's (absolute) world scale.
    virtual std::unique_ptr<btCollisionShape> MakeShape(Vec3 scale) const = 0;
    /// World pose of the shape's centre.
    virtual void ShapePose(Vec3& position, Quat& rotation) const;
    /// Character bodies move on their own and are never part of a body.
    virtual bool IsCharacter() const { return false; }
    /// False takes the shape out of the simulation while the component stays enabled.
    virtual bool Simulated() const { return true; }

    PhysicsWorld* World() const { return _world; }

private:
    friend class ContactTracker;
    friend class PhysicsQuery;
    friend class PhysicsWorld;

    enum class Placement : std::uint8_t { None, Pending, Parked, Compound, Standalone };

    Vec3 _center{};
    PhysicsWorld* _world = nullptr;
    std::uint64_t _key = 0; ///< order of joining the world; stable pair identity
    Rigidbody* _owner = nullptr;
    std::unique_ptr<btCollisionShape> _shape;
    std::unique_ptr<btCollisionObject> _object; ///< when standing alone
    PhysicsProxy _proxy;
    Vec3 _shapeScale{};
    bool _shapeDirty = true;
    bool _isTrigger = false;
    bool _moved = false; ///< a static shape that code has moved since it joined
    Placement _placement = Placement::None;
    int _childIndex = -1;
    std::uint64_t _syncedVersion = 0;
    std::uint64_t _joinedStep = 0;
    Vec3 _localPosition{}; ///< pose within the owner's compound
    Quat _localRotation{};
};

} // namespace clawline
