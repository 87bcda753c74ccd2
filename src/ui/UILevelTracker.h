#pragma once

#include "platform/scene/Component.h"

namespace clawline {

// Stand-in until the in-game view lands: the row of level cells.
class UILevelTracker final : public Component {
public:
    void RefreshCells() {}
};

} // namespace clawline
