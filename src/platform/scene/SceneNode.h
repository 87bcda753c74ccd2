#pragma once

#include "platform/core/Quat.h"
#include "platform/core/Vec3.h"
#include "platform/scene/Object.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace clawline {

class Component;
template <typename T> T* ComponentAs(Component* component);
template <typename T> const void* ComponentTypeKey();
template <typename T> constexpr bool HearsContacts();
class Scene;

/// A scene object: name, tag, layer, active flag, place in the hierarchy, transform, components.
/// Nodes are made and destroyed only through their Scene.
class SceneNode final : public Object {
public:
    SceneNode(Scene& scene, std::string name);

    /// Room made with the first child and the first component, in one allocation each.
    static constexpr std::size_t RESERVED_CHILDREN = 4;
    static constexpr std::size_t RESERVED_COMPONENTS = 4;
    ~SceneNode() override;

    Scene& GetScene() const { return *_scene; }

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }
    /// Physics and camera layer, 0..31; 0 is the default.
    int Layer() const { return _layer; }
    void SetLayer(int layer);

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    /// Takes effect at once: OnCreate/OnEnable or OnDisable of the subtree run inside this call.
    void SetActive(bool active);

    /// Whether the physics simulates this node's bodies, shapes and joints (on by default). Off,
    /// they leave the simulation and keep their pose, velocity and settings until it is on again;
    /// the node stays active and drawn. A stage's levels other than the one in play are off, so
    /// the simulation's cost follows what is played, not what is built.
    bool SimulatedSelf() const { return _simulatedSelf; }
    bool SimulatedInHierarchy() const { return _simulatedInHierarchy; }
    /// Takes effect at once, like SetActive: the subtree's components hear
    /// OnSimulationChanged inside this call.
    void SetSimulated(bool simulated);
    /// Components on this node that hear contacts (override OnTriggerEnter or OnCollisionEnter).
    /// Objects that lose their last listener may keep the pairs it gave them until they part.
    int ContactListeners() const { return _contactListeners; }
    /// Bumped whenever a component that hears contacts joins any node, so the physics knows when
    /// to look again at which of its objects report.
    static std::uint64_t ContactListenerGeneration() { return s_contactListenerGeneration; }

    /// Survives scene loads (only meaningful on a root node; children go with their root).
    void MarkSurviveLoad();
    bool SurvivesLoad() const;

    SceneNode* Parent() const { return _parent; }
    SceneNode& Root();
    const std::vector<SceneNode*>& Children() const { return _children; }
    std::size_t ChildCount() const { return _children.size(); }
    SceneNode& Child(std::size_t index) const { return *_children.at(index); }
    std::size_t SiblingIndex() const;
    /// Re-parents; with worldPositionStays the world pose is kept, else the local pose is.
    /// A null parent makes this a root node.
    void SetParent(SceneNode* parent, bool worldPositionStays = true);
    bool IsChildOf(const SceneNode& ancestor) const;
    /// Descendant by relative path of names joined by "/" ("Arm/Hand"); null when absent.
    SceneNode* Find(std::string_view path) const;
    /// The "/"-joined names from the root down to this node.
    std::string Path() const;

    // Transform. Local values are relative to the parent; world values to the scene.
    Vec3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(Vec3 p);
    Quat LocalRotation() const { return _localRotation; }
    void SetLocalRotation(Quat q);
    Vec3 LocalScale() const { return _localScale; }
    void SetLocalScale(Vec3 s);
    Vec3 LocalEulerAngles() const { return _localRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(Quat::Euler(degrees)); }

    Vec3 Position() const;
    void SetPosition(Vec3 p);
    Quat Rotation() const;
    void SetRotation(Quat q);
    Vec3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(Vec3 degrees) { SetRotation(Quat::Euler(degrees)); }
    /// World scale, ignoring the shear that rotated non-uniform parents would give.
    Vec3 LossyScale() const;
    void SetPositionAndRotation(Vec3 p, Quat q);

    Vec3 Forward() const { return Rotation() * Vec3::Forward(); }
    Vec3 Right() const { return Rotation() * Vec3::Right(); }
    Vec3 Up() const { return Rotation() * Vec3::Up(); }
    void LookAt(Vec3 worldTarget, Vec3 worldUp = Vec3::Up());

    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 TransformDirection(Vec3 local) const { return Rotation() * local; }
    Vec3 InverseTransformDirection(Vec3 world) const { return Rotation().Inverse() * world; }
    /// Bumped whenever this node's world transform may have changed (the physics syncs on it).
    std::uint64_t TransformVersion() const;

    /// Marks this node, and every node above it, as one whose shape a cache is built on (the
    /// interface marks the nodes of its rectangles). From then on any change to the hierarchy
    /// there (activity, parent, children, components added, enabled, disabled or destroyed)
    /// moves ObservedVersion. Moves, turns and scaling do not: they are read fresh.
    void Observe();
    bool Observed() const { return _observed; }
    /// Moves on every change of an observed node's hierarchy (see Observe), in every scene.
    static std::uint64_t ObservedVersion();
    /// Moves ObservedVersion, for a change the hierarchy itself cannot see.
    static void NoteObservedChange();

    // Components.
    template <typename T, typename... Args> T& AddComponent(Args&&... args);
    template <typename T> T* GetComponent() const;
    template <typename T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        GetComponentsInChildren<T>(out, includeInactive);
        return out;
    }
    template <typename T> T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

