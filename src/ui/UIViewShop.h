#pragma once

#include "ui/UIView.h"

namespace clawline {

// Placeholder until its view is built: the skin shop.
class UIViewShop final : public UIView<UIViewShop> {};

} // namespace clawline
