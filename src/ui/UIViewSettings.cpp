/*
 * Pauses the game behind the settings view and hands each control's change to the system that owns
 * the value. OnOpen stops time, disables the player controller and loads the switches from the
 * current settings; OnClose reverses the pause and saves. OnFrame turns Escape into the same Open
 * and Close calls, so the key and the buttons share one path.
 */
#include "ui/UIViewSettings.h"

#include "ads/AdManager.h"
#include "game/GameManager.h"
#include "game/save/PersistentData.h"
#include "game/states/GameStateMgr.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneNode.h"
#include "platform/services/DebugPanel.h"
#include "platform/services/Services.h"
#include "platform/services/TavrinGDPR.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "player/PlayerController.h"
#include "services/DebugSettings.h"
#include "services/SoundManager.h"
#include "ui/UIController.h"
#include "ui/UIToggleSwitch.h"
#include "ui/UIViewMenu.h"
#include "ui/UIViewTop.h"

namespace clawline {

namespace {

void SetClawEnabled(bool enabled) {
    GameManager* manager = GameManager::Find();
    if (!manager) return;
    if (PlayerController* player = manager->Player.Get()) player->SetEnabled(enabled);
}

} // namespace

void UIViewSettings::Init(UIController& uiController) {
    UIView<UIViewSettings>::Init(uiController);
    // Replaces the header's default, which therefore counts only until Init has run.
    UnlockTaps = DebugSettings::Shipped().UnlockTaps;
    Ref<UIViewSettings> self(this);
    if (UIToggleSwitch* vibrate = VibrateButton.Get())
        vibrate->OnValueChanged.Add([self](bool value) {
            if (UIViewSettings* view = self.Get()) view->ToggleVibrate(value);
        });
    if (UIToggleSwitch* sound = SoundButton.Get())
        sound->OnValueChanged.Add([self](bool value) {
            if (UIViewSettings* view = self.Get()) view->ToggleSound(value);
        });
    if (Button* debug = DebugButton.Get())
        debug->OnClick.Add([self] {
            if (UIViewSettings* view = self.Get()) view->ShowDebugger();
        });
    for (const Ref<Button>& close : CloseButtons)
        if (Button* button = close.Get()) button->OnClick.Add([] { UIViewSettings::Close(); });
    // One request per click: the view adds this once, however often it opens.
    if (Button* consent = GDPRButton.Get())
        consent->OnClick.Add([] { Services::Get<TavrinGDPR>().Show(); });
}

void UIViewSettings::OnOpen() {
    Time::SetTimeScale(0.0f);
    if (Button* consent = GDPRButton.Get()) {
        const TavrinGDPR& gdpr = Services::Get<TavrinGDPR>();
        // Decided at each opening, because the consent status can change between two openings.
        consent->Node().SetActive(gdpr.Status() == UserStatus::Applies && gdpr.CanShowGdpr());
    }
    SetClawEnabled(false);
    if (UIToggleSwitch* vibrate = VibrateButton.Get())
        vibrate->Set(PersistentData::PlayerData().Vibrate);
    if (UIToggleSwitch* sound = SoundButton.Get()) sound->Set(SoundManager::IsOn());
    AdManager::Instance().HideCrossPromo();
}

void UIViewSettings::OnClose() {
    SetClawEnabled(true);
    Time::SetTimeScale(1.0f);
    // ToggleVibrate changes the value in memory only; this is where it gets written out.
    PersistentData::Save();
    GameStateMgr* states = GameStateMgr::Find();
    // OnOpen hides the cross-promotion in every state, but it comes back only when the menu view
    // is open and the game is in the menu state. Closed during play, the view leaves it hidden.
    if (UIViewMenu::IsOpen() && states && states->CurrentState == &GameStateMgr::MenuState)
        AdManager::Instance().ShowCrossPromo();
}

void UIViewSettings::OnDisable() {
    // The scene is going (a reload while the view is open): the next one must not start frozen.
    Time::SetTimeScale(1.0f);
}

// Has to keep running while the view is closed, or Escape could not open it, and while the time
// scale is 0, or Escape could not close it.
void UIViewSettings::OnFrame() {
    if (!Input::GetKeyDown(KeyCode::Escape)) return;
    if (IsOpen())
        Close();
    else if (CanPause())
        Open();
}

// A missing or closed top bar counts as no, as does a settings button that is absent or not
// interactable. Escape thus cannot pause at a moment when the button would refuse.
bool UIViewSettings::CanPause() {
    UIViewTop* top = UIViewTop::Instance();
    if (!top || !UIViewTop::IsOpen()) return false;
    Button* settings = top->SettingsButton.Get();
    return settings && settings->IsInteractable();
}

void UIViewSettings::ToggleVibrate(bool value) {
    PersistentData::PlayerData().Vibrate = value;
}

void UIViewSettings::ToggleSound(bool value) {
    SoundManager::SetOn(value);
}

// With UnlockTaps at 7, taps 1 to 6 return early and the 7th opens the panel. Later taps open it
// at once, even after a reload has put TapCount back to 0, because DebugOpen is static.
void UIViewSettings::ShowDebugger() {
    ++TapCount;
    if (TapCount < UnlockTaps && !DebugOpen) return;
    DebugOpen = true;
    Services::Get<DebugPanel>().Open();
}

} // namespace clawline
