/*
 * Runs the end-of-stage screen as a chain of routines. Opening it settles the result and credits a
 * win's coins at once; the animation that follows only shows money already in the balance.
 * AnimateOpen then waits for the unlock bar, and for the unlock offer if the bar fills, before it
 * starts the meter and finally shows the continue button. Earnings, the factor and the tween are
 * shared: the meter routine updates the factor until the video button kills the tween, and the
 * claim pays from what was left.
 */
#include "ui/UIViewEnd.h"

#include "ads/AdManager.h"
#include "economy/CurrencyManager.h"
#include "economy/EffectMgr.h"
#include "game/GameManager.h"
#include "game/SceneLoader.h"
#include "game/save/PersistentData.h"
#include "platform/core/Mathf.h"
#include "platform/scene/SceneNode.h"
#include "platform/services/Strings.h"
#include "platform/time/Time.h"
#include "platform/time/Wait.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UITween.h"
#include "player/ClawSkin.h"
#include "player/PlayerController.h"
#include "ui/UICoinFly.h"
#include "ui/UIConfetti.h"
#include "ui/UIController.h"
#include "ui/UIViewTop.h"
#include "ui/UIViewUnlock.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace clawline {

namespace {

using TavrinLocalization::Strings;

constexpr float GLOW_DEGREES_PER_SECOND = -35.0f;
constexpr ColorRGBA DIED_RED{1, 0, 0, 1};

// Clamps while still in 64 bits, so the narrowing to int cannot overflow.
int Saturated(std::int64_t coins) {
    return static_cast<int>(std::clamp<std::int64_t>(coins, 0, PersistentData::MAX_CURRENCY));
}

std::string EarningsText(int coins) {
    return "+" + std::to_string(coins) + "  <sprite=0>";
}

void SetText(const Ref<Text>& label, std::string text) {
    if (Text* t = label.Get()) t->SetText(std::move(text));
}

void SetActive(SceneNode* node, bool active) {
    if (node) node->SetActive(active);
}

// Returns null for an empty reference, which SetActive accepts, so callers can chain the two
// without a check.
template <typename T> SceneNode* NodeOf(const Ref<T>& ref) {
    T* object = ref.Get();
    return object ? &object->Node() : nullptr;
}

} // namespace

// For example, 10 kills, stage 2 and level 7 give (10 + 2) x 5 + 7 x 2 = 74.
int UIViewEnd::StageEarnings(int kills, int totalStage, int totalLevel) {
    return Saturated((std::int64_t{kills} + totalStage) * 5 + std::int64_t{totalLevel} * 2);
}

int UIViewEnd::MultipliedEarnings(int earnings, int factor) {
    return Saturated(std::int64_t{earnings} * factor);
}

// Folds one swing around its middle: an elapsed part of 0 gives 1, 0.25 gives 0.5, 0.5 gives 0 and
// 1 gives 1 again.
float UIViewEnd::GetPercent(float elapsedDirectionalPercentage) {
    return std::abs(1.0f - 2.0f * std::abs(elapsedDirectionalPercentage));
}

// Each upper bound belongs to its own band, so 0.5 gives 4 and anything just above it gives 3. The
// best factor sits around the middle of the swing and the lowest at both ends.
int UIViewEnd::GetRVSliderAmount(float percent, int current) {
    if (percent >= 0.0f && percent <= 0.2f) return 5;
    if (percent > 0.2f && percent <= 0.5f) return 4;
    if (percent > 0.5f && percent <= 0.8f) return 3;
    if (percent > 0.8f) return 2;
    return current;
}

std::string UIViewEnd::PercentText(float progress) {
    return std::to_string(static_cast<int>(std::nearbyint(progress * 100.0f))) + "%";
}

void UIViewEnd::Init(UIController& uiController) {
    // The base call comes first: it makes this the instance and finds the canvas that opening and
    // closing switch.
    UIView<UIViewEnd>::Init(uiController);
    Ref<UIViewEnd> self(this);
    if (Button* rv = CoinRVButton.Get())
        rv->OnClick.Add([self] {
            if (UIViewEnd* view = self.Get()) view->OnCoinRVClick();
        });
    if (Button* next = ContinueButton.Get())
        next->OnClick.Add([self] {
            if (UIViewEnd* view = self.Get()) view->OnClickContinue();
        });
}

