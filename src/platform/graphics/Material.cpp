/*
 * Stores a material's named colours, floats and keywords in small lists searched from the front.
 * Setters overwrite an existing name or append a new one, so each name appears at most once in its
 * list. Getters fall back to a default when a name is not set, and the factories build on the same
 * setters.
 */
#include "platform/graphics/Material.h"

#include <algorithm>

namespace clawline {

Material::Material(std::string name) : _name(std::move(name)) {}

std::shared_ptr<Material> Material::Create(ColorRGBA color, std::string name) {
    auto material = std::make_shared<Material>(std::move(name));
    material->SetColor(color);
    return material;
}

std::shared_ptr<Material> Material::SkyGradient(ColorRGBA top, ColorRGBA bottom, std::string name) {
    auto material = std::make_shared<Material>(std::move(name));
    material->Lighting = Shading::Unlit;
    material->SetColor("_TopColor", top);
    material->SetColor("_BottomColor", bottom);
    return material;
}

ColorRGBA Material::GetColor(std::string_view property) const {
    for (const auto& [name, color] : _colors)
        if (name == property) return color;
    // Black as the default means that turning on "_EMISSION" alone adds no light.
    return property == "_EmissionColor" ? ColorRGBA::Black() : ColorRGBA::White();
}

void Material::SetColor(std::string_view property, ColorRGBA color) {
    for (auto& [name, value] : _colors)
        if (name == property) {
            value = color;
            return;
        }
    _colors.emplace_back(std::string(property), color);
}

bool Material::HasProperty(std::string_view property) const {
    // Only names that were set count; a colour that merely reads as its default is not reported.
    // Colours and floats are both searched, so a name may be in either.
    return std::any_of(_colors.begin(), _colors.end(),
                       [&](const auto& p) { return p.first == property; }) ||
           std::any_of(_floats.begin(), _floats.end(),
                       [&](const auto& p) { return p.first == property; });
}

float Material::GetFloat(std::string_view property) const {
    for (const auto& [name, value] : _floats)
        if (name == property) return value;
    return 0.0f;
}

void Material::SetFloat(std::string_view property, float value) {
    for (auto& [name, v] : _floats)
        if (name == property) {
            v = value;
            return;
        }
    _floats.emplace_back(std::string(property), value);
}

void Material::EnableKeyword(std::string_view keyword) {
    // The check keeps repeated enabling from piling up duplicates.
    if (!IsKeywordEnabled(keyword)) _keywords.emplace_back(keyword);
}

void Material::DisableKeyword(std::string_view keyword) {
    std::erase_if(_keywords, [&](const std::string& k) { return k == keyword; });
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
    return std::find(_keywords.begin(), _keywords.end(), keyword) != _keywords.end();
}

bool Material::Emits() const {
    if (!IsKeywordEnabled("_EMISSION")) return false;
    ColorRGBA e = GetColor("_EmissionColor");
    // Alpha is ignored, and one channel above 0 is enough: (0, 0, 0.1) emits, black with full
    // alpha does not.
    return e.r > 0.0f || e.g > 0.0f || e.b > 0.0f;
}

} // namespace clawline
