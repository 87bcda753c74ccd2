#pragma once

#include "platform/core/ColorRGBA.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace clawline {

enum class TextureFilter { Linear, Point };
enum class TextureWrap { Repeat, Clamp };

/// An RGBA8 image made in code (faces, stripes, checkers). The renderer uploads it again
/// whenever its version changes, so edit the pixels and call Apply().
class Texture final {
public:
    Texture(int width, int height, std::string name = "Texture");

    /// A board of two colours, `cells` squares across.
    static std::shared_ptr<Texture> Checker(int size, int cells, ColorRGBA a, ColorRGBA b);

    const std::string& Name() const { return _name; }
    int Width() const { return _width; }
    int Height() const { return _height; }
    /// Row 0 is the bottom of the image (v = 0), as the meshes' uv coordinates expect.
    const std::vector<std::uint8_t>& Pixels() const { return _pixels; }
    std::vector<std::uint8_t>& MutablePixels() { return _pixels; }

    /// Out-of-range coordinates are ignored.
    void SetPixel(int x, int y, ColorRGBA color);
    ColorRGBA GetPixel(int x, int y) const;
    void Fill(ColorRGBA color);
    /// Marks the pixels as changed.
    void Apply() { ++_version; }

    std::uint64_t Id() const { return _id; }
    std::uint64_t Version() const { return _version; }

    TextureFilter Filter = TextureFilter::Linear;
    TextureWrap Wrap = TextureWrap::Repeat;

private:
    std::string _name;
    int _width;
    int _height;
    std::vector<std::uint8_t> _pixels;
    std::uint64_t _id;
    std::uint64_t _version = 1;
};

} // namespace clawline
