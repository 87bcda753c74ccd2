/*
 * Holds one screen size shared by the whole process; readers see the latest SetSize or Reset.
 */
#include "platform/ui/UIScreen.h"

namespace clawline {

namespace {
Vec2 g_size{UIScreen::DEFAULT_WIDTH, UIScreen::DEFAULT_HEIGHT};
} // namespace

float UIScreen::Width() {
    return g_size.x;
}

float UIScreen::Height() {
    return g_size.y;
}

Vec2 UIScreen::Size() {
    return g_size;
}

void UIScreen::SetSize(float width, float height) {
    // Each side is clamped separately: (0, 500) becomes 1 x 500.
    g_size = {Mathf::Max(width, 1.0f), Mathf::Max(height, 1.0f)};
}

void UIScreen::Reset() {
    g_size = {DEFAULT_WIDTH, DEFAULT_HEIGHT};
}

} // namespace clawline
