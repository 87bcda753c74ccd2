#pragma once

#include "platform/core/Vec2.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RaycastResult.h"

#include <vector>

namespace clawline {

class Scene;

/// Turns the primary pointer into interface events, once per frame: a press goes to the
/// nearest IPointerDownHandler above the topmost graphic under the pointer, the release to
/// the IPointerUpHandler found at the press, and a release over the same IPointerClickHandler
/// that was pressed clicks it. Moves while held go to the IDragHandler found at the press.
///
/// Hits come from the draw order (UIDrawList): only enabled canvases, topmost first, skipping
/// graphics that are not raycast targets and branches whose canvas group does not block.
/// One event system per scene is enough; the most recently enabled one handles the pointer.
class EventSystem final : public Component {
public:
    /// The event system handling the pointer; null when there is none.
    static EventSystem* Current();

    /// Every graphic under a screen point in the current scene, topmost first.
    static std::vector<RaycastResult> RaycastAll(Vec2 screenPosition);
    static void RaycastAll(Scene& scene, Vec2 screenPosition, std::vector<RaycastResult>& out);
    /// Some shown graphic lies under the point (position only, pressed or not).
    static bool IsOverUI(Vec2 screenPosition);
    /// Some shown graphic lies under the pointer's current position.
    static bool IsPointerOverUI();

    /// The node pressed by the pointer while it is held; empty otherwise.
    Ref<SceneNode> PressedNode() const { return _pointer.PressedNode; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

private:
    void Press(Vec2 position);
    void Release(Vec2 position);
    void Drag(Vec2 position);
    void ClearPress();

    PointerEventData _pointer;
    bool _held = false;
    Vec2 _lastPosition;
    Ref<Component> _downTarget;
    Ref<Component> _upTarget;
    Ref<Component> _clickTarget;
    Ref<Component> _dragTarget;
};

} // namespace clawline
