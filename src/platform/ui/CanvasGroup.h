#pragma once

#include "platform/scene/Component.h"

namespace clawline {

/// Settings for a whole branch of the interface: fade it, make it ignore the pointer, or make
/// its widgets non-interactable. Groups nest: alphas multiply, and a branch is interactable or
/// hit by the pointer only while every group above it allows it. A disabled group does nothing.
class CanvasGroup final : public Component {
public:
    CanvasGroup();
    ~CanvasGroup() override;

    /// Multiplies the alpha of every graphic on this node and below; clamped to 0..1 when used.
    /// It does not change hits: a faded-out branch still catches the pointer.
    float Alpha = 1.0f;
    /// False: widgets below neither react nor look enabled (buttons show their disabled tint).
    bool Interactable = true;
    /// False: graphics below are invisible to the pointer, which reaches what lies beneath.
    bool BlocksRaycasts = true;
    /// True: groups above this one are not taken into account.
    bool IgnoreParentGroups = false;
};

} // namespace clawline
