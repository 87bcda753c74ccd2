#include "autoplay/BotTactics.h"

#include "platform/core/Mathf.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <fmt/format.h>
#include <limits>

namespace clawline {

namespace {

/// The crosshair takes a target a metre past the reach (the claw's and the target's contact
/// volumes); a little less leaves room for a target that drifts.
constexpr float REACH_SPARE = 0.8f;
/// Degrees kept from the turning limits: a heading right at the limit is hard to settle on.
constexpr float LIMIT_MARGIN = 0.5f;
/// Where on an enemy (times its scale, up from its feet) a shot or throw aims: its chest.
constexpr float CHEST = 1.0f;
/// A standing spot counts as the same one within this distance.
constexpr float SAME_SPOT = 0.5f;
/// Times a target may fail from one spot before the bot stops trying it there.
constexpr int TRIES = 2;
/// A throw passing nearer a friend than this could hurt it.
constexpr float FRIEND_CLEARANCE = 1.3f;
/// Nor may a throw land nearer a friend than this, on the floor.
constexpr float FRIEND_SPLASH = 3.5f;
/// After a pull the firing point stands this far from the pull point (below and past it).
constexpr Vec3 AFTER_PULL{0.0f, -0.35f, 0.15f};
/// Hops the route planner looks ahead.
constexpr int MAX_HOPS = 12;
/// Frames a thrown object is left to fly and land before the claw may fetch it again: fired
/// after at once, the claw catches it in the air and the throw is lost.
constexpr int THROWN_FRAMES = 90;
/// Frames after a throw lands before the next may arrive at the same enemy: the push-back a
/// hit starts makes the enemy shrug off anything else for its length.
constexpr int LANDING_FRAMES = 12;
/// A bomb goes down on the floor this far short of its enemy (times the enemy's scale): flown
/// into the enemy it counts as a plain hit, and the push-back that starts makes the enemy shrug
/// off the blast that follows. The blast reaches everyone within its radius of the floor.
constexpr float BOMB_SHORT = 2.2f;
/// The game's blast radius, less a little for the bounce before the bomb goes off.
constexpr float BLAST_REACH = 6.5f;

bool IsGrabbableEnemy(const SeenEnemy& e) {
    return e.Alive() && !e.Friend && !e.NoGrab && (e.MaxHealth <= 0 || e.Deactivated);
}

bool Fights(const SeenEnemy& e) {
    return e.Alive() && !e.Friend && !e.Deactivated;
}

Vec3 Chest(const SeenEnemy& e) {
    return e.Position + Vec3{0.0f, CHEST * e.Scale, 0.0f};
}

const SeenTarget* ShieldOf(const BotSight& sight, const SeenEnemy& e) {
    for (const SeenTarget& t : sight.Targets)
        if (t.Kind == "Shield" && t.CarriedBy == e.Ref) return &t;
    return nullptr;
}

/// How much an enemy is worth dealing with before another: the nearer, the sooner it punches;
/// runners get away and rocketeers keep firing.
float Urgency(const SeenClaw& claw, const SeenEnemy& e) {
    float u = -Vec3::Distance(claw.Position, e.Position);
    if (e.State == "MoveBack") u += 6.0f;
    if (e.State == "Rocket") u += 4.0f;
    return u;
}

bool InReach(const SeenClaw& claw, Vec3 point) {
    return Vec3::Distance(claw.Position, point) <= claw.Reach + REACH_SPARE;
}

/// From a standing spot, can a pull reach this pull point (distance and turning limits)?
bool Hop(const SeenClaw& claw, Vec3 from, Vec3 to) {
    if (Vec3::Distance(from, to) > claw.Reach + REACH_SPARE) return false;
    Heading h = AimSolver::HeadingOf(to - from);
    return AimSolver::WithinLimits(claw, h, LIMIT_MARGIN);
}

} // namespace

void BotTactics::Observe(const BotSight& sight) {
    if (sight.Level) {
        int down = 0;
        for (const SeenButton& b : sight.Level->Buttons)
            down += b.Pressed ? 1 : 0;
        // A button went down and moved something: what was in the way may be gone.
        if (down > _buttonsDown) _blocked.clear();
        _buttonsDown = down;
    }
    for (const SeenEnemy& e : sight.Enemies) {
        auto [it, added] = _tracks.try_emplace(e.Ref, Track{e.Position, {}, sight.Frame});
        Track& track = it->second;
        if (added) continue;
        int frames = sight.Frame - track.Frame;
        if (frames <= 0) continue;
        // Smoothed over a few frames: a walk cycle sways the body from side to side.
        Vec3 v = (e.Position - track.Last) * (60.0f / static_cast<float>(frames));
        track.Velocity = track.Velocity * 0.8f + v * 0.2f;
        track.Last = e.Position;
        track.Frame = sight.Frame;
    }
}

void BotTactics::Reset() {
    _buttonsDown = 0;
    _incoming.clear();
    _blocked.clear();
    _tracks.clear();
    _thrown.clear();
}

void BotTactics::Threw(const BotSight& sight, const BotShot& shot) {
    if (!sight.Claw || !sight.Claw->Holding) return;
    const SeenHeld& held = *sight.Claw->Holding;
    if (!held.Ref.empty()) _thrown[held.Ref] = sight.Frame;
    if (!shot.AtEnemy) return;
    if (const SeenEnemy* e = sight.EnemyByRef(shot.Ref)) {
        ThrowSolution lob = AimSolver::ThrowAt(*sight.Claw, held, Chest(*e));
        _incoming[e->Ref] = sight.Frame + static_cast<int>(lob.FlightTime * 60.0f) + LANDING_FRAMES;
    }
}

bool BotTactics::RecentlyThrown(const BotSight& sight, const std::string& ref) const {
    auto thrown = _thrown.find(ref);
    return thrown != _thrown.end() && sight.Frame - thrown->second < THROWN_FRAMES;
}

bool BotTactics::IsBlocked(const BotSight& sight, const std::string& ref) const {
    auto it = _blocked.find(ref);
    if (it == _blocked.end() || !sight.Claw) return false;
    return it->second.Times >= TRIES &&
           Vec3::Distance(it->second.From, sight.Claw->Position) < SAME_SPOT;
}

void BotTactics::GaveUp(const BotSight& sight, const BotShot& shot) {
    if (!sight.Claw || shot.Ref.empty()) return;
    Blocked& b = _blocked[shot.Ref];
    if (Vec3::Distance(b.From, sight.Claw->Position) >= SAME_SPOT) b = {sight.Claw->Position, 0};
    ++b.Times;
}

bool BotTactics::CanFireAt(const BotSight& sight, const std::string& ref, Vec3 point) const {
    const SeenClaw& claw = *sight.Claw;
    if (!InReach(claw, point) || IsBlocked(sight, ref)) return false;
    return AimSolver::WithinLimits(claw, AimSolver::PointAt(claw, point), LIMIT_MARGIN);
}

std::optional<BotShot> BotTactics::Choose(const BotSight& sight) const {
    if (!sight.Claw) return std::nullopt;
    if (sight.Claw->Holding) return ChooseThrow(sight);
    if (std::optional<BotShot> fight = ChooseFight(sight)) return fight;
    std::vector<const SeenTarget*> route = Route(sight);
    if (!route.empty())
        return BotShot{
            BotShot::Kind::Pull, route.front()->Ref, false, {}, "pull to " + route.front()->Name};
    // No way on from here. A button may open one: something to throw onto it.
    if (ButtonToPress(sight)) {
        if (std::optional<BotShot> ammo = ChooseAmmo(sight, true)) return ammo;
    }
    // Else the nearest pull point that gets the claw closer to the exit.
    const SeenTarget* exit = nullptr;
    for (const SeenTarget& t : sight.Targets)
        if (t.Kind == "Exit") exit = &t;
    const SeenTarget* best = nullptr;
    float bestLeft = std::numeric_limits<float>::max();
    float here = exit ? Vec3::Distance(sight.Claw->Position, exit->Position) : 0.0f;
    for (const SeenTarget& t : sight.Targets) {
        if (!t.IsPull() || !CanFireAt(sight, t.Ref, t.Position)) continue;
        float left = exit ? Vec3::Distance(t.Position, exit->Position) : 0.0f;
        if (exit && left >= here) continue;
        if (left < bestLeft) {
            bestLeft = left;
            best = &t;
        }
    }
    if (best) return BotShot{BotShot::Kind::Pull, best->Ref, false, {}, "pull to " + best->Name};
    return std::nullopt;
}

std::optional<BotShot> BotTactics::ChooseFight(const BotSight& sight) const {
    const SeenClaw& claw = *sight.Claw;
    std::vector<const SeenEnemy*> enemies;
    for (const SeenEnemy& e : sight.Enemies)
        if (Fights(e) || IsGrabbableEnemy(e)) enemies.push_back(&e);
    std::sort(enemies.begin(), enemies.end(), [&](const SeenEnemy* a, const SeenEnemy* b) {
        return Urgency(claw, *a) > Urgency(claw, *b);
    });
    // A bomb's blast empties a whole health bar: with a tough enemy about, a bomb comes first.
    bool tough = std::any_of(enemies.begin(), enemies.end(),
                             [](const SeenEnemy* e) { return Fights(*e) && e->MaxHealth >= 2; });
    if (tough)
        if (std::optional<BotShot> ammo = ChooseAmmo(sight, false)) {
            const SeenTarget* t = sight.TargetByRef(ammo->Ref);
            if (t && t->Kind == "Bomb") return ammo;
        }
    bool needAmmo = false;
    for (const SeenEnemy* e : enemies) {
        if (const SeenTarget* shield = ShieldOf(sight, *e)) {
            if (CanFireAt(sight, shield->Ref, shield->Position))
                return BotShot{
                    BotShot::Kind::Grab, shield->Ref, false, {}, "strip the shield of " + e->Name};
            continue;
        }
        if (IsGrabbableEnemy(*e)) {
            if (CanFireAt(sight, e->Ref, Chest(*e)))
                return BotShot{BotShot::Kind::Grab, e->Ref, true, {}, "grab " + e->Name};
            continue;
        }
        needAmmo = true;
    }
    if (needAmmo) return ChooseAmmo(sight, false);
    return std::nullopt;
}

std::optional<BotShot> BotTactics::ChooseAmmo(const BotSight& sight, bool forButton) const {
    const SeenClaw& claw = *sight.Claw;
    // Something to throw at an enemy only a hit can hurt: a bomb first, then anything loose.
    // A button takes anything but a bomb, which is better kept for the enemies.
    const SeenTarget* best = nullptr;
    float bestScore = -std::numeric_limits<float>::max();
    for (const SeenTarget& t : sight.Targets) {
        if (t.IsPull() || !t.CarriedBy.empty()) continue;
        if (RecentlyThrown(sight, t.Ref)) continue;
        if (!CanFireAt(sight, t.Ref, t.Position)) continue;
        float score = -Vec3::Distance(claw.Position, t.Position);
        if (t.Kind == "Bomb") score += forButton ? -20.0f : 20.0f;
        if (score > bestScore) {
            bestScore = score;
            best = &t;
        }
    }
    if (!best) return std::nullopt;
    return BotShot{BotShot::Kind::Grab, best->Ref, false, {}, "grab " + best->Name + " to throw"};
}

const SeenButton* BotTactics::ButtonToPress(const BotSight& sight) const {
    if (!sight.Level || !sight.Claw) return nullptr;
    for (const SeenButton& b : sight.Level->Buttons)
        if (!b.Pressed && !b.PlayerPress && !IsBlocked(sight, b.Ref) &&
            Vec3::Distance(sight.Claw->Position, b.Position) < 14.0f && Route(sight).empty())
            return &b;
    return nullptr;
}

std::optional<BotShot> BotTactics::InTheWay(const BotSight& sight) const {
    if (!sight.Claw || sight.Claw->Holding) return std::nullopt;
    const SeenClaw& claw = *sight.Claw;
    if (const SeenTarget* t = sight.TargetByRef(claw.AimAt);
        t && !t->IsPull() && !RecentlyThrown(sight, t->Ref) && !IsBlocked(sight, t->Ref))
        return BotShot{BotShot::Kind::Grab, t->Ref, false, {}, "grab " + t->Name + " in the way"};
    if (const SeenEnemy* e = sight.EnemyByRef(claw.AimAtRoot);
        e && IsGrabbableEnemy(*e) && !IsBlocked(sight, e->Ref))
        return BotShot{BotShot::Kind::Grab, e->Ref, true, {}, "grab " + e->Name + " in the way"};
    return std::nullopt;
}

Vec3 BotTactics::ThrowPoint(const BotSight& sight, const SeenEnemy& enemy, float flightTime) const {
    Vec3 feet = enemy.Position;
    auto it = _tracks.find(enemy.Ref);
    if (it != _tracks.end()) {
        Vec3 v = it->second.Velocity;
        feet += Vec3{v.x, 0.0f, v.z} * flightTime;
    }
    if (IsBombThrow(sight)) {
        Vec3 back = sight.Claw->Position - feet;
        back.y = 0.0f;
        if (back.Length() > 0.01f) feet += back.Normalized() * (BOMB_SHORT * enemy.Scale);
        return feet;
    }
    return feet + Vec3{0.0f, 0.9f * enemy.Scale, 0.0f};
}

bool BotTactics::IsBombThrow(const BotSight& sight) {
    return sight.Claw && sight.Claw->Holding && sight.Claw->Holding->Kind == "Bomb";
}

bool BotTactics::ThrowIsClear(const BotSight& sight, Vec3 at, const std::string& ref) const {
    const SeenClaw& claw = *sight.Claw;
    const SeenHeld& held = *claw.Holding;
    ThrowSolution lob = AimSolver::ThrowAt(claw, held, at);
    if (!lob.Reaches || !AimSolver::WithinLimits(claw, lob.Aim, LIMIT_MARGIN)) return false;
    if (IsBlocked(sight, ref)) return false;
    for (const SeenEnemy& e : sight.Enemies) {
        if (!e.Friend || !e.Alive()) continue;
        // What a throw hits flies on, and a dead body thrown hurts whoever it lands on; a
        // bomb's blast reaches farther still.
        float splash = held.Kind == "Bomb" ? BLAST_REACH + 1.5f : FRIEND_SPLASH;
        if (Vec3::Distance(e.Position, Vec3{at.x, e.Position.y, at.z}) < splash * e.Scale)
            return false;
        for (float t = 0; t <= lob.FlightTime; t += 0.05f)
            if (Vec3::Distance(AimSolver::ThrowPosition(claw, held, lob.Aim, t), Chest(e)) <
                FRIEND_CLEARANCE * e.Scale)
                return false;
    }
    return true;
}

std::optional<BotShot> BotTactics::ChooseThrow(const BotSight& sight) const {
    const SeenClaw& claw = *sight.Claw;
    const SeenHeld& held = *claw.Holding;
    // Enemies that only a hit can hurt come first, then those a hit kills outright; a bomb goes
    // where the most enemies stand around the one it is thrown at.
    const SeenEnemy* best = nullptr;
    float bestScore = -std::numeric_limits<float>::max();
    for (const SeenEnemy& e : sight.Enemies) {
        // A shield turns a throw aside, but not a bomb's blast at the enemy's feet, which
        // kills an enemy without health outright.
        bool shielded = ShieldOf(sight, e) && !(held.Kind == "Bomb" && e.MaxHealth <= 0);
        if (!Fights(e) || e.Ref == held.Ref || shielded) continue;
        ThrowSolution lob = AimSolver::ThrowAt(claw, held, Chest(e));
        if (!ThrowIsClear(sight, ThrowPoint(sight, e, lob.FlightTime), e.Ref)) continue;
        float score = Urgency(claw, e);
        if (e.NoGrab || e.MaxHealth > 0) score += 10.0f;
        // A blast empties a whole bar: spent on the toughest enemy, it saves the most throws.
        if (held.Kind == "Bomb") score += 5.0f * static_cast<float>(std::min(e.MaxHealth, 4));
        if (held.Kind == "Bomb")
            for (const SeenEnemy& other : sight.Enemies)
                if (&other != &e && Fights(other) &&
                    Vec3::Distance(other.Position, e.Position) < 5.0f)
                    score += 3.0f;
        if (score > bestScore) {
            bestScore = score;
            best = &e;
        }
    }
    if (best) {
        std::string label = "throw " + held.Name + " at " + best->Name;
        if (best->MaxHealth > 0)
            label += fmt::format(" ({} of {} health)", best->Health, best->MaxHealth);
        return BotShot{BotShot::Kind::Throw, best->Ref, true, {}, label};
    }
    // Nothing left to hit, and no way on: onto the button that may open one.
    if (const SeenButton* button = ButtonToPress(sight)) {
        Vec3 on = button->Position + Vec3{0.0f, 0.1f, 0.0f};
        if (ThrowIsClear(sight, on, button->Ref))
            return BotShot{BotShot::Kind::Throw, button->Ref, false, on, "throw onto the button"};
    }
    // Something tagged for grabbing thrown through the exit door opens it
    // and takes the claw on; failing that, it goes down on the floor ahead, out of the way.
    if (sight.Level && sight.Level->ExitDoor) {
        Vec3 door = *sight.Level->ExitDoor;
        if (Vec3::Distance(claw.Position, door) < 14.0f && ThrowIsClear(sight, door, "exit door"))
            return BotShot{BotShot::Kind::Throw, "", false, door, "throw through the exit door"};
    }
    Heading ahead{claw.Yaw, 0.0f};
    Vec3 floor = claw.Position + AimSolver::Direction(ahead) * 4.0f + Vec3{0.0f, -1.4f, 0.0f};
    return BotShot{BotShot::Kind::Throw, "", false, floor, "drop it ahead"};
}

std::optional<AimGoal> BotTactics::Goal(const BotSight& sight, const BotShot& shot) const {
    if (!sight.Claw) return std::nullopt;
    const SeenClaw& claw = *sight.Claw;
    AimGoal goal;
    if (shot.What == BotShot::Kind::Throw) {
        if (!claw.Holding) return std::nullopt;
        const SeenHeld& held = *claw.Holding;
        Vec3 at = shot.Point;
        float size = 0.5f;
        if (shot.AtEnemy) {
            const SeenEnemy* e = sight.EnemyByRef(shot.Ref);
            if (!e || !Fights(*e)) return std::nullopt;
            ThrowSolution first = AimSolver::ThrowAt(claw, held, Chest(*e));
            at = ThrowPoint(sight, *e, first.FlightTime);
            // A bomb's blast forgives a throw that lands a little off.
            size = IsBombThrow(sight) ? 1.2f : 0.3f * e->Scale;
            auto incoming = _incoming.find(e->Ref);
            goal.Wait =
                e->Invulnerable || (incoming != _incoming.end() && sight.Frame < incoming->second);
        }
        ThrowSolution lob = AimSolver::ThrowAt(claw, held, at);
        float distance = Vec3::Distance(held.Position, at);
        goal.Want = lob.Aim;
        goal.Tolerance =
            Mathf::Clamp(std::atan2(size, distance) * Mathf::RAD2DEG * 0.6f, 0.25f, 2.0f);
        return goal;
    }
    Vec3 at;
    if (shot.AtEnemy) {
        const SeenEnemy* e = sight.EnemyByRef(shot.Ref);
        if (!e || !e->Alive()) return std::nullopt;
        at = Chest(*e);
        goal.On = e->Ref;
    } else {
        const SeenTarget* t = sight.TargetByRef(shot.Ref);
        if (!t) return std::nullopt;
        at = t->Position;
        goal.On = t->Ref;
    }
    goal.Want = AimSolver::PointAt(claw, at);
    goal.Crosshair = shot.What == BotShot::Kind::Pull ? "Pull" : "Grab";
    goal.Tolerance = 1.5f;
    return goal;
}

std::vector<const SeenTarget*> BotTactics::Route(const BotSight& sight) const {
    std::vector<const SeenTarget*> pulls;
    const SeenTarget* exit = nullptr;
    for (const SeenTarget& t : sight.Targets) {
        if (!t.IsPull()) continue;
        pulls.push_back(&t);
        if (t.Kind == "Exit") exit = &t;
    }
    if (!exit || !sight.Claw) return {};
    const SeenClaw& claw = *sight.Claw;
    // Breadth first over the pull points: the fewest pulls to the exit, the first of them from
    // where the claw stands now (where a failed try rules it out).
    std::map<const SeenTarget*, const SeenTarget*> cameFrom;
    std::deque<std::pair<const SeenTarget*, int>> open;
    for (const SeenTarget* t : pulls)
        if (CanFireAt(sight, t->Ref, t->Position) && Hop(claw, claw.Position, t->Position)) {
            cameFrom[t] = nullptr;
            open.push_back({t, 1});
        }
    while (!open.empty()) {
        auto [at, hops] = open.front();
        open.pop_front();
        if (at == exit) {
            std::vector<const SeenTarget*> path;
            for (const SeenTarget* p = at; p; p = cameFrom[p])
                path.push_back(p);
            std::reverse(path.begin(), path.end());
            return path;
        }
        if (hops >= MAX_HOPS) continue;
        Vec3 stand = at->Position + AFTER_PULL;
        for (const SeenTarget* next : pulls)
            if (!cameFrom.contains(next) && Hop(claw, stand, next->Position)) {
                cameFrom[next] = at;
                open.push_back({next, hops + 1});
            }
    }
    return {};
}

} // namespace clawline
