#pragma once

#include "platform/engine/Engine.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Scene.h"

namespace clawline {

// Stand-in until the view framework lands: the static reach of a view; opening and closing
// only run the view's hooks.
template <typename T> class UIView : public Component {
public:
    /// The view in the loaded scene, or null when the scene has none.
    static T* Instance() {
        if (T* cached = _Instance.Get()) return cached;
        if (!Engine::HasCurrent()) return nullptr;
        T* found = Engine::Current().GetScene().template FindComponent<T>(true);
        _Instance = found;
        return found;
    }
    static void Open() {
        if (T* view = Instance()) view->OpenView();
    }
    static void Close() {
        if (T* view = Instance()) view->CloseView();
    }

    void OpenView() { OnOpen(); }
    void CloseView() { OnClose(); }

protected:
    virtual void OnOpen() {}
    virtual void OnClose() {}

private:
    static inline Ref<T> _Instance;
};

} // namespace clawline
