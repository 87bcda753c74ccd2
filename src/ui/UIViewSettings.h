#pragma once

#include "ui/UIView.h"

namespace clawline {

// Placeholder until its view is built: the settings.
class UIViewSettings final : public UIView<UIViewSettings> {};

} // namespace clawline
