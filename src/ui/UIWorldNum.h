#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace clawline {

class Text;

/// One stage's number badge in the menu's world tracker.
class UIWorldNum final : public Component {
public:
    Ref<Text> NumberText;
};

} // namespace clawline