void UIViewEnd::OnOpen() {
    GameManager* manager = GameManager::Find();
    // A missing manager counts as a loss, so the win branch can use the manager without another
    // check.
    PlayerWin = manager && manager->CurrentState == LevelState::Win;
    PlayerData& data = PersistentData::PlayerData();
    // The counter starts from the balance before this payout; the coins bring it up.
    _balanceBefore = CurrencyManager::Currency();
    if (UICoinFly* fly = CoinFly.Get()) fly->ShowBalance(_balanceBefore);
    if (PlayerWin) {
        Earnings = StageEarnings(data.CurrentKills, data.TotalStage, data.TotalLevel);
        CurrencyManager::Transaction(BankTransaction::Give, Earnings);
        SetText(CoinEarnings, EarningsText(Earnings));
        SetText(TotalKillsText, "x" + std::to_string(data.CurrentKills));
        // Cleared only after the payout and the label have read it, and before the save, so the
        // saved file holds the reset count.
        data.CurrentKills = 0;
        PersistentData::Save();
        PlayerController* player = manager->Player.Get();
        NoHits = player && player->Health >= PlayerData::MAX_HEALTH;
        SetText(HeaderText, Strings::Get(NoHits ? "PERFECT" : "SUCCESS"));
        SetActive(NodeOf(DamageText), NoHits);
    } else {
        SetText(HeaderText, Strings::Get("YOU_DIED"));
        if (Text* header = HeaderText.Get()) header->Color = DIED_RED;
        SetActive(NodeOf(DamageText), false);
        SetActive(Glow.Get(), false);
        SetActive(TotalKillsObject.Get(), false);
    }
    SetActive(Meter.Get(), false);
    SetActive(NodeOf(CoinRVButton), false);
    if (Slider* slider = ProgressSlider.Get()) slider->SetValue(data.UnlockProgress);
    SetText(UnlockPercentText, PercentText(data.UnlockProgress));
    StartRoutine(AnimateOpen());
}

// The second scale starts from the first one's completion and looks the node up again, since it
// may be gone by then.
void UIViewEnd::Pop(SceneNode& node, float peak, float up, float down) {
    Ref<SceneNode> held(&node);
    Tween::Scale(node, peak, up).OnComplete([held, down] {
        if (SceneNode* n = held.Get()) Tween::Scale(*n, 1.0f, down);
    });
}

// The view stays transparent for the first second, while its canvas is already enabled. The later
// steps depend on their order: the meter must not start before the unlock routine has finished,
// because that routine may hide this whole view for the offer.
TimedRoutine UIViewEnd::AnimateOpen() {
    if (clawline::CanvasGroup* group = CanvasGroup.Get()) group->Alpha = 0;
    SetActive(NodeOf(ContinueButton), false);
    if (SceneNode* header = NodeOf(HeaderText)) header->SetLocalScale(Vec3::One() * 0.5f);
    if (SceneNode* next = NodeOf(ContinueButton)) next->SetLocalScale(Vec3::One() * 0.5f);
    const PlayerData& data = PersistentData::PlayerData();
    bool showUnlock = false;
    // The bar is left out once all skins are owned, and also after a loss, which adds no progress.
    if (static_cast<int>(data.UnlockedSkins.size()) < GameManager::MaxSkins) {
        showUnlock = PlayerWin;
        if (!PlayerWin) SetActive(NodeOf(ProgressSlider), false);
    } else {
        SetActive(NodeOf(ProgressSlider), false);
    }
    co_await Wait::Seconds(1.0f);

    AdManager::Instance().ShowInterstitial("LevelEnd", nullptr, nullptr);
    UIViewTop::Close();
    if (clawline::CanvasGroup* group = CanvasGroup.Get()) UITween::Alpha(*group, 1.0f, 0.1f);
    co_await Wait::Seconds(0.1f);

    if (SceneNode* header = NodeOf(HeaderText)) Pop(*header, 1.25f, 0.15f, 0.1f);
    if (PlayerWin) {
        if (UIConfetti* confetti = Confetti.Get()) confetti->Burst();
        // The balance already includes the earnings, so the counter runs from the value stored
        // before the payout to the current one.
        FlyCoins(UICoinFly::CoinsFor(Earnings), _balanceBefore, CurrencyManager::Currency());
    }
    if (showUnlock) co_await Wait::Finished(StartRoutine(IncreaseUnlockProgress()));

    if (PlayerWin) {
        SetActive(Meter.Get(), true);
        StartMeter();
        if (Button* rv = CoinRVButton.Get()) {
            Tween::Scale(rv->Node(), 1.1f, 0.35f).SetLoops(-1, LoopType::Yoyo);
            rv->Node().SetActive(true);
        }
        SetText(ContinueText, "<sprite=0> " + std::to_string(Earnings));
    } else {
        SetText(ContinueText, Strings::Get("CONTINUE"));
    }
    co_await Wait::Seconds(2.5f);

    if (SceneNode* next = NodeOf(ContinueButton)) {
        next->SetActive(true);
        Pop(*next, 1.15f, 0.15f, 0.1f);
    }
}

