/*
 * Stores pixels as a flat byte array, converting between float colours and bytes at the edges.
 * Single-pixel access goes through Offset, which checks the coordinates, and each write raises the
 * version even when the bytes end up the same.
 */
#include "platform/ui/UITexture.h"

#include "platform/core/Assert.h"

#include <cmath>

namespace clawline {

namespace {
std::uint8_t ToByte(float channel) {
    // Clamping comes first because casting an out-of-range float to a byte is undefined. A channel
    // of 0.2 becomes 51.
    return static_cast<std::uint8_t>(std::nearbyint(Mathf::Clamp01(channel) * 255.0f));
}
} // namespace

UITexture::UITexture(std::string name, int width, int height)
    : _name(std::move(name)), _width(width), _height(height),
      _pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0) {
    CLAW_ASSERT(width > 0 && height > 0, "a texture needs at least one pixel");
}

std::size_t UITexture::Offset(int x, int y) const {
    CLAW_ASSERT(x >= 0 && x < _width && y >= 0 && y < _height, "pixel outside the texture");
    // In a texture 4 wide, pixel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36. Widening before the
    // multiplication keeps large sizes from overflowing int.
    return (static_cast<std::size_t>(y) * static_cast<std::size_t>(_width) +
            static_cast<std::size_t>(x)) *
           4;
}

ColorRGBA UITexture::GetPixel(int x, int y) const {
    const std::uint8_t* p = &_pixels[Offset(x, y)];
    return ColorRGBA::FromBytes(p[0], p[1], p[2], p[3]);
}

void UITexture::SetPixel(int x, int y, ColorRGBA color) {
    std::uint8_t* p = &_pixels[Offset(x, y)];
    p[0] = ToByte(color.r);
    p[1] = ToByte(color.g);
    p[2] = ToByte(color.b);
    p[3] = ToByte(color.a);
    ++_version;
}

void UITexture::Fill(ColorRGBA color) {
    const std::uint8_t bytes[4] = {ToByte(color.r), ToByte(color.g), ToByte(color.b),
                                   ToByte(color.a)};
    for (std::size_t i = 0; i < _pixels.size(); ++i)
        _pixels[i] = bytes[i % 4];
    ++_version;
}

void UITexture::SetPixels(std::vector<std::uint8_t> pixels) {
    CLAW_ASSERT(pixels.size() == _pixels.size(), "a texture keeps its size");
    _pixels = std::move(pixels);
    ++_version;
}

} // namespace clawline
