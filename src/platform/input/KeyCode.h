#pragma once

#include <optional>
#include <string_view>

namespace clawline {

/// The keys the program reads. Escape is the game's (the pause view; a phone's back button
/// would come in as it); F1 is the desktop's own, for the debug panel, and is never part of a
/// run.
enum class KeyCode { Escape, F1 };

/// The protocol's and the recording's name for a key: "Escape", "F1".
std::string_view KeyName(KeyCode key);
std::optional<KeyCode> ParseKeyName(std::string_view name);

} // namespace clawline
