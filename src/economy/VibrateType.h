#pragma once

namespace clawline {

/// Strengths of haptic feedback.
enum class VibrateType { Selection = 0, Light = 1, Medium = 2, Heavy = 3 };

} // namespace clawline
