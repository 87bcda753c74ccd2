#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneNode.h"

namespace clawline {

// Stand-in until rockets land: the launcher a rocket enemy shoulders; it loads and fires
// nothing yet.
class RocketLauncher final : public Component {
public:
    /// The muzzle: where a loaded rocket sits.
    Ref<SceneNode> RocketSpawn;

    void SpawnRocket() {}
    void Fire() {}
};

} // namespace clawline
