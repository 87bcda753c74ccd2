/*
 * Shows a tab's selection through its outline and its tint, each skipped when its reference is
 * empty.
 */
#include "ui/SkinGroupButton.h"

#include "platform/ui/Image.h"
#include "platform/ui/Outline.h"

namespace clawline {

void SkinGroupButton::ToggleButton(bool toggle, ColorRGBA color) {
    if (clawline::Outline* outline = Outline.Get()) outline->SetEnabled(toggle);
    if (clawline::Image* image = Image.Get()) image->Color = color;
}

} // namespace clawline
