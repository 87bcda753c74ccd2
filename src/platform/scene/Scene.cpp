#include "platform/scene/Scene.h"

#include "platform/core/Assert.h"

#include <algorithm>

namespace clawline {

Scene::Scene() = default;

Scene::~Scene() {
    // Run the destruction hooks of everything, survivors included, while the scene still exists.
    DestroyAll();
}

SceneNode& Scene::CreateNode(std::string name, SceneNode* parent) {
    auto owned = std::make_unique<SceneNode>(*this, std::move(name));
    SceneNode& node = *owned;
    node._ownerIndex = _nodes.size();
    _nodes.push_back(std::move(owned));
    ++_nodeCount;
    if (parent) {
        node._parent = parent;
        // Room for a few at once: most parents built in code get a handful of children, and
        // growing one at a time is most of a scene build's heap work.
        if (parent->_children.empty()) parent->_children.reserve(SceneNode::RESERVED_CHILDREN);
        parent->_children.push_back(&node);
        if (parent->Observed()) SceneNode::NoteObservedChange();
        node._activeInHierarchy = parent->ActiveInHierarchy();
        node._simulatedInHierarchy = parent->SimulatedInHierarchy();
    } else {
        _roots.push_back(&node);
    }
    return node;
}

void Scene::AddRoot(SceneNode& node) {
    _roots.push_back(&node);
}
void Scene::RemoveRoot(SceneNode& node) {
    std::erase(_roots, &node);
}

void Scene::Register(Component& component) {
    _components.push_back(&component);
}

void Scene::QueueFirstFrame(Component& component) {
    // The flag keeps a component from being queued twice; RunFirstFrames clears it when the
    // component's turn comes.
    if (component._firstFrameQueued) return;
    component._firstFrameQueued = true;
    _firstFramePending.push_back(&component);
}

void Scene::Destroy(SceneNode& node) {
    if (node.IsDestroyPending()) return;
    node.MarkDestroyPending();
    if (node.Observed()) SceneNode::NoteObservedChange();
    _pendingNodes.push_back(&node);
}

void Scene::Destroy(Component& component) {
    if (component.IsDestroyPending()) return;
    component.MarkDestroyPending();
    if (component.Node().Observed()) SceneNode::NoteObservedChange();
    _pendingComponents.push_back(&component);
}

void Scene::FlushDestroyed() {
    // Hooks run during destruction may destroy more; keep going until nothing is left.
    while (!_pendingNodes.empty() || !_pendingComponents.empty()) {
        std::vector<ObjectId> nodes;
        nodes.reserve(_pendingNodes.size());
        for (SceneNode* n : _pendingNodes)
            nodes.push_back(n->Id());
        _pendingNodes.clear();
        std::vector<ObjectId> components;
        for (Component* c : _pendingComponents)
            components.push_back(c->Id());
        _pendingComponents.clear();

        for (ObjectId id : components) {
            auto* c = static_cast<Component*>(Object::Resolve(id));
            if (!c || c->_destroyed) continue;
            c->RunDisable();
            c->_destroyed = true;
            c->RunDestroy();
        }
        for (ObjectId id : nodes) {
            // A node freed with an ancestor earlier in this pass resolves to null here.
            if (auto* n = static_cast<SceneNode*>(Object::Resolve(id))) DestroyNow(*n);
        }
        for (ObjectId id : components) {
            auto* c = static_cast<Component*>(Object::Resolve(id));
            if (!c) continue;
            std::erase(_components, c);
            std::erase(_firstFramePending, c);
            if (c->_hearsContacts) --c->_node->_contactListeners;
            auto& list = c->_node->_components;
            std::erase_if(list, [c](const auto& owned) { return owned.get() == c; });
        }
    }
}

void Scene::DestroyNow(SceneNode& node) {
    // Disable the whole subtree first, then destroy it, so OnDestroy never sees a live sibling
    // that is about to go.
    std::vector<SceneNode*> subtree{&node};
    // The list grows while it is walked, so parents come before their children. Indexing is needed
    // because push_back may move the storage.
    for (std::size_t i = 0; i < subtree.size(); ++i)
        for (SceneNode* child : subtree[i]->_children)
            subtree.push_back(child);
    for (SceneNode* n : subtree)
        for (std::size_t i = 0; i < n->_components.size(); ++i)
            n->_components[i]->RunDisable();
    for (SceneNode* n : subtree)
        for (std::size_t i = 0; i < n->_components.size(); ++i) {
            Component& c = *n->_components[i];
            // A component destroyed on its own earlier in the same flush has already had its
            // destroy hook.
            if (c._destroyed) continue;
            c._destroyed = true;
            c.RunDestroy();
        }
    // Hooks may have re-parented things; detach what is still under this node.
    if (node._parent)
        node._parent->RemoveChild(&node);
    else
        RemoveRoot(node);
    node._parent = nullptr;
    // Every pointer in the walk lists is still alive here, so one compaction covers the subtree.
    auto destroyed = [](Component* c) { return c->_destroyed; };
    std::erase_if(_components, destroyed);
    std::erase_if(_firstFramePending, destroyed);
    FreeSubtree(node);
}

void Scene::FreeSubtree(SceneNode& node) {
    // Freeing a child leaves this node's list of children as it is (only the scene's list of
    // nodes moves), so it is walked in place: no copy for every node of a scene torn down.
    for (SceneNode* child : node._children)
        FreeSubtree(*child);
    std::size_t index = node._ownerIndex;
    CLAW_ASSERT(index < _nodes.size() && _nodes[index].get() == &node, "node ownership broken");
    if (index != _nodes.size() - 1) {
        std::swap(_nodes[index], _nodes.back());
        _nodes[index]->_ownerIndex = index;
    }
    _nodes.pop_back(); // frees the node and its components
    --_nodeCount;
}

void Scene::DestroyAll() {
    for (SceneNode* root : std::vector<SceneNode*>(_roots))
        Destroy(*root);
    FlushDestroyed();
}

void Scene::DestroyAllButSurvivors() {
    for (SceneNode* root : std::vector<SceneNode*>(_roots))
        if (!root->_surviveLoad) Destroy(*root);
    FlushDestroyed();
}

// "Level/Exit/Door" splits into the root name "Level" and the rest "Exit/Door". When roots share a
// name, the next is tried if the rest isn't found under the first. Without a slash the rest is
// empty, and Find returns the root itself.
SceneNode* Scene::FindNode(std::string_view path) const {
    std::size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    std::string_view rest =
        slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (SceneNode* root : _roots) {
        if (root->Name() != first) continue;
        if (SceneNode* found = root->Find(rest)) return found;
    }
    return nullptr;
}

namespace {

SceneNode* FindByNameIn(SceneNode* node, std::string_view name, bool includeInactive) {
    // Nothing below an inactive node is active in the hierarchy, so the whole branch can be
    // skipped.
    if (!includeInactive && !node->ActiveInHierarchy()) return nullptr;
    if (node->Name() == name) return node;
    for (SceneNode* child : node->Children())
        if (SceneNode* found = FindByNameIn(child, name, includeInactive)) return found;
    return nullptr;
}

void FindWithTagIn(SceneNode* node, std::string_view tag, bool includeInactive,
                   std::vector<SceneNode*>& out) {
    if (!includeInactive && !node->ActiveInHierarchy()) return;
    if (node->CompareTag(tag)) out.push_back(node);
    for (SceneNode* child : node->Children())
        FindWithTagIn(child, tag, includeInactive, out);
}

} // namespace

SceneNode* Scene::FindByName(std::string_view name, bool includeInactive) const {
    for (SceneNode* root : _roots)
        if (SceneNode* found = FindByNameIn(root, name, includeInactive)) return found;
    return nullptr;
}

std::vector<SceneNode*> Scene::FindWithTag(std::string_view tag, bool includeInactive) const {
    std::vector<SceneNode*> out;
    for (SceneNode* root : _roots)
        FindWithTagIn(root, tag, includeInactive, out);
    return out;
}

void Scene::BeginBuild() {
    ++_buildDepth;
}

void Scene::CollectDeferred(SceneNode& node, std::vector<Component*>& out) const {
    for (auto& c : node._components)
        if (c->_deferCreate) out.push_back(c.get());
    for (SceneNode* child : node._children)
        CollectDeferred(*child, out);
}

void Scene::EndBuild() {
    CLAW_ASSERT(_buildDepth > 0, "EndBuild without BeginBuild");
    // Builds can nest; with a depth of 2 the inner EndBuild only lowers it to 1, and the outer one
    // creates the components.
    if (--_buildDepth > 0) return;
    std::vector<Component*> deferred;
    for (SceneNode* root : _roots)
        CollectDeferred(*root, deferred);
    // Ids let both passes below skip a component that an earlier hook has caused to be freed.
    std::vector<ObjectId> ids;
    ids.reserve(deferred.size());
    for (Component* c : deferred) {
        c->_deferCreate = false;
        ids.push_back(c->Id());
    }
    // All OnCreate first, in hierarchy order, so every OnEnable sees a fully created scene.
    for (ObjectId id : ids)
        if (auto* c = static_cast<Component*>(Object::Resolve(id)))
            if (c->_node->ActiveInHierarchy()) c->RunCreate();
    // Components on inactive nodes were not created above; UpdateActiveInHierarchy does that when
    // their node becomes active.
    for (ObjectId id : ids)
        if (auto* c = static_cast<Component*>(Object::Resolve(id))) c->SyncLive();
}

void Scene::RunPhysicsStep() {
    // Register appends, so components added by a hook land past this count and wait for the next
    // walk. Indexing stays valid if the vector grows meanwhile.
    const std::size_t count = _components.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = _components[i];
        if (c->_live && c->_started) c->OnPhysicsStep();
    }
}

void Scene::RunFirstFrames() {
    // After the swap, components queued by a hook go to the pending list and wait for the next
    // call instead of extending this loop.
    _firstFrameScratch.swap(_firstFramePending);
    for (std::size_t i = 0; i < _firstFrameScratch.size(); ++i) {
        Component* c = _firstFrameScratch[i];
        c->_firstFrameQueued = false;
        // One that is no longer live stays unstarted, and its cleared flag lets QueueFirstFrame
        // accept it again.
        if (!c->_live || c->_started) continue;
        c->_started = true;
        c->OnFirstFrame();
    }
    _firstFrameScratch.clear();
}

void Scene::RunFrame() {
    const std::size_t count = _components.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = _components[i];
        if (c->_live && c->_started) c->OnFrame();
    }
}

void Scene::RunLateFrame() {
    const std::size_t count = _components.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = _components[i];
        if (c->_live && c->_started) c->OnLateFrame();
    }
}

void Scene::NotifyFocus(bool focused) {
    const std::size_t count = _components.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = _components[i];
        // There is no _started test here, so a live component can hear of focus before its first
        // frame.
        if (c->_live) c->OnFocusChanged(focused);
    }
}

} // namespace clawline
