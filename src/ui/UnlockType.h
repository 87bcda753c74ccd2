#pragma once

namespace clawline {

/// How a shop group's skins are unlocked: a random one for coins or for a video, a random one
/// for a video only, or by playing on (no unlock button, a note instead).
enum class UnlockType { Both = 0, RvOnly = 1, Play = 2 };

} // namespace clawline
