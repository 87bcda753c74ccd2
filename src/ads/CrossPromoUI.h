#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/scene/Ref.h"

namespace clawline {

class Image;
class Outline;
class RectTransform;

/// Marks where the ad network's cross-promotion block goes: a rectangle of the interface,
/// turned into the network's screen percentages. The game shows and hides the block through the
/// statics, which act on the last CrossPromoUI made or enabled; the ad manager adds the
/// conditions that block it. While the consent dialog is open the block is hidden, and it comes
/// back when the dialog closes if it was shown as the dialog opened.
///
/// The rectangle's node is active exactly while the block shows. A scene starts with it
/// enabled, so the block shows from the rectangle as the scene loads and hides again on the
/// component's first frame; from then on it shows only through Show.
class CrossPromoUI final : public Component {
public:
    /// The rectangle's look while a scene is put together; switched off on the first frame.
    Ref<Image> Placeholder;
    Ref<Outline> PlaceholderOutline;

    /// A CrossPromoUI exists and its block is shown.
    static bool Active();
    /// The block at the rectangle's place.
    static void Show();
    /// The block at these percentages of the screen (x and y of the top-left corner from the
    /// screen's top-left, width and height of the shorter side) and rotation in degrees.
    static void Show(float xPercentage, float yPercentage, float widthPercentage,
                     float heightPercentage, float rotation);
    static void Hide();

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnFirstFrame() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    /// The instance the statics act on; when none is kept, the first one in the scene.
    static CrossPromoUI* Singleton();
    void ShowCrossPromo();
    void ShowCrossPromo(float xPercentage, float yPercentage, float widthPercentage,
                        float heightPercentage, float rotation);
    void HideCrossPromo();

    static inline Ref<CrossPromoUI> _Singleton;
    Ref<RectTransform> _rect;
    bool _active = false;
    bool _CrossPromoWasOpen = false;
    EventHandlerId _consentOpened;
    EventHandlerId _consentClosed;
};

} // namespace clawline
