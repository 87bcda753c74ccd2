/*
 * Keeps one set of scene-wide look settings in a single State that the getters and setters share.
 * Setters take effect at once and store what they are given, except that SetSun normalizes the
 * direction.
 */
#include "platform/graphics/RenderSettings.h"

namespace clawline {

namespace {

constexpr ColorRGBA DEFAULT_SKY_TOP{0.28f, 0.58f, 0.96f, 1.0f};
constexpr ColorRGBA DEFAULT_SKY_BOTTOM{0.78f, 0.9f, 1.0f, 1.0f};

struct State {
    std::shared_ptr<Material> Sky = Material::SkyGradient(DEFAULT_SKY_TOP, DEFAULT_SKY_BOTTOM);
    bool Fog = true;
    // Fog starts out in the sky's bottom colour, so distant things fade into the default sky.
    ColorRGBA FogColor = DEFAULT_SKY_BOTTOM;
    float FogStart = 25.0f;
    float FogEnd = 90.0f;
    ColorRGBA Ambient{0.38f, 0.43f, 0.56f, 1.0f};
    DirectionalLight Sun;
};

// Built on the first call, so the default sky material is not created during static
// initialization.
State& Current() {
    static State state;
    return state;
}

} // namespace

const std::shared_ptr<Material>& RenderSettings::Skybox() {
    return Current().Sky;
}
void RenderSettings::SetSkybox(std::shared_ptr<Material> sky) {
    Current().Sky = std::move(sky);
}
bool RenderSettings::Fog() {
    return Current().Fog;
}
void RenderSettings::SetFog(bool enabled) {
    Current().Fog = enabled;
}
ColorRGBA RenderSettings::FogColor() {
    return Current().FogColor;
}
void RenderSettings::SetFogColor(ColorRGBA color) {
    Current().FogColor = color;
}
float RenderSettings::FogStartDistance() {
    return Current().FogStart;
}
void RenderSettings::SetFogStartDistance(float metres) {
    Current().FogStart = metres;
}
float RenderSettings::FogEndDistance() {
    return Current().FogEnd;
}
void RenderSettings::SetFogEndDistance(float metres) {
    Current().FogEnd = metres;
}
ColorRGBA RenderSettings::AmbientLight() {
    return Current().Ambient;
}
void RenderSettings::SetAmbientLight(ColorRGBA color) {
    Current().Ambient = color;
}
const DirectionalLight& RenderSettings::Sun() {
    return Current().Sun;
}
void RenderSettings::SetSun(const DirectionalLight& light) {
    Current().Sun = light;
    // A direction of (0, -2, 0) is kept as (0, -1, 0); the light's other fields stay as given.
    Current().Sun.Direction = light.Direction.Normalized();
}
void RenderSettings::Reset() {
    // Assigns into the same object, so references from Sun() and Skybox() stay valid but now show
    // the defaults.
    Current() = State{};
}

} // namespace clawline
