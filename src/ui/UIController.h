#pragma once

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

    const std::vector<IUIView*>& Panels() const { return _UIPanels; }

protected:
    void OnCreate() override;

private:
    std::vector<IUIView*> _UIPanels;
};

} // namespace clawline
