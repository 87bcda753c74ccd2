/*
 * Each frame the current event system reads the primary pointer and turns it into press, drag,
 * release and click calls on components. A press raycasts the draw list and stores the handlers
 * found from the topmost hit upwards; drags and the release go to those stored handlers, whatever
 * lies under the pointer by then. They are kept as Refs and checked again before each call, since
 * a target may be disabled or destroyed in between. Enabled systems share one static list, whose
 * last entry is the current one.
 */
#include "platform/ui/EventSystem.h"

#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/IDragHandler.h"
#include "platform/ui/IPointerClickHandler.h"
#include "platform/ui/IPointerDownHandler.h"
#include "platform/ui/IPointerUpHandler.h"
#include "platform/ui/UIDrawList.h"

namespace clawline {

namespace {

std::vector<Ref<EventSystem>>& Systems() {
    static std::vector<Ref<EventSystem>> systems;
    return systems;
}

/// The nearest live component implementing Handler, from the node up through its parents.
/// Running, and neither it nor its node is on its way out this frame.
bool Listening(const Component& c) {
    return c.IsActiveAndEnabled() && !c.IsDestroyPending() && !c.Node().IsDestroyPending();
}

// Within a node the first match in component order wins. A node whose handlers are all disabled or
// being destroyed is passed over, so a parent can still answer; a null node gives null.
template <typename Handler> Component* FindHandler(const SceneNode* node) {
    for (; node; node = node->Parent())
        for (const auto& c : node->Components())
            if (Listening(*c) && dynamic_cast<Handler*>(c.get())) return c.get();
    return nullptr;
}

template <typename Handler> Handler* Live(const Ref<Component>& ref) {
    Component* c = ref.Get();
    if (!c || !Listening(*c)) return nullptr;
    return dynamic_cast<Handler*>(c);
}

bool Hits(const UIDrawItem& item, Vec2 position) {
    const Graphic* g = item.Target.Get();
    if (!g || !g->RaycastTarget || !item.BlocksRaycasts) return false;
    if (item.Clip && !item.Clip->Contains(position)) return false;
    return g->HitTest(position);
}

} // namespace

EventSystem* EventSystem::Current() {
    auto& systems = Systems();
    std::erase_if(systems, [](const Ref<EventSystem>& s) { return !s; });
    return systems.empty() ? nullptr : systems.back().Get();
}

void EventSystem::OnEnable() {
    auto& systems = Systems();
    // Dropping our own entry first prevents duplicates and moves a re-enabled system to the back,
    // where Current looks.
    std::erase_if(systems, [this](const Ref<EventSystem>& s) { return !s || s == this; });
    systems.emplace_back(this);
}

void EventSystem::OnDisable() {
    std::erase_if(Systems(), [this](const Ref<EventSystem>& s) { return !s || s == this; });
    ClearPress();
    _held = false;
}

void EventSystem::RaycastAll(Scene& scene, Vec2 position, std::vector<RaycastResult>& out) {
    out.clear();
    const std::vector<UIDrawItem>& items = UIDrawList::Current(scene);
    // Items are in draw order, so walking backwards gives topmost first: three items are visited
    // as 2, 1, 0, and an empty list not at all.
    for (std::size_t i = items.size(); i-- > 0;) {
        const UIDrawItem& item = items[i];
        if (!Hits(item, position)) continue;
        Graphic* g = item.Target.Get();
        RaycastResult r;
        r.Target = g;
        r.Node = &g->Node();
        r.SortOrder = item.SortOrder;
        r.Depth = static_cast<int>(i);
        r.ScreenPosition = position;
        r.SortingCanvas = item.SortingCanvas;
        out.push_back(std::move(r));
    }
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vec2 position) {
    std::vector<RaycastResult> out;
    if (Engine::HasCurrent()) RaycastAll(Engine::Current().GetScene(), position, out);
    return out;
}

bool EventSystem::IsOverUI(Vec2 position) {
    if (!Engine::HasCurrent()) return false;
    // The kept draw list and the rectangles as last laid out: no layout, no allocation.
    for (const UIDrawItem& item : UIDrawList::Current(Engine::Current().GetScene()))
        if (Hits(item, position)) return true;
    return false;
}

bool EventSystem::IsPointerOverUI() {
    return Engine::HasCurrent() && IsOverUI(Input::PointerPosition());
}

void EventSystem::OnFrame() {
    if (Current() != this) return;
    Vec2 position = Input::PointerPosition();
    if (Input::GetPointerDown()) {
        Press(position);
    } else if (Input::GetPointerUp()) {
        // A move that arrives in the same frame as the release is still delivered as a drag before
        // it.
        if (_held && position != _lastPosition) Drag(position);
        Release(position);
    } else if (_held && Input::GetPointer() && position != _lastPosition) {
        Drag(position);
    }
    // Updated after the handlers, because Drag subtracts the previous position to get Delta: from
    // (10, 10) to (14, 9) gives (4, -1).
    _lastPosition = position;
}

void EventSystem::Press(Vec2 position) {
    ClearPress();
    _held = true;
    _pointer = {};
    _pointer.Position = position;
    _pointer.PressPosition = position;
    std::vector<RaycastResult> hits;
    RaycastAll(GetScene(), position, hits);
    // A press that hits no graphic stays held but has no targets, so later drags and the release
    // call no handler.
    if (hits.empty()) return;
    _pointer.CurrentRaycast = hits.front();
    const SceneNode* hit = hits.front().Node.Get();
    _pointer.PressedNode = hits.front().Node;
    // Every target is chosen before any handler runs: a handler may rebuild the interface.
    _downTarget = FindHandler<IPointerDownHandler>(hit);
    _upTarget = FindHandler<IPointerUpHandler>(hit);
    _clickTarget = FindHandler<IPointerClickHandler>(hit);
    _dragTarget = FindHandler<IDragHandler>(hit);
    if (auto* down = Live<IPointerDownHandler>(_downTarget)) down->OnPointerDown(_pointer);
}

void EventSystem::Drag(Vec2 position) {
    _pointer.Delta = position - _lastPosition;
    _pointer.Position = position;
    if (auto* drag = Live<IDragHandler>(_dragTarget)) drag->OnDrag(_pointer);
}

void EventSystem::Release(Vec2 position) {
    if (!_held) return;
    _held = false;
    _pointer.Position = position;
    _pointer.Delta = {};
    if (auto* up = Live<IPointerUpHandler>(_upTarget)) up->OnPointerUp(_pointer);
    // Checked after OnPointerUp, which may have disabled or destroyed the click target; in that
    // case the second raycast is skipped.
    if (Live<IPointerClickHandler>(_clickTarget)) {
        std::vector<RaycastResult> hits;
        RaycastAll(GetScene(), position, hits);
        if (!hits.empty()) {
            _pointer.CurrentRaycast = hits.front();
            Component* underRelease = FindHandler<IPointerClickHandler>(hits.front().Node.Get());
            // Handlers are compared, not graphics: pressing a button's label and releasing on its
            // icon still clicks when both lead up to the same component.
            if (underRelease && underRelease == _clickTarget.Get())
                if (auto* click = Live<IPointerClickHandler>(_clickTarget))
                    click->OnPointerClick(_pointer);
        }
    }
    // Cleared last so that the up and click handlers can still read PressedNode.
    ClearPress();
}

void EventSystem::ClearPress() {
    _downTarget.Reset();
    _upTarget.Reset();
    _clickTarget.Reset();
    _dragTarget.Reset();
    _pointer.PressedNode.Reset();
}

} // namespace clawline
