#pragma once

namespace clawline {

/// How far the player got with the level a tracker cell stands for.
enum class CellStatus { NotCompleted = 0, Completed = 1, Current = 2 };

} // namespace clawline
