#pragma once

#include "autoplay/AimSolver.h"
#include "autoplay/BotSight.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace clawline {

/// One shot of the claw: fire it at something to grab or to pull to, or throw what it holds.
struct BotShot {
    enum class Kind { Grab, Pull, Throw };

    Kind What = Kind::Pull;
    /// The enemy or target it is aimed at; empty for a throw at a bare point.
    std::string Ref;
    bool AtEnemy = false;
    /// A throw with nothing to hit goes here (the exit door, or the floor ahead).
    Vec3 Point{};
    /// For the log: "grab Walker 1".
    std::string Label;
};

/// Where to point for a shot on this frame, and when to let go.
struct AimGoal {
    Heading Want;
    /// Degrees off Want that still count as aimed.
    float Tolerance = 1;
    /// What the crosshair must show before a shot is fired ("Grab", "Pull"); empty for a throw,
    /// where the crosshair shows only that something is held.
    std::string Crosshair;
    /// The ref the crosshair must be on (the target, or for an enemy its root).
    std::string On;
    /// Aimed but not yet: the target cannot be hurt just now (it is reeling from a hit).
    bool Wait = false;
};

/// The bot's judgement of a level: which enemy to deal with first and how (strip its shield,
/// grab it, or hit it with something thrown), what to throw what it holds at, and the way
/// from pull point to pull point to the exit. It reads everything from the sight; what it
/// remembers is only what it learned by trying: targets it could not get the crosshair on from
/// where it stands, and how the enemies have been moving.
class BotTactics final {
public:
    /// Reads a frame: enemies' motion for leading moving targets.
    void Observe(const BotSight& sight);
    /// Forgets what it learned (a new level, or the level set up again).
    void Reset();

    /// The next shot, or nothing when the claw has nothing worth firing at from here.
    std::optional<BotShot> Choose(const BotSight& sight) const;
    /// Where to aim for the shot now; nothing when its target is gone.
    std::optional<AimGoal> Goal(const BotSight& sight, const BotShot& shot) const;

    /// What the crosshair is on instead of the aimed-at target, as a grab worth taking (loose
    /// things and enemies limp enough to carry; never a friend); nothing otherwise.
    std::optional<BotShot> InTheWay(const BotSight& sight) const;

    /// The shot could not be aimed, or flew and did nothing: don't try it again from here.
    void GaveUp(const BotSight& sight, const BotShot& shot);
    /// What the claw held has just been thrown (the shot it was): it is on its way, not
    /// something to fetch, and an enemy it was thrown at is left alone until it has landed.
    void Threw(const BotSight& sight, const BotShot& shot);

    /// Pull points in the order the bot would take them from where the claw stands to the exit
    /// (the first is the next pull); empty when the exit cannot be reached from here.
    std::vector<const SeenTarget*> Route(const BotSight& sight) const;

private:
    struct Blocked {
        Vec3 From;
        int Times = 0;
    };
    struct Track {
        Vec3 Last;
        Vec3 Velocity;
        int Frame = 0;
    };

    bool IsBlocked(const BotSight& sight, const std::string& ref) const;
    bool RecentlyThrown(const BotSight& sight, const std::string& ref) const;
    /// Within the claw's reach and turning limits, in view and not given up on.
    bool CanFireAt(const BotSight& sight, const std::string& ref, Vec3 point) const;
    std::optional<BotShot> ChooseThrow(const BotSight& sight) const;
    std::optional<BotShot> ChooseFight(const BotSight& sight) const;
    std::optional<BotShot> ChooseAmmo(const BotSight& sight, bool forButton) const;
    /// A button to throw something onto: one not yet down, when there is no way on without.
    const SeenButton* ButtonToPress(const BotSight& sight) const;
    /// Where a throw at the enemy should land: its body, led by how it has been moving; for a
    /// bomb the floor just short of it.
    Vec3 ThrowPoint(const BotSight& sight, const SeenEnemy& enemy, float flightTime) const;
    static bool IsBombThrow(const BotSight& sight);
    /// The throw would pass a friend (or a bomb would go off near one), or fall short, or needs a
    /// turn past the limits.
    bool ThrowIsClear(const BotSight& sight, Vec3 at, const std::string& ref) const;

    std::map<std::string, Blocked> _blocked;
    std::map<std::string, Track> _tracks;
    /// Things thrown, by the frame they left the claw.
    std::map<std::string, int> _thrown;
    /// Enemies something is flying at, by the frame it lands: a second throw arriving while
    /// the first one's push-back runs would do nothing.
    std::map<std::string, int> _incoming;
    /// Buttons seen down: one more going down clears what was learned blocked.
    int _buttonsDown = 0;
};

} // namespace clawline
