#include "AutomationWiring.h"

#include "platform/graphics/Camera.h"
#include "platform/scene/SceneNode.h"
#include "platform/ui/RectTransform.h"

namespace clawline {

std::optional<Vec3> UiScreenPosition(const SceneNode& node) {
    const RectTransform* rect = node.GetComponent<RectTransform>();
    // A rectangle outside any canvas is not drawn over the screen; let the camera place it.
    if (!rect || !rect->RootCanvas()) return std::nullopt;
    Vec2 centre = rect->ScreenBounds().Center();
    return Vec3{centre.x, centre.y, 0.0f};
}

void ConnectAutomationContext(AutomationContext& context, std::function<ScreenSize()> screenSize) {
    context.SetScreenSize(std::move(screenSize));
    context.SetWorldToScreen([](Vec3 world) -> std::optional<Vec3> {
        Camera* camera = Camera::Main();
        if (!camera) return std::nullopt;
        Vec3 screen = camera->WorldToScreenPoint(world);
        return screen.z > 0 ? std::optional<Vec3>(screen) : std::nullopt;
    });
    context.AddScreenPositionResolver(UiScreenPosition);
}

} // namespace clawline
