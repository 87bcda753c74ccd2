#pragma once

#include "enemies/EnemyController.h"
#include "game/levels/LevelDefs.h"
#include "platform/physics/Collision.h"
#include "player/ClawFixture.h"

#include <vector>

namespace clawline {
class Bomb;
}

namespace clawline::test {

/// One plain level (a floor, the claw at (0, 1.5, 0) looking down +z) holding the enemies a test
/// gives, as a level file would place them, with play started: they are activated and stand in
/// the level's list. Bombs are made as the levels make them.
class ThrowableFixture : public ClawFixture {
public:
    /// A record of the kind at position, with the kind's defaults; it stands still (Idle) unless
    /// the test gives it a state.
    static EnemyDef Placed(EnemyKind kind, Vec3 position);
    /// Loads the level with these enemies and starts play.
    void Play(const std::vector<EnemyDef>& enemies);
    /// The level's enemies in the order given to Play.
    EnemyController& EnemyAt(int index);
    /// The level's floor: ground, layer 0.
    SceneNode& Floor();
    /// A bomb as the levels build one, at position, armed or not, falling under gravity unless
    /// told to float.
    Bomb& MakeBomb(Vec3 position, bool armed, bool gravity = true);
    /// The collision the physics world would deliver when something runs into other.
    static Collision Against(SceneNode& other);
    /// Seconds of frames at 60 per second.
    void Run(float seconds) { Step(static_cast<int>(seconds * 60.0f + 0.5f)); }
    /// The copy of the tag the pool handed out last: the back of its queue.
    SceneNode* LastSpawned(const std::string& tag);
};

} // namespace clawline::test
