/*
 * Keeps a tree of nodes with cached world transforms, inherited flags and owned components. Local
 * poses are the source: setters write them and mark the subtree dirty, and readers recompute world
 * values from the nearest clean ancestor down. Activity and simulation go the other way, pushed
 * down the tree at once with component hooks run inside the call. Re-parenting has to bring the
 * links, the pose and both flags in line, in that order.
 */
#include "platform/scene/SceneNode.h"

#include "platform/core/Assert.h"
#include "platform/scene/Scene.h"

#include <algorithm>

namespace clawline {

namespace {
// Shared by the nodes of every scene; it starts at 1, so a cache that begins at 0 sees itself as
// stale.
std::uint64_t g_observedVersion = 1;
} // namespace

std::uint64_t SceneNode::ObservedVersion() {
    return g_observedVersion;
}

void SceneNode::NoteObservedChange() {
    ++g_observedVersion;
}

void SceneNode::Observe() {
    // Changes above a node reach it too (activity, re-parenting), so its ancestors are watched.
    for (SceneNode* n = this; n && !n->_observed; n = n->_parent)
        n->_observed = true;
    ++g_observedVersion;
}

SceneNode::SceneNode(Scene& scene, std::string name) : _scene(&scene), _name(std::move(name)) {}

SceneNode::~SceneNode() = default;

void SceneNode::SetLayer(int layer) {
    CLAW_ASSERT(layer >= 0 && layer < 32, "layers are 0..31");
    _layer = layer;
}

void SceneNode::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    // Moves even when an inactive parent leaves the effective state unchanged.
    if (_observed) ++g_observedVersion;
    UpdateActiveInHierarchy(_parent ? _parent->_activeInHierarchy : true);
}

void SceneNode::UpdateActiveInHierarchy(bool parentActive) {
    bool now = parentActive && _activeSelf;
    // Children derive their state from this flag, so when it holds still the walk can stop here.
    if (now == _activeInHierarchy) return;
    _activeInHierarchy = now;
    // Index loops: hooks may add components or children while we walk.
    for (std::size_t i = 0; i < _components.size(); ++i) {
        // Refers to the component, not its slot: a hook that adds one may reallocate the vector,
        // which moves the pointers but not the objects.
        Component& c = *_components[i];
        if (c._deferCreate) continue;
        // Runs on every activation, not just the first, so RunCreate has to cope with repeated
        // calls.
        if (_activeInHierarchy) c.RunCreate();
        c.SyncLive();
    }
    // Pass the current state, not `now`: a hook above may have switched this node again.
    for (std::size_t i = 0; i < _children.size(); ++i)
        _children[i]->UpdateActiveInHierarchy(_activeInHierarchy);
}

void SceneNode::SetSimulated(bool simulated) {
    if (_simulatedSelf == simulated) return;
    _simulatedSelf = simulated;
    UpdateSimulatedInHierarchy(_parent ? _parent->_simulatedInHierarchy : true);
}

void SceneNode::UpdateSimulatedInHierarchy(bool parentSimulated) {
    bool now = parentSimulated && _simulatedSelf;
    if (now == _simulatedInHierarchy) return;
    _simulatedInHierarchy = now;
    // Index loops, as for activity: hooks may add components or children while we walk.
    for (std::size_t i = 0; i < _components.size(); ++i) {
        Component& c = *_components[i];
        // Inactive or disabled components are not told of the change here.
        if (c.IsActiveAndEnabled()) c.OnSimulationChanged();
    }
    for (std::size_t i = 0; i < _children.size(); ++i)
        _children[i]->UpdateSimulatedInHierarchy(_simulatedInHierarchy);
}

void SceneNode::MarkSurviveLoad() {
    // Only the root's flag is ever read, so marking a child keeps its whole tree.
    Root()._surviveLoad = true;
}

bool SceneNode::SurvivesLoad() const {
    const SceneNode* n = this;
    while (n->_parent)
        n = n->_parent;
    return n->_surviveLoad;
}

