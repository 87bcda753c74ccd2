#pragma once

#include "platform/core/ColorRGBA.h"

#include <cstdint>
#include <string>
#include <vector>

namespace clawline {

/// An RGBA8 picture held in memory, made headless; the renderer uploads it. Rows run from the
/// bottom up (row 0 is v = 0), so the buffer goes to the GPU as it is. Colours are straight
/// (not premultiplied) alpha.
class UITexture final {
public:
    /// Transparent black pixels.
    UITexture(std::string name, int width, int height);

    const std::string& Name() const { return _name; }
    int Width() const { return _width; }
    int Height() const { return _height; }
    /// Width * height * 4 bytes: r, g, b, a.
    const std::vector<std::uint8_t>& Pixels() const { return _pixels; }
    /// Bumped by every write, so a renderer knows when to upload again.
    std::uint64_t Version() const { return _version; }

    ColorRGBA GetPixel(int x, int y) const;
    /// Channels are clamped to 0..1 and rounded to the nearest byte.
    void SetPixel(int x, int y, ColorRGBA color);
    void Fill(ColorRGBA color);
    /// Replaces every pixel at once (width * height * 4 bytes, rows bottom up).
    void SetPixels(std::vector<std::uint8_t> pixels);

    /// Sampled past its edges as a repeating pattern (a scrolling background) instead of
    /// stretching the edge pixels.
    bool Repeats() const { return _repeats; }
    void SetRepeats(bool repeats) {
        _repeats = repeats;
        ++_version;
    }

private:
    std::size_t Offset(int x, int y) const;

    std::string _name;
    int _width;
    int _height;
    std::vector<std::uint8_t> _pixels;
    std::uint64_t _version = 1;
    bool _repeats = false;
};

} // namespace clawline
