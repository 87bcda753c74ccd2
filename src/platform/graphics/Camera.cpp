/*
 * Converts points between world, viewport and screen space, and finds the camera to look through.
 * World and viewport points convert directly from the node's pose and field of view; the screen
 * versions only add a scaling by the pixel size. Enabled cameras register in one list shared by
 * all engines, which Main() searches.
 */
#include "platform/graphics/Camera.h"

#include "platform/engine/Engine.h"

#include <algorithm>
#include <cmath>

namespace clawline {

namespace {

// Copied by the constructor, so a later change of default leaves existing cameras at the size they
// have.
int g_defaultWidth = 540;
int g_defaultHeight = 960;

// Every live camera of every engine; Main() filters by the current engine's scene. Cameras are
// few, so a plain list beats walking the scene on each call.
std::vector<Camera*>& LiveCameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}

// A point exactly on the camera plane has no screen position; nudging the depth keeps the
// result finite instead of dividing by zero.
constexpr float MIN_DEPTH = 1e-6f;

} // namespace

Camera::Camera() : _screenWidth(g_defaultWidth), _screenHeight(g_defaultHeight) {}

Camera::~Camera() {
    std::erase(LiveCameras(), this);
}

void Camera::OnEnable() {
    LiveCameras().push_back(this);
}

void Camera::OnDisable() {
    std::erase(LiveCameras(), this);
}

const std::vector<Camera*>& Camera::Live() {
    return LiveCameras();
}

Camera* Camera::Main() {
    if (!Engine::HasCurrent()) return nullptr;
    Scene* scene = &Engine::Current().GetScene();
    Camera* first = nullptr;
    for (Camera* camera : LiveCameras()) {
        // The list spans engines, so a camera from another engine's scene has to be skipped here.
        if (&camera->GetScene() != scene || !camera->IsActiveAndEnabled()) continue;
        if (camera->Node().CompareTag("MainCamera")) return camera;
        // Without a tagged camera, the one enabled earliest wins, since enabling appends to the
        // list.
        if (!first) first = camera;
    }
    return first;
}

void Camera::SetScreenSize(int width, int height) {
    // At least one pixel each way, so Aspect() and ScreenToViewportPoint() never divide by zero.
    _screenWidth = std::max(1, width);
    _screenHeight = std::max(1, height);
}

float Camera::Aspect() const {
    return static_cast<float>(_screenWidth) / static_cast<float>(_screenHeight);
}

void Camera::SetDefaultScreenSize(int width, int height) {
    g_defaultWidth = std::max(1, width);
    g_defaultHeight = std::max(1, height);
}

Vec2 Camera::DefaultScreenSize() {
    return {static_cast<float>(g_defaultWidth), static_cast<float>(g_defaultHeight)};
}

Matrix4x4 Camera::WorldToCameraMatrix() const {
    // The camera's own scale never distorts the view.
    return Matrix4x4::TRS(Node().Position(), Node().Rotation(), Vec3::One()).Inverse();
}

Matrix4x4 Camera::ProjectionMatrix() const {
    return Matrix4x4::Perspective(FieldOfView, Aspect(), Near, Far);
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    // Undoes position and rotation but not scale, in agreement with WorldToCameraMatrix().
    Vec3 local = Node().Rotation().Inverse() * (world - Node().Position());
    float depth = local.z;
    float safe = std::fabs(depth) < MIN_DEPTH ? (depth < 0 ? -MIN_DEPTH : MIN_DEPTH) : depth;
    float tanHalf = std::tan(FieldOfView * 0.5f * Mathf::DEG2RAD);
    float ndcX = local.x / (safe * tanHalf * Aspect());
    // At 60 degrees tanHalf is about 0.577, so a point 10 ahead and 2.887 up has ndcY 0.5 and
    // viewport y 0.75. Behind the camera the negative depth flips x and y, so check the sign of z
    // before using them.
    float ndcY = local.y / (safe * tanHalf);
    return {ndcX * 0.5f + 0.5f, ndcY * 0.5f + 0.5f, depth};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vec3 Camera::ScreenToViewportPoint(Vec3 screen) const {
    return {screen.x / static_cast<float>(_screenWidth),
            screen.y / static_cast<float>(_screenHeight), screen.z};
}

Vec3 Camera::ViewportToScreenPoint(Vec3 viewport) const {
    return {viewport.x * static_cast<float>(_screenWidth),
            viewport.y * static_cast<float>(_screenHeight), viewport.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const {
    float tanHalf = std::tan(FieldOfView * 0.5f * Mathf::DEG2RAD);
    float depth = viewport.z;
    // Reverses WorldToViewportPoint(): fractions 0..1 become -1..1, then widen with depth. At
    // depth 0 every viewport point lands on the camera itself.
    Vec3 local{(viewport.x * 2.0f - 1.0f) * tanHalf * Aspect() * depth,
               (viewport.y * 2.0f - 1.0f) * tanHalf * depth, depth};
    return Node().Position() + Node().Rotation() * local;
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(Vec3 viewport) const {
    Vec3 nearPoint = ViewportToWorldPoint({viewport.x, viewport.y, Near});
    // The direction comes from the offset between camera and near point, so Near must not be 0,
    // where that offset has no length.
    return Ray{nearPoint, (nearPoint - Node().Position()).Normalized()};
}

Ray Camera::ScreenPointToRay(Vec3 screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

} // namespace clawline
