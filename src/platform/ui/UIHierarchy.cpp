/*
 * Folds canvas, group and mask settings down the hierarchy into one state per node. StateAt
 * recurses to the root, then alternates Enter and ForChildren on the way back down. A top-down
 * walk making the same two calls in that order gets equal states without climbing again.
 */
#include "platform/ui/UIHierarchy.h"

#include "platform/scene/SceneNode.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"

namespace clawline {

UINodeState UIHierarchy::StateAt(const SceneNode& node) {
    UINodeState fromParent;
    if (const SceneNode* parent = node.Parent())
        fromParent = ForChildren(StateAt(*parent), *parent);
    return Enter(fromParent, node);
}

UINodeState UIHierarchy::Enter(const UINodeState& fromParent, const SceneNode& node) {
    UINodeState s = fromParent;
    for (const auto& component : node.Components()) {
        if (auto* canvas = ComponentAs<Canvas>(component.get())) {
            s.InCanvas = true;
            if (!canvas->Enabled()) s.Hidden = true;
            // The outermost canvas sorts its subtree until a nested one with OverrideSorting takes
            // over.
            if (!s.SortingCanvas || canvas->OverrideSorting) s.SortingCanvas = canvas;
        } else if (const auto* group = ComponentAs<const CanvasGroup>(component.get())) {
            if (!group->Enabled()) continue;
            float alpha = Mathf::Clamp01(group->Alpha);
            if (group->IgnoreParentGroups) {
                // Drops what outer groups said: under alpha 0.5, a group at 0.8 yields 0.8 here
                // but 0.4 in the other branch. Hidden and Clip still carry through.
                s.Alpha = alpha;
                s.Interactable = group->Interactable;
                s.BlocksRaycasts = group->BlocksRaycasts;
            } else {
                s.Alpha *= alpha;
                s.Interactable = s.Interactable && group->Interactable;
                s.BlocksRaycasts = s.BlocksRaycasts && group->BlocksRaycasts;
            }
        }
    }
    return s;
}

UINodeState UIHierarchy::ForChildren(const UINodeState& state, const SceneNode& node) {
    const auto* mask = node.GetComponent<RectMask>();
    // Applied here and not in Enter, so a mask clips the node's children but not the node itself.
    if (!mask || !mask->Enabled()) return state;
    const auto* rect = node.GetComponent<RectTransform>();
    if (!rect) return state;
    UINodeState s = state;
    RectF bounds = rect->ScreenBounds();
    s.Clip = s.Clip ? RectF::Intersection(*s.Clip, bounds) : bounds;
    return s;
}

} // namespace clawline
