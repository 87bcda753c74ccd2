/*
 * Stores an image as four bytes per pixel, row after row, and converts colours to and from bytes
 * at its edges. Pixel edits leave the version alone, so a caller finishes a batch with Apply(), as
 * Checker does.
 */
#include "platform/graphics/Texture.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace clawline {

namespace {

// Atomic, so textures created on different threads still get distinct ids.
std::atomic<std::uint64_t> g_nextTextureId{1};

std::uint8_t ToByte(float channel) {
    // Clamped first, as converting an out-of-range float to a byte is undefined. 0.2 becomes 51.
    return static_cast<std::uint8_t>(std::nearbyint(Mathf::Clamp01(channel) * 255.0f));
}

} // namespace

// _pixels is sized from the clamped members, which are declared before it; a 0 by 0 request gives
// one opaque white pixel.
Texture::Texture(int width, int height, std::string name)
    : _name(std::move(name)), _width(std::max(1, width)), _height(std::max(1, height)),
      _pixels(static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height) * 4, 255),
      _id(g_nextTextureId++) {}

std::shared_ptr<Texture> Texture::Checker(int size, int cells, ColorRGBA a, ColorRGBA b) {
    auto texture = std::make_shared<Texture>(size, size, "Checker");
    // Whole-pixel squares: size 10 with 4 cells gives 2-pixel squares, so 5 fit across.
    int cell = std::max(1, size / std::max(1, cells));
    for (int y = 0; y < texture->Height(); ++y)
        for (int x = 0; x < texture->Width(); ++x)
            texture->SetPixel(x, y, ((x / cell + y / cell) % 2 == 0) ? a : b);
    texture->Apply();
    return texture;
}

void Texture::SetPixel(int x, int y, ColorRGBA color) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    // In a texture 4 wide, pixel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
    std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(_width) +
                     static_cast<std::size_t>(x)) *
                    4;
    _pixels[i] = ToByte(color.r);
    _pixels[i + 1] = ToByte(color.g);
    _pixels[i + 2] = ToByte(color.b);
    _pixels[i + 3] = ToByte(color.a);
}

ColorRGBA Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return ColorRGBA::Clear();
    std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(_width) +
                     static_cast<std::size_t>(x)) *
                    4;
    return ColorRGBA::FromBytes(_pixels[i], _pixels[i + 1], _pixels[i + 2], _pixels[i + 3]);
}

void Texture::Fill(ColorRGBA color) {
    for (int y = 0; y < _height; ++y)
        for (int x = 0; x < _width; ++x)
            SetPixel(x, y, color);
}

} // namespace clawline
