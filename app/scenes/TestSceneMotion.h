#pragma once

#include "platform/core/Vec3.h"
#include "platform/graphics/ChainRenderer.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/time/TimedRoutine.h"

#include <vector>

namespace clawline {

/// Keeps the renderer's test scene moving: the firing point sweeps its aim, the claw shoots out
/// and back with the chain whipping as the game's shot does, characters breathe, the ring spins
/// and a burst goes off now and then.
class TestSceneMotion final : public Component {
public:
    Ref<SceneNode> FiringPoint;
    Ref<SceneNode> Claw;
    Ref<ChainRenderer> Chain;
    /// Re-activated to replay their bursts.
    Ref<SceneNode> Sparks;
    Ref<SceneNode> Explosion;
    Ref<SceneNode> Ring;
    std::vector<Ref<SceneNode>> Breathers;
    Vec3 ClawRest{0, 0, 0.9f};
    Vec3 ClawReach{0, 0, 7.5f};
    /// Degrees either way the aim sweeps.
    float AimSweep = 10.0f;

    /// Shots fired so far.
    int Shots() const { return _shots; }

protected:
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    TimedRoutine ShootLoop();
    TimedRoutine ExplosionLoop();
    static void Replay(SceneNode* node);

    int _shots = 0;
};

} // namespace clawline
