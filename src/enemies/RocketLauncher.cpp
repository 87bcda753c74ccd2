#include "enemies/RocketLauncher.h"

#include "enemies/ObjectPooler.h"
#include "enemies/Rocket.h"
#include "platform/graphics/ParticleBurst.h"

namespace clawline {

void RocketLauncher::SpawnRocket() {
    SceneNode* node =
        ObjectPooler::Instance().SpawnFromPool("Rocket", Vec3::Zero(), Quat::Identity());
    clawline::Rocket* rocket = node ? node->GetComponent<clawline::Rocket>() : nullptr;
    Rocket = rocket;
    if (!rocket) return;
    // The pool hands a rocket back as its last use left it: one caught by the claw would drop off
    // the muzzle and fly in an arc, one still in flight would burn and could hit the player.
    rocket->Load();
    node->SetParent(RocketSpawn.Get(), true);
    node->SetLocalPosition(Vec3::Zero());
    node->SetLocalEulerAngles(Vec3::Zero());
}

void RocketLauncher::Fire() {
    for (const Ref<ParticleBurst>& ref : Effects) {
        ParticleBurst* effect = ref.Get();
        if (!effect) continue;
        effect->Node().SetActive(true);
        effect->Play();
    }
    if (clawline::Rocket* rocket = Rocket.Get()) rocket->Shoot();
}

} // namespace clawline
