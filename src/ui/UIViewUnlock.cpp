/*
 * Offers one random skin the player lacks and hands it over once a rewarded video has paid. OnOpen
 * draws the skin into OfferedSkin, and OnRVUnlock later grants that same one, so picture and prize
 * agree. With nothing left to draw, the canvas is switched off and no animation starts. OnClose
 * clears the unlock progress and saves.
 */
#include "ui/UIViewUnlock.h"

#include "ads/AdManager.h"
#include "game/GameManager.h"
#include "game/save/PersistentData.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/scene/SceneNode.h"
#include "platform/time/Time.h"
#include "platform/time/Tween.h"
#include "platform/time/Wait.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/UITween.h"
#include "player/ClawSkin.h"
#include "player/PlayerController.h"
#include "ui/UIController.h"
#include "ui/UIViewEnd.h"

#include <algorithm>
#include <vector>

namespace clawline {

namespace {

// Scaled by the frame time in OnFrame: at 60 frames a second it comes to about -0.58 degrees a
// frame.
constexpr float GLOW_DEGREES_PER_SECOND = -35.0f;

PlayerController* Claw() {
    GameManager* manager = GameManager::Find();
    return manager ? manager->Player.Get() : nullptr;
}

} // namespace

// Gathers the missing skins first and draws once from that list, so there is no redrawing when few
// are left.
std::optional<SkinType> UIViewUnlock::DrawUnowned(std::span<const SkinType> owned) {
    std::vector<SkinType> unowned;
    // Relies on the SkinType values running from 0 to SKIN_TYPE_COUNT - 1 without gaps.
    for (int i = 0; i < SKIN_TYPE_COUNT; ++i) {
        const auto skin = static_cast<SkinType>(i);
        if (std::find(owned.begin(), owned.end(), skin) == owned.end()) unowned.push_back(skin);
    }
    if (unowned.empty()) return std::nullopt;
    // The list's size is passed as the upper bound, so Range has to leave that bound out for the
    // index to stay inside. With three skins left the index is 0, 1 or 2.
    return unowned[static_cast<std::size_t>(Random::Range(0, static_cast<int>(unowned.size())))];
}

void UIViewUnlock::Init(UIController& uiController) {
    UIView<UIViewUnlock>::Init(uiController);
    Ref<UIViewUnlock> self(this);
    if (Button* claim = ClaimButton.Get())
        claim->OnClick.Add([self] {
            if (UIViewUnlock* view = self.Get()) view->ShowRV();
        });
    if (Button* close = CloseButton.Get())
        close->OnClick.Add([self] {
            if (UIViewUnlock* view = self.Get()) view->RejectUnlock();
        });
}

void UIViewUnlock::OnOpen() {
    if (!SetReward()) {
        // Nothing to give: the offer stays off screen, and the end view, waiting for it to
        // close, goes on at once. The progress is left as it is; it has no use any more.
        Log::Warning("[UIViewUnlock] Every skin is owned; there is no skin to offer");
        if (clawline::Canvas* canvas = _Canvas.Get()) canvas->SetEnabled(false);
        return;
    }
    if (Button* claim = ClaimButton.Get())
        Tween::Scale(claim->Node(), 1.15f, 0.5f).SetLoops(-1, LoopType::Yoyo);
    StartRoutine(AnimateView());
}

bool UIViewUnlock::SetReward() {
    const std::optional<SkinType> drawn = DrawUnowned(PersistentData::PlayerData().UnlockedSkins);
    if (!drawn) return false;
    // Kept for OnRVUnlock, which runs much later, after the video.
    OfferedSkin = *drawn;
    // The picture comes from the claw's own copy of the skin. If the claw or that skin is missing
    // the old picture stays, but the offer still stands.
    if (Image* image = UnlockImage.Get())
        if (PlayerController* claw = Claw())
            if (ClawSkin* skin = claw->GetSkin(OfferedSkin)) image->SetSprite(skin->Sprite);
    return true;
}

TimedRoutine UIViewUnlock::AnimateView() {
    if (clawline::CanvasGroup* group = CanvasGroup.Get()) {
        group->Alpha = 0;
        UITween::Alpha(*group, 1.0f, 0.1f);
    }
    Ref<Button> close = CloseButton;
    if (close) close->Node().SetActive(false);
    if (SceneNode* container = UnlockContainer.Get()) {
        // Starts at a quarter size, waits 0.1 s, overshoots to 1.15 in 0.15 s and settles at 1 in
        // another 0.1 s, about 0.35 s in all.
        container->SetLocalScale(Vec3::One() * 0.25f);
        Ref<SceneNode> held(container);
        Tween::Scale(*container, 1.15f, 0.15f).SetDelay(0.1f).OnComplete([held] {
            if (SceneNode* n = held.Get()) Tween::Scale(*n, 1.0f, 0.1f);
        });
    }
    co_await Wait::Seconds(2.5f);
    if (close) close->Node().SetActive(true);
}

void UIViewUnlock::OnFrame() {
    if (!IsActive()) return;
    if (SceneNode* glow = Glow.Get())
        glow->SetLocalRotation(glow->LocalRotation() *
                               Quat::Euler(0, 0, GLOW_DEGREES_PER_SECOND * Time::DeltaTime()));
}

void UIViewUnlock::ShowRV() {
    Ref<UIViewUnlock> self(this);
    AdManager::Instance().ShowRewardedAd(
        "unlock_skin",
        [self] {
            if (UIViewUnlock* view = self.Get()) view->OnRVUnlock();
        },
        nullptr);
}

void UIViewUnlock::OnRVUnlock() {
    PlayerData& data = PersistentData::PlayerData();
    PlayerController* claw = Claw();
    // The old skin is found through CurrentSkin, so it has to be hidden before that field is
    // overwritten.
    if (claw)
        if (ClawSkin* old = claw->GetSkin(data.CurrentSkin)) old->Node().SetActive(false);
    data.CurrentSkin = OfferedSkin;
    data.UnlockedSkins.push_back(OfferedSkin);
    // Saved before the views are touched, so the skin is already on record when the offer closes.
    PersistentData::Save();
    if (claw) claw->SetSkin();
    if (UIViewEnd* end = UIViewEnd::Instance()) end->UpdateLockedImage();
    UIViewUnlock::Close();
}

void UIViewUnlock::RejectUnlock() {
    UIViewUnlock::Close();
}

void UIViewUnlock::OnClose() {
    // Runs for a claimed and a declined offer alike, so neither path has to reset the progress
    // itself.
    PersistentData::PlayerData().UnlockProgress = 0;
    PersistentData::Save();
}

} // namespace clawline
