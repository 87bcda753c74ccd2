#include "ui/UISafeArea.h"

#include "platform/core/Mathf.h"
#include "platform/scene/SceneNode.h"
#include "platform/ui/RectTransform.h"

namespace clawline {

void UISafeArea::Fit() {
    RectTransform& rect = RectTransform::Of(Node());
    const SceneNode* parent = Node().Parent();
    const RectTransform* area = parent ? parent->GetComponent<RectTransform>() : nullptr;
    if (!area) return;
    const Vec2 size = area->Size();
    const float width = Mathf::Min(size.x, size.y * MaxAspect);
    const Vec2 wanted{width - size.x, 0.0f};
    // Only a change is written: a write marks the whole subtree for layout again.
    if (rect.AnchorMin() == Vec2{0, 0} && rect.AnchorMax() == Vec2{1, 1} &&
        rect.SizeDelta() == wanted && rect.AnchoredPosition() == Vec2{})
        return;
    rect.Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {}, wanted);
}

} // namespace clawline
