#pragma once

#include "platform/scene/Component.h"

namespace clawline {

// Placeholder until the in-game view is built: the two-step hint shown when play starts from
// the menu while the player is on the first level.
class TutorialController final : public Component {
public:
    bool Showing = false;
    void ShowTutorial() { Showing = true; }
};

} // namespace clawline
