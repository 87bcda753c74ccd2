#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneNode.h"

#include <vector>

namespace clawline {

class ParticleBurst;
class Rocket;

/// The launcher a rocket enemy shoulders: it loads a pooled rocket onto its muzzle, where the
/// rocket turns with the enemy, and fires it straight ahead with a flash.
class RocketLauncher final : public Component {
public:
    /// The muzzle: where a loaded rocket sits.
    Ref<SceneNode> RocketSpawn;
    /// The rocket loaded last.
    Ref<clawline::Rocket> Rocket;
    /// Played at every launch.
    std::vector<Ref<ParticleBurst>> Effects;

    /// Takes a rocket from the pool and sits it on the muzzle.
    void SpawnRocket();
    /// Launches the loaded rocket along the muzzle's facing of this moment.
    void Fire();
};

} // namespace clawline
