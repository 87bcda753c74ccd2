#pragma once

#include "enemies/Throwable.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneNode.h"

namespace clawline {

// Stand-in until throwables land: marks a crown; the claw arms it when it takes it. The crown is
// not part of its wearer's hierarchy (the claw would take the wearer instead), so it follows the
// place it sits on until it is taken.
class Crown final : public Throwable {
public:
    /// Where the crown sits on its wearer.
    Ref<SceneNode> Parent;
    bool Taken = false;

    void OnLateFrame() override {
        if (Activated) Taken = true;
        if (Taken) return;
        if (SceneNode* parent = Parent.Get())
            Node().SetPositionAndRotation(parent->Position(), parent->Rotation());
    }
};

} // namespace clawline
