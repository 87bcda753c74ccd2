#pragma once

#include "platform/scene/Ref.h"
#include "platform/time/TimedRoutine.h"
#include "player/PlayerState.h"
#include "ui/UIView.h"

namespace clawline {

class Button;
class CanvasGroup;

/// The super launch for a rewarded video, offered when the claw brings a super-launch pickup
/// home. The game is paused while it shows (time scale 0), so its own animations run on real
/// time; closing it resumes play with the claw as it was.
class UIViewSuperRv final : public UIView<UIViewSuperRv> {
public:
    Ref<clawline::CanvasGroup> CanvasGroup;
    Ref<Button> ClaimButton;
    /// Shown 2.5 s (real time) after the view opens.
    Ref<Button> CloseButton;
    /// The claw's state when the view opened, put back when it closes.
    PlayerState LastState = PlayerState::Inactive;

    void Init(UIController& uiController) override;
    void ShowRV();
    void Reject();
    void OnRVClaimed();

protected:
    void OnOpen() override;
    void OnClose() override;

private:
    TimedRoutine AnimateView();
};

} // namespace clawline
