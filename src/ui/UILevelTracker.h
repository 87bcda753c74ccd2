#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <vector>

namespace clawline {

class UILevelCell;

/// The row of cells in the in-game view, one per level of the current stage, the last marked as
/// the boss level. Set up once per scene on its first frame; the game manager moves the current
/// mark on after each won level. Hidden for the whole first stage of the game.
class UILevelTracker final : public Component {
public:
    /// One per possible level of a stage, in order; the level validator refuses a stage with
    /// more levels than the shipped tracker has cells.
    std::vector<Ref<UILevelCell>> Cells;

    /// Marks the level before the saved one completed and the saved one current.
    void RefreshCells();

protected:
    void OnFirstFrame() override;

private:
    /// The cell for a level of the stage; null (the error logged once) past the last cell.
    UILevelCell* CellAt(int index);

    bool _reportedShort = false;
};

} // namespace clawline
