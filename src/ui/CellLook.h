#pragma once

namespace clawline {

/// What a tracker cell shows: the level's number, or the boss icon.
enum class CellLook { None = 0, Boss = 1 };

} // namespace clawline
