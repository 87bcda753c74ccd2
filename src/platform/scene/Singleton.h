#pragma once

#include "platform/core/Log.h"
#include "platform/core/TypeName.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Scene.h"

namespace clawline {

/// A scene component with one instance reachable from anywhere: the one in the loaded scene, or
/// a new one made on first use. It never marks itself to survive scene loads; a type that must
/// survive does so itself.
template <typename T> class Singleton : public Component {
public:
    /// The cached instance; when it is gone, the first active T in the scene, else a new T on a
    /// node named after the type.
    static T& Instance() {
        if (T* cached = _instance.Get()) return *cached;
        Scene& scene = Engine::Current().GetScene();
        if (T* found = scene.FindComponent<T>()) {
            _instance = found;
            return *found;
        }
        SceneNode& node = scene.CreateNode(clawline::TypeName<T>());
        T& made = node.template AddComponent<T>();
        _instance = &made;
        Log::Info("[Singleton] Missing Instance. Adding " + clawline::TypeName<T>());
        return made;
    }

    /// True when an instance is cached and alive, without finding or making one.
    static bool HasInstance() { return static_cast<bool>(_instance); }

protected:
    Singleton() = default;

private:
    static inline Ref<T> _instance;
};

} // namespace clawline
