/*
 * Runs the skin shop, whose buttons are built from the player's own skin nodes on the first
 * opening. Coin and video unlocks both end in UnlockRandom, which records a skin, puts it on
 * through SwapSkin and then checks whether the tab has more to give. OnOpen borrows the camera,
 * the top bar and the other views' alpha, and OnClose hands them back, so a change to one needs
 * its counterpart in the other. The saved count of colour switches decides, through
 * UpdateColorButton, whether the next switch is free or needs a video.
 */
#include "ui/UIViewShop.h"

#include "ads/AdManager.h"
#include "economy/CurrencyManager.h"
#include "economy/EffectMgr.h"
#include "game/GameManager.h"
#include "game/save/PersistentData.h"
#include "game/states/GameStateMgr.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "platform/services/Services.h"
#include "platform/services/TavrinAnalytics.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UITween.h"
#include "player/CameraController.h"
#include "player/ClawSkin.h"
#include "player/PlayerController.h"
#include "ui/SkinSwapButton.h"
#include "ui/UIController.h"
#include "ui/UIViewGame.h"
#include "ui/UIViewMenu.h"
#include "ui/UIViewTop.h"

#include <string>

namespace clawline {

namespace {

// Null when there is no game manager or no player; callers have to test for it.
PlayerController* Player() {
    GameManager* manager = GameManager::Find();
    return manager ? manager->Player.Get() : nullptr;
}

SceneNode* CameraNode() {
    CameraController* rig = CameraController::Find();
    Camera* camera = rig ? rig->Camera.Get() : nullptr;
    return camera ? &camera->Node() : nullptr;
}

/// The menu and in-game views fade out while the shop shows the claw, and back in after.
void SetViewsAlpha(float alpha) {
    // Only the alpha changes here; the views are neither closed nor deactivated by this.
    if (UIViewMenu* menu = UIViewMenu::Instance())
        if (CanvasGroup* group = menu->GetComponent<CanvasGroup>()) group->Alpha = alpha;
    if (UIViewGame* game = UIViewGame::Instance())
        if (CanvasGroup* group = game->GetComponent<CanvasGroup>()) group->Alpha = alpha;
}

void SetActive(const Ref<Button>& button, bool active) {
    if (Button* b = button.Get()) b->Node().SetActive(active);
}

} // namespace

void UIViewShop::Init(UIController& uiController) {
    UIView<UIViewShop>::Init(uiController);
    Ref<UIViewShop> self(this);
    // The index is captured by value, so each tab's handler keeps its own. It is also the Rarity
    // value by which SpawnContent sorts the skins.
    for (std::size_t i = 0; i < SkinGroup.size(); ++i)
        if (SkinGroupButton* tab = SkinGroup[i].Button.Get())
            if (Button* button = tab->Button.Get())
                button->OnClick.Add([self, i] {
                    if (UIViewShop* shop = self.Get()) shop->ToggleContent(i);
                });
    if (SceneNode* message = CantAffordText.Get()) message->SetActive(false);
    if (Button* coins = CoinUnlockRandom.Get())
        coins->OnClick.Add([self] {
            if (UIViewShop* shop = self.Get()) shop->TryPurchase();
        });
    if (Button* video = RvUnlockButton.Get())
        video->OnClick.Add([self] {
            if (UIViewShop* shop = self.Get()) shop->ShowRandomUnlockRV();
        });
    if (Button* close = CloseButton.Get()) close->OnClick.Add([] { UIViewShop::Close(); });
}

// A skin's position among the children of SkinParent is its SkinType and its button's id, so the
// order of those nodes must match the enum. The child at index 4 becomes SkinType 4, and with a
// Rarity value of 1 its button goes under SkinGroup[1]. A child without a ClawSkin gets no button
// but still uses up its index.
void UIViewShop::SpawnContent() {
    PlayerController* player = Player();
    SceneNode* skins = player ? player->SkinParent.Get() : nullptr;
    if (!skins || !SkinSwapButtonPrefab) return;
    const SkinType worn = PersistentData::PlayerData().CurrentSkin;
    const std::vector<SceneNode*> children = skins->Children();
    for (std::size_t i = 0; i < children.size(); ++i) {
        const ClawSkin* skin = children[i]->GetComponent<ClawSkin>();
        if (!skin) continue;
        const auto group = static_cast<std::size_t>(skin->Rarity);
        // A rarity beyond the last tab yields no content, and the skin is left out of the shop.
        SkinContent* content = group < SkinGroup.size() ? SkinGroup[group].Content.Get() : nullptr;
        if (!content) continue;
        SceneNode& copy = SkinSwapButtonPrefab(GetScene(), &content->Node());
        const auto type = static_cast<SkinType>(i);
        content->AddSkin(type);
        SkinSwapButton* button = copy.GetComponent<SkinSwapButton>();
        if (!button) continue;
        button->Setup(static_cast<int>(i), skin->Sprite);
        // Remembered so that the first SwapSkin can refresh the button of the skin being taken
        // off.
        if (type == worn) CurrentButton = button;
    }
}

void UIViewShop::OnOpen() {
    // An empty CurrentGroup marks the first opening. Later openings skip this block, which keeps
    // the buttons from being copied twice and leaves the last tab selected.
    if (!CurrentGroup) {
        CurrentGroup = 0;
        SpawnContent();
        ToggleContent(0);
    }
    if (Text* price = SkinCostText.Get()) price->SetText("<sprite=0> " + std::to_string(SkinCost));
    SetViewsAlpha(0.0f);
    if (SceneNode* camera = CameraNode()) {
        // Stored before the camera moves, and also when CamPos is unset, because OnClose restores
        // the pose in both cases.
        OldCamPos = camera->LocalPosition();
        OldCamRot = camera->LocalRotation();
        if (SceneNode* pose = CamPos.Get()) {
            camera->SetLocalPosition(pose->LocalPosition());
            camera->SetLocalRotation(pose->LocalRotation());
        }
    }
    if (UIViewTop* top = UIViewTop::Instance()) {
        top->ToggleShopButtons(false);
        if (Button* reset = top->ResetButton.Get()) {
            // The button may already be hidden, so its state is kept for OnClose to restore
            // instead of simply showing it.
            ResetEnabled = reset->Node().ActiveSelf();
            reset->Node().SetActive(false);
        }
    }
    // Repeated at each opening, since playing on between visits can unlock skins too.
    CheckAvailable();
    UpdateColorButton();
    AdManager::Instance().HideCrossPromo();
    Services::Get<TavrinAnalytics>().ShopEntered("shop");
}

void UIViewShop::OnClose() {
    SetViewsAlpha(1.0f);
    AdManager::Instance().ShowCrossPromo();
    // The game state picks the view to return to; in a state other than these two, none is opened.
    if (GameStateMgr* states = GameStateMgr::Find()) {
        if (states->CurrentState == &GameStateMgr::MenuState)
            UIViewMenu::Open();
        else if (states->CurrentState == &GameStateMgr::GameState)
            UIViewGame::Open();
    }
    if (SceneNode* camera = CameraNode()) {
        camera->SetLocalPosition(OldCamPos);
        camera->SetLocalRotation(OldCamRot);
    }
    if (UIViewTop* top = UIViewTop::Instance()) {
        top->ToggleShopButtons(true);
        if (Button* reset = top->ResetButton.Get()) reset->Node().SetActive(ResetEnabled);
    }
}

void UIViewShop::ToggleContent(std::size_t group) {
    // Returns before the vibration, so a tap on the selected tab gives no feedback either.
    if (group >= SkinGroup.size() || (CurrentGroup && *CurrentGroup == group)) return;
    EffectMgr::HapticVibrate(VibrateType::Selection);
    if (CurrentGroup) {
        clawline::SkinGroup& old = SkinGroup[*CurrentGroup];
        if (SkinContent* content = old.Content.Get()) content->Node().SetActive(false);
        if (SkinGroupButton* tab = old.Button.Get()) tab->ToggleButton(false, NotActiveColor);
    }
    CurrentGroup = group;
    clawline::SkinGroup& now = SkinGroup[group];
    if (SkinContent* content = now.Content.Get()) content->Node().SetActive(true);
    if (SkinGroupButton* tab = now.Button.Get()) tab->ToggleButton(true, ActiveColor);
    // Both shows the coin and the video button, Play shows only the note, and any other type shows
    // only the video button. All three are set anew on each change of tab, because CheckAvailable
    // can hide them but does not show them again.
    SetActive(CoinUnlockRandom, now.UnlockType == UnlockType::Both);
    SetActive(RvUnlockButton, now.UnlockType != UnlockType::Play);
    if (SceneNode* note = KeepPlayingText.Get())
        note->SetActive(now.UnlockType == UnlockType::Play);
    // Comes last, so that it can override the lines above for a tab with nothing left.
    CheckAvailable();
}

void UIViewShop::CheckAvailable() {
    if (!CurrentGroup) return;
    SkinContent* content = SkinGroup[*CurrentGroup].Content.Get();
    // A tab without a content node is treated like one that is sold out.
    if (content && content->Available()) return;
    SetActive(CoinUnlockRandom, false);
    SetActive(RvUnlockButton, false);
    if (SceneNode* note = KeepPlayingText.Get()) note->SetActive(false);
}

void UIViewShop::SwapSkin(SkinType type, SkinSwapButton& newButton) {
    EffectMgr::HapticVibrate(VibrateType::Selection);
    if (PlayerController* player = Player()) player->SwapSkin(type);
    // The old button must be refreshed before CurrentButton is overwritten below, or the reference
    // to it would be lost. The player changes skin first, so both buttons are redrawn after the
    // swap.
    if (SkinSwapButton* current = CurrentButton.Get()) current->RefreshButton();
    newButton.RefreshButton();
    CurrentButton = newButton;
    UpdateColorButton();
}

void UIViewShop::TryPurchase() {
    // CanUse only asks and Use spends, so a refusal leaves the balance as it was.
    if (!CurrencyManager::Transaction(BankTransaction::CanUse, SkinCost)) {
        ShowCantAfford();
        return;
    }
    CurrencyManager::Transaction(BankTransaction::Use, SkinCost);
    UnlockRandom();
    // The coins just spent also pay for the menu's upgrades, so its buttons have to be redrawn.
    if (UIViewMenu* menu = UIViewMenu::Instance()) menu->RefreshButtons();
}

void UIViewShop::ShowRandomUnlockRV() {
    Ref<UIViewShop> self(this);
    AdManager::Instance().ShowRewardedAd(
        "shop_random_skin",
        [self] {
            // The tab is read when the reward arrives, not when the video was requested.
            if (UIViewShop* shop = self.Get()) shop->UnlockRandom();
        },
        nullptr);
}

void UIViewShop::UnlockRandom() {
    if (!CurrentGroup) return;
    SkinContent* content = SkinGroup[*CurrentGroup].Content.Get();
    if (!content || !content->Available()) {
        Log::Warning("[UIViewShop] The group has no skin left to unlock");
        CheckAvailable();
        return;
    }
    const SkinType skin = content->GetRandomSkin();
    // Recorded before SwapSkin refreshes the button and before the closing CheckAvailable, so
    // whatever they read from the save already counts the skin as owned.
    PersistentData::PlayerData().UnlockedSkins.push_back(skin);
    for (SceneNode* child : content->Node().Children()) {
        SkinSwapButton* button = child->GetComponent<SkinSwapButton>();
        // SpawnContent set the button up with its skin's number, so the id identifies the skin.
        // Children that are not skin buttons are passed over.
        if (!button || button->Id != static_cast<int>(skin)) continue;
        SwapSkin(skin, *button);
        Reveal(*button);
        break;
    }
    // After the tab's last skin this takes the unlock buttons away.
    CheckAvailable();
}

// The icon grows from nothing to 1.25 in 0.15 seconds and settles at 1.0 in another 0.1. The
// callbacks hold a Ref instead of a pointer, since the node may be destroyed before the tween
// ends.
void UIViewShop::Reveal(SkinSwapButton& button) {
    if (Image* icon = button.Icon.Get()) {
        SceneNode& node = icon->Node();
        node.SetLocalScale(Vec3::Zero());
        Ref<SceneNode> held(&node);
        Tween::Scale(node, 1.25f, 0.15f).OnComplete([held] {
            if (SceneNode* n = held.Get()) Tween::Scale(*n, 1.0f, 0.1f);
        });
    }
    if (Image* burst = RevealBurst.Get()) {
        SceneNode& node = burst->Node();
        node.SetActive(true);
        // The single burst node is shared by all skin buttons, so it is moved to this one. Scale
        // and alpha are reset because the previous run left them at 2.2 and 0.
        node.SetPosition(button.Node().Position());
        node.SetLocalScale(Vec3{0.4f, 0.4f, 1.0f});
        burst->Color.a = 1.0f;
        Tween::Scale(node, Vec3{2.2f, 2.2f, 1.0f}, 0.45f).SetEase(Ease::OutQuad);
        Ref<SceneNode> held(&node);
        UITween::Fade(*burst, 0.0f, 0.45f).SetEase(Ease::InQuad).OnComplete([held] {
            if (SceneNode* n = held.Get()) n->SetActive(false);
        });
    }
}

void UIViewShop::ShowCantAfford() {
    // The message rises from 15 to 35 in 0.5 seconds, starts to fade at 0.55 and is gone at 0.65.
    // Its node then stays active with alpha 0, which is why alpha and position are set back at
    // each start.
    if (CantAffordTween.IsActive()) return;
    SceneNode* message = CantAffordText.Get();
    if (!message) return;
    Text* label = message->GetComponent<Text>();
    if (!label) return;
    message->SetActive(true);
    label->Color.a = 1.0f;
    message->SetLocalPosition({0, 15, 0});
    Tween::LocalMoveY(*message, 35.0f, 0.5f);
    CantAffordTween = UITween::Fade(*label, 0.0f, 0.1f).SetDelay(0.55f);
}

void UIViewShop::UpdateColorButton() {
    Button* button = ColorSwapButton.Get();
    if (!button) return;
    // This method runs at each opening, skin change and colour switch; without the removal one
    // click would fire several handlers. It also drops listeners added elsewhere. SwitchColor gets
    // here from the button's own click, so the event has to allow clearing during a call.
    button->OnClick.RemoveAllListeners();
    PlayerController* player = Player();
    const ClawSkin* skin = player ? player->Skin.Get() : nullptr;
    button->Node().SetActive(skin && skin->ColorType != ColorType::None);
    Ref<UIViewShop> self(this);
    // With two free switches, counts 0 and 1 attach the free handler, and from 2 on the click asks
    // for a video.
    if (PersistentData::PlayerData().ColorsSwitched < FREE_COLOR_SWITCHES) {
        if (SceneNode* icon = ColorSwapAdIcon.Get()) icon->SetActive(false);
        button->OnClick.Add([self] {
            if (UIViewShop* shop = self.Get()) shop->SwitchColor();
        });
    } else {
        if (SceneNode* icon = ColorSwapAdIcon.Get()) icon->SetActive(true);
        button->OnClick.Add([self] {
            if (UIViewShop* shop = self.Get()) shop->RV_SwitchColor();
        });
    }
}

void UIViewShop::RV_SwitchColor() {
    Ref<UIViewShop> self(this);
    AdManager::Instance().ShowRewardedAd(
        "color_switch",
        [self] {
            if (UIViewShop* shop = self.Get()) shop->SwitchColorRV();
        },
        nullptr);
}

void UIViewShop::SwitchColorRV() {
    // SwitchColor then raises the count to 1, so after the switch earned by the video one more is
    // free before the next video.
    PersistentData::PlayerData().ColorsSwitched = 0;
    SwitchColor();
}

void UIViewShop::SwitchColor() {
    PlayerData& data = PersistentData::PlayerData();
    PlayerController* player = Player();
    const int colors = player ? static_cast<int>(player->Colors.size()) : 0;
    data.ColorsSwitched += 1;
    data.CurrentColor += 1;
    // With five colours, index 4 goes to 5 and wraps to 0. Without a player the number of colours
    // is 0, so the index ends at 0.
    if (data.CurrentColor >= colors) data.CurrentColor = 0;
    PersistentData::Save();
    // SwapColor takes no argument, so the new index has to be stored first.
    if (player) player->SwapColor();
    EffectMgr::HapticVibrate(VibrateType::Selection);
    // Has to follow the count's increase, or the button would keep the free handler for one click
    // too many.
    UpdateColorButton();
}

} // namespace clawline
