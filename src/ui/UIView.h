#pragma once

#include "platform/scene/Ref.h"
#include "platform/scene/Singleton.h"
#include "platform/ui/Canvas.h"
#include "ui/IUIView.h"

namespace clawline {

class UIController;

/// Base of every view: a component on its own canvas, opened and closed through static calls on
/// the view class (`UIViewEnd::Open()`). Open means the canvas is enabled; the node stays
/// active, so a closed view keeps its frames, routines and tweens. Each T has its own statics.
template <typename T> class UIView : public Singleton<T>, public IUIView {
public:
    /// The view's instance: the cached one, else the first T in the loaded scene, shown or not
    /// (null if none). A view comes with its scene and is never made on demand.
    static T* Instance() { return Singleton<T>::Find(true); }
    /// No guard: opening an open view runs its OnOpen again.
    static void Open() {
        if (T* view = Instance()) view->OpenView();
    }
    static void Close() {
        if (T* view = Instance()) view->CloseView();
    }
    /// The canvas Open and Close switch (the view's own, once Init has run).
    static clawline::Canvas* StaticCanvas() { return Canvas.Get(); }
    static bool IsOpen() {
        clawline::Canvas* c = Canvas.Get();
        return c && c->Enabled();
    }

    void Init(UIController& uiController) override {
        this->BecomeInstance();
        _UIController = &uiController;
        _Canvas = this->template GetComponent<clawline::Canvas>();
        Canvas = _Canvas;
    }
    void OpenView() override {
        if (clawline::Canvas* c = Canvas.Get()) c->SetEnabled(true);
        OnOpen();
    }
    void CloseView() override {
        OnClose();
        if (clawline::Canvas* c = Canvas.Get()) c->SetEnabled(false);
    }

protected:
    virtual void OnOpen() {}
    virtual void OnClose() {}

    Ref<UIController> _UIController;
    Ref<clawline::Canvas> _Canvas;

private:
    static inline Ref<clawline::Canvas> Canvas;
};

} // namespace clawline
