#pragma once

#include "platform/core/Vec2.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <vector>

namespace clawline {

class Image;

/// Paper pieces shot up from both lower corners that flutter down over the screen: a won
/// stage's cheer. The pieces are made with the scene; a burst throws all of them again. Runs on
/// game time and moves its pieces in its own rectangle's units, from its lower-left corner.
class UIConfetti final : public Component {
public:
    /// Seconds from the burst until the last piece has faded.
    static constexpr float LIFETIME = 3.2f;

    /// The pieces, inactive at rest, each on a rectangle anchored at the lower-left corner.
    std::vector<Ref<Image>> Pieces;

    void Burst();
    bool Playing() const { return _time < LIFETIME; }

protected:
    void OnFrame() override;

private:
    struct Flight {
        Vec2 Position;
        Vec2 Velocity;
        float Spin = 0;
        float Angle = 0;
        /// The flutter: how fast the piece turns about its long axis.
        float Flip = 0;
    };

    std::vector<Flight> _flights;
    float _time = LIFETIME;
};

} // namespace clawline
