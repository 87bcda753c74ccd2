/*
 * Collects the views below its node on creation and hands itself to each through Init.
 */
#include "ui/UIController.h"

#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"

namespace clawline {

void UIController::OnCreate() {
    std::vector<IUIView*> views = Node().GetComponentsInChildren<IUIView>(true);
    _UIPanels.clear();
    // Every handle is stored before the first Init runs, so a view may already ask for Panels
    // there.
    for (IUIView* view : views)
        _UIPanels.emplace_back(dynamic_cast<Component*>(view));
    for (IUIView* view : views)
        view->Init(*this);
}

std::vector<IUIView*> UIController::Panels() const {
    std::vector<IUIView*> views;
    for (const Ref<Component>& panel : _UIPanels)
        if (auto* view = dynamic_cast<IUIView*>(panel.Get())) views.push_back(view);
    return views;
}

bool UIController::IsPointerOverUIObject() {
    return EventSystem::IsOverUI(Input::PointerPosition());
}

} // namespace clawline
