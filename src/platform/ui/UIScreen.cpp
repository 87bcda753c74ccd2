/*
 * Holds one screen size for the whole program and marks the layout changed when that size does.
 */
#include "platform/ui/UIScreen.h"

#include "platform/ui/UIChanges.h"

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
    Vec2 size{Mathf::Max(width, 1.0f), Mathf::Max(height, 1.0f)};
    // Compared after clamping, so 0 x 0 following 1 x 1 marks nothing.
    if (size == g_size) return;
    g_size = size;
    UIChanges::MarkLayout();
}

void UIScreen::Reset() {
    SetSize(DEFAULT_WIDTH, DEFAULT_HEIGHT);
}

} // namespace clawline
