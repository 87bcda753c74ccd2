#pragma once

#include "platform/core/ColorRGBA.h"
#include "platform/core/Vec2.h"
#include "platform/core/Vec3.h"
#include "platform/graphics/Matrix4x4.h"
#include "platform/graphics/Ray.h"
#include "platform/scene/Component.h"

#include <cstdint>
#include <vector>

namespace clawline {

/// A perspective camera looking along its node's +z. Screen points are pixels with the origin at
/// the bottom-left; viewport points are fractions 0..1 of the screen; the z of both is the depth
/// along the camera's forward in world units (negative behind the camera).
class Camera final : public Component {
public:
    /// Vertical field of view in degrees (60 by default: the portrait framing of the game).
    float FieldOfView = 60.0f;
    float Near = 0.3f;
    float Far = 1000.0f;
    /// Cleared to when the scene has no sky material.
    ColorRGBA BackgroundColor{0.45f, 0.7f, 0.95f, 1.0f};
    /// Layers drawn, one bit per layer (all by default).
    std::uint32_t CullingMask = 0xFFFFFFFFu;

    Camera();
    ~Camera() override;

    /// The enabled camera tagged "MainCamera", else the first enabled camera, of the current
    /// engine's scene; null when there is none.
    static Camera* Main();
    /// Every enabled camera of every live scene.
    static const std::vector<Camera*>& Live();

    /// The pixel size of what this camera renders to; the window keeps it up to date.
    void SetScreenSize(int width, int height);
    int ScreenWidth() const { return _screenWidth; }
    int ScreenHeight() const { return _screenHeight; }
    float Aspect() const;
    /// The size new cameras start with (the window sets it at start-up; 540 x 960 otherwise).
    static void SetDefaultScreenSize(int width, int height);
    static Vec2 DefaultScreenSize();

    Matrix4x4 WorldToCameraMatrix() const;
    Matrix4x4 ProjectionMatrix() const;

    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 WorldToViewportPoint(Vec3 world) const;
    Vec3 ScreenToViewportPoint(Vec3 screen) const;
    Vec3 ViewportToScreenPoint(Vec3 viewport) const;
    /// The world point at viewport (x, y) and depth z in front of the camera.
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    /// From the near plane through the viewport point (z is ignored).
    Ray ViewportPointToRay(Vec3 viewport) const;
    Ray ViewportToWorldRay(Vec3 viewport) const { return ViewportPointToRay(viewport); }
    Ray ScreenPointToRay(Vec3 screen) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    int _screenWidth;
    int _screenHeight;
};

} // namespace clawline
