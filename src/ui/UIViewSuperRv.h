#pragma once

#include "ui/UIView.h"

namespace clawline {

// Placeholder until its view is built: the offer of a super launch for a rewarded video.
class UIViewSuperRv final : public UIView<UIViewSuperRv> {};

} // namespace clawline
