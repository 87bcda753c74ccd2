#include "ui/UIConfetti.h"

#include "platform/core/Mathf.h"
#include "platform/core/Random.h"
#include "platform/scene/SceneNode.h"
#include "platform/time/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include <cmath>

namespace clawline {

namespace {

// Interface units per second (squared): a throw that peaks in the upper half of a portrait
// screen and a fall slowed by the paper's drag.
constexpr float GRAVITY = 1100.0f;
constexpr float DRAG = 2.0f;
constexpr float FADE_SECONDS = 0.6f;

} // namespace

void UIConfetti::Burst() {
    RectTransform& area = RectTransform::Of(Node());
    const Vec2 size = area.Size();
    _flights.assign(Pieces.size(), {});
    for (std::size_t i = 0; i < Pieces.size(); ++i) {
        Image* piece = Pieces[i].Get();
        if (!piece) continue;
        // Every other piece from the other corner, thrown up and in towards the middle.
        const bool left = i % 2 == 0;
        Flight& f = _flights[i];
        f.Position = {left ? 0.0f : size.x, Random::Range(0.0f, size.y * 0.1f)};
        const float speed = Random::Range(2900.0f, 4200.0f);
        const float angle = Random::Range(60.0f, 82.0f) * Mathf::DEG2RAD;
        f.Velocity = {std::cos(angle) * speed * (left ? 1.0f : -1.0f), std::sin(angle) * speed};
        f.Spin = Random::Range(-360.0f, 360.0f);
        f.Angle = Random::Range(0.0f, 360.0f);
        f.Flip = Random::Range(4.0f, 10.0f);
        piece->Color = piece->Color.WithAlpha(1.0f);
        piece->Node().SetActive(true);
    }
    _time = 0;
    OnFrame();
}

void UIConfetti::OnFrame() {
    if (_time >= LIFETIME) return;
    const float dt = Time::DeltaTime();
    _time += dt;
    const bool over = _time >= LIFETIME;
    const float alpha = Mathf::Clamp01((LIFETIME - _time) / FADE_SECONDS);
    for (std::size_t i = 0; i < Pieces.size() && i < _flights.size(); ++i) {
        Image* piece = Pieces[i].Get();
        if (!piece) continue;
        if (over) {
            piece->Node().SetActive(false);
            continue;
        }
        Flight& f = _flights[i];
        f.Velocity.y -= GRAVITY * dt;
        f.Velocity = f.Velocity * std::exp(-DRAG * dt);
        f.Position = f.Position + f.Velocity * dt;
        f.Angle += f.Spin * dt;
        SceneNode& node = piece->Node();
        RectTransform::Of(node).SetAnchoredPosition(f.Position);
        node.SetLocalEulerAngles({0, 0, f.Angle});
        // Turning about its long axis, a strip shows its edge now and then.
        node.SetLocalScale({std::cos(_time * f.Flip + static_cast<float>(i)), 1.0f, 1.0f});
        piece->Color = piece->Color.WithAlpha(alpha);
    }
}

} // namespace clawline
