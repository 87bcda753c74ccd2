/*
 * Fly takes coin pictures from a ring, scatters them around the source and gives each a pop and a
 * delayed move to the target. Each finished move calls Land, which raises the counter by one share
 * and pulses the icon. The ring position and the in-flight count carry over between bursts, so
 * overlapping bursts share both.
 */
#include "ui/UICoinFly.h"

#include "platform/core/Random.h"
#include "platform/scene/SceneNode.h"
#include "platform/time/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace clawline {

namespace {

constexpr float POP_SECONDS = 0.12f;
constexpr float MOVE_SECONDS = 0.42f;
/// How far from the label's middle a coin may start, in interface units.
constexpr float SPREAD = 90.0f;

} // namespace

int UICoinFly::CoinsFor(int amount) {
    // Integer division, then the limits: 75 gives 7 coins, 30 gives 3 and is raised to 4, 500
    // gives 50 and is cut to 12.
    return std::clamp(amount / 10, MIN_COINS, MAX_COINS);
}

void UICoinFly::ShowBalance(int balance) {
    if (Text* counter = Counter.Get()) counter->SetText(std::to_string(balance));
}

void UICoinFly::Fly(RectTransform& source, int coins, int from, int to) {
    RectTransform* target = Target.Get();
    // No more coins than pictures, or one burst would take the same picture twice.
    coins = std::min(coins, static_cast<int>(Coins.size()));
    // With nothing to fly, the counter still has to end at the new balance.
    if (!target || coins <= 0) {
        ShowBalance(to);
        return;
    }
    const Vec2 start = source.LocalToScreen(source.Rect().Center());
    const Vec2 end = target->LocalToScreen(target->Rect().Center());
    // Positions are set in screen pixels while the spread is in interface units, so the offsets
    // are scaled by this.
    const float pixels = source.PixelScale();
    Ref<UICoinFly> self(this);
    for (int i = 0; i < coins; ++i) {
        Image* coin = Coins[_next % Coins.size()].Get();
        _next = (_next + 1) % Coins.size();
        if (!coin) continue;
        SceneNode& node = coin->Node();
        // A coin taken over from an earlier burst lands no more for that one.
        if (Tween::KillTarget(node.Id()) > 0) _inFlight = std::max(0, _inFlight - 1);
        const Vec2 offset{Random::Range(-SPREAD, SPREAD), Random::Range(-SPREAD, SPREAD) * 0.5f};
        node.SetActive(true);
        node.SetPosition({start.x + offset.x * pixels, start.y + offset.y * pixels, 0.0f});
        node.SetLocalScale(Vec3::Zero());
        ++_inFlight;
        Tween::Scale(node, 1.0f, POP_SECONDS).SetEase(Ease::OutBack);
        Ref<SceneNode> held(&node);
        // The move waits for the pop, and each further coin sets off one stagger step later: 0.12
        // s, 0.17 s, 0.22 s and so on.
        Tween::Move(node, {end.x, end.y, 0.0f}, MOVE_SECONDS)
            .SetDelay(POP_SECONDS + static_cast<float>(i) * STAGGER_SECONDS)
            .SetEase(Ease::InQuad)
            .OnComplete([self, held, from, to, i, coins] {
                if (SceneNode* n = held.Get()) n->SetActive(false);
                if (UICoinFly* fly = self.Get()) fly->Land(from, to, i, coins);
            });
    }
}

void UICoinFly::Land(int from, int to, int index, int coins) {
    _inFlight = std::max(0, _inFlight - 1);
    // Going from 100 to 175 with 7 coins, the first landing shows 100 + 75 * 1 / 7 = 110 and the
    // seventh exactly 175. Multiplying before dividing makes the last share exact, and 64 bits
    // keep the product from overflowing.
    const std::int64_t share =
        std::int64_t{from} + (std::int64_t{to} - from) * (index + 1) / std::max(1, coins);
    ShowBalance(static_cast<int>(share));
    if (RectTransform* target = Target.Get()) {
        SceneNode& icon = target->Node();
        // Landings can come faster than the pulse lasts, so the running one is dropped and the
        // scale reset before the next begins.
        Tween::KillTarget(icon.Id());
        icon.SetLocalScale(Vec3::One());
        Ref<SceneNode> held(&icon);
        Tween::Scale(icon, 1.3f, 0.05f).OnComplete([held] {
            if (SceneNode* n = held.Get()) Tween::Scale(*n, 1.0f, 0.1f);
        });
    }
}

} // namespace clawline
