#pragma once

#include "ui/UIView.h"

namespace clawline {

// Placeholder until its view is built: the end-of-level result, coins, multiplier meter, skin
// progress.
class UIViewEnd final : public UIView<UIViewEnd> {};

} // namespace clawline
