#pragma once

#include "platform/ui/RectF.h"
#include "platform/ui/UITexture.h"

#include <memory>
#include <string>

namespace clawline {

/// Edges of a picture that keep their size when it is stretched (9-slice), in texture pixels.
struct SpriteBorder {
    float Left = 0;
    float Bottom = 0;
    float Right = 0;
    float Top = 0;

    constexpr bool IsZero() const { return Left == 0 && Bottom == 0 && Right == 0 && Top == 0; }
    constexpr bool operator==(const SpriteBorder&) const = default;
};

/// A handle to a picture: a name, the texture that holds it (may be absent: the renderer then
/// draws plain white, tinted) and the part of the texture it covers. Copies are cheap and share
/// the texture.
struct Sprite {
    std::string Name;
    std::shared_ptr<const UITexture> Texture;
    /// In texture pixels; the whole texture for pictures made one per texture.
    RectF Rect;
    SpriteBorder Border;

    /// The whole texture as one picture.
    static Sprite FromTexture(std::string name, std::shared_ptr<const UITexture> texture,
                              SpriteBorder border = {}) {
        Sprite s;
        s.Name = std::move(name);
        if (texture)
            s.Rect = {0, 0, static_cast<float>(texture->Width()),
                      static_cast<float>(texture->Height())};
        s.Texture = std::move(texture);
        s.Border = border;
        return s;
    }

    /// No name and no texture: an image without a picture.
    bool IsEmpty() const { return Name.empty() && !Texture; }
    /// The picture's part of the texture in 0..1; the unit square without a texture.
    RectF UV() const {
        if (!Texture) return {0, 0, 1, 1};
        float w = static_cast<float>(Texture->Width());
        float h = static_cast<float>(Texture->Height());
        return {Rect.x / w, Rect.y / h, Rect.width / w, Rect.height / h};
    }
    /// Pixel size; zero without a texture.
    Vec2 Size() const { return Texture ? Rect.Size() : Vec2{}; }

    bool operator==(const Sprite& o) const {
        return Name == o.Name && Texture == o.Texture && Rect == o.Rect && Border == o.Border;
    }
};

} // namespace clawline
