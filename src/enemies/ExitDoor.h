#pragma once

#include "platform/scene/Component.h"

namespace clawline {

// Stand-in until level props land: a door that stays shut, but knows it was told to open.
class ExitDoor final : public Component {
public:
    /// The doors have been opened.
    bool ExitTriggered = false;

    void OpenDoors() { ExitTriggered = true; }
};

} // namespace clawline