TimedRoutine UIViewEnd::IncreaseUnlockProgress() {
    co_await Wait::Seconds(0.5f);
    PlayerData& data = PersistentData::PlayerData();
    // With at most one skin a win adds 0.65, otherwise 0.5, so two plain wins fill an empty bar
    // either way. A perfect win adds 0.15 more: 0.8 or 0.65.
    float step = data.UnlockedSkins.size() > 1 ? 0.5f : 0.65f;
    if (NoHits) step += 0.15f;
    data.UnlockProgress = Mathf::Clamp(data.UnlockProgress + step, 0.0f, 1.0f);
    // Saved before the bar moves, so leaving during the animation does not lose the progress.
    PersistentData::Save();
    if (Slider* slider = ProgressSlider.Get()) {
        Ref<Slider> held(slider);
        // The callback holds references rather than this view, and the label follows the slider's
        // moving value instead of the final one.
        Ref<Text> percent = UnlockPercentText;
        UITween::SliderValue(*slider, data.UnlockProgress, 0.75f)
            .SetEase(Ease::Linear)
            .OnUpdate([held, percent] {
                if (Slider* s = held.Get()) SetText(percent, PercentText(s->Value()));
            });
    }
    co_await Wait::Seconds(1.0f);
    if (data.UnlockProgress < 1.0f) co_return;

    Ref<clawline::Canvas> canvas = _Canvas;
    if (clawline::CanvasGroup* group = CanvasGroup.Get())
        UITween::Alpha(*group, 0.0f, 0.1f).OnComplete([canvas] {
            if (clawline::Canvas* c = canvas.Get()) c->SetEnabled(false);
        });
    // As long as the fade, so the offer opens when this view has faded out.
    co_await Wait::Seconds(0.1f);

    UIViewUnlock::Open();
    while (UIViewUnlock::IsActive())
        co_await Wait::NextFrame();

    // The canvas is switched directly because Open would run OnOpen again and pay the stage a
    // second time.
    if (clawline::Canvas* c = _Canvas.Get()) c->SetEnabled(true);
    if (clawline::CanvasGroup* group = CanvasGroup.Get()) UITween::Alpha(*group, 1.0f, 0.1f);
}

void UIViewEnd::StartMeter() {
    SceneNode* arrow = MeterArrow.Get();
    if (!arrow) return;
    // Each leg of the swing takes one second and the loop has no end; only a kill stops it.
    ArrowRotTween = Tween::LocalRotate(*arrow, {0, 0, -40}, 1.0f)
                        .SetEase(Ease::Linear)
                        .SetLoops(-1, LoopType::Yoyo);
    StartRoutine(UpdateRVAmount());
}

