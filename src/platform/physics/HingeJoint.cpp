#include "platform/physics/HingeJoint.h"

#include "platform/core/Mathf.h"
#include "platform/physics/BulletConvert.h"
#include "platform/time/Time.h"

#include <btBulletDynamicsCommon.h>

namespace clawline {

namespace {
// Bullet's defaults for a hinge limit: a firm stop that does not bounce.
constexpr float LIMIT_SOFTNESS = 0.9f;
constexpr float LIMIT_BIAS = 0.3f;
constexpr float LIMIT_RELAXATION = 1.0f;
} // namespace

void HingeJoint::SetUseLimits(bool use) {
    _useLimits = use;
    SettingsChanged();
}

void HingeJoint::SetLimits(JointLimits limits) {
    _limits = limits;
    SettingsChanged();
}

void HingeJoint::SetUseMotor(bool use) {
    _useMotor = use;
    SettingsChanged();
}

void HingeJoint::SetMotor(JointMotor motor) {
    _motor = motor;
    SettingsChanged();
}

float HingeJoint::Angle() const {
    auto* hinge = static_cast<btHingeConstraint*>(Constraint());
    return hinge ? hinge->getHingeAngle() * Mathf::RAD2DEG : 0.0f;
}

float HingeJoint::Velocity() const {
    auto* hinge = static_cast<btHingeConstraint*>(Constraint());
    if (!hinge) return 0.0f;
    btVector3 relative =
        hinge->getRigidBodyA().getAngularVelocity() - hinge->getRigidBodyB().getAngularVelocity();
    return relative.dot(ToBt(WorldAxis())) * Mathf::RAD2DEG;
}

std::unique_ptr<btTypedConstraint> HingeJoint::MakeConstraint(btRigidBody& own,
                                                              btRigidBody& connected,
                                                              const btTransform& ownFrame,
                                                              const btTransform& connectedFrame) {
    // With the own body as A and frame B as the reference, Bullet's hinge angle grows as the own
    // body turns about the axis.
    return std::make_unique<btHingeConstraint>(own, connected, ownFrame, connectedFrame, false);
}

void HingeJoint::ApplySettings() {
    auto* hinge = static_cast<btHingeConstraint*>(Constraint());
    if (_useLimits)
        hinge->setLimit(_limits.Min * Mathf::DEG2RAD, _limits.Max * Mathf::DEG2RAD, LIMIT_SOFTNESS,
                        LIMIT_BIAS, LIMIT_RELAXATION);
    else
        hinge->setLimit(1.0f, -1.0f); // a lower limit above the upper one frees the hinge
    _motorOn = _useMotor;
    hinge->enableAngularMotor(_motorOn, _motor.TargetVelocity * Mathf::DEG2RAD,
                              _motor.Force * Clock::FIXED_DELTA);
    hinge->getRigidBodyA().activate(true);
}

void HingeJoint::BeforeStep() {
    if (!_useMotor || !_motor.FreeSpin) return;
    // A free-spinning motor lets go once the hinge turns at least as fast as it would drive it.
    float target = _motor.TargetVelocity;
    float speed = Velocity();
    bool drive = target >= 0.0f ? speed < target : speed > target;
    if (drive == _motorOn) return;
    _motorOn = drive;
    static_cast<btHingeConstraint*>(Constraint())
        ->enableAngularMotor(drive, target * Mathf::DEG2RAD, _motor.Force * Clock::FIXED_DELTA);
}

} // namespace clawline
