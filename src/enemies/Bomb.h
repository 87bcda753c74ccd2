#pragma once

#include "enemies/Throwable.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneNode.h"

namespace clawline {

// Stand-in until throwables land: a bomb that never goes off.
class Bomb final : public Throwable {
public:
    /// The burning fuse shown once the claw grabs the bomb; none on a bomb added at run time.
    Ref<SceneNode> Fuse;

    void ActivateFuse() {
        if (SceneNode* fuse = Fuse.Get()) fuse->SetActive(true);
    }
};

} // namespace clawline
