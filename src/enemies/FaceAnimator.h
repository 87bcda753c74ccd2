#pragma once

#include "enemies/EFaceAnimName.h"
#include "platform/animation/Animator.h"
#include "platform/core/Vec3.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneNode.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace clawline {

/// How a face feature moves while it is shown.
enum class FaceMotion : std::uint8_t {
    None,
    /// Shuts for a moment every few seconds (eyes).
    Blink,
    /// Beats (heart eyes).
    Pulse,
    /// Runs down the cheek and starts again (tears, sweat).
    Drip,
    /// Rises and drifts off (a sleeper's Z).
    Float,
    /// Trembles (a frightened mouth).
    Tremble,
    /// Grows with the variant number (mouths).
    Variant,
};

/// One piece of a face (an eye, a brow, a mouth, a tear) and the expressions that show it.
struct FaceFeature {
    Ref<SceneNode> Node;
    /// One bit per EFaceAnimName value; the None bit is the neutral face shown between two.
    std::uint32_t Expressions = 0;
    FaceMotion Motion = FaceMotion::None;
    Vec3 BasePosition{};
    Vec3 BaseScale{1, 1, 1};
};

/// The face's animation controller. "ChangeState" leaves the expression shown for a neutral
/// face; an expression's trigger ("Angry") then enters that expression, with its float
/// ("AngryNumber") as the variant. An expression is drawn by showing the features that belong
/// to it; the features move a little while shown (blinks, beating hearts, running tears).
class FaceAnimator final : public Animator {
public:
    static constexpr std::string_view NEUTRAL = "Neutral";

    static constexpr std::uint32_t Bit(EFaceAnimName face) {
        return 1u << static_cast<std::uint32_t>(face);
    }

    std::vector<FaceFeature> Features;
    /// Shown from creation, and again when enabled unless KeepStateOnDisable.
    EFaceAnimName DefaultExpression = EFaceAnimName::None;

    /// Enters an expression by its name ("Angry"), or the neutral face (NEUTRAL). An unknown
    /// name is ignored with a warning.
    void Play(std::string_view stateName) override;
    /// The expression drawn now; None for the neutral face.
    EFaceAnimName Expression() const { return _expression; }
    /// The variant number the expression was entered with.
    float Variant() const { return _variant; }
    /// Adds a feature shown by these expressions, remembering its pose to move it from.
    void AddFeature(SceneNode& node, std::uint32_t expressions,
                    FaceMotion motion = FaceMotion::None);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnFrame() override;

private:
    void Enter(EFaceAnimName expression, float variant);
    void RunTransitions();
    void Move(float time);

    EFaceAnimName _expression = EFaceAnimName::None;
    float _variant = 0.0f;
    float _time = 0.0f;
    /// Keeps faces from blinking in step.
    float _phase = 0.0f;
    bool _entered = false;
};

} // namespace clawline
