#pragma once

#include "platform/scene/Ref.h"
#include "platform/time/TimedRoutine.h"
#include "platform/time/Tween.h"
#include "ui/UIView.h"

#include <string>

namespace clawline {

class Button;
class CanvasGroup;
class Image;
class SceneNode;
class Slider;
class Text;
class UICoinFly;
class UIConfetti;

/// The result of a stage. On a win it pays the stage's coins, offers a video that multiplies
/// them by the factor a swinging arrow points at, and fills the skin-unlock bar, handing over
/// to the unlock offer when it is full; on a loss it only shows the result. Continue reloads
/// the scene: the next stage, or the lost one again from its first level.
class UIViewEnd final : public UIView<UIViewEnd> {
public:
    /// Fades the whole view.
    Ref<clawline::CanvasGroup> CanvasGroup;
    /// "PERFECT", "SUCCESS" or "YOU_DIED".
    Ref<Text> HeaderText;
    /// Shown for a perfect result only.
    Ref<Text> DamageText;
    /// Turns for ever behind the header.
    Ref<SceneNode> Glow;
    Ref<Button> ContinueButton;
    Ref<Text> ContinueText;
    Ref<Text> UnlockPercentText;
    Ref<Slider> ProgressSlider;
    /// The skin-progress icon once a skin was unlocked by the offer.
    Ref<Image> UnlockedImage;
    Ref<Image> LockImage;
    Ref<SceneNode> TotalKillsObject;
    Ref<Text> TotalKillsText;
    Ref<Text> CoinEarnings;
    /// Asks for the video that multiplies the coins.
    Ref<Button> CoinRVButton;
    /// What the video would pay at the factor the arrow points at now.
    Ref<Text> RVSliderAmount;
    /// Shown on a win only.
    Ref<SceneNode> Meter;
    Ref<SceneNode> MeterArrow;
    /// Coins from the earnings label to the coin counter as they are paid.
    Ref<UICoinFly> CoinFly;
    /// Thrown over a won stage.
    Ref<UIConfetti> Confetti;

    /// Swings the arrow; killed by the video button, which freezes the factor.
    Tween ArrowRotTween;
    /// Won with the claw at full health.
    bool NoHits = false;
    bool PlayerWin = false;
    /// Coins paid for the stage: never more than a balance can hold, since a balance stops
    /// there.
    int Earnings = 0;
    /// The factor the arrow points at: 2 to 5.
    int EarningsRVMulti = 2;

    void Init(UIController& uiController) override;
    /// The unlock offer paid a skin: the progress icon shows it.
    void UpdateLockedImage();
    void OnCoinRVClick();
    void OnCoinRVClaimed();
    void OnClickContinue();

    /// The earnings of a stage from the counters after it: (kills + stages) x 5 + levels x 2,
    /// at most what a balance holds. Counted in 64 bits: the save file lets each counter come
    /// near a billion, and the sum would overflow an int.
    static int StageEarnings(int kills, int totalStage, int totalLevel);
    /// Earnings x factor, at most what a balance holds.
    static int MultipliedEarnings(int earnings, int factor);
    /// 0 in the middle of the swing, 1 at both ends.
    static float GetPercent(float elapsedDirectionalPercentage);
    /// The factor for a meter percent; a percent outside 0..1 keeps the current one.
    static int GetRVSliderAmount(float percent, int current);
    /// The percent label: halves go to the even number.
    static std::string PercentText(float progress);

protected:
    void OnOpen() override;
    void OnFrame() override;

private:
    TimedRoutine AnimateOpen();
    /// Coins fly from the earnings label to the counter, which counts from `from` to `to`.
    void FlyCoins(int coins, int from, int to);
    TimedRoutine IncreaseUnlockProgress();
    TimedRoutine UpdateRVAmount();
    void StartMeter();
    /// Scales to `peak` over `up` seconds, then back to 1 over `down`.
    static void Pop(SceneNode& node, float peak, float up, float down);

    /// The earnings label's count while the video's coins come in.
    int _shownEarnings = 0;
    /// The balance before the stage's coins, where the counter starts.
    int _balanceBefore = 0;
};

} // namespace clawline
