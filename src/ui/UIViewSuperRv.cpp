/*
 * Freezes the game behind a rewarded-video offer and lets it run again once the player has taken
 * or declined it. Opening keeps the claw's state in LastState, makes the claw inactive and sets
 * the time scale to 0. Both buttons lead to Close, the claim button only after the video has paid,
 * and OnClose undoes what OnOpen changed.
 */
#include "ui/UIViewSuperRv.h"

#include "ads/AdManager.h"
#include "game/GameManager.h"
#include "platform/scene/SceneNode.h"
#include "platform/time/Time.h"
#include "platform/time/Tween.h"
#include "platform/time/Wait.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UITween.h"
#include "player/PlayerController.h"
#include "ui/UIController.h"

namespace clawline {

namespace {

// Null when the scene has no game manager or the manager has no player, so callers test it.
PlayerController* Claw() {
    GameManager* manager = GameManager::Find();
    return manager ? manager->Player.Get() : nullptr;
}

} // namespace

void UIViewSuperRv::Init(UIController& uiController) {
    UIView<UIViewSuperRv>::Init(uiController);
    // The handlers hold a Ref, not the bare pointer, and look the view up again at each click.
    Ref<UIViewSuperRv> self(this);
    if (Button* claim = ClaimButton.Get())
        claim->OnClick.Add([self] {
            if (UIViewSuperRv* view = self.Get()) view->ShowRV();
        });
    if (Button* close = CloseButton.Get())
        close->OnClick.Add([self] {
            if (UIViewSuperRv* view = self.Get()) view->Reject();
        });
}

void UIViewSuperRv::OnOpen() {
    if (PlayerController* claw = Claw()) {
        LastState = claw->PlayerState;
        claw->PlayerState = PlayerState::Inactive;
    }
    Time::SetTimeScale(0.0f);
    // Loops without end; at time scale 0 a tween on game time would stand still.
    if (Button* claim = ClaimButton.Get())
        Tween::Scale(claim->Node(), 1.15f, 0.5f).SetLoops(-1, LoopType::Yoyo).SetRealTime();
    StartRoutine(AnimateView());
}

TimedRoutine UIViewSuperRv::AnimateView() {
    if (clawline::CanvasGroup* group = CanvasGroup.Get()) {
        group->Alpha = 0;
        UITween::Alpha(*group, 1.0f, 0.05f).SetRealTime();
    }
    // This copy lives in the coroutine's frame and is tested again after the wait.
    Ref<Button> close = CloseButton;
    if (close) close->Node().SetActive(false);
    // A wait in game time would not end here, because the view itself has stopped that clock.
    co_await Wait::RealSeconds(2.5f);
    if (close) close->Node().SetActive(true);
}

void UIViewSuperRv::ShowRV() {
    Ref<UIViewSuperRv> self(this);
    // No failure callback is passed, so a video that cannot play leaves the offer open.
    AdManager::Instance().ShowRewardedAd(
        "super_launch",
        [self] {
            if (UIViewSuperRv* view = self.Get()) view->OnRVClaimed();
        },
        nullptr);
}

void UIViewSuperRv::OnRVClaimed() {
    if (PlayerController* claw = Claw()) claw->ActivateSuperLaunch();
    UIViewSuperRv::Close();
}

void UIViewSuperRv::Reject() {
    UIViewSuperRv::Close();
}

void UIViewSuperRv::OnClose() {
    if (PlayerController* claw = Claw()) claw->PlayerState = LastState;
    Time::SetTimeScale(1.0f);
}

} // namespace clawline
