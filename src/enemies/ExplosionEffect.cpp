#include "enemies/ExplosionEffect.h"

#include "platform/core/Mathf.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/ParticleBurst.h"
#include "platform/time/Time.h"

namespace clawline {

void ExplosionEffect::OnEnable() {
    // The pool activates a copy before it moves it there: go off on the frame, where it landed.
    _pending = true;
}

void ExplosionEffect::Play() {
    _pending = false;
    _playedAt = Node().Position();
    _age = 0.0f;
    ++_plays;
    _smoked = false;
    for (const Ref<ParticleBurst>* burst : {&Fireball, &Sparks, &Debris})
        if (ParticleBurst* b = burst->Get()) b->Play();
    if (ParticleBurst* smoke = Smoke.Get()) smoke->Stop();
    // Seen edge-on from the low game camera a flat ring would be a line; it faces the camera.
    if (MeshRenderer* ring = Ring.Get()) {
        Vec3 toCamera = Vec3::Up();
        if (Camera* camera = Camera::Main()) toCamera = camera->Node().Position() - _playedAt;
        if (toCamera.SqrLength() > 0)
            ring->Node().SetRotation(Quat::FromToRotation(Vec3::Up(), toCamera.Normalized()));
    }
    Animate();
}

void ExplosionEffect::OnFrame() {
    // A spawn that reached this copy while it still showed has moved it: it goes off anew.
    if (_pending || Node().Position() != _playedAt) {
        Play();
        return;
    }
    _age += Time::DeltaTime();
    if (_age >= LIFETIME) {
        Node().SetActive(false);
        return;
    }
    if (!_smoked && _age >= SMOKE_DELAY) {
        _smoked = true;
        if (ParticleBurst* smoke = Smoke.Get()) smoke->Play();
    }
    Animate();
}

void ExplosionEffect::Animate() {
    if (MeshRenderer* flash = Flash.Get()) {
        float t = Mathf::Clamp01(_age / FLASH_TIME);
        // Swells fast, then burns out.
        float size = FLASH_SIZE * std::sin(std::min(t * 1.6f, 1.0f) * Mathf::PI * 0.5f);
        flash->Node().SetLocalScale(Vec3::One() * std::max(size, 0.001f));
        Material& material = flash->GetMaterial();
        material.SetColor(material.Color().WithAlpha(1.0f - t));
        flash->Node().SetActive(t < 1.0f);
    }
    if (MeshRenderer* ring = Ring.Get()) {
        float t = Mathf::Clamp01(_age / RING_TIME);
        float eased = 1.0f - (1.0f - t) * (1.0f - t);
        float size = Mathf::Lerp(1.0f, RING_SIZE, eased);
        // Thin as it runs out, like a wave of air.
        ring->Node().SetLocalScale({size, size * Mathf::Lerp(1.0f, 0.4f, t), size});
        Material& material = ring->GetMaterial();
        material.SetColor(material.Color().WithAlpha(0.8f * (1.0f - t)));
        ring->Node().SetActive(t < 1.0f);
    }
}

} // namespace clawline
