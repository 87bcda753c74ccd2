#pragma once

#include "platform/core/Log.h"
#include "platform/core/TypeName.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Scene.h"

namespace clawline {

/// How long a singleton lasts, and so where its instance comes from.
enum class SingletonLifetime {
    /// Part of the loaded scene: the scene's own is used, else one is made there; a scene load
    /// takes it away with everything else.
    Scene,
    /// Made on first use on a node of its own that survives scene loads; it lasts to the end of
    /// the app.
    SurvivesLoads,
};

/// A scene component with one instance reachable from anywhere. The getter itself never marks a
/// scene singleton to survive scene loads: a type made on first use that must survive says so with
/// its lifetime, and one placed in a scene by its builder (the scene loader) marks its own node.
template <typename T, SingletonLifetime Lifetime = SingletonLifetime::Scene>
class Singleton : public Component {
public:
    /// The instance, made when there is none. A scene singleton takes the first active T in the
    /// loaded scene, else makes one on a node named after the type and logs it as missing; a
    /// surviving one is made on a node named after the type and marked to survive loads.
    static T& Instance() {
        if (T* cached = _Instance.Get()) return *cached;
        if constexpr (Lifetime == SingletonLifetime::Scene)
            if (T* found = Find()) return *found;
        SceneNode& node = Engine::Current().GetScene().CreateNode(clawline::TypeName<T>());
        if constexpr (Lifetime == SingletonLifetime::SurvivesLoads) node.MarkSurviveLoad();
        T& made = node.template AddComponent<T>();
        _Instance = &made;
        if constexpr (Lifetime == SingletonLifetime::Scene)
            Log::Info("[Singleton] Missing Instance. Adding " + clawline::TypeName<T>());
        return made;
    }

    /// The instance without ever making one: the cached one, else the first T in the loaded
    /// scene (inactive ones too with includeInactive), which is cached; null when there is none.
    static T* Find(bool includeInactive = false) {
        if (T* cached = _Instance.Get()) return cached;
        if (!Engine::HasCurrent()) return nullptr;
        T* found = Engine::Current().GetScene().template FindComponent<T>(includeInactive);
        _Instance = found;
        return found;
    }

    /// True when an instance is cached and alive, without finding or making one.
    static bool HasInstance() { return static_cast<bool>(_Instance); }

protected:
    Singleton() = default;

    /// Makes this component the instance, in place of any cached one.
    void BecomeInstance() { _Instance = static_cast<T*>(this); }

private:
    static inline Ref<T> _Instance;
};

} // namespace clawline
