/*
 * Turns the game's JSON state reply into a BotSight, the typed snapshot that BotTactics decides
 * from. Read copies the plain fields itself and hands the nested claw, level, enemies and targets
 * to one reader each. The readers pull values out through Get, Text and Triple, which put a
 * default in place of a missing or mistyped field. Claw and Level stay empty when the reply has no
 * such object, so callers test them before use. The lookups by ref then search the lists Read has
 * filled.
 */
#include "autoplay/BotSight.h"

#include <algorithm>

namespace clawline {

namespace {

using Json = nlohmann::ordered_json;

// The reply is the game's own; still, a field of another type than expected reads as absent
// rather than throwing in the middle of a frame.
template <typename T> T Get(const Json& object, const char* key, T fallback) {
    // List elements reach the readers unchecked, so a non-object has to be caught here; each of
    // its fields then reads as the fallback.
    if (!object.is_object()) return fallback;
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return fallback;
    // bool is tested first because it also counts as arithmetic; in the numeric branch a JSON true
    // would fail is_number.
    if constexpr (std::is_same_v<T, bool>) {
        return it->is_boolean() ? it->get<bool>() : fallback;
    } else if constexpr (std::is_arithmetic_v<T>) {
        // Any JSON number is converted to T, so 2.7 read as an int gives 2, while the string "2"
        // gives the fallback.
        return it->is_number() ? it->get<T>() : fallback;
    } else {
        return it->is_string() ? it->get<std::string>() : fallback;
    }
}

std::string Text(const Json& object, const char* key) {
    // T is spelled out because deducing it from the literal would make it const char*.
    return Get<std::string>(object, key, "");
}

// All or nothing: [1, 2] and [1, "x", 3] give no vector, while [1, 2, 3, 9] gives 1, 2, 3 and
// ignores the rest.
std::optional<Vec3> Triple(const Json& object, const char* key) {
    if (!object.is_object()) return std::nullopt;
    auto it = object.find(key);
    if (it == object.end() || !it->is_array() || it->size() < 3) return std::nullopt;
    const Json& a = *it;
    if (!a[0].is_number() || !a[1].is_number() || !a[2].is_number()) return std::nullopt;
    return Vec3{a[0].get<float>(), a[1].get<float>(), a[2].get<float>()};
}

bool OnScreen(const Json& object) {
    std::optional<Vec3> screen = Triple(object, "screen");
    // Only the sign of the third number counts; x and y are not compared with any screen bounds. A
    // missing triple counts as off screen.
    return screen && screen->z > 0;
}

SeenClaw ReadClaw(const Json& j) {
    SeenClaw claw;
    claw.Position = Triple(j, "position").value_or(Vec3{});
    claw.Forward = Triple(j, "forward").value_or(Vec3::Forward());
    // Falls back on Position, so Position has to be read first.
    claw.Head = Triple(j, "head").value_or(claw.Position);
    claw.Pitch = Get(j, "pitch", 0.0f);
    claw.Yaw = Get(j, "yaw", 0.0f);
    // Passing the field's own value as the fallback keeps the header's default, here a reach of
    // 12, in one place.
    claw.Reach = Get(j, "reach", claw.Reach);
    claw.YawLimit = Get(j, "yawLimit", claw.YawLimit);
    claw.PitchLimit = Get(j, "pitchLimit", claw.PitchLimit);
    claw.AimSpeed = Get(j, "aimSpeed", claw.AimSpeed);
    claw.LaunchSpeed = Get(j, "launchSpeed", claw.LaunchSpeed);
    claw.ThrowLob = Get(j, "throwLob", claw.ThrowLob);
    claw.Gravity = Triple(j, "gravity").value_or(claw.Gravity);
    claw.SuperLaunch = Get(j, "superLaunch", false);
    claw.InTransition = Get(j, "inTransition", false);
    claw.StartedExit = Get(j, "startedExit", false);
    // A missing key yields null, which fails is_object and leaves Holding empty; that is how
    // BotTactics::Choose tells a grab or pull from a throw. The const reference keeps the returned
    // temporary alive through the block.
    if (const Json& held = j.value("holding", Json()); held.is_object()) {
        SeenHeld h;
        h.Name = Text(held, "name");
        h.Ref = Text(held, "ref");
        h.Kind = Text(held, "kind");
        h.Position = Triple(held, "position").value_or(claw.Head);
        // A missing mass reads as 1; zero or a negative one is raised to 0.001, so Mass is always
        // above zero.
        h.Mass = std::max(Get(held, "mass", 1.0f), 0.001f);
        h.Drag = Get(held, "drag", 0.0f);
        claw.Holding = h;
    }
    if (const Json& aim = j.value("aimAt", Json()); aim.is_object()) {
        claw.AimAt = Text(aim, "ref");
        claw.AimAtRoot = Text(aim, "root");
    }
    return claw;
}

SeenLevel ReadLevel(const Json& j) {
    SeenLevel level;
    level.Ref = Text(j, "ref");
    level.World = Get(j, "world", 0);
    level.Stage = Get(j, "stage", 0);
    level.Level = Get(j, "level", 0);
    level.Levels = Get(j, "levels", 0);
    level.Total = Get(j, "total", 0);
    level.Attempt = Get(j, "attempt", 0);
    level.Kills = Get(j, "kills", 0);
    level.EnemiesActivated = Get(j, "enemiesActivated", false);
    level.ShowingBoss = Get(j, "showingBoss", false);
    level.InDeathCam = Get(j, "inDeathCam", false);
    level.AdShowing = Get(j, "adShowing", false);
    // ExitDoor stays empty without a usable position, and ChooseThrow then skips the throw through
    // the door.
    if (const Json& exit = j.value("exit", Json()); exit.is_object())
        level.ExitDoor = Triple(exit, "position");
    // Elements that are not objects are dropped here, whereas Read keeps such elements of enemies
    // and targets as default entries.
    if (const Json& buttons = j.value("buttons", Json()); buttons.is_array())
        for (const Json& b : buttons)
            if (b.is_object())
                level.Buttons.push_back({Text(b, "ref"), Triple(b, "position").value_or(Vec3{}),
                                         Get(b, "pressed", false), Get(b, "playerPress", false)});
    return level;
}

SeenEnemy ReadEnemy(const Json& j) {
    SeenEnemy e;
    e.Name = Text(j, "name");
    e.Ref = Text(j, "ref");
    e.Kind = Text(j, "kind");
    e.Health = Get(j, "Health", 0);
    // A missing value reads as 0, which BotTactics takes for an enemy without a health bar, one it
    // may grab while it is alive, no friend and not marked NoGrab.
    e.MaxHealth = Get(j, "MaxHealth", 0);
    e.IsDead = Get(j, "IsDead", false);
    e.Deactivated = Get(j, "Deactivated", false);
    e.NoGrab = Get(j, "NoGrab", false);
    e.IsBoss = Get(j, "IsBoss", false);
    e.Invulnerable = Get(j, "Invulnerable", false);
    e.Friend = Get(j, "friend", false);
    e.State = Text(j, "CurrentState");
    e.Position = Triple(j, "position").value_or(Vec3{});
    e.Scale = Get(j, "scale", 1.0f);
    e.OnScreen = OnScreen(j);
    return e;
}

SeenTarget ReadTarget(const Json& j) {
    SeenTarget t;
    t.Name = Text(j, "name");
    t.Ref = Text(j, "ref");
    t.Kind = Text(j, "kind");
    t.Position = Triple(j, "position").value_or(Vec3{});
    t.OnScreen = OnScreen(j);
    t.Mass = std::max(Get(j, "mass", 1.0f), 0.001f);
    t.Drag = Get(j, "drag", 0.0f);
    t.SuperLaunch = Get(j, "superLaunch", false);
    // Holds the Ref of an enemy: ShieldOf matches it to find whose shield this is, and ChooseAmmo
    // passes over anything carried.
    t.CarriedBy = Text(j, "carriedBy");
    return t;
}

} // namespace

BotSight BotSight::Read(const Json& state) {
    BotSight sight;
    // Serves as the clock for BotTactics, which subtracts frame numbers to get enemy speeds and to
    // time throws.
    sight.Frame = Get(state, "frame", 0);
    sight.Scene = Text(state, "scene");
    sight.AppState = Text(state, "appState");
    sight.LevelState = Text(state, "levelState");
    sight.PlayerState = Text(state, "playerState");
    sight.RaycastState = Text(state, "raycastState");
    sight.TimeScale = Get(state, "timeScale", 1.0f);
    sight.PointerHeld = Get(state.value("pointer", Json()), "held", false);
    sight.Health = Get(state, "health", 0);
    sight.Currency = Get(state, "currency", 0);
    if (const Json& views = state.value("openViews", Json()); views.is_array())
        for (const Json& view : views)
            sight.OpenViews.push_back(Text(view, "view"));
    // The is_object test also protects ReadClaw, whose value() calls throw on anything but an
    // object.
    if (const Json& claw = state.value("claw", Json()); claw.is_object())
        sight.Claw = ReadClaw(claw);
    if (const Json& level = state.value("level", Json()); level.is_object())
        sight.Level = ReadLevel(level);
    if (const Json& enemies = state.value("enemies", Json()); enemies.is_array())
        for (const Json& e : enemies)
            sight.Enemies.push_back(ReadEnemy(e));
    if (const Json& targets = state.value("targets", Json()); targets.is_array())
        for (const Json& t : targets)
            sight.Targets.push_back(ReadTarget(t));
    if (const Json& ads = state.value("ads", Json()); ads.is_object()) {
        sight.Ads.Showing = Text(ads, "showing");
        sight.Ads.CloseButton = Get(ads, "closeButton", false);
        sight.Ads.RewardGranted = Get(ads, "rewardGranted", false);
        sight.Ads.RewardedLoaded = Get(ads, "rewardedLoaded", false);
        sight.Ads.ConsentDialog = Get(ads, "consentDialog", false);
    }
    return sight;
}

bool BotSight::ViewOpen(const std::string& view) const {
    return std::find(OpenViews.begin(), OpenViews.end(), view) != OpenViews.end();
}

// The pointer leads into Enemies, so it lasts only as long as this BotSight and its unchanged
// list. With duplicate refs the first wins; no match gives null.
const SeenEnemy* BotSight::EnemyByRef(const std::string& ref) const {
    for (const SeenEnemy& e : Enemies)
        if (e.Ref == ref) return &e;
    return nullptr;
}

// Same lifetime rule as EnemyByRef: keep the ref, not the pointer, from one frame to the next.
const SeenTarget* BotSight::TargetByRef(const std::string& ref) const {
    for (const SeenTarget& t : Targets)
        if (t.Ref == ref) return &t;
    return nullptr;
}

} // namespace clawline
