#pragma once

#include "platform/animation/Animator.h"
#include "platform/core/Vec3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneNode.h"

#include <string>
#include <string_view>
#include <vector>

namespace clawline {

/// One state of a claw's rig: how far the prongs stand open, and for one-shot states the
/// wobble that plays over that pose before the claw settles back.
struct ClawPose {
    std::string Name;
    /// Degrees each prong leans out from the claw's axis.
    float ProngAngle = 20.0f;
    /// Seconds to swing the prongs most of the way to ProngAngle.
    float BlendTime = 0.08f;
    /// One-shot length in seconds; 0 holds the pose until another state plays.
    float Duration = 0.0f;
    /// One-shot strength: the prongs snap shut by up to 20 degrees times this and the head
    /// pops to 1 + 0.25 times this of its size, ringing out over Duration.
    float Wobble = 0.0f;
};

/// A jump to another state when a parameter reads a certain way.
struct ClawTransition {
    enum class Condition { IfTrue, IfFalse, Trigger, Greater, Less };
    /// The state it leaves; empty leaves any state.
    std::string From;
    int Parameter = 0;
    Condition When = Condition::IfTrue;
    /// Compared against float parameters.
    float Threshold = 0.0f;
    std::string To;
};

/// The claw's animation controller: named parameters (bools, floats, triggers, addressed by
/// their hash), a list of states, transitions driven by the parameters, and Play. It poses the
/// claw's rig itself every frame: each prong turns about its hinge's x axis, and the head
/// (Body) takes the pop of one-shot states.
class ClawAnimator final : public Animator {
public:
    /// Enters the state from its start, unless it is the state already playing. An unknown
    /// name is ignored with a warning.
    void Play(std::string_view stateName) override;
    /// Seconds since the current state began.
    float StateTime() const { return _time; }
    /// The prongs' lean right now, wobble included.
    float ProngAngle() const { return _angle + _wobbleAngle; }
    bool HasState(std::string_view name) const { return Find(name) != nullptr; }

    std::vector<ClawPose> States;
    std::vector<ClawTransition> Transitions;
    /// Entered at creation.
    std::string DefaultState;
    /// Hinges, one per prong; each leans out by turning about its local x axis.
    std::vector<Ref<SceneNode>> Prongs;
    /// Scaled by one-shot pops.
    Ref<SceneNode> Body;

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    const ClawPose* Find(std::string_view name) const;
    void Enter(const ClawPose& pose);
    void RunTransitions();
    void ApplyPose();

    /// The held state a one-shot returns to.
    std::string _resting;
    float _time = 0.0f;
    float _angle = 0.0f;
    float _wobbleAngle = 0.0f;
    Vec3 _bodyScale{1, 1, 1};
};

} // namespace clawline
