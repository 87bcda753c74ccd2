/*
 * Each late frame settles which of the crown's two shapes is enabled and, until it is taken, puts
 * it back on its seat. Activated triggers the taking and Taken remembers it for good, so the crown
 * does not return to the seat even if Activated is cleared later. The wearer's reaction runs
 * beside this as a timed routine.
 */
#include "enemies/Crown.h"

#include "enemies/EnemyController.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/time/Wait.h"

namespace clawline {

void Crown::OnCreate() {
    _sphere = GetComponent<SphereCollider>();
    _box = GetComponent<BoxCollider>();
}

EnemyController* Crown::WearerOnRoot() const {
    SceneNode* seat = Parent.Get();
    return seat ? seat->Root().GetComponent<EnemyController>() : nullptr;
}

void Crown::OnLateFrame() {
    if (Activated) {
        // Taken is set just below, so this runs only in the first activated frame and the wearer
        // cries once.
        if (!Taken && Parent) {
            _enemyController = WearerOnRoot();
            EnemyController* wearer = _enemyController.Get();
            if (wearer && !wearer->IsDead && !_enemyCryRoutine)
                _enemyCryRoutine = StartRoutine(EnemyCry());
        }
        Taken = true;
        if (SphereCollider* sphere = _sphere.Get()) sphere->SetEnabled(false);
    } else if (EnemyController* wearer = WearerOnRoot(); wearer && wearer->IsDead) {
        // Out of reach with its wearer dead: the claw can no longer take it.
        if (SphereCollider* sphere = _sphere.Get()) sphere->SetEnabled(false);
        // Taken is still false here, so the crown goes on following the seat of its dead wearer.
        if (BoxCollider* box = _box.Get()) box->SetEnabled(false);
    }
    if (Taken) {
        if (BoxCollider* box = _box.Get()) box->SetEnabled(true);
        return;
    }
    if (SceneNode* seat = Parent.Get())
        Node().SetPositionAndRotation(seat->Position(), seat->Rotation());
}

TimedRoutine Crown::EnemyCry() {
    EnemyController* wearer = _enemyController.Get();
    if (!wearer) co_return;
    wearer->ChangeFace(EFaceAnimName::Tearful, 0);
    co_await Wait::Seconds(CRY_TIME);
    // Looked up again because the wearer may have gone during the wait; one that died meanwhile
    // shows Pain instead of Angry.
    wearer = _enemyController.Get();
    if (!wearer) co_return;
    wearer->ChangeFace(wearer->IsDead ? EFaceAnimName::Pain : EFaceAnimName::Angry, 0);
}

} // namespace clawline
