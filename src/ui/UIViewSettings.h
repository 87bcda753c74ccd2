#pragma once

#include "platform/scene/Ref.h"
#include "ui/UIView.h"

#include <vector>

namespace clawline {

class Button;
class UIToggleSwitch;

/// The settings, opened by the top bar's settings button, which shows a pause symbol during
/// play: the view is the pause screen too. While it is open game time stands still and the
/// claw takes no input. It holds the vibration and sound switches, the privacy button where
/// consent applies, and a hidden tap target that unlocks the debug panel. On the desktop,
/// Escape opens and closes it wherever the settings button could.
class UIViewSettings final : public UIView<UIViewSettings> {
public:
    /// Opens the consent dialog; shown only where consent applies and may be asked again.
    Ref<Button> GDPRButton;
    /// The hidden tap target of the debug panel.
    Ref<Button> DebugButton;
    /// Each closes the view.
    std::vector<Ref<Button>> CloseButtons;
    /// Bound to the player's vibration setting.
    Ref<UIToggleSwitch> VibrateButton;
    /// The player's sound switch.
    Ref<UIToggleSwitch> SoundButton;
    /// Taps on DebugButton since the view was made; a scene reload starts it over.
    int TapCount = 0;
    /// Taps that unlock the debug panel, the unlocking tap included; from the debug settings.
    int UnlockTaps = 7;
    /// The debug panel was unlocked since the app started: one tap opens it from then on.
    static inline bool DebugOpen = false;

    void Init(UIController& uiController) override;
    void ToggleVibrate(bool value);
    void ToggleSound(bool value);
    void ShowDebugger();

protected:
    void OnOpen() override;
    void OnClose() override;
    void OnDisable() override;
    void OnFrame() override;

private:
    /// Escape may open the view: the top bar's settings button is there to press.
    static bool CanPause();
};

} // namespace clawline