private:
    friend class Scene;
    friend class Component;

    Component& Attach(std::unique_ptr<Component> component);
    void UpdateActiveInHierarchy(bool parentActive);
    void UpdateSimulatedInHierarchy(bool parentSimulated);
    void MarkWorldDirty();
    void RefreshWorld() const;
    void RemoveChild(SceneNode* child);

    Scene* _scene;
    std::size_t _ownerIndex = 0; ///< slot in the scene's owning list
    std::string _name;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _surviveLoad = false;
    bool _observed = false;
    bool _simulatedSelf = true;
    bool _simulatedInHierarchy = true;
    int _contactListeners = 0;
    static inline std::uint64_t s_contactListenerGeneration = 0;
    SceneNode* _parent = nullptr;
    std::vector<SceneNode*> _children;
    std::vector<std::unique_ptr<Component>> _components;

    Vec3 _localPosition{};
    Quat _localRotation{};
    Vec3 _localScale{1, 1, 1};

    // World pose, recomputed lazily: a dirty node implies dirty descendants.
    mutable bool _worldDirty = true;
    mutable Vec3 _worldPosition{};
    mutable Quat _worldRotation{};
    mutable Vec3 _worldScale{1, 1, 1};
    mutable std::uint64_t _transformVersion = 1;
};

template <typename T, typename... Args> T& SceneNode::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    component->_typeKey = ComponentTypeKey<T>();
    component->_hearsContacts = HearsContacts<T>();
    T& ref = *component;
    Attach(std::move(component));
    return ref;
}

template <typename T> T* SceneNode::GetComponent() const {
    for (const auto& c : _components)
        if (auto* t = ComponentAs<T>(c.get())) return t;
    return nullptr;
}

template <typename T> T* SceneNode::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !_activeInHierarchy) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (SceneNode* child : _children)
        if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <typename T>
void SceneNode::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !_activeInHierarchy) return;
    for (const auto& c : _components)
        if (auto* t = ComponentAs<T>(c.get())) out.push_back(t);
    for (SceneNode* child : _children)
        child->GetComponentsInChildren<T>(out, includeInactive);
}

template <typename T> T* SceneNode::GetComponentInParent() const {
    for (const SceneNode* n = this; n; n = n->_parent)
        if (T* t = n->GetComponent<T>()) return t;
    return nullptr;
}

} // namespace clawline

#include "platform/scene/Component.h"
