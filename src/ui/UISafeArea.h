#pragma once

#include "platform/scene/Component.h"

namespace clawline {

/// Keeps a view's content in a portrait column: the whole parent on a phone held upright, a
/// centred column of the reference shape in a wider window (a tablet, a landscape desktop
/// window), so nothing laid out for a phone spreads across a wide screen or runs into another
/// element. Full-screen effects stay outside it.
class UISafeArea final : public Component {
public:
    /// The widest the column gets, width over height: the reference 9:16.
    float MaxAspect = 9.0f / 16.0f;

    /// Fits the column to its parent now (it does so every frame by itself).
    void Fit();

protected:
    void OnCreate() override { Fit(); }
    void OnLateFrame() override { Fit(); }
};

} // namespace clawline
