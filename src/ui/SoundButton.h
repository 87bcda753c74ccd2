#pragma once

#include "platform/core/ColorRGBA.h"
#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/scene/Ref.h"

namespace clawline {

class Image;

/// The sound switch as a button: a loudspeaker that shows whether the game is heard, struck
/// out when not; a press flips the player's switch (SoundManager). Goes on a node with a
/// Button; ViewParts::SoundSwitch builds one.
class SoundButton final : public Component {
public:
    /// The picture of the loudspeaker.
    Ref<Image> Icon;
    /// Icon tints for on and off: the settings' switches show off in grey.
    ColorRGBA OnColor = ColorRGBA::White();
    ColorRGBA OffColor{0.5f, 0.5f, 0.5f, 1.0f};

    /// The player's switch, as shown.
    bool IsOn() const;
    /// Shows the switch as it stands (set elsewhere meanwhile, by a test or the automation).
    void Refresh();

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void Toggle();

    EventHandlerId _click;
};

} // namespace clawline
