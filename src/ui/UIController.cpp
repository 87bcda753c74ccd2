#include "ui/UIController.h"

#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"

namespace clawline {

void UIController::OnCreate() {
    _UIPanels = Node().GetComponentsInChildren<IUIView>(true);
    for (IUIView* view : _UIPanels)
        view->Init(*this);
}

bool UIController::IsPointerOverUIObject() {
    return EventSystem::IsOverUI(Input::PointerPosition());
}

} // namespace clawline
