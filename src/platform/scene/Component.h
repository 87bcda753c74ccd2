#pragma once

#include "platform/scene/Object.h"
#include "platform/time/RoutineHandle.h"

#include <array>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace clawline {

class SceneNode;
class Scene;
class TimedRoutine;
class Collider;
struct Collision;

/// One address per component type, the key a component is made with (see ComponentAs).
template <typename T> const void* ComponentTypeKey() {
    static const char key = 0;
    return &key;
}

/// Base of every behaviour on a node. The engine calls the hooks; a component runs only while
/// it is enabled and its node is active in the hierarchy.
class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    SceneNode& Node() const { return *_node; }
    Scene& GetScene() const;
    /// The class name, without namespace ("GameManager").
    const std::string& TypeName() const;

    bool Enabled() const { return _enabled; }
    /// Enabling or disabling takes effect at once: OnEnable / OnDisable run inside this call.
    void SetEnabled(bool enabled);
    /// Enabled, on a node active in the hierarchy, and not yet destroyed.
    bool IsActiveAndEnabled() const { return _live; }

    template <typename T> T* GetComponent() const;

    /// Starts a routine owned by this component; it runs to its first wait inside this call.
    /// Returns an empty handle (and logs a warning) when the component is not active.
    RoutineHandle StartRoutine(TimedRoutine routine);
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();

    /// Hooks the physics calls on contacts; public so the physics world can deliver them.
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    /// The window gained (true) or lost (false) focus; the app pauses and resumes on it.
    virtual void OnFocusChanged(bool /*focused*/) {}

protected:
    /// After construction and field set-up, the first time the node is active in the hierarchy.
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    /// Once, before the first OnFrame (and the first OnPhysicsStep) after being enabled.
    virtual void OnFirstFrame() {}
    virtual void OnFrame() {}
    virtual void OnLateFrame() {}
    virtual void OnPhysicsStep() {}
    virtual void OnDestroy() {}
    /// While enabled and active: the node's SimulatedInHierarchy changed (the physics
    /// components join or leave the simulation on it).
    virtual void OnSimulationChanged() {}

private:
    friend class SceneNode;
    friend class Scene;
    template <typename T> friend T* ComponentAs(Component* component);

    void RunCreate();
    void RunEnable();
    void RunDisable();
    void RunDestroy();
    /// Brings OnEnable/OnDisable in line with the node's activity and the enabled flag.
    void SyncLive();

    SceneNode* _node = nullptr;
    /// The key of the type it was made as (SceneNode::AddComponent sets it).
    const void* _typeKey = nullptr;
    /// Overrides a contact hook (SceneNode::AddComponent sets it).
    bool _hearsContacts = false;
    bool _enabled = true;
    bool _created = false;
    bool _live = false;
    bool _started = false;
    bool _destroyed = false;
    bool _firstFrameQueued = false;
    bool _deferCreate = false; ///< built inside a scene builder: created after the builder ends
};

} // namespace clawline

#include "platform/scene/SceneNode.h"

namespace clawline {
template <typename T> T* Component::GetComponent() const {
    return _node->GetComponent<T>();
}
/// Whether a T overrides OnTriggerEnter or OnCollisionEnter: the physics skips pairs that
/// neither move nor can tell anyone they touch. A hook that is out of reach here (declared
/// protected or private) counts as an override, so the answer never misses a listener.
template <typename T> constexpr bool HearsContacts() {
    if constexpr (
        requires { &T::OnTriggerEnter; } && requires { &T::OnCollisionEnter; })
        return !std::is_same_v<decltype(&T::OnTriggerEnter), void (Component::*)(Collider&)> ||
               !std::is_same_v<decltype(&T::OnCollisionEnter),
                               void (Component::*)(const Collision&)>;
    else
        return true;
}

/// The component as a T, or null. Finding components is the hottest lookup in a frame; for a
/// final T the answer is one compare of type keys, where a dynamic_cast walks the class
/// hierarchy comparing type names. For a base class or an interface the answer for each type
/// a component is made as is worked out once and remembered, so a miss costs a short search
/// and a hit costs at most the one cast that adjusts the pointer.
/// Component types whose answer ComponentAs keeps for each base or interface it is asked for.
inline constexpr std::size_t REMEMBERED_TYPES = 64;

template <typename T> T* ComponentAs(Component* component) {
    using Plain = std::remove_cv_t<T>;
    if (!component) return nullptr;
    const void* key = component->_typeKey;
    if constexpr (std::is_final_v<Plain>) {
        if (key) return key == ComponentTypeKey<Plain>() ? static_cast<T*>(component) : nullptr;
    } else {
        if (key) {
            // One thread runs the scene. The table has a fixed room, so a type first met in
            // the middle of play costs no allocation; past its room, answers are not kept.
            static std::array<std::pair<const void*, bool>, REMEMBERED_TYPES> answers;
            static std::size_t remembered = 0;
            bool known = false;
            bool is = false;
            for (std::size_t i = 0; i < remembered; ++i)
                if (answers[i].first == key) {
                    known = true;
                    is = answers[i].second;
                    break;
                }
            if (!known) {
                is = dynamic_cast<T*>(component) != nullptr;
                if (remembered < answers.size()) answers[remembered++] = {key, is};
            }
            if (!is) return nullptr;
            if constexpr (std::is_base_of_v<Component, Plain>) return static_cast<T*>(component);
        }
    }
    return dynamic_cast<T*>(component);
}

} // namespace clawline
