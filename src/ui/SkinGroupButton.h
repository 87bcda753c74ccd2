#pragma once

#include "platform/core/ColorRGBA.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace clawline {

class Button;
class Image;
class Outline;

/// One tab of the shop.
class SkinGroupButton final : public Component {
public:
    Ref<clawline::Button> Button;
    /// On for the selected tab.
    Ref<clawline::Outline> Outline;
    /// Tinted by the selection.
    Ref<clawline::Image> Image;

    void ToggleButton(bool toggle, ColorRGBA color);
};

} // namespace clawline
