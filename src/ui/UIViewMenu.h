#pragma once

#include "platform/scene/Ref.h"
#include "platform/scene/SceneNode.h"
#include "ui/UIView.h"

namespace clawline {

// Stand-in until the main menu lands: the buttons the game manager shows between levels.
class UIViewMenu final : public UIView<UIViewMenu> {
public:
    /// The start prompt's node.
    Ref<SceneNode> StartText;

    void ToggleMenuButtons(bool /*active*/) {}
    void RefreshButtons() {}
};

} // namespace clawline
