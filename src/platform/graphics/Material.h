#pragma once

#include "platform/core/ColorRGBA.h"
#include "platform/core/Vec2.h"
#include "platform/graphics/Texture.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace clawline {

/// How a surface is blended into the frame.
enum class RenderMode { Opaque, Transparent, Additive };
/// Lit surfaces take the scene's light and ambient; unlit ones show their colour as it is.
enum class Shading { Lit, Unlit };

/// What a renderer draws its mesh with: a main colour, an optional main texture, named colour
/// and float properties and keywords. "_Color" is the main colour; with the keyword "_EMISSION"
/// the colour "_EmissionColor" is added on top and glows. A sky material reads "_TopColor" and
/// "_BottomColor". Materials are shared between renderers (std::shared_ptr); a renderer's
/// GetMaterial() gives it its own copy.
class Material final {
public:
    explicit Material(std::string name = "Material");
    /// A lit, opaque material of one colour.
    static std::shared_ptr<Material> Create(ColorRGBA color, std::string name = "Material");
    /// A sky of a vertical gradient from bottom (horizon) to top (zenith).
    static std::shared_ptr<Material> SkyGradient(ColorRGBA top, ColorRGBA bottom,
                                                 std::string name = "Sky");

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    ColorRGBA Color() const { return GetColor("_Color"); }
    void SetColor(ColorRGBA color) { SetColor("_Color", color); }
    /// Colours not set read as white, except "_EmissionColor", which reads as black.
    ColorRGBA GetColor(std::string_view property) const;
    void SetColor(std::string_view property, ColorRGBA color);
    bool HasProperty(std::string_view property) const;
    /// Floats not set read as 0.
    float GetFloat(std::string_view property) const;
    void SetFloat(std::string_view property, float value);

    const std::shared_ptr<Texture>& MainTexture() const { return _mainTexture; }
    void SetMainTexture(std::shared_ptr<Texture> texture) { _mainTexture = std::move(texture); }

    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const;
    /// "_EMISSION" is on and the emission colour is not black.
    bool Emits() const;

    RenderMode Mode = RenderMode::Opaque;
    Shading Lighting = Shading::Lit;
    /// Repeats of the main texture across the mesh's uv range (a tiled floor).
    Vec2 TextureScale{1.0f, 1.0f};

private:
    std::string _name;
    std::vector<std::pair<std::string, ColorRGBA>> _colors;
    std::vector<std::pair<std::string, float>> _floats;
    std::vector<std::string> _keywords;
    std::shared_ptr<Texture> _mainTexture;
};

} // namespace clawline
