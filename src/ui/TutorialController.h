#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/time/RoutineHandle.h"
#include "platform/time/TimedRoutine.h"
#include "platform/time/Tween.h"

#include <array>

namespace clawline {

class SceneNode;

/// The two-step hint of the first level: first how to drag, then how to release. Each step
/// shows for 2.5 s of game time; its hand, when it has one, acts the gesture out meanwhile.
class TutorialController final : public Component {
public:
    static constexpr float STEP_SECONDS = 2.5f;

    /// The first and the second hint, both inactive at rest.
    std::array<Ref<SceneNode>, 2> Tutorial;
    /// The hand inside each hint; optional.
    std::array<Ref<SceneNode>, 2> Hands;

    void ShowTutorial();
    /// A hint is on screen.
    bool IsShowing() const;

private:
    TimedRoutine Animate();
    void Show(std::size_t step, bool show);

    RoutineHandle _routine;
    Tween _handTween;
};

} // namespace clawline
