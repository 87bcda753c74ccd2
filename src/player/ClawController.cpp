/*
 * Sorts what the flying claw touches into a grab, a pull or an empty return, acting on the
 * PlayerController given by Setup.
 */
#include "player/ClawController.h"

#include "enemies/EnemyController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneNode.h"
#include "player/PlayerController.h"

namespace clawline {

void ClawController::Setup(PlayerController& player) {
    Player = &player;
}

SceneNode& ClawController::RootOf(SceneNode& node) {
    // Climbs from the node itself, so the nearest enemy wins.
    for (SceneNode* n = &node; n; n = n->Parent())
        if (n->GetComponent<EnemyController>()) return *n;
    return node;
}

bool ClawController::IsGrabbable(SceneNode& node) {
    return node.CompareTag("Grab") || RootOf(node).CompareTag("Grab");
}

void ClawController::OnTriggerEnter(Collider& other) {
    PlayerController* player = Player.Get();
    if (!player || player->PlayerState != PlayerState::Shooting) return;
    SceneNode& node = other.Node();
    if (node.CompareTag("Exit")) return;
    if (IsGrabbable(node))
        if (Rigidbody* body = node.GetComponent<Rigidbody>()) player->GrabObject(*body);
    // Runs after a grab too: a caught object without the "Pull" tag also sets Retracting, which
    // brings the claw home with its catch.
    if (node.CompareTag("Pull"))
        player->Pull(node);
    else
        player->PlayerState = PlayerState::Retracting;
}

} // namespace clawline
