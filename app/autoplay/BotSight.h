#pragma once

#include "platform/core/Vec3.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace clawline {

/// What the claw holds, as the game reports it.
struct SeenHeld {
    std::string Name;
    std::string Ref;
    std::string Kind;
    Vec3 Position;
    float Mass = 1;
    float Drag = 0;
};

/// The firing point and its claw.
struct SeenClaw {
    Vec3 Position;
    Vec3 Forward;
    /// The claw head at rest: where the targeting cast starts.
    Vec3 Head;
    /// Degrees, -180..180; a positive pitch tips the nose down.
    float Pitch = 0;
    float Yaw = 0;
    float Reach = 12;
    float YawLimit = 65;
    float PitchLimit = 45;
    /// Degrees a drag across the whole screen turns the aim now.
    float AimSpeed = 100;
    float LaunchSpeed = 300;
    float ThrowLob = 0.25f;
    Vec3 Gravity{0, -9.81f, 0};
    bool SuperLaunch = false;
    bool InTransition = false;
    bool StartedExit = false;
    std::optional<SeenHeld> Holding;
    /// The ref of what the crosshair shows (a grab or pull target) and of its enemy root.
    std::string AimAt;
    std::string AimAtRoot;
};

struct SeenEnemy {
    std::string Name;
    std::string Ref;
    std::string Kind;
    int Health = 0;
    int MaxHealth = 0;
    bool IsDead = false;
    bool Deactivated = false;
    bool NoGrab = false;
    bool IsBoss = false;
    bool Invulnerable = false;
    bool Friend = false;
    std::string State;
    /// The feet.
    Vec3 Position;
    float Scale = 1;
    bool OnScreen = false;

    bool Alive() const { return !IsDead; }
};

/// Something the claw can take or pull itself to.
struct SeenTarget {
    std::string Name;
    std::string Ref;
    /// "Pull", "Exit", "Grabbable", "Bomb", "Shield", "Crown", "Rocket".
    std::string Kind;
    Vec3 Position;
    bool OnScreen = false;
    float Mass = 1;
    float Drag = 0;
    bool SuperLaunch = false;
    /// The enemy carrying it (a shield, a crown), or empty.
    std::string CarriedBy;

    bool IsPull() const { return Kind == "Pull" || Kind == "Exit"; }
};

/// A floor button of the level: something thrown onto it presses it (only the firing point
/// itself, for one that waits for the player).
struct SeenButton {
    std::string Ref;
    Vec3 Position;
    bool Pressed = false;
    bool PlayerPress = false;
};

struct SeenLevel {
    /// The level's own node: a new one with every load of the scene (a retry, a new stage).
    std::string Ref;
    /// The saved position, counting from 0.
    int World = 0;
    int Stage = 0;
    int Level = 0;
    int Levels = 0;
    /// Levels won so far: tells one level of the run from every other.
    int Total = 0;
    int Attempt = 0;
    int Kills = 0;
    bool EnemiesActivated = false;
    bool ShowingBoss = false;
    bool InDeathCam = false;
    bool AdShowing = false;
    std::optional<Vec3> ExitDoor;
    std::vector<SeenButton> Buttons;
};

struct SeenAds {
    /// "Interstitial", "Rewarded" or empty when no ad is on screen.
    std::string Showing;
    bool CloseButton = false;
    bool RewardGranted = false;
    bool RewardedLoaded = false;
    bool ConsentDialog = false;
};

/// One frame of the game as the bot reads it from the automation "state" reply: the same things
/// a player reads off the screen, already in numbers.
struct BotSight {
    int Frame = 0;
    std::string Scene;
    std::string AppState;
    std::string LevelState;
    std::string PlayerState;
    std::string RaycastState;
    float TimeScale = 1;
    bool PointerHeld = false;
    int Health = 0;
    int Currency = 0;
    std::vector<std::string> OpenViews;
    std::optional<SeenClaw> Claw;
    std::optional<SeenLevel> Level;
    std::vector<SeenEnemy> Enemies;
    std::vector<SeenTarget> Targets;
    SeenAds Ads;

    /// Reads a "state" reply; fields it lacks keep their defaults.
    static BotSight Read(const nlohmann::ordered_json& state);

    bool ViewOpen(const std::string& view) const;
    const SeenEnemy* EnemyByRef(const std::string& ref) const;
    const SeenTarget* TargetByRef(const std::string& ref) const;
};

} // namespace clawline