TimedRoutine UIViewEnd::UpdateRVAmount() {
    // Ends by itself once the tween is killed, leaving the last factor and amount in place for the
    // claim.
    while (ArrowRotTween.IsActive()) {
        const float percent = GetPercent(ArrowRotTween.ElapsedDirectionalPercentage());
        EarningsRVMulti = GetRVSliderAmount(percent, EarningsRVMulti);
        SetText(RVSliderAmount, std::to_string(MultipliedEarnings(Earnings, EarningsRVMulti)));
        co_await Wait::NextFrame();
    }
}

void UIViewEnd::OnCoinRVClick() {
    Ref<UIViewEnd> self(this);
    AdManager::Instance().ShowRewardedAd(
        "coin_multi",
        [self] {
            if (UIViewEnd* view = self.Get()) view->OnCoinRVClaimed();
        },
        nullptr);
    ArrowRotTween.Kill();
}

void UIViewEnd::OnCoinRVClaimed() {
    const int total = MultipliedEarnings(Earnings, EarningsRVMulti);
    const int before = CurrencyManager::Currency();
    // The stage's own earnings were paid on opening, so only the difference is added: 74 at a
    // factor of 4 makes 296, and 222 is paid here.
    CurrencyManager::Transaction(BankTransaction::Give, total - Earnings);
    PersistentData::Save();
    Button* rv = CoinRVButton.Get();
    // The payment and save are done by now; a missing button skips only the visuals.
    if (!rv) return;
    rv->Node().SetActive(false);
    _shownEarnings = Earnings;
    Ref<Text> label = CoinEarnings;
    Ref<UIViewEnd> self(this);
    // Counts the label up from the plain earnings to the total through _shownEarnings, with a
    // haptic tick on each update. Earnings itself stays unchanged.
    Tween::Int(
        Id(), [self] { return self ? self->_shownEarnings : 0; },
        [self, label](int value) {
            if (UIViewEnd* view = self.Get()) view->_shownEarnings = value;
            EffectMgr::HapticVibrate(VibrateType::Selection);
            SetText(label, EarningsText(value));
        },
        total, 0.35f)
        .SetEase(Ease::Linear);
    SetText(ContinueText, Strings::Get("CONTINUE"));
    FlyCoins(UICoinFly::CoinsFor(total - Earnings), before, CurrencyManager::Currency());
}

void UIViewEnd::FlyCoins(int coins, int from, int to) {
    UICoinFly* fly = CoinFly.Get();
    Text* label = CoinEarnings.Get();
    if (!fly) return;
    // Without a label the coins have no starting point, so the counter jumps straight to the new
    // balance.
    if (label)
        fly->Fly(RectTransform::Of(label->Node()), coins, from, to);
    else
        fly->ShowBalance(to);
}

void UIViewEnd::OnClickContinue() {
    EffectMgr::HapticVibrate(VibrateType::Light);
    // Only a loss resets the level progress, and it must happen before the reload so the new scene
    // starts from it.
    if (!PlayerWin)
        if (GameManager* manager = GameManager::Find()) manager->ResetLevelProgress();
    SceneLoader::Instance().ReloadScene();
}

void UIViewEnd::UpdateLockedImage() {
    SetActive(NodeOf(LockImage), false);
    Image* image = UnlockedImage.Get();
    if (!image) return;
    image->Node().SetActive(true);
    // The picture comes from the skin the player wears now; if any link is missing, the image
    // keeps its old sprite.
    if (GameManager* manager = GameManager::Find())
        if (PlayerController* player = manager->Player.Get())
            if (ClawSkin* skin = player->Skin.Get()) image->SetSprite(skin->Sprite);
}

void UIViewEnd::OnFrame() {
    // Scaled by the frame time, so the glow turns at the same speed at any frame rate.
    if (SceneNode* glow = Glow.Get())
        glow->SetLocalRotation(glow->LocalRotation() *
                               Quat::Euler(0, 0, GLOW_DEGREES_PER_SECOND * Time::DeltaTime()));
}

} // namespace clawline
