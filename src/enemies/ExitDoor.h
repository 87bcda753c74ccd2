#pragma once

#include "platform/scene/Component.h"

namespace clawline {

// Stand-in until level props land: a door that stays shut.
class ExitDoor final : public Component {
public:
    void OpenDoors() {}
};

} // namespace clawline
