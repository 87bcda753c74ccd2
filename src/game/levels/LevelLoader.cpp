#include "game/levels/LevelLoader.h"

#include "platform/core/Mathf.h"
#include "platform/storage/FileReader.h"
#include "platform/storage/JsonNesting.h"

#include <cctype>
#include <cmath>
#include <fmt/format.h>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>

namespace clawline {

namespace {

using Json = nlohmann::ordered_json;

/// The first problem found in a unit (a stage, or a world's own fields) ends its reading.
class LevelFileError final : public std::runtime_error {
public:
    LevelFileError(std::string path, const std::string& message)
        : std::runtime_error(message), Path(std::move(path)) {}
    std::string Path;
};

[[noreturn]] void Fail(const std::string& path, const std::string& message) {
    throw LevelFileError(path, message);
}

std::string Child(const std::string& path, std::string_view key) {
    std::string out = path + "/";
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

std::string Child(const std::string& path, std::size_t index) {
    return path + "/" + std::to_string(index);
}

double Number(const Json& v, const std::string& path, double min, double max) {
    if (!v.is_number()) Fail(path, fmt::format("expected a number, found {}", v.type_name()));
    double d = v.get<double>();
    if (!std::isfinite(d) || d < min || d > max)
        Fail(path, fmt::format("{} is outside {}..{}", v.dump(), min, max));
    return d;
}

float Float(const Json& v, const std::string& path, double min, double max) {
    return static_cast<float>(Number(v, path, min, max));
}

int Int(const Json& v, const std::string& path, int min, int max) {
    double d = Number(v, path, min, max);
    if (std::trunc(d) != d) Fail(path, fmt::format("{} is not a whole number", v.dump()));
    return static_cast<int>(d);
}

bool Bool(const Json& v, const std::string& path) {
    if (!v.is_boolean()) Fail(path, fmt::format("expected true or false, found {}", v.type_name()));
    return v.get<bool>();
}

std::string Text(const Json& v, const std::string& path) {
    if (!v.is_string()) Fail(path, fmt::format("expected a text, found {}", v.type_name()));
    const auto& s = v.get_ref<const std::string&>();
    if (s.size() > 200) Fail(path, "text longer than 200 characters");
    return s;
}

/// Coordinates stay within a few kilometres: far enough for any stage, near enough for floats.
constexpr double MAX_COORD = 5000;

Vec3 Vector3(const Json& v, const std::string& path, double min = -MAX_COORD,
             double max = MAX_COORD) {
    if (!v.is_array() || v.size() != 3)
        Fail(path, fmt::format("expected [x, y, z], found {}",
                               v.is_array() ? fmt::format("{} numbers", v.size())
                                            : std::string(v.type_name())));
    return {Float(v[0], Child(path, 0), min, max), Float(v[1], Child(path, 1), min, max),
            Float(v[2], Child(path, 2), min, max)};
}

Vec2 Vector2(const Json& v, const std::string& path) {
    if (!v.is_array() || v.size() != 2) Fail(path, "expected [x, y]");
    return {Float(v[0], Child(path, 0), -100, 100), Float(v[1], Child(path, 1), -100, 100)};
}

ColorRGBA Colour(const Json& v, const std::string& path) {
    std::string s = Text(v, path);
    bool ok = s.size() == 7 || s.size() == 9;
    ok = ok && s[0] == '#';
    for (std::size_t i = 1; ok && i < s.size(); ++i)
        ok = std::isxdigit(static_cast<unsigned char>(s[i]));
    if (!ok)
        Fail(path, fmt::format("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found \"{}\"", s));
    auto byte = [&](std::size_t at) {
        return static_cast<std::uint8_t>(std::stoi(s.substr(at, 2), nullptr, 16));
    };
    return ColorRGBA::FromBytes(byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 255);
}

template <typename E, std::size_t N>
E Enum(const Json& v, const std::string& path, const std::pair<std::string_view, E> (&names)[N]) {
    std::string s = Text(v, path);
    for (const auto& [name, value] : names)
        if (name == s) return value;
    std::string known;
    for (const auto& [name, value] : names)
        known += (known.empty() ? "" : ", ") + std::string(name);
    Fail(path, fmt::format("unknown value \"{}\" (known: {})", s, known));
}

const std::pair<std::string_view, EnemyKind> ENEMY_KINDS[] = {
    {"Walker", EnemyKind::Walker},       {"Puncher", EnemyKind::Puncher},
    {"Runner", EnemyKind::Runner},       {"ShieldBearer", EnemyKind::ShieldBearer},
    {"Rocketeer", EnemyKind::Rocketeer}, {"Boss", EnemyKind::Boss},
    {"Friend", EnemyKind::Friend}};

const std::pair<std::string_view, EnemyState> ENEMY_STATES[] = {
    {"Idle", EnemyState::Idle},
    {"MoveForward", EnemyState::MoveForward},
    {"MoveBack", EnemyState::MoveBack},
    {"Shield", EnemyState::Shield},
    {"Rocket", EnemyState::Rocket}};

const std::pair<std::string_view, PropType> PROP_TYPES[] = {{"PullPoint", PropType::PullPoint},
                                                            {"Grabbable", PropType::Grabbable},
                                                            {"Bomb", PropType::Bomb},
                                                            {"Box", PropType::Box},
                                                            {"Button", PropType::Button},
                                                            {"Mover", PropType::Mover},
                                                            {"DeathPlane", PropType::DeathPlane},
                                                            {"Wall", PropType::Wall},
                                                            {"Floor", PropType::Floor},
                                                            {"EnemyExit", PropType::EnemyExit},
                                                            {"LoopDisable", PropType::LoopDisable},
                                                            {"ObjectSwap", PropType::ObjectSwap}};

const std::pair<std::string_view, PropShape> PROP_SHAPES[] = {
    {"Box", PropShape::Box}, {"Sphere", PropShape::Sphere}, {"Capsule", PropShape::Capsule}};

/// An object's members, read once each; a key never read is a typo and is reported.
class ObjectReader final {
public:
    ObjectReader(const Json& v, std::string path) : _v(v), _path(std::move(path)) {
        if (!v.is_object()) Fail(_path, fmt::format("expected an object, found {}", v.type_name()));
    }

    const Json* Get(std::string_view key) {
        auto it = _v.find(key);
        if (it == _v.end()) return nullptr;
        _read.insert(std::string(key));
        return &*it;
    }
    const Json& Require(std::string_view key) {
        const Json* v = Get(key);
        if (!v) Fail(_path, fmt::format("missing \"{}\"", key));
        return *v;
    }
    std::string PathOf(std::string_view key) const { return Child(_path, key); }
    const std::string& Path() const { return _path; }

    template <typename T, typename Read> void Optional(std::string_view key, T& field, Read read) {
        if (const Json* v = Get(key)) field = read(*v, PathOf(key));
    }
    void OptFloat(std::string_view key, float& field, double min, double max) {
        Optional(key, field,
                 [&](const Json& v, const std::string& p) { return Float(v, p, min, max); });
    }
    void OptInt(std::string_view key, int& field, int min, int max) {
        Optional(key, field,
                 [&](const Json& v, const std::string& p) { return Int(v, p, min, max); });
    }
    void OptBool(std::string_view key, bool& field) { Optional(key, field, Bool); }
    void OptText(std::string_view key, std::string& field) { Optional(key, field, Text); }
    void OptVec3(std::string_view key, Vec3& field) {
        Optional(key, field, [](const Json& v, const std::string& p) { return Vector3(v, p); });
    }
    void OptColour(std::string_view key, ColorRGBA& field) { Optional(key, field, Colour); }

    /// Reports the first key that nothing read.
    void Finish() const {
        for (auto it = _v.begin(); it != _v.end(); ++it)
            if (!_read.count(it.key())) Fail(Child(_path, it.key()), "unknown key");
    }

private:
    const Json& _v;
    std::string _path;
    std::set<std::string> _read;
};

template <typename T, typename Read>
std::vector<T> List(const Json& v, const std::string& path, std::size_t min, std::size_t max,
                    Read read) {
    if (!v.is_array()) Fail(path, fmt::format("expected a list, found {}", v.type_name()));
    if (v.size() < min || v.size() > max)
        Fail(path, fmt::format("holds {} entries; {}..{} are allowed", v.size(), min, max));
    std::vector<T> out;
    out.reserve(v.size());
    for (std::size_t i = 0; i < v.size(); ++i)
        out.push_back(read(v[i], Child(path, i)));
    return out;
}

void ApplyKind(EnemyDef& e) {
    switch (e.Kind) {
    case EnemyKind::Walker:
        e.StartingState = EnemyState::MoveForward;
        break;
    case EnemyKind::Puncher:
        e.StartingState = EnemyState::Idle;
        e.ShouldPunch = true;
        break;
    case EnemyKind::Runner:
        e.StartingState = EnemyState::MoveBack;
        e.MoveSpeed = 1.5f;
        e.StartingFace = EFaceAnimName::Fear;
        break;
    case EnemyKind::ShieldBearer:
        e.StartingState = EnemyState::Shield;
        e.Shield = true;
        break;
    case EnemyKind::Rocketeer:
        e.StartingState = EnemyState::Rocket;
        e.RocketLauncher = true;
        break;
    case EnemyKind::Boss:
        e.StartingState = EnemyState::MoveForward;
        e.MaxHealth = 3;
        e.Scale = 1.6f;
        e.MoveSpeed = 0.6f;
        e.NoGrab = true;
        e.HealthbarOffset = {0, 3.2f};
        break;
    case EnemyKind::Friend:
        e.StartingState = EnemyState::Idle;
        e.Friend = true;
        e.StartingFace = EFaceAnimName::Relaxed;
        break;
    }
}

EnemyDef ReadEnemy(const Json& v, const std::string& path) {
    ObjectReader r(v, path);
    EnemyDef e;
    r.Optional("Kind", e.Kind,
               [](const Json& j, const std::string& p) { return Enum(j, p, ENEMY_KINDS); });
    ApplyKind(e);
    e.Position = Vector3(r.Require("Position"), r.PathOf("Position"));
    r.OptFloat("Yaw", e.Yaw, -360, 360);
    r.Optional("State", e.StartingState,
               [](const Json& j, const std::string& p) { return Enum(j, p, ENEMY_STATES); });
    r.OptFloat("MoveSpeed", e.MoveSpeed, 0, 20);
    r.OptFloat("AttackSpeed", e.AttackSpeed, 0.05, 60);
    r.OptFloat("AttackAnimTime", e.AttackAnimTime, 0, 10);
    r.OptInt("Damage", e.Damage, 0, 3);
    r.OptFloat("PushBackDist", e.PushBackDist, 0, 10);
    r.OptBool("ShouldPunch", e.ShouldPunch);
    r.OptInt("MaxHealth", e.MaxHealth, 0, 100);
    r.Optional("Face", e.StartingFace, [](const Json& j, const std::string& p) {
        std::string name = Text(j, p);
        std::optional<EFaceAnimName> face = ParseFaceAnimName(name);
        if (!face || *face == EFaceAnimName::None)
            Fail(p, fmt::format("unknown face \"{}\"", name));
        return *face;
    });
    r.OptBool("NoGrab", e.NoGrab);
    r.OptBool("Shield", e.Shield);
    r.OptBool("RocketLauncher", e.RocketLauncher);
    r.OptBool("Crown", e.Crown);
    r.OptBool("Friend", e.Friend);
    r.Optional("HealthbarOffset", e.HealthbarOffset, Vector2);
    r.OptFloat("Scale", e.Scale, 0.2, 5);
    r.Finish();
    if (e.StartingState == EnemyState::Shield && !e.Shield)
        Fail(r.PathOf("Shield"), "an enemy that starts in the Shield state needs its shield");
    if (e.StartingState == EnemyState::Rocket && !e.RocketLauncher)
        Fail(r.PathOf("RocketLauncher"),
             "an enemy that starts in the Rocket state needs its rocket launcher");
    return e;
}

PropDef ReadProp(const Json& v, const std::string& path, int groupDepth);

std::vector<PropDef> ReadProps(const Json& v, const std::string& path, int groupDepth) {
    return List<PropDef>(
        v, path, 0, LevelLoader::MAX_PROPS,
        [&](const Json& j, const std::string& p) { return ReadProp(j, p, groupDepth); });
}

PropDef ReadProp(const Json& v, const std::string& path, int groupDepth) {
    ObjectReader r(v, path);
    PropDef d;
    d.Type = Enum(r.Require("Type"), r.PathOf("Type"), PROP_TYPES);
    bool group = d.Type == PropType::LoopDisable || d.Type == PropType::ObjectSwap;
    if (group && groupDepth >= LevelLoader::MAX_GROUP_DEPTH)
        Fail(r.PathOf("Type"),
             fmt::format("groups nest more than {} deep", LevelLoader::MAX_GROUP_DEPTH));
    if (!group)
        d.Position = Vector3(r.Require("Position"), r.PathOf("Position"));
    else
        r.OptVec3("Position", d.Position);
    switch (d.Type) {
    case PropType::PullPoint:
        d.Size = {1, 1, 1};
        break;
    case PropType::Bomb:
        d.Size = {0.8f, 0.8f, 0.8f};
        break;
    case PropType::Floor:
        d.Size = {10, 0.5f, 10};
        break;
    case PropType::DeathPlane:
        d.Size = {40, 1, 40};
        break;
    default:
        break;
    }
    r.Optional("Size", d.Size,
               [](const Json& j, const std::string& p) { return Vector3(j, p, 0.05, 500); });
    r.OptFloat("Yaw", d.Yaw, -360, 360);
    switch (d.Type) {
    case PropType::Grabbable:
        r.Optional("Shape", d.Shape,
                   [](const Json& j, const std::string& p) { return Enum(j, p, PROP_SHAPES); });
        r.OptFloat("Mass", d.Mass, 0.01, 1000);
        r.OptBool("SuperLaunch", d.SuperLaunch);
        break;
    case PropType::Bomb:
        r.OptFloat("Mass", d.Mass, 0.01, 1000);
        break;
    case PropType::Box:
        r.OptInt("Pieces", d.Pieces, 1, 12);
        r.OptFloat("Mass", d.Mass, 0.01, 1000);
        break;
    case PropType::Button:
        r.OptBool("PlayerPress", d.PlayerPress);
        r.OptBool("Reusable", d.Reusable);
        r.Optional("Moves", d.Moves, [](const Json& j, const std::string& p) {
            return List<std::string>(j, p, 1, 16, Text);
        });
        break;
    case PropType::Mover:
        d.Id = Text(r.Require("Id"), r.PathOf("Id"));
        if (d.Id.empty()) Fail(r.PathOf("Id"), "a mover needs a non-empty id");
        d.EndPosition = Vector3(r.Require("EndPosition"), r.PathOf("EndPosition"));
        r.OptBool("StartDisabled", d.StartDisabled);
        r.OptFloat("Delay", d.Delay, 0, 60);
        r.OptFloat("CompleteTime", d.CompleteTime, 0.01, 60);
        break;
    case PropType::LoopDisable:
        d.LevelToDisable =
            Int(r.Require("LevelToDisable"), r.PathOf("LevelToDisable"), 0, 1'000'000);
        d.Children = ReadProps(r.Require("Props"), r.PathOf("Props"), groupDepth + 1);
        break;
    case PropType::ObjectSwap:
        d.Alternatives = List<std::vector<PropDef>>(
            r.Require("Alternatives"), r.PathOf("Alternatives"), 1, 8,
            [&](const Json& j, const std::string& p) { return ReadProps(j, p, groupDepth + 1); });
        break;
    default:
        break;
    }
    r.Finish();
    return d;
}

LevelDef ReadLevel(const Json& v, const std::string& path) {
    ObjectReader r(v, path);
    LevelDef l;
    l.Origin = Vector3(r.Require("Origin"), r.PathOf("Origin"));
    l.Spawn = Vector3(r.Require("Spawn"), r.PathOf("Spawn"));
    {
        ObjectReader e(r.Require("Exit"), r.PathOf("Exit"));
        l.Exit.Position = Vector3(e.Require("Position"), e.PathOf("Position"));
        e.OptFloat("Yaw", l.Exit.Yaw, -360, 360);
        e.Finish();
    }
    if (const Json* enemies = r.Get("Enemies"))
        l.Enemies =
            List<EnemyDef>(*enemies, r.PathOf("Enemies"), 0, LevelLoader::MAX_ENEMIES, ReadEnemy);
    if (const Json* props = r.Get("Props")) l.Props = ReadProps(*props, r.PathOf("Props"), 0);
    r.Finish();
    return l;
}

// --- Checks over a whole stage ---------------------------------------------------------------

/// The claw can be fired from `from` at `to`: within reach and inside the aiming limits.
bool CanHop(Vec3 from, Vec3 to) {
    Vec3 d = to - from;
    if (d.Length() > LevelLoader::MAX_HOP) return false;
    float horizontal = std::sqrt(d.x * d.x + d.z * d.z);
    if (horizontal < 1e-4f) return false;
    float yaw = std::atan2(d.x, d.z) * Mathf::RAD2DEG;
    float pitch = std::atan2(d.y, horizontal) * Mathf::RAD2DEG;
    return std::fabs(yaw) <= LevelLoader::MAX_YAW && std::fabs(pitch) <= LevelLoader::MAX_PITCH;
}

/// A level's pull points that are always there (grouped ones may be hidden or swapped out).
std::vector<Vec3> FixedPullPoints(const LevelDef& level) {
    std::vector<Vec3> out;
    for (const PropDef& p : level.Props)
        if (p.Type == PropType::PullPoint) out.push_back(level.Origin + p.Position);
    return out;
}

/// From the spawn point, over pull points one hop at a time, to the exit's pull point.
bool ExitReachable(const LevelDef& level) {
    Vec3 exitPull = level.Origin + level.Exit.Position + LevelLoader::EXIT_PULL_OFFSET;
    std::vector<Vec3> pulls = FixedPullPoints(level);
    std::vector<bool> visited(pulls.size(), false);
    std::vector<Vec3> frontier{level.Origin + level.Spawn};
    while (!frontier.empty()) {
        Vec3 from = frontier.back();
        frontier.pop_back();
        if (CanHop(from, exitPull)) return true;
        for (std::size_t i = 0; i < pulls.size(); ++i)
            if (!visited[i] && CanHop(from, pulls[i])) {
                visited[i] = true;
                frontier.push_back(pulls[i] + LevelLoader::PULL_ARRIVAL_OFFSET);
            }
    }
    return false;
}

void CollectMovers(const std::vector<PropDef>& props, const std::string& path,
                   std::map<std::string, std::string>& ids) {
    for (std::size_t i = 0; i < props.size(); ++i) {
        const PropDef& p = props[i];
        std::string at = Child(path, i);
        if (p.Type == PropType::Mover && !ids.emplace(p.Id, at).second)
            Fail(Child(at, "Id"),
                 fmt::format("the mover id \"{}\" is used twice in the level", p.Id));
        CollectMovers(p.Children, Child(at, "Props"), ids);
        for (std::size_t a = 0; a < p.Alternatives.size(); ++a)
            CollectMovers(p.Alternatives[a], Child(Child(at, "Alternatives"), a), ids);
    }
}

void CheckButtons(const std::vector<PropDef>& props, const std::string& path,
                  const std::map<std::string, std::string>& ids) {
    for (std::size_t i = 0; i < props.size(); ++i) {
        const PropDef& p = props[i];
        std::string at = Child(path, i);
        for (std::size_t m = 0; m < p.Moves.size(); ++m)
            if (!ids.count(p.Moves[m]))
                Fail(Child(Child(at, "Moves"), m),
                     fmt::format("no mover \"{}\" in the level", p.Moves[m]));
        CheckButtons(p.Children, Child(at, "Props"), ids);
        for (std::size_t a = 0; a < p.Alternatives.size(); ++a)
            CheckButtons(p.Alternatives[a], Child(Child(at, "Alternatives"), a), ids);
    }
}

bool HasGrabbableWithinReach(const LevelDef& level, const EnemyDef* boss) {
    Vec3 spawn = level.Origin + level.Spawn;
    for (const EnemyDef& e : level.Enemies)
        if (!e.Friend && !e.NoGrab && CanHop(spawn, level.Origin + e.Position + Vec3{0, 1, 0}))
            return true;
    for (const PropDef& p : level.Props)
        if ((p.Type == PropType::Grabbable || p.Type == PropType::Bomb) &&
            CanHop(spawn, level.Origin + p.Position))
            return true;
    (void)boss;
    return false;
}

void CheckWholeStage(const StageDef& stage, const std::string& path) {
    std::string levelsPath = Child(path, "Levels");
    for (std::size_t i = 0; i < stage.Levels.size(); ++i) {
        const LevelDef& level = stage.Levels[i];
        std::string at = Child(levelsPath, i);
        std::map<std::string, std::string> movers;
        CollectMovers(level.Props, Child(at, "Props"), movers);
        CheckButtons(level.Props, Child(at, "Props"), movers);
        bool last = i + 1 == stage.Levels.size();
        if (!last && !ExitReachable(level))
            Fail(Child(at, "Exit"),
                 fmt::format("the exit cannot be reached from the spawn point over pull points "
                             "(hops of at most {} m, {} degrees to the side, {} up or down)",
                             LevelLoader::MAX_HOP, LevelLoader::MAX_YAW, LevelLoader::MAX_PITCH));
        if (i > 0) {
            const LevelDef& before = stage.Levels[i - 1];
            float exitZ = before.Origin.z + before.Exit.Position.z;
            if (level.Origin.z + level.Spawn.z <= exitZ)
                Fail(Child(at, "Spawn"),
                     "the spawn point must lie beyond the previous level's exit "
                     "along +z");
        }
        if (last && !HasGrabbableWithinReach(level, &stage.Boss))
            Fail(at, "the boss level has nothing to grab within reach of the spawn point");
    }
}

StageDef ReadStage(const Json& v, const std::string& path, const std::string& file) {
    ObjectReader r(v, path);
    StageDef s;
    s.File = file;
    s.Path = path;
    r.OptText("Name", s.Name);
    s.Levels = List<LevelDef>(r.Require("Levels"), r.PathOf("Levels"), 1, LevelLoader::MAX_LEVELS,
                              ReadLevel);
    s.Boss.Kind = EnemyKind::Boss;
    EnemyDef boss = ReadEnemy(r.Require("Boss"), r.PathOf("Boss"));
    if (boss.Friend) Fail(r.PathOf("Boss"), "the boss cannot be a friend");
    s.Boss = boss;
    r.Finish();
    CheckWholeStage(s, path);
    return s;
}

void ReadWorldFields(ObjectReader& r, WorldDef& w) {
    r.OptText("Name", w.Name);
    r.OptText("Icon", w.Icon);
    if (const Json* sky = r.Get("Sky")) {
        ObjectReader s(*sky, r.PathOf("Sky"));
        w.Sky.Top = Colour(s.Require("Top"), s.PathOf("Top"));
        w.Sky.Bottom = Colour(s.Require("Bottom"), s.PathOf("Bottom"));
        s.Finish();
    }
    r.OptColour("Fog", w.Fog);
    r.OptColour("Ground", w.Ground);
    r.OptColour("Wall", w.Wall);
    if (const Json* bg = r.Get("Background"))
        w.Background = ReadProps(*bg, r.PathOf("Background"), 0);
}

} // namespace

std::optional<WorldDef> LevelLoader::ParseWorld(std::string_view text, const std::string& fileName,
                                                std::vector<LevelProblem>& problems) {
    auto problem = [&](std::string path, std::string message) {
        problems.push_back({fileName, std::move(path), std::move(message)});
    };
    if (text.size() > MAX_FILE_BYTES) {
        problem("", fmt::format("the file is {} bytes long, more than {}", text.size(),
                                MAX_FILE_BYTES));
        return std::nullopt;
    }
    if (int depth = JsonNestingDepth(text); depth > MAX_NESTING) {
        problem("", fmt::format("the file nests {} levels deep, more than {}", depth, MAX_NESTING));
        return std::nullopt;
    }
    Json json;
    try {
        json = Json::parse(text);
    } catch (const Json::exception& e) {
        problem("", e.what());
        return std::nullopt;
    }

    WorldDef world;
    world.File = fileName;
    const Json* stages = nullptr;
    try {
        ObjectReader r(json, "");
        ReadWorldFields(r, world);
        stages = &r.Require("Stages");
        if (!stages->is_array())
            Fail(r.PathOf("Stages"), fmt::format("expected a list, found {}", stages->type_name()));
        if (stages->size() > MAX_STAGES)
            Fail(r.PathOf("Stages"),
                 fmt::format("holds {} stages, more than {}", stages->size(), MAX_STAGES));
        r.Finish();
    } catch (const LevelFileError& e) {
        problem(e.Path, e.what());
        return std::nullopt;
    }

    for (std::size_t i = 0; i < stages->size(); ++i) {
        try {
            world.Stages.push_back(ReadStage((*stages)[i], Child("/Stages", i), fileName));
        } catch (const LevelFileError& e) {
            problem(e.Path, e.what());
        }
    }
    if (world.Stages.empty()) {
        problem("/Stages", "the world has no playable stage");
        return std::nullopt;
    }
    return world;
}

std::optional<LevelProblem> LevelLoader::CheckStage(const StageDef& stage,
                                                    const std::string& fileName,
                                                    const std::string& path) {
    try {
        CheckWholeStage(stage, path);
    } catch (const LevelFileError& e) {
        return LevelProblem{fileName, e.Path, e.what()};
    }
    return std::nullopt;
}

std::optional<WorldDef> LevelLoader::LoadWorld(const std::filesystem::path& file,
                                               std::vector<LevelProblem>& problems) {
    Result<std::string> text = FileReader::Read(file, MAX_FILE_BYTES);
    if (!text) {
        for (const DataError& e : text.Errors())
            problems.push_back({e.File, e.Path, e.Message});
        return std::nullopt;
    }
    return ParseWorld(text.Value(), file.string(), problems);
}

CatalogueDef LevelLoader::LoadCatalogue(const std::filesystem::path& levelsFolder,
                                        std::vector<LevelProblem>& problems) {
    CatalogueDef catalogue;
    std::filesystem::path indexPath = levelsFolder / std::string(CATALOGUE_FILE);
    std::string indexName = indexPath.string();
    Result<std::string> text = FileReader::Read(indexPath, MAX_FILE_BYTES);
    if (!text) {
        for (const DataError& e : text.Errors())
            problems.push_back({e.File, e.Path, e.Message});
        return catalogue;
    }
    std::vector<std::string> files;
    try {
        if (text.Value().size() > MAX_FILE_BYTES || JsonNestingDepth(text.Value()) > MAX_NESTING)
            Fail("", "the file is too large or nests too deep");
        Json json = Json::parse(text.Value(), nullptr, false);
        if (json.is_discarded()) Fail("", "the file is not valid JSON");
        ObjectReader r(json, "");
        files = List<std::string>(
            r.Require("Worlds"), r.PathOf("Worlds"), 1, MAX_WORLDS,
            [](const Json& j, const std::string& p) {
                std::string name = Text(j, p);
                if (name.empty() || name.find("..") != std::string::npos || name.front() == '/')
                    Fail(p, fmt::format("\"{}\" is not a file in the levels folder", name));
                return name;
            });
        r.Finish();
    } catch (const LevelFileError& e) {
        problems.push_back({indexName, e.Path, e.what()});
        return catalogue;
    }
    for (const std::string& name : files)
        if (std::optional<WorldDef> world = LoadWorld(levelsFolder / name, problems))
            catalogue.Worlds.push_back(std::move(*world));
    return catalogue;
}

} // namespace clawline
