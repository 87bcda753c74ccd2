#pragma once

#include "enemies/EnemyAI.h"
#include "enemies/EnemyController.h"
#include "game/levels/LevelDefs.h"
#include "player/ClawFixture.h"

#include <functional>

namespace clawline::test {

/// The game's playfield over one plain level (a floor, the claw at (0, 1.5, 0) looking down +z)
/// with play started, and enemies built as the game builds them, placed by hand.
class EnemyFixture : public ClawFixture {
public:
    EnemyFixture();

    /// An enemy of the kind at position (level space) as a level record of the kind builds it,
    /// facing the claw, then changed by setup; its first frame has run (so it stands still until
    /// activated).
    EnemyController& Spawn(EnemyKind kind, Vec3 position,
                           const std::function<void(EnemyAI&, EnemyController&)>& setup = {});
    /// A walker: MoveForward, as the levels place them.
    EnemyController& Walker(Vec3 position, float moveSpeed = 1.0f);
    /// A walker with this much health, activated: its bar is up.
    EnemyController& Tough(Vec3 position, int maxHealth = 3);

    static EnemyAI& AI(EnemyController& enemy) { return *enemy.EnemyAI; }
    /// Seconds of frames at 60 per second.
    void Run(float seconds) { Step(static_cast<int>(seconds * 60.0f + 0.5f)); }
    /// A grabbable box at the top of the scene, as a thrown one is: what counts as a hit.
    SceneNode& Hitter(Vec3 position);
    /// The right fist's node of an enemy.
    static SceneNode& Fist(EnemyController& enemy);
};

} // namespace clawline::test
