#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace clawline {

/// Shows one of Parent's children, picked at random when the level first runs, so a level
/// varies from play to play.
class ObjectSwap final : public Component {
public:
    /// The node whose children are the alternatives.
    Ref<SceneNode> Parent;

protected:
    void OnFirstFrame() override;
};

} // namespace clawline
