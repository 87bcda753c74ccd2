#pragma once

#include "enemies/EFaceAnimName.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <vector>

namespace clawline {

class EnemyController;

/// On each level's root: where the claw stands, the way out, and the level's enemies. Every
/// level hides its enemies when created, so a stage starts with them hidden until the game
/// manager shows the current level's.
class LevelData final : public Component {
public:
    /// Where the claw stands while this level is played.
    Ref<SceneNode> SpawnPoint;
    /// The exit door (tagged "Exit"); its pull point is a child tagged "Pull".
    Ref<SceneNode> Exit;
    /// Found in the level's subtree when the component is created, in subtree order.
    std::vector<Ref<EnemyController>> Enemies;

    /// Activates or deactivates every enemy's node.
    void ToggleEnemiesActive(bool toggle);
    /// Whether the level takes part in the physics: its own tree and its enemies, who stand as
    /// roots of their own. A level that is not simulated stays drawn and keeps every body where
    /// it was until it is simulated again.
    void SetSimulated(bool simulated);
    /// Activates every enemy, in order.
    void ActivateEnemies();
    /// Sets the faces of the living enemies: each one's own starting face when startingFace,
    /// else face.
    void ChangeEnemyFaces(EFaceAnimName face, bool startingFace);

protected:
    void OnCreate() override;
};

} // namespace clawline
