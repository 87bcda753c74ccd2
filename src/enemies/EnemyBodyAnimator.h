#pragma once

#include "platform/animation/Animator.h"
#include "platform/core/Quat.h"
#include "platform/core/Vec3.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneNode.h"

#include <array>
#include <string_view>

namespace clawline {

/// An enemy's body animation controller. It poses the rig itself every frame from its
/// parameters: the bools "IsWalking", "IsRunning", "HasShield" and "HasRocket" blend in a walk
/// cycle, a run, a raised shield and a shouldered launcher; the triggers "Punch", "Shoot" and
/// "Hit" play a wind-up-and-strike, a launcher's kick and a flinch over them; the state "Taunt"
/// (with the float "Taunt" picking one of four) is the boss's show of strength. Disabled, it
/// leaves the rig to the ragdoll.
class EnemyBodyAnimator final : public Animator {
public:
    static constexpr std::string_view IDLE = "Idle";
    static constexpr std::string_view TAUNT = "Taunt";
    /// How long a taunt plays before the body goes back to idle.
    static constexpr float TAUNT_LENGTH = 2.6f;

    /// Index of the left and right limb in the pairs below.
    static constexpr int LEFT = 0;
    static constexpr int RIGHT = 1;

    Ref<SceneNode> Hips;
    Ref<SceneNode> Chest;
    Ref<SceneNode> Head;
    std::array<Ref<SceneNode>, 2> UpperArms;
    std::array<Ref<SceneNode>, 2> LowerArms;
    std::array<Ref<SceneNode>, 2> Legs;
    /// The held poses, degrees added to the arm joints' starting rotations: a shield across the
    /// body on the left forearm, a launcher on the right shoulder. Builders place the shield and
    /// the launcher to suit them.
    static constexpr Vec3 SHIELD_UPPER_ARM{-84.0f, 0.0f, 16.0f};
    static constexpr Vec3 SHIELD_LOWER_ARM{-6.0f, 0.0f, 0.0f};
    static constexpr Vec3 ROCKET_UPPER_ARM{-105.0f, 0.0f, 8.0f};
    static constexpr Vec3 ROCKET_LOWER_ARM{-70.0f, 0.0f, 0.0f};

    /// Seconds from the start of a punch to the moment the fist is fully out, for a body
    /// without behaviour; with an EnemyAI beside it its AttackAnimTime is used, so the blow
    /// lands when the damage does.
    float StrikeTime = 0.85f;

    /// "Taunt" plays the taunt; "Idle" stops it.
    void Play(std::string_view stateName) override;
    /// Seconds since the last "Punch" began; negative when none is playing.
    float PunchTime() const { return _punch; }
    /// How far the punching arm is out, 0 (pulled back or at rest) to 1 (fully out).
    float PunchReach() const;

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    /// Degrees about x, y and z, added to a joint's starting rotation.
    struct JointPose {
        Vec3 Euler{};
    };
    enum Joint { HIPS, CHEST, HEAD, UPPER_L, UPPER_R, LOWER_L, LOWER_R, LEG_L, LEG_R, JOINTS };

    void Capture();
    void Pose(float dt);
    SceneNode* NodeOf(int joint) const;

    std::array<Quat, JOINTS> _bind{};
    Vec3 _hipsBind{};
    bool _captured = false;
    bool _posed = false;

    float _time = 0.0f;
    float _stride = 0.0f;
    float _walk = 0.0f;
    float _run = 0.0f;
    float _shield = 0.0f;
    float _rocket = 0.0f;
    float _punch = -1.0f;
    /// The strike time of the punch playing.
    float _strike = 0.85f;
    float _hit = -1.0f;
    float _shoot = -1.0f;
    float _taunt = -1.0f;
};

} // namespace clawline
