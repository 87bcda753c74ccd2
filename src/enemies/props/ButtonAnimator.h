#pragma once

#include "platform/animation/Animator.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneNode.h"

#include <string_view>

namespace clawline {

/// A floor button's animation controller: "Push" sinks the cap into its housing, "Open" lifts it
/// back, each over a blink, so a press reads from across the level.
class ButtonAnimator final : public Animator {
public:
    static constexpr std::string_view PUSH = "Push";
    static constexpr std::string_view OPEN = "Open";
    /// Seconds to cover most of the travel.
    static constexpr float BLEND_TIME = 0.06f;

    /// The part that moves; it rests at its built height while open.
    Ref<SceneNode> Cap;
    /// Metres the cap sinks when pushed.
    float Travel = 0.1f;

    /// "Push" or "Open"; any other name is ignored with a warning.
    void Play(std::string_view stateName) override;
    /// How far the cap is down now, 0 (open) to Travel.
    float Depth() const { return _depth; }

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    float _restY = 0.0f;
    float _depth = 0.0f;
};

} // namespace clawline
