#pragma once

#include <cstddef>

namespace clawline {

class SceneNode;
class UIViewMenu;

/// The main menu as a scene editor would lay it out: the world tracker under the top bar, the
/// pulsing start prompt, and along the bottom the launch-power button, the shop button and the
/// bomb button, with the hint that points at the two buy buttons.
class MenuBuilder final {
public:
    MenuBuilder() = delete;

    static void Build(UIViewMenu& view, SceneNode& safeArea);
};

} // namespace clawline
