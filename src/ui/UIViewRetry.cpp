/*
 * Offers a replay of the lost level for a rewarded video. Opening starts two routines: one counts
 * down and then closes the view, the other holds the close button back for two seconds. Closing
 * leads through OnClose to the end view. Asking for the video stops the countdown, and the reward
 * reloads the scene instead of closing the view.
 */
#include "ui/UIViewRetry.h"

#include "ads/AdManager.h"
#include "game/GameManager.h"
#include "game/SceneLoader.h"
#include "game/save/PersistentData.h"
#include "platform/scene/SceneNode.h"
#include "platform/time/Tween.h"
#include "platform/time/Wait.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UITween.h"
#include "services/Analytics.h"
#include "ui/UIController.h"
#include "ui/UIViewEnd.h"

#include <string>

namespace clawline {

namespace {

// Shared by the number, the dial's fill and the closing wait, so that they end together. The start
// value 4 in Countdown is this minus one and has to change with it.
constexpr float COUNTDOWN_SECONDS = 5.0f;

} // namespace

void UIViewRetry::Init(UIController& uiController) {
    UIView<UIViewRetry>::Init(uiController);
    if (Button* close = CloseButton.Get()) close->OnClick.Add([] { UIViewRetry::Close(); });
    Ref<UIViewRetry> self(this);
    if (Button* retry = RetryButton.Get())
        retry->OnClick.Add([self] {
            if (UIViewRetry* view = self.Get()) view->ShowRV();
        });
}

void UIViewRetry::OnOpen() {
    CountdownRoutine = StartRoutine(Countdown());
    StartRoutine(AnimateView());
}

TimedRoutine UIViewRetry::Countdown() {
    if (Image* fill = CountdownFill.Get()) fill->SetFillAmount(1.0f);
    if (SceneNode* timer = Timer.Get()) {
        // Opened again, the pulse starts over from the dial's own size.
        Tween::KillTarget(timer->Id());
        timer->SetLocalScale(Vec3::One());
        Tween::Scale(*timer, 1.15f, 0.5f).SetLoops(-1, LoopType::Yoyo);
    }
    _count = 4;
    Ref<UIViewRetry> self(this);
    Ref<Text> label = CountdownText;
    if (Text* text = label.Get()) text->SetText(std::to_string(_count + 1));
    // The label is always one above _count: it starts at 4 and reads 5, is at 2 and reads 3 after
    // 2.5 seconds, and ends at 0 reading 1.
    Tween::Int(
        Id(), [self] { return self ? self->_count : 0; },
        [self, label](int value) {
            if (UIViewRetry* view = self.Get()) view->_count = value;
            if (Text* text = label.Get()) text->SetText(std::to_string(value + 1));
        },
        0, COUNTDOWN_SECONDS)
        .SetEase(Ease::Linear);
    if (Image* fill = CountdownFill.Get())
        UITween::FillAmount(*fill, 0.0f, COUNTDOWN_SECONDS).SetEase(Ease::Linear);
    co_await Wait::Seconds(COUNTDOWN_SECONDS);
    UIViewRetry::Close();
}

TimedRoutine UIViewRetry::AnimateView() {
    // The routine keeps its own Ref across the wait and tests it again afterwards, since the
    // button may be gone by then.
    Ref<Button> close = CloseButton;
    if (close) close->Node().SetActive(false);
    co_await Wait::Seconds(2.0f);
    if (close) close->Node().SetActive(true);
}

void UIViewRetry::ShowRV() {
    Ref<UIViewRetry> self(this);
    AdManager::Instance().ShowRewardedAd(
        "retry_level",
        [self] {
            if (UIViewRetry* view = self.Get()) view->OnRVRetry();
        },
        nullptr);
    // Without this the countdown would reach its Close during the video and bring up the end view.
    StopRoutine(CountdownRoutine);
}

void UIViewRetry::OnRVRetry() {
    const PlayerData& data = PersistentData::PlayerData();
    Analytics::LogLevel(Analytics::LevelState::Restart, data.TotalLevel, data.LevelAttempt);
    // A static member, so the mark outlives the scene reload that follows.
    GameManager::RetryUsed = true;
    SceneLoader::Instance().ReloadScene();
}

void UIViewRetry::OnClose() {
    // Keeps a countdown still waiting from closing the view a second time, and AnimateView from
    // showing the button after the view has closed.
    StopAllRoutines();
    UIViewEnd::Open();
}

} // namespace clawline
