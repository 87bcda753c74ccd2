/*
 * Lays out the row from the saved level on the first frame, then moves the mark one step per
 * refresh. The first pass visits every cell and fixes which are shown and which wears the boss
 * look; a refresh touches only two cells and relies on that layout.
 */
#include "ui/UILevelTracker.h"

#include "game/GameManager.h"
#include "game/levels/LevelData.h"
#include "game/levels/StageData.h"
#include "game/save/PersistentData.h"
#include "platform/core/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/Outline.h"
#include "ui/UILevelCell.h"

namespace clawline {

void UILevelTracker::OnFirstFrame() {
    const PlayerData& data = PersistentData::PlayerData();
    if (data.TotalStage <= 0) {
        Node().SetActive(false);
        return;
    }
    const int cur = data.CurrentLevel;
    GameManager* manager = GameManager::Find();
    StageData* stage = manager ? manager->CurrentStage.Get() : nullptr;
    const int count = stage ? stage->LevelCount() : 0;
    // Called only for its log: with 5 levels and 4 cells, CellAt(4) reports level 5.
    if (count > static_cast<int>(Cells.size())) CellAt(count - 1); // reports the short tracker
    for (int i = 0; i < static_cast<int>(Cells.size()); ++i) {
        UILevelCell* cell = Cells[static_cast<std::size_t>(i)].Get();
        if (!cell) continue;
        if (i == cur) {
            cell->UpdateCell(CellStatus::Current);
        } else if (i < cur) {
            cell->UpdateCell(CellStatus::Completed);
        } else {
            if (clawline::Outline* outline = cell->Outline.Get()) outline->SetEnabled(false);
            if (Image* fill = cell->Fill.Get()) fill->SetFillAmount(0.0f);
        }
        // With a count of 3, cell 2 gets the boss look and cells 3 onward are hidden; a count of 0
        // hides them all.
        if (i + 1 == count) cell->UpdateLook(CellLook::Boss);
        cell->Node().SetActive(i <= count - 1);
    }
}

void UILevelTracker::RefreshCells() {
    const int level = PersistentData::PlayerData().CurrentLevel;
    // At level 0 there is no earlier cell to complete.
    if (level > 0)
        if (UILevelCell* done = CellAt(level - 1)) done->UpdateCell(CellStatus::Completed);
    if (UILevelCell* current = CellAt(level)) current->UpdateCell(CellStatus::Current);
}

UILevelCell* UILevelTracker::CellAt(int index) {
    if (index >= 0 && index < static_cast<int>(Cells.size()))
        return Cells[static_cast<std::size_t>(index)].Get();
    // A negative index returns null without a log.
    if (index >= 0 && !_reportedShort) {
        _reportedShort = true;
        Log::Errorf("[UILevelTracker] Level {} has no cell: the tracker holds {}", index + 1,
                    Cells.size());
    }
    return nullptr;
}

} // namespace clawline
