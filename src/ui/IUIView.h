#pragma once

namespace clawline {

class UIController;

/// What the controller needs of every view.
class IUIView {
public:
    virtual ~IUIView() = default;
    virtual void Init(UIController& uiController) = 0;
    virtual void OpenView() = 0;
    virtual void CloseView() = 0;
};

} // namespace clawline