SceneNode& SceneNode::Root() {
    SceneNode* n = this;
    while (n->_parent)
        n = n->_parent;
    return *n;
}

std::size_t SceneNode::SiblingIndex() const {
    const auto& list = _parent ? _parent->_children : _scene->Roots();
    auto it = std::find(list.begin(), list.end(), this);
    return static_cast<std::size_t>(it - list.begin());
}

bool SceneNode::IsChildOf(const SceneNode& ancestor) const {
    for (const SceneNode* n = _parent; n; n = n->_parent)
        if (n == &ancestor) return true;
    return false;
}

// Unlinks one side only; the child's own parent pointer stays until SetParent overwrites it.
void SceneNode::RemoveChild(SceneNode* child) {
    std::erase(_children, child);
    if (_observed) ++g_observedVersion;
}

void SceneNode::SetParent(SceneNode* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    CLAW_ASSERT(parent != this && !(parent && parent->IsChildOf(*this)),
                "a node cannot be parented under itself");
    // Read before the links change, because the world pose is computed through the old parent.
    Vec3 worldPos = Position();
    Quat worldRot = Rotation();
    Vec3 worldScale = LossyScale();

    if (_parent)
        _parent->RemoveChild(this);
    else
        _scene->RemoveRoot(*this);
    _parent = parent;
    if (_parent) {
        _parent->_children.push_back(this);
        // A root marked to survive loses the mark once it gets a parent, and detaching it later
        // does not bring it back.
        _surviveLoad = false;
    } else {
        _scene->AddRoot(*this);
    }

    if (worldPositionStays) {
        if (_parent) {
            _localPosition = _parent->InverseTransformPoint(worldPos);
            _localRotation = (_parent->Rotation().Inverse() * worldRot).Normalized();
            Vec3 ps = _parent->LossyScale();
            // World scale 6 under a parent scale of 2 gives local 3. An axis where the parent's
            // scale is 0 gets 0 instead of a division by zero.
            _localScale =
                Vec3{ps.x != 0 ? worldScale.x / ps.x : 0.0f, ps.y != 0 ? worldScale.y / ps.y : 0.0f,
                     ps.z != 0 ? worldScale.z / ps.z : 0.0f};
        } else {
            _localPosition = worldPos;
            _localRotation = worldRot;
            _localScale = worldScale;
        }
    }
    // Needed even when the local pose is kept, since the same local values give another world pose
    // under the new parent.
    MarkWorldDirty();
    if (_observed)
        Observe();
    else if (_parent && _parent->_observed)
        ++g_observedVersion;
    // Hooks can run from here on, so the links and pose must already be settled.
    UpdateActiveInHierarchy(_parent ? _parent->_activeInHierarchy : true);
    UpdateSimulatedInHierarchy(_parent ? _parent->_simulatedInHierarchy : true);
}

// An empty path gives this node. Among siblings of the same name only the first is followed: if
// the first "Arm" has no "Hand", "Arm/Hand" is null even when a second "Arm" has one.
SceneNode* SceneNode::Find(std::string_view path) const {
    const SceneNode* node = this;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const SceneNode* next = nullptr;
        for (SceneNode* child : node->_children)
            if (child->_name == part) {
                next = child;
                break;
            }
        if (!next) return nullptr;
        node = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<SceneNode*>(node);
}

std::string SceneNode::Path() const {
    if (!_parent) return _name;
    return _parent->Path() + "/" + _name;
}

void SceneNode::MarkWorldDirty() {
    if (_worldDirty) return; // descendants of a dirty node are dirty already
    _worldDirty = true;
    // Counts steps from clean to dirty, not setter calls: two moves with no read between them add
    // 1.
    ++_transformVersion;
    for (SceneNode* child : _children)
        child->MarkWorldDirty();
}

