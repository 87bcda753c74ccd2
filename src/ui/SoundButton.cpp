/*
 * Keeps no state of the switch: a press flips it in SoundManager, and the icon is then redrawn
 * from what SoundManager reports. The click handler is added on creation and removed on
 * destruction.
 */
#include "ui/SoundButton.h"

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/SpriteLibrary.h"
#include "services/SoundManager.h"

namespace clawline {

bool SoundButton::IsOn() const {
    return SoundManager::IsOn();
}

void SoundButton::Refresh() {
    Image* icon = Icon.Get();
    if (!icon) return;
    const bool on = IsOn();
    icon->SetSprite(SpriteLibrary::Get(on ? SpriteLibrary::SPEAKER : SpriteLibrary::SPEAKER_OFF));
    icon->Color = on ? OnColor : OffColor;
}

void SoundButton::OnCreate() {
    Button* button = GetComponent<Button>();
    if (!button) return;
    Ref<SoundButton> self(this);
    _click = button->OnClick.Add([self] {
        if (SoundButton* sound = self.Get()) sound->Toggle();
    });
}

// Catches up with a switch that was changed while the button was disabled.
void SoundButton::OnEnable() {
    Refresh();
}

void SoundButton::OnDestroy() {
    // The id is unset when OnCreate found no Button, and then there is nothing to remove.
    if (Button* button = GetComponent<Button>(); button && _click) button->OnClick.Remove(_click);
}

void SoundButton::Toggle() {
    SoundManager::SetOn(!SoundManager::IsOn());
    Refresh();
}

} // namespace clawline
