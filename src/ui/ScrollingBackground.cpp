/*
 * Each frame moves the texture window by speed times frame time: a positive xSpeed lowers x, a
 * positive ySpeed raises y, and without a picture nothing happens.
 */
#include "ui/ScrollingBackground.h"

#include "platform/time/Time.h"
#include "platform/ui/RawImage.h"

namespace clawline {

void ScrollingBackground::Setup(RawImage& background, float xSpeed, float ySpeed) {
    _background = background;
    _xSpeed = xSpeed;
    _ySpeed = ySpeed;
}

void ScrollingBackground::OnFrame() {
    RawImage* image = _background.Get();
    if (!image) return;
    const float dt = Time::DeltaTime();
    image->UVRect.x -= _xSpeed * dt;
    image->UVRect.y += _ySpeed * dt;
}

} // namespace clawline
