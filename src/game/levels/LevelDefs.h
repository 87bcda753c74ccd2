#pragma once

#include "enemies/EFaceAnimName.h"
#include "enemies/EnemyState.h"
#include "platform/core/ColorRGBA.h"
#include "platform/core/Vec2.h"
#include "platform/core/Vec3.h"

#include <string>
#include <vector>

namespace clawline {

// Level content as the files in assets/levels hold it, read into plain records with defaults
// and checked once before anything is built. Positions inside a level are relative to the
// level's origin; the level origins place the levels of a stage along +z.

/// The look and default behaviour an enemy starts from; the record's own fields override it. Each
/// kind has its row in LevelKinds.
enum class EnemyKind { Walker, Puncher, Runner, ShieldBearer, Rocketeer, Boss, Friend };

struct EnemyDef {
    EnemyKind Kind = EnemyKind::Walker;
    Vec3 Position{};
    /// Heading in degrees; 180 faces the player down -z.
    float Yaw = 180;
    EnemyState StartingState = EnemyState::MoveForward;
    float MoveSpeed = 1;
    float AttackSpeed = 2;
    float AttackAnimTime = 0.85f;
    int Damage = 1;
    float PushBackDist = 0.3f;
    bool ShouldPunch = false;
    /// 0 or less: dies at the first hit and shows no health bar.
    int MaxHealth = 0;
    EFaceAnimName StartingFace = EFaceAnimName::Angry;
    bool NoGrab = false;
    bool Shield = false;
    bool RocketLauncher = false;
    bool Crown = false;
    /// A friendly character: its death loses the level.
    bool Friend = false;
    /// Wears a sign over its head while it is active.
    bool Marker = false;
    Vec2 HealthbarOffset{};
    float Scale = 1;
};

/// Each type has its row in LevelKinds: its name in the files, defaults, keys and builder.
enum class PropType {
    PullPoint,
    Grabbable,
    Bomb,
    Box,
    Button,
    Mover,
    DeathPlane,
    Wall,
    Floor,
    EnemyExit,
    LoopDisable,
    ObjectSwap,
    Scenery,
};

enum class PropShape { Box, Sphere, Capsule };

/// What a button's press may do in a level: each has its row in LevelKinds, with the name files
/// give and the kind of prop it acts on. Files choose from these only.
enum class PressOperation { TransformMoveMove };

/// One listener of a button's press: an operation on a named node of the same level.
struct PressBinding {
    /// The `Id` of the prop it acts on.
    std::string Node;
    PressOperation Call = PressOperation::TransformMoveMove;
};

/// What a piece of scenery is shaped as: a few primitives each, so a world's skyline repeats a
/// handful of meshes and materials however many pieces stand in it.
enum class SceneryLook {
    Block,
    Tower,
    Spire,
    Crane,
    Chimney,
    Tank,
    Tree,
    Pine,
    Palm,
    Mountain,
    Volcano,
    Rock,
};

/// What reaches from under the levels to the horizon.
enum class SurfaceLook { Ground, Water, Lava };

struct PropDef {
    PropType Type = PropType::Wall;
    Vec3 Position{};
    /// Extent in metres (a sphere uses x as its diameter).
    Vec3 Size{1, 1, 1};
    float Yaw = 0;
    /// Grabbables: the collision shape.
    PropShape Shape = PropShape::Box;
    /// Grabbables, bombs and box pieces. The claw throws with an impulse of its launch speed
    /// (300..750), so about 20 kg gives the 15..37 m/s a throw should have.
    float Mass = 20;
    /// Grabbables: bringing it back offers the super launch.
    bool SuperLaunch = false;
    /// Boxes: the grabbable pieces it shatters into.
    int Pieces = 3;
    /// Buttons: only the player presses it.
    bool PlayerPress = false;
    bool Reusable = false;
    /// Buttons: what a press does, in order.
    std::vector<PressBinding> OnPressed{};
    /// Movers: the id buttons name it by.
    std::string Id{};
    bool StartDisabled = true;
    float Delay = 0;
    float CompleteTime = 0.5f;
    /// Movers: local position at the end of the move (relative to the level origin).
    Vec3 EndPosition{};
    /// LoopDisable: hidden from this running level number on (0 never hides).
    int LevelToDisable = 0;
    /// LoopDisable: the props it shows or hides together.
    std::vector<PropDef> Children{};
    /// ObjectSwap: groups of props, exactly one of which is shown.
    std::vector<std::vector<PropDef>> Alternatives{};
    /// Scenery: its shape, and its colour (transparent: the world's wall colour).
    SceneryLook Look = SceneryLook::Block;
    ColorRGBA Colour{0, 0, 0, 0};
    /// Scenery: the colour its lit parts glow in (transparent: none).
    ColorRGBA Glow{0, 0, 0, 0};
};

struct ExitDef {
    Vec3 Position;
    float Yaw = 0;
};

struct LevelDef {
    /// Where the level stands in its stage; everything below is relative to it.
    Vec3 Origin;
    /// Where the firing point stands while the level is played.
    Vec3 Spawn;
    ExitDef Exit;
    std::vector<EnemyDef> Enemies;
    std::vector<PropDef> Props;
};

struct StageDef {
    std::string Name;
    std::vector<LevelDef> Levels;
    /// Stands in the last level; its position is relative to that level's origin.
    EnemyDef Boss;
    /// Where the stage was read from, for messages: file name and JSON path.
    std::string File;
    std::string Path;
};

struct SkyDef {
    ColorRGBA Top{0.29f, 0.56f, 0.89f, 1};
    ColorRGBA Bottom{0.81f, 0.91f, 1, 1};
};

struct SurfaceDef {
    SurfaceLook Look = SurfaceLook::Ground;
    /// Transparent: a shade of the world's ground colour.
    ColorRGBA Colour{0, 0, 0, 0};
    /// Height of the sheet in the world; floors above it stand on plinths down to it.
    float Height = -3;
};

struct WorldDef {
    std::string Name;
    /// The world's picture in the menu's world tracker.
    std::string Icon;
    SkyDef Sky;
    ColorRGBA Fog{0.81f, 0.91f, 1, 1};
    /// Floors of the world's levels.
    ColorRGBA Ground{0.91f, 0.83f, 0.6f, 1};
    /// Walls and scenery.
    ColorRGBA Wall{0.85f, 0.85f, 0.88f, 1};
    /// Ground, water or lava under the levels, out to the horizon.
    SurfaceDef Surface;
    /// Scenery made once around the stage; optional.
    std::vector<PropDef> Background;
    std::vector<StageDef> Stages;
    std::string File;
};

struct CatalogueDef {
    std::vector<WorldDef> Worlds;
};

} // namespace clawline
