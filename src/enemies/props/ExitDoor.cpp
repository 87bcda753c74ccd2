#include "enemies/props/ExitDoor.h"

#include "economy/EffectMgr.h"
#include "enemies/EnemyController.h"
#include "game/GameManager.h"
#include "game/levels/LevelBuilder.h"
#include "platform/physics/Collider.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/Rigidbody.h"
#include "player/PlayerController.h"

namespace clawline {

void ExitDoor::OnTriggerEnter(Collider& other) {
    if (ExitTriggered) return;
    SceneNode& node = other.Node();
    if (!node.CompareTag("Grab") || node.Layer() != LevelBuilder::THROWN_LAYER) return;
    // A living enemy walking into the doorway never opens it; a thrown dead one does.
    if (EnemyController* enemy = node.Root().GetComponent<EnemyController>())
        if (!enemy->IsDead) return;
    // Far from the player, a throw that happens to land in the doorway would pull the player
    // out of a level it has barely seen.
    PlayerController* player = GameManager::Instance().Player.Get();
    if (!player || Vec3::Distance(player->Node().Position(), Node().Position()) >= REACH) return;

    EffectMgr::HapticVibrate(VibrateType::Light);
    for (const Ref<Rigidbody>& door : Doors)
        if (Rigidbody* body = door.Get()) body->SetKinematic(false);
    OpenDoors();
    player->SetExit();
}

void ExitDoor::OpenDoors() {
    ExitTriggered = true;
    GameManager::Instance().EnableNextLevel();
    for (const Ref<Rigidbody>& door : Doors) {
        Rigidbody* body = door.Get();
        if (!body) continue;
        body->SetKinematic(false);
        HingeJoint* hinge = body->GetComponent<HingeJoint>();
        if (!hinge) continue;
        JointMotor motor = hinge->Motor();
        motor.Force = MOTOR_FORCE;
        motor.TargetVelocity = hinge->Limits().Min <= NEGATIVE_LIMIT ? -MOTOR_SPEED : MOTOR_SPEED;
        motor.FreeSpin = false;
        hinge->SetMotor(motor);
        hinge->SetUseMotor(true);
    }
}

} // namespace clawline
