#pragma once

#include "ui/UIView.h"

namespace clawline {

// Placeholder until its view is built: the offer to continue after death for a rewarded video.
class UIViewRetry final : public UIView<UIViewRetry> {};

} // namespace clawline
