#pragma once

#include "platform/core/ColorRGBA.h"
#include "platform/graphics/DirectionalLight.h"
#include "platform/graphics/Material.h"

#include <memory>

namespace clawline {

/// The look of the whole scene: sky, fog, sun and ambient. Worlds dress these when a stage
/// starts; they are not cleared by scene loads, only by Reset().
class RenderSettings final {
public:
    RenderSettings() = delete;

    /// The sky drawn behind everything (see Material::SkyGradient); null clears to the camera's
    /// background colour.
    static const std::shared_ptr<Material>& Skybox();
    static void SetSkybox(std::shared_ptr<Material> sky);

    static bool Fog();
    static void SetFog(bool enabled);
    static ColorRGBA FogColor();
    static void SetFogColor(ColorRGBA color);
    /// Linear fog: none nearer than the start distance, all fog beyond the end distance.
    static float FogStartDistance();
    static void SetFogStartDistance(float metres);
    static float FogEndDistance();
    static void SetFogEndDistance(float metres);

    /// Light that reaches every surface from everywhere (cool, so shade reads blue-ish).
    static ColorRGBA AmbientLight();
    static void SetAmbientLight(ColorRGBA color);
    /// Warm, from above-front-left by default.
    static const DirectionalLight& Sun();
    static void SetSun(const DirectionalLight& light);

    /// Back to the defaults: a clear blue sky with matching fog.
    static void Reset();
};

} // namespace clawline
