/*
 * Holds the tables that level records are read through: a row for each prop kind, enemy kind and
 * button operation, and the list of keys that enemies share. Each table is built at its first use
 * inside a function static and handed out by const reference, so pointers to its rows stay valid.
 * ReadProp and ReadEnemy choose a row by the name in the record, copy the row's defaults and let
 * the fields overwrite what the file gives. Groups read their contents through ReadProps, which
 * calls ReadProp again one depth further down until the depth limit stops it.
 */
#include "game/levels/LevelKinds.h"

#include "enemies/props/ButtonPress.h"
#include "enemies/props/TransformMove.h"
#include "game/levels/LevelLoader.h"
#include "game/levels/LevelRecordReader.h"
#include "platform/core/Assert.h"

#include <fmt/format.h>
#include <optional>
#include <string>

namespace clawline {

namespace {

using PropField = LevelField<PropDef>;
using EnemyField = LevelField<EnemyDef>;

// The names are literals, so the views that LevelField::Choice copies out of this array stay valid
// for as long as the rows that hold them.
const std::pair<std::string_view, PropShape> PROP_SHAPES[] = {
    {"Box", PropShape::Box}, {"Sphere", PropShape::Sphere}, {"Capsule", PropShape::Capsule}};

// A file can name only the states listed here. Shield and Rocket also need the matching equipment
// flag, which ReadEnemy checks once the whole record is read.
const std::pair<std::string_view, EnemyState> ENEMY_STATES[] = {
    {"Idle", EnemyState::Idle},
    {"MoveForward", EnemyState::MoveForward},
    {"MoveBack", EnemyState::MoveBack},
    {"Shield", EnemyState::Shield},
    {"Rocket", EnemyState::Rocket}};

const std::pair<std::string_view, SceneryLook> SCENERY_LOOKS[] = {
    {"Block", SceneryLook::Block},     {"Tower", SceneryLook::Tower},
    {"Spire", SceneryLook::Spire},     {"Crane", SceneryLook::Crane},
    {"Chimney", SceneryLook::Chimney}, {"Tank", SceneryLook::Tank},
    {"Tree", SceneryLook::Tree},       {"Pine", SceneryLook::Pine},
    {"Palm", SceneryLook::Palm},       {"Mountain", SceneryLook::Mountain},
    {"Volcano", SceneryLook::Volcano}, {"Rock", SceneryLook::Rock}};

// LevelField has no maker for colours, so this goes through Custom. The member pointer is captured
// by value because the lambda lives on in the row's field list after this call returns.
PropField Colour(std::string_view key, ColorRGBA PropDef::*member) {
    return PropField::Custom(key,
                             [member](const LevelValue& v, PropDef& d) { d.*member = v.Colour(); });
}

// Shared by the kinds that take a mass, so they keep one range. Its lower bound lies above zero,
// which rules out a massless or negative body.
PropField Mass() {
    return PropField::Float("Mass", &PropDef::Mass, 0.01, 1000);
}

std::vector<LevelKinds::OperationRow> MakeOperationRows() {
    using Row = LevelKinds::OperationRow;
    return {
        Row{.Name = "TransformMove.Move",
            .Operation = PressOperation::TransformMoveMove,
            .Target = PropType::Mover,
            .Bind =
                [](ButtonPress& button, SceneNode& target) {
                    // The listener keeps a Ref and asks it for the component at each press. When
                    // Get gives null, the press does nothing, so the listener does not rely on the
                    // mover still being there.
                    Ref<TransformMove> move = target.GetComponent<TransformMove>();
                    button.OnPressed.Add([move] {
                        if (TransformMove* m = move.Get()) m->Move();
                    });
                }},
    };
}

/// A button's listeners: each names a node of the level by its id and an operation of the
/// table; whether the node is there and of the right kind is checked over the whole level.
PropField PressBindings() {
    // The record gives only names here. The node is matched to a prop later by the loader's
    // CheckButtons, because a button may name a prop that comes after it in the file.
    return PropField::Custom("OnPressed", [](const LevelValue& v, PropDef& d) {
        // Built at the first OnPressed that is read and kept for the later ones. It is taken from
        // the operation table, so a new row there can be named in a file with no change here.
        static const std::vector<std::pair<std::string_view, PressOperation>> calls = [] {
            std::vector<std::pair<std::string_view, PressOperation>> out;
            for (const LevelKinds::OperationRow& row : LevelKinds::Operations())
                out.emplace_back(row.Name, row.Operation);
            return out;
        }();
        // A list that is given must hold 1 to 16 bindings; a button without listeners leaves the
        // key out.
        d.OnPressed = v.List<PressBinding>(1, 16, [](const LevelValue& item) {
            LevelRecordReader r(item);
            PressBinding b;
            LevelValue node = r.Require("Node");
            b.Node = node.Text();
            // Props without an id are not collected by the loader, so an empty name could never
            // match one. Failing here puts a clear message at the Node key.
            if (b.Node.empty()) node.Fail("a binding needs the id of a node");
            b.Call = r.Require("Call").Choice(calls);
            r.Finish();
            return b;
        });
    });
}

/// A group's props, read one group deeper than the group itself.
PropField GroupProps(std::string_view key, std::vector<PropDef> PropDef::*member) {
    // ReadProps is called inside the lambda, so it runs when a record is read and not while the
    // rows are being built. ReadProp needs Props(), whose static would still be initialising at
    // that point, and entering it again is undefined behaviour.
    return PropField::Custom(key, [member](const LevelValue& v, PropDef& d) {
        d.*member = LevelKinds::ReadProps(v.InGroup());
    });
}

/// Lists of props, each one group deeper than the group holding them.
PropField GroupAlternatives(std::string_view key, std::size_t min, std::size_t max) {
    // InGroup is applied once, to the outer list, so an alternative's props count as one group
    // deeper and not two. The outer list has its own minimum, but an inner list may be empty
    // because ReadProps accepts zero props; one alternative can therefore be nothing at all.
    return PropField::Custom(key, [min, max](const LevelValue& v, PropDef& d) {
        d.Alternatives = v.InGroup().List<std::vector<PropDef>>(min, max, LevelKinds::ReadProps);
    });
}

// Required and Check return changed copies, so they chain: the mover's Id starts as a Text field,
// is made required, and then gets the check that turns down an empty string.
std::vector<LevelKinds::PropRow> MakePropRows() {
    using Row = LevelKinds::PropRow;
    // Designated initialisers must follow the order in which PropRow declares its members, and
    // what a row leaves out keeps the member's default. Defaults work the same way: a Bomb record
    // with only Type and Position gets a size of 0.8 on each axis, and one that gives Size
    // replaces it.
    return {
        Row{.Name = "PullPoint",
            .Type = PropType::PullPoint,
            .Build = &LevelBuilder::BuildPullPoint,
            .Pull = true},
        Row{.Name = "Grabbable",
            .Type = PropType::Grabbable,
            .Fields = {PropField::Choice("Shape", &PropDef::Shape, PROP_SHAPES), Mass(),
                       PropField::Bool("SuperLaunch", &PropDef::SuperLaunch)},
            .Build = &LevelBuilder::BuildGrabbable,
            .Grab = true},
        Row{.Name = "Bomb",
            .Type = PropType::Bomb,
            .Defaults = {.Size = {0.8f, 0.8f, 0.8f}},
            .Fields = {Mass()},
            .Build = &LevelBuilder::BuildBomb,
            .Grab = true},
        Row{.Name = "Box",
            .Type = PropType::Box,
            .Fields = {PropField::Int("Pieces", &PropDef::Pieces, 1, 12), Mass()},
            .Build = &LevelBuilder::BuildBox},
        Row{.Name = "Button",
            .Type = PropType::Button,
            .Fields = {PropField::Bool("PlayerPress", &PropDef::PlayerPress),
                       PropField::Bool("Reusable", &PropDef::Reusable), PressBindings()},
            .Build = &LevelBuilder::BuildButton},
        Row{.Name = "Mover",
            .Type = PropType::Mover,
            .Fields = {PropField::Text("Id", &PropDef::Id)
                           .Required()
                           .Check([](const PropDef& d) { return !d.Id.empty(); },
                                  "a mover needs a non-empty id"),
                       PropField::Vector3("EndPosition", &PropDef::EndPosition).Required(),
                       PropField::Bool("StartDisabled", &PropDef::StartDisabled),
                       PropField::Float("Delay", &PropDef::Delay, 0, 60),
                       PropField::Float("CompleteTime", &PropDef::CompleteTime, 0.01, 60)},
            .Build = &LevelBuilder::BuildMover},
        Row{.Name = "DeathPlane",
            .Type = PropType::DeathPlane,
            .Defaults = {.Size = {40, 1, 40}},
            .Build = &LevelBuilder::BuildDeathPlane},
        Row{.Name = "Wall", .Type = PropType::Wall, .Build = &LevelBuilder::BuildWall},
        Row{.Name = "Floor",
            .Type = PropType::Floor,
            .Defaults = {.Size = {10, 0.5f, 10}},
            .Build = &LevelBuilder::BuildFloor},
        Row{.Name = "EnemyExit",
            .Type = PropType::EnemyExit,
            .Build = &LevelBuilder::BuildEnemyExit},
        Row{.Name = "LoopDisable",
            .Type = PropType::LoopDisable,
            .Fields = {PropField::Int("LevelToDisable", &PropDef::LevelToDisable, 0, 1'000'000)
                           .Required(),
                       GroupProps("Props", &PropDef::Children).Required()},
            .Build = &LevelBuilder::BuildLoopDisable,
            .Group = true},
        Row{.Name = "ObjectSwap",
            .Type = PropType::ObjectSwap,
            .Fields = {GroupAlternatives("Alternatives", 1, 8).Required()},
            .Build = &LevelBuilder::BuildObjectSwap,
            .Group = true},
        Row{.Name = "Scenery",
            .Type = PropType::Scenery,
            .Fields = {PropField::Choice("Look", &PropDef::Look, SCENERY_LOOKS).Required(),
                       Colour("Colour", &PropDef::Colour), Colour("Glow", &PropDef::Glow)},
            .Build = &LevelBuilder::BuildScenery},
    };
}

std::vector<LevelKinds::EnemyRow> MakeEnemyRows() {
    using Row = LevelKinds::EnemyRow;
    // The kinds share one builder, so a row sets its kind apart by defaults, colour and gear.
    LevelKinds::EnemyBuild figure = &LevelBuilder::BuildFigure;
    // A kind that starts in the Shield or Rocket state sets the matching flag in the same
    // Defaults. Without it, a record that gives only the kind and a position would fail the checks
    // at the end of ReadEnemy.
    return {
        Row{.Name = "Walker",
            .Kind = EnemyKind::Walker,
            .Defaults = {.StartingState = EnemyState::MoveForward},
            .Color = ColorRGBA::FromHex(0xE84A3CFF),
            .Build = figure},
        Row{.Name = "Puncher",
            .Kind = EnemyKind::Puncher,
            .Defaults = {.StartingState = EnemyState::Idle, .ShouldPunch = true},
            .Color = ColorRGBA::FromHex(0xF28C28FF),
            .Gear = EnemyGear::Gloves,
            .Build = figure},
        Row{.Name = "Runner",
            .Kind = EnemyKind::Runner,
            .Defaults = {.StartingState = EnemyState::MoveBack,
                         .MoveSpeed = 1.5f,
                         .StartingFace = EFaceAnimName::Fear},
            .Color = ColorRGBA::FromHex(0xF2C230FF),
            .Gear = EnemyGear::Headband,
            .Build = figure},
        Row{.Name = "ShieldBearer",
            .Kind = EnemyKind::ShieldBearer,
            .Defaults = {.StartingState = EnemyState::Shield, .Shield = true},
            .Color = ColorRGBA::FromHex(0x3C7BE8FF),
            .Gear = EnemyGear::Helmet,
            .Build = figure},
        Row{.Name = "Rocketeer",
            .Kind = EnemyKind::Rocketeer,
            .Defaults = {.StartingState = EnemyState::Rocket, .RocketLauncher = true},
            .Color = ColorRGBA::FromHex(0x8E4AD9FF),
            .Gear = EnemyGear::Goggles,
            .Build = figure},
        Row{.Name = "Boss",
            .Kind = EnemyKind::Boss,
            .Defaults = {.StartingState = EnemyState::MoveForward,
                         .MoveSpeed = 0.6f,
                         .MaxHealth = 3,
                         .NoGrab = true,
                         .HealthbarOffset = {0, 3.7f},
                         .Scale = 1.6f},
            .Color = ColorRGBA::FromHex(0x6B2A3AFF),
            .Gear = EnemyGear::Rank,
            .Build = figure},
        Row{.Name = "Friend",
            .Kind = EnemyKind::Friend,
            .Defaults = {.StartingState = EnemyState::Idle,
                         .StartingFace = EFaceAnimName::Relaxed,
                         .Friend = true},
            .Color = ColorRGBA::FromHex(0x4CC26AFF),
            .Gear = EnemyGear::Cap,
            .Build = figure},
    };
}

std::vector<EnemyField> MakeEnemyFields() {
    // These keys override the kind's defaults one by one. A Boss starts with MaxHealth 3 and
    // NoGrab true; a record that gives MaxHealth 5 ends with 5 and still cannot be grabbed.
    return {
        EnemyField::Vector3("Position", &EnemyDef::Position).Required(),
        EnemyField::Float("Yaw", &EnemyDef::Yaw, -360, 360),
        EnemyField::Choice("State", &EnemyDef::StartingState, ENEMY_STATES),
        EnemyField::Float("MoveSpeed", &EnemyDef::MoveSpeed, 0, 20),
        EnemyField::Float("AttackSpeed", &EnemyDef::AttackSpeed, 0.05, 60),
        EnemyField::Float("AttackAnimTime", &EnemyDef::AttackAnimTime, 0, 10),
        EnemyField::Int("Damage", &EnemyDef::Damage, 0, 3),
        EnemyField::Float("PushBackDist", &EnemyDef::PushBackDist, 0, 10),
        EnemyField::Bool("ShouldPunch", &EnemyDef::ShouldPunch),
        EnemyField::Int("MaxHealth", &EnemyDef::MaxHealth, 0, 100),
        EnemyField::Custom("Face",
                           [](const LevelValue& v, EnemyDef& e) {
                               std::string name = v.Text();
                               std::optional<EFaceAnimName> face = ParseFaceAnimName(name);
                               // None is turned down like an unknown name, so a file cannot ask
                               // for it. Leaving the key out keeps the kind's own face.
                               if (!face || *face == EFaceAnimName::None)
                                   v.Fail(fmt::format("unknown face \"{}\"", name));
                               e.StartingFace = *face;
                           }),
        EnemyField::Bool("NoGrab", &EnemyDef::NoGrab),
        EnemyField::Bool("Shield", &EnemyDef::Shield),
        EnemyField::Bool("RocketLauncher", &EnemyDef::RocketLauncher),
        EnemyField::Bool("Crown", &EnemyDef::Crown),
        EnemyField::Bool("Friend", &EnemyDef::Friend),
        EnemyField::Bool("Marker", &EnemyDef::Marker),
        EnemyField::Vector2("HealthbarOffset", &EnemyDef::HealthbarOffset),
        EnemyField::Float("Scale", &EnemyDef::Scale, 0.2, 5),
    };
}

} // namespace

// ReadProp keeps pointers to these rows, so the vector must not change once it is built.
const std::vector<LevelKinds::PropRow>& LevelKinds::Props() {
    static const std::vector<PropRow> rows = MakePropRows();
    return rows;
}

const LevelKinds::PropRow& LevelKinds::Of(PropType type) {
    for (const PropRow& row : Props())
        if (row.Type == type) return row;
    // Reached only when a PropType has no row. The return below gives callers a valid reference
    // should execution continue past the assertion.
    CLAW_ASSERT(false, "every prop type has a row");
    return Props().front();
}

const std::vector<LevelKinds::EnemyRow>& LevelKinds::Enemies() {
    static const std::vector<EnemyRow> rows = MakeEnemyRows();
    return rows;
}

// ReadEnemy relies on this for the kind that stands when a record names none, so that kind must
// have a row too.
const LevelKinds::EnemyRow& LevelKinds::Of(EnemyKind kind) {
    for (const EnemyRow& row : Enemies())
        if (row.Kind == kind) return row;
    CLAW_ASSERT(false, "every enemy kind has a row");
    return Enemies().front();
}

const std::vector<LevelKinds::OperationRow>& LevelKinds::Operations() {
    static const std::vector<OperationRow> rows = MakeOperationRows();
    return rows;
}

// The loader uses the row found here to compare the named node's kind with Target and to word its
// message.
const LevelKinds::OperationRow& LevelKinds::Of(PressOperation operation) {
    for (const OperationRow& row : Operations())
        if (row.Operation == operation) return row;
    CLAW_ASSERT(false, "every press operation has a row");
    return Operations().front();
}

// One list serves all enemy kinds, unlike props, where each row carries its own fields.
const std::vector<LevelField<EnemyDef>>& LevelKinds::EnemyFields() {
    static const std::vector<EnemyField> fields = MakeEnemyFields();
    return fields;
}

PropDef LevelKinds::ReadProp(const LevelValue& value) {
    // The table maps each name straight to its row, so the choice below gives the row itself with
    // no second search by type.
    static const std::vector<std::pair<std::string_view, const PropRow*>> names = [] {
        std::vector<std::pair<std::string_view, const PropRow*>> out;
        for (const PropRow& row : Props())
            out.emplace_back(row.Name, &row);
        return out;
    }();
    // Type is read first because the row decides everything after it: the defaults, whether a
    // position is needed and which further keys are read.
    LevelRecordReader r(value);
    const PropRow& row = *r.Require("Type").Choice(names);
    // Checked before the group's contents are read, which is what ends the recursion. If the limit
    // were 2, groups at depths 0 and 1 would pass and one at depth 2 would fail, while a plain
    // prop at depth 2 would still be read.
    if (row.Group && value.GroupDepth() >= LevelLoader::MAX_GROUP_DEPTH)
        r.Fail("Type", fmt::format("groups nest more than {} deep", LevelLoader::MAX_GROUP_DEPTH));
    PropDef d = row.Defaults;
    // Set after the copy because the rows' Defaults do not give a type; without this the prop
    // would keep the one PropDef starts with.
    d.Type = row.Type;
    if (row.Group) {
        if (std::optional<LevelValue> at = r.Get("Position")) d.Position = at->Vector3();
    } else {
        d.Position = r.Require("Position").Vector3();
    }
    // The lower bound keeps out zero and negative sizes. An absent Size leaves the one from the
    // row's defaults.
    if (std::optional<LevelValue> size = r.Get("Size")) d.Size = size->Vector3(0.05, 500);
    if (std::optional<LevelValue> yaw = r.Get("Yaw")) d.Yaw = yaw->Float(-360, 360);
    // The kind's own fields come last, so their checks see a PropDef that already holds its type,
    // position, size and yaw.
    r.Read(row.Fields, d);
    r.Finish();
    return d;
}

// An empty list is accepted. The limit applies to one list at a time, so a group's children are
// counted apart from the list that holds the group.
std::vector<PropDef> LevelKinds::ReadProps(const LevelValue& list) {
    return list.List<PropDef>(0, LevelLoader::MAX_PROPS, ReadProp);
}

EnemyDef LevelKinds::ReadEnemy(const LevelValue& value, EnemyKind defaultKind) {
    static const std::vector<std::pair<std::string_view, const EnemyRow*>> names = [] {
        std::vector<std::pair<std::string_view, const EnemyRow*>> out;
        for (const EnemyRow& row : Enemies())
            out.emplace_back(row.Name, &row);
        return out;
    }();
    LevelRecordReader r(value);
    // The loader passes Walker for a level's enemies and Boss for a stage's boss. A Kind in the
    // record replaces that row entirely, so a boss record of kind Runner starts from Runner's
    // defaults and not from Boss's.
    const EnemyRow* row = &Of(defaultKind);
    if (std::optional<LevelValue> kind = r.Get("Kind")) row = kind->Choice(names);
    EnemyDef e = row->Defaults;
    e.Kind = row->Kind;
    r.Read(EnemyFields(), e);
    r.Finish();
    // Checked after all keys are read, since the state and the flag can each come from the
    // defaults or the record. A Walker given State "Shield" alone fails, and so does a
    // ShieldBearer given Shield false; a ShieldBearer given both State "Idle" and Shield false
    // passes.
    if (e.StartingState == EnemyState::Shield && !e.Shield)
        r.Fail("Shield", "an enemy that starts in the Shield state needs its shield");
    if (e.StartingState == EnemyState::Rocket && !e.RocketLauncher)
        r.Fail("RocketLauncher",
               "an enemy that starts in the Rocket state needs its rocket launcher");
    return e;
}

} // namespace clawline