// Cleans this node and its ancestors but leaves descendants dirty. With an unrotated parent at
// (10,0,0) of scale 2, local (1,0,0) becomes 10 + 2 * 1, so (12,0,0).
void SceneNode::RefreshWorld() const {
    if (!_worldDirty) return;
    if (_parent) {
        _parent->RefreshWorld();
        _worldPosition =
            _parent->_worldPosition +
            _parent->_worldRotation * Vec3::Scale(_parent->_worldScale, _localPosition);
        _worldRotation = _parent->_worldRotation * _localRotation;
        _worldScale = Vec3::Scale(_parent->_worldScale, _localScale);
    } else {
        _worldPosition = _localPosition;
        _worldRotation = _localRotation;
        _worldScale = _localScale;
    }
    _worldDirty = false;
}

std::uint64_t SceneNode::TransformVersion() const {
    // Reading the version cleans the node, so the next change is sure to bump it.
    RefreshWorld();
    return _transformVersion;
}

void SceneNode::SetLocalPosition(Vec3 p) {
    _localPosition = p;
    MarkWorldDirty();
}

void SceneNode::SetLocalRotation(Quat q) {
    _localRotation = q;
    MarkWorldDirty();
}

void SceneNode::SetLocalScale(Vec3 s) {
    _localScale = s;
    MarkWorldDirty();
}

Vec3 SceneNode::Position() const {
    RefreshWorld();
    return _worldPosition;
}

Quat SceneNode::Rotation() const {
    RefreshWorld();
    return _worldRotation;
}

Vec3 SceneNode::LossyScale() const {
    RefreshWorld();
    return _worldScale;
}

void SceneNode::SetPosition(Vec3 p) {
    SetLocalPosition(_parent ? _parent->InverseTransformPoint(p) : p);
}

void SceneNode::SetRotation(Quat q) {
    // Undoes the parent's rotation so that parent times local gives q again; normalizing keeps
    // rounding errors from building up.
    SetLocalRotation(_parent ? (_parent->Rotation().Inverse() * q).Normalized() : q);
}

void SceneNode::SetPositionAndRotation(Vec3 p, Quat q) {
    SetPosition(p);
    SetRotation(q);
}

void SceneNode::LookAt(Vec3 worldTarget, Vec3 worldUp) {
    Vec3 dir = worldTarget - Position();
    // Targets closer than 1e-6 units give no usable direction, so the rotation stays as it was.
    if (dir.SqrLength() < 1e-12f) return;
    SetRotation(Quat::LookRotation(dir, worldUp));
}

Vec3 SceneNode::TransformPoint(Vec3 local) const {
    RefreshWorld();
    return _worldPosition + _worldRotation * Vec3::Scale(_worldScale, local);
}

// Undoes TransformPoint in reverse order: translation, rotation, then scale. An axis of scale 0
// cannot be inverted and yields 0.
Vec3 SceneNode::InverseTransformPoint(Vec3 world) const {
    RefreshWorld();
    Vec3 v = _worldRotation.Inverse() * (world - _worldPosition);
    auto safeDiv = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    return Vec3{safeDiv(v.x, _worldScale.x), safeDiv(v.y, _worldScale.y),
                safeDiv(v.z, _worldScale.z)};
}

Component& SceneNode::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c._node = this;
    if (_components.empty()) _components.reserve(RESERVED_COMPONENTS);
    // AddComponent sets this flag before attaching; set any later, the listener would not be
    // counted.
    if (c._hearsContacts) {
        ++_contactListeners;
        ++s_contactListenerGeneration;
    }
    _components.push_back(std::move(component));
    if (_observed) ++g_observedVersion;
    _scene->Register(c);
    if (_scene->Building()) {
        // While the scene is being built, creation is put off, and activity changes skip the
        // component as long as this flag is set.
        c._deferCreate = true;
        return c;
    }
    // On an inactive node creation waits until UpdateActiveInHierarchy turns the node on.
    if (_activeInHierarchy) {
        c.RunCreate();
        c.SyncLive();
    }
    return c;
}

} // namespace clawline
