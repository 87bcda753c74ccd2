#include "enemies/props/DestroyBox.h"

#include "economy/EffectMgr.h"
#include "enemies/Throwable.h"
#include "platform/graphics/ParticleBurst.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace clawline {

void DestroyBox::OnTriggerEnter(Collider& other) {
    SceneNode& node = other.Node();
    // What rests in the level or hangs on the claw leaves the box alone; so does the level's
    // own furniture, which shares the box's root.
    if (Throwable* throwable = node.GetComponent<Throwable>(); throwable && !throwable->Activated)
        return;
    if (&node.Root() == &Node().Root() || Broken) return;

    Broken = true;
    if (ParticleBurst* burst = Particles.Get()) {
        burst->Node().SetActive(true);
        burst->Play();
    }
    if (Collider* volume = GetComponent<Collider>()) volume->SetEnabled(false);
    EffectMgr::HapticVibrate(VibrateType::Light);

    const std::size_t pieces = Node().ChildCount();
    for (std::size_t i = 0; i + 1 < pieces; ++i) {
        SceneNode& piece = Node().Child(i);
        piece.SetTag("Grab");
        if (Rigidbody* body = piece.GetComponent<Rigidbody>()) body->SetKinematic(false);
    }
}

} // namespace clawline
