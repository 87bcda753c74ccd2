#pragma once

#include "platform/ui/RectF.h"

#include <optional>

namespace clawline {

class Canvas;
class SceneNode;

/// What the canvases, groups and masks above a node (and the node's own canvas and group) say
/// about it. Pointers are valid for the length of the call that produced them.
struct UINodeState {
    /// Under some canvas; graphics outside every canvas are not drawn.
    bool InCanvas = false;
    /// A disabled canvas on the node or above it.
    bool Hidden = false;
    float Alpha = 1.0f;
    bool Interactable = true;
    bool BlocksRaycasts = true;
    /// Screen rectangle everything here is clipped to; none when unclipped.
    std::optional<RectF> Clip;
    /// The canvas whose sort order places this node in the draw order.
    Canvas* SortingCanvas = nullptr;
};

/// The one place where the rules of inheritance down the interface hierarchy live, so that
/// drawing, pointer hits and widget queries agree.
class UIHierarchy final {
public:
    UIHierarchy() = delete;

    /// The state of a node, walking up from it.
    static UINodeState StateAt(const SceneNode& node);
    /// A node's state from the state its parent hands to its children.
    static UINodeState Enter(const UINodeState& fromParent, const SceneNode& node);
    /// What a node hands to its children: its own state with its mask applied.
    static UINodeState ForChildren(const UINodeState& state, const SceneNode& node);
};

} // namespace clawline
