#pragma once

#include "enemies/EnemyLook.h"
#include "game/levels/LevelBuilder.h"
#include "game/levels/LevelDefs.h"
#include "game/levels/LevelField.h"
#include "game/levels/LevelValue.h"
#include "platform/core/ColorRGBA.h"

#include <string_view>
#include <vector>

namespace clawline {

class ButtonPress;
class Scene;
class SceneNode;

/// Every kind of prop and enemy that level files can name, one row each: the name a file gives,
/// the defaults, the keys the kind reads and the builder function that makes it. The loader reads
/// records through these rows and the builder makes nodes through them, so a new kind is a row
/// here and a builder function in LevelBuilder (the recipe is in assets/levels/README.md).
class LevelKinds final {
public:
    LevelKinds() = delete;

    /// Adds a prop's colliders, components and looks to its node, which is named after the kind
    /// and placed already.
    using PropBuild = void (*)(Scene&, SceneNode& node, const PropDef&,
                               LevelBuilder::LevelContext&);
    /// Makes a whole enemy under its level's root; returns the enemy's root node.
    using EnemyBuild = SceneNode& (*)(Scene&, SceneNode& levelRoot, const EnemyDef&);

    struct PropRow {
        /// What files give as "Type"; also the node's name.
        std::string_view Name;
        PropType Type = PropType::Wall;
        /// The kind's defaults, where they differ from PropDef's own.
        PropDef Defaults{};
        /// The kind's own keys, read in this order after "Type", "Position", "Size" and "Yaw".
        std::vector<LevelField<PropDef>> Fields{};
        PropBuild Build = nullptr;
        /// Holds other props: needs no "Position", nests at most LevelLoader::MAX_GROUP_DEPTH deep,
        /// and what it holds may be hidden, so the level checks do not count on it.
        bool Group = false;
        /// A pull point: the crossing check hops over these.
        bool Pull = false;
        /// The claw can grab it as it stands: the boss level's check looks for one.
        bool Grab = false;
    };

    struct EnemyRow {
        /// What files give as "Kind"; also the node's name.
        std::string_view Name;
        EnemyKind Kind = EnemyKind::Walker;
        /// The kind's defaults, where they differ from EnemyDef's own; the record's keys override.
        EnemyDef Defaults{};
        /// The body's colour: each kind reads at a glance.
        ColorRGBA Color{};
        /// What it wears or holds that says what it does.
        EnemyGear Gear = EnemyGear::None;
        EnemyBuild Build = nullptr;
    };

    /// What a button's press may call, and on what: the only operations a level file can reach.
    struct OperationRow {
        /// What files give as "Call": the component and its operation.
        std::string_view Name;
        PressOperation Operation = PressOperation::TransformMoveMove;
        /// The kind of prop the named node must be.
        PropType Target = PropType::Mover;
        /// Adds the call on `target` (a node of kind Target) to the button's listeners.
        void (*Bind)(ButtonPress& button, SceneNode& target) = nullptr;
    };

    /// In the order messages list them.
    static const std::vector<PropRow>& Props();
    static const PropRow& Of(PropType type);
    static const std::vector<EnemyRow>& Enemies();
    static const EnemyRow& Of(EnemyKind kind);
    static const std::vector<OperationRow>& Operations();
    static const OperationRow& Of(PressOperation operation);
    /// The keys every enemy reads, whatever its kind, after "Kind".
    static const std::vector<LevelField<EnemyDef>>& EnemyFields();

    /// A prop record of any kind; throws LevelValue::Problem, which the loader reports.
    static PropDef ReadProp(const LevelValue& value);
    /// A list of props at the value's group depth.
    static std::vector<PropDef> ReadProps(const LevelValue& list);
    /// An enemy record; `defaultKind` stands when it gives no "Kind".
    static EnemyDef ReadEnemy(const LevelValue& value, EnemyKind defaultKind);
};

} // namespace clawline
