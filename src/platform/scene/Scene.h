#pragma once

#include "platform/scene/SceneNode.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace clawline {

/// Owns every node of the running game (the loaded scene's and those marked to survive loads)
/// and walks their components for the frame loop.
class Scene final {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    /// A new active node; under parent (keeping a zero local pose) or at the root.
    SceneNode& CreateNode(std::string name, SceneNode* parent = nullptr);
    /// Frees the node and its subtree at the end of the frame (OnDisable, then OnDestroy).
    void Destroy(SceneNode& node);
    /// Frees one component at the end of the frame.
    void Destroy(Component& component);
    /// Frees what was destroyed during the frame; the loop calls it last.
    void FlushDestroyed();
    /// Destroys every root not marked to survive, at once (a scene load).
    void DestroyAllButSurvivors();
    /// Destroys every root at once, survivors included (the end of the run).
    void DestroyAll();

    const std::vector<SceneNode*>& Roots() const { return _roots; }
    /// Node by "/"-joined path from the root ("Level/Exit/Door"); null when absent.
    SceneNode* FindNode(std::string_view path) const;
    /// First node, depth first from the roots, with this name; inactive nodes only when asked.
    SceneNode* FindByName(std::string_view name, bool includeInactive = false) const;
    std::vector<SceneNode*> FindWithTag(std::string_view tag, bool includeInactive = false) const;

    /// First component of type T in hierarchy order; active ones only unless asked.
    template <typename T> T* FindComponent(bool includeInactive = false) const;
    template <typename T> std::vector<T*> FindComponents(bool includeInactive = false) const;

    /// While a builder runs, new components wait; EndBuild creates them in hierarchy order.
    void BeginBuild();
    void EndBuild();
    bool Building() const { return _buildDepth > 0; }

    // Frame walks, called by the engine.
    void RunPhysicsStep();
    void RunFirstFrames();
    void RunFrame();
    void RunLateFrame();
    void NotifyFocus(bool focused);

    std::size_t NodeCount() const { return _nodeCount; }
    std::size_t ComponentCount() const { return _components.size(); }

private:
    friend class SceneNode;
    friend class Component;

    void Register(Component& component);
    void QueueFirstFrame(Component& component);
    void AddRoot(SceneNode& node);
    void RemoveRoot(SceneNode& node);
    void DestroyNow(SceneNode& node);
    void CollectDeferred(SceneNode& node, std::vector<Component*>& out) const;
    void FreeSubtree(SceneNode& node);

    std::vector<SceneNode*> _roots;
    std::vector<std::unique_ptr<SceneNode>> _nodes; ///< owns every node; order is irrelevant
    std::vector<Component*> _components;            ///< creation order, for the frame walks
    std::vector<Component*> _firstFramePending;
    std::vector<Component*> _firstFrameScratch;
    std::vector<SceneNode*> _pendingNodes;
    std::vector<Component*> _pendingComponents;
    int _buildDepth = 0;
    std::size_t _nodeCount = 0;
};

template <typename T> T* Scene::FindComponent(bool includeInactive) const {
    for (SceneNode* root : _roots)
        if (T* t = root->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <typename T> std::vector<T*> Scene::FindComponents(bool includeInactive) const {
    std::vector<T*> out;
    for (SceneNode* root : _roots)
        root->GetComponentsInChildren<T>(out, includeInactive);
    return out;
}

} // namespace clawline
