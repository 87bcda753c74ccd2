#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace clawline {

class RawImage;

/// Scrolls a background pattern on game time by moving the picture's texture window; the
/// window keeps its size, and the texture repeats.
class ScrollingBackground final : public Component {
public:
    /// What the scene sets: the picture and its speeds, in texture units per second.
    void Setup(RawImage& background, float xSpeed, float ySpeed);

protected:
    void OnFrame() override;

private:
    Ref<RawImage> _background;
    float _xSpeed = 0.0f;
    float _ySpeed = 0.0f;
};

} // namespace clawline
