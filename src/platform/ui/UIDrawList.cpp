/*
 * Lists a scene's graphics in draw order and keeps the list until the interface changes. Build
 * picks the canvases that are drawn as units, sorts them by sort order and then by place in the
 * hierarchy, and walks each one's subtree, parents before children. State such as alpha and clip
 * is handed down the walk and copied into each item. One cache serves all callers, so asking for
 * another scene rebuilds it.
 */
#include "platform/ui/UIDrawList.h"

#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UIChanges.h"
#include "platform/ui/UIHierarchy.h"

#include <algorithm>

namespace clawline {

namespace {

/// Path of child indexes from the scene's roots into `key`: compares as hierarchy order.
void HierarchyKey(const Scene& scene, const SceneNode& node, std::vector<std::size_t>& key) {
    // Collected from the node upwards and then reversed: the third child of the first child of the
    // second root gives {1, 0, 2}. A parent's key is a prefix of its descendants' keys, so it
    // compares as earlier.
    key.clear();
    const SceneNode* n = &node;
    for (; n->Parent(); n = n->Parent())
        key.push_back(n->SiblingIndex());
    const auto& roots = scene.Roots();
    key.push_back(
        static_cast<std::size_t>(std::find(roots.begin(), roots.end(), n) - roots.begin()));
    std::reverse(key.begin(), key.end());
}

void Emit(const SceneNode& node, const UINodeState& state, std::vector<UIDrawItem>& out) {
    for (const auto& component : node.Components()) {
        auto* graphic = ComponentAs<Graphic>(component.get());
        // Skips just this graphic; the node's other components and its children are still visited.
        if (!graphic || !graphic->Enabled() || graphic->IsDestroyPending()) continue;
        UIDrawItem item;
        item.Target = graphic;
        item.SortingCanvas = state.SortingCanvas;
        item.SortOrder = state.SortingCanvas ? state.SortingCanvas->SortOrder : 0;
        item.Alpha = state.Alpha;
        item.Clip = state.Clip;
        item.BlocksRaycasts = state.BlocksRaycasts;
        item.Interactable = state.Interactable;
        out.push_back(std::move(item));
    }
}

void Walk(const SceneNode& node, const UINodeState& fromParent, std::vector<UIDrawItem>& out) {
    // Returning here drops the whole subtree. An overriding canvas is not lost, because Build
    // lists it as a unit; walking into it as well would draw its graphics twice.
    if (!node.ActiveSelf() || node.IsDestroyPending()) return;
    // A nested canvas with its own sort order is drawn as a unit of its own.
    if (const auto* canvas = node.GetComponent<Canvas>(); canvas && canvas->OverrideSorting) return;
    UINodeState state = UIHierarchy::Enter(fromParent, node);
    if (state.Hidden) return;
    Emit(node, state, out);
    UINodeState forChildren = UIHierarchy::ForChildren(state, node);
    for (const SceneNode* child : node.Children())
        Walk(*child, forChildren, out);
}

/// A canvas drawn as a unit of its own, and where it stands in the hierarchy.
struct Unit {
    const Canvas* Root = nullptr;
    std::vector<std::size_t> Key;
};

struct Cache {
    const Scene* ForScene = nullptr;
    std::uint64_t Version = 0;
    std::vector<UIDrawItem> Items;
    // Kept between builds, so a list built again reuses their room.
    std::vector<Canvas*> Canvases;
    std::vector<Unit> Units;
    std::vector<std::size_t> Order;
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

void Build(Scene& scene, Cache& cache) {
    std::vector<UIDrawItem>& out = cache.Items;
    out.clear();

    std::size_t count = 0;
    Canvas::AllIn(scene, cache.Canvases);
    for (const Canvas* canvas : cache.Canvases) {
        const SceneNode& node = canvas->Node();
        // Walk checks only a node's own activity, so a unit that starts deep in the tree needs its
        // ancestors checked here.
        if (!node.ActiveInHierarchy() || node.IsDestroyPending()) continue;
        if (!canvas->OverrideSorting && !canvas->IsRootCanvas()) continue;
        // Units never shrinks, so each Key keeps its storage between builds. Entries from count
        // onwards are left over from earlier builds and must not be read.
        if (cache.Units.size() <= count) cache.Units.emplace_back();
        Unit& unit = cache.Units[count++];
        unit.Root = canvas;
        HierarchyKey(scene, node, unit.Key);
    }
    // Every unit is a different node, so no two compare equal and the order is settled.
    std::vector<std::size_t>& order = cache.Order;
    order.resize(count);
    for (std::size_t i = 0; i < count; ++i)
        order[i] = i;
    const std::vector<Unit>& units = cache.Units;
    // Sorts indexes, so the units and their keys stay in place. Sort orders 0, 5, 0 with keys {0},
    // {0, 1}, {1} come out as {0}, {1}, {0, 1}.
    std::sort(order.begin(), order.end(), [&units](std::size_t ia, std::size_t ib) {
        const Unit& a = units[ia];
        const Unit& b = units[ib];
        if (a.Root->SortOrder != b.Root->SortOrder) return a.Root->SortOrder < b.Root->SortOrder;
        return a.Key < b.Key;
    });

    for (std::size_t index : order) {
        const SceneNode& node = units[index].Root->Node();
        // No parent state was handed down to a unit's root, so it is worked out from the node
        // itself.
        UINodeState state = UIHierarchy::StateAt(node);
        if (state.Hidden) continue;
        Emit(node, state, out);
        UINodeState forChildren = UIHierarchy::ForChildren(state, node);
        for (const SceneNode* child : node.Children())
            Walk(*child, forChildren, out);
    }
}

} // namespace

const std::vector<UIDrawItem>& UIDrawList::Current(Scene& scene) {
    // Must come before the version is read: it checks the settings components, which can move that
    // version.
    Canvas::ForceUpdateCanvases(scene);
    Cache& cache = TheCache();
    const std::uint64_t version = UIChanges::DrawListVersion();
    // The version is not tied to a scene, so the scene is compared too; its initial null also
    // forces the first build.
    if (cache.ForScene != &scene || cache.Version != version) {
        Build(scene, cache);
        cache.ForScene = &scene;
        cache.Version = version;
    }
    return cache.Items;
}

void UIDrawList::Collect(Scene& scene, std::vector<UIDrawItem>& out) {
    // Copies the list, so the caller's items stay put when a later call rebuilds the cache that
    // Current refers to.
    out = Current(scene);
}

} // namespace clawline
