#pragma once

#include "platform/scene/Ref.h"
#include "platform/scene/Singleton.h"
#include "ui/IUIView.h"

#include <vector>

namespace clawline {

/// Root of every view: finds them when it is created, in hierarchy order (inactive ones too),
/// and initialises each.
class UIController final : public Singleton<UIController> {
public:
    /// A shown user-interface element lies under the pointer (pressed or not). Closed views
    /// never count: their canvases are disabled.
    static bool IsPointerOverUIObject();

    /// The views found at start-up that are still there, in hierarchy order.
    std::vector<IUIView*> Panels() const;

protected:
    void OnCreate() override;

private:
    /// Handles, since a view may be destroyed before the controller.
    std::vector<Ref<Component>> _UIPanels;
};

} // namespace clawline
