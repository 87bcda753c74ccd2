#pragma once

#include "platform/core/Vec3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <cstddef>
#include <vector>

namespace clawline {

class Text;

/// The "+5" and coin that rise over an enemy when it dies: what the kill adds to the coins the
/// end-of-level view pays. Only a show; nothing is paid here. The labels are made with the scene
/// and taken in turn, so a burst of kills reuses the oldest.
class UIKillCoins final : public Component {
public:
    /// What one kill adds to the stage's payout.
    static constexpr int KILL_COINS = 5;
    /// How far above the enemy's feet the label starts, in metres.
    static constexpr float HEAD_HEIGHT = 1.9f;

    /// The labels, inactive at rest.
    std::vector<Ref<Text>> Labels;

    /// Pops the next label over the world point (nothing when it is behind the camera).
    void Show(Vec3 worldPosition);

private:
    std::size_t _next = 0;
};

} // namespace clawline
