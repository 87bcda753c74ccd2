#pragma once

#include "platform/core/Vec2.h"
#include "platform/core/Vec3.h"
#include "platform/scene/Component.h"
#include "platform/ui/RectF.h"

#include <array>
#include <optional>
#include <string>

namespace clawline {

class Canvas;
class GridLayout;

/// The rectangle of a UI node, laid out against its parent's rectangle. Anchors (0..1 of the
/// parent) pin the rectangle's corners, the pivot (0..1 of the rectangle itself) is the point
/// the node's position, rotation and scale act about, the anchored position moves the pivot
/// away from the anchors, and the size delta adds to the size the anchors give.
///
/// The node's own transform carries the result: layout writes the node's local x and y, and
/// rotation and scale are the node's local rotation and scale. Moving the node directly
/// (`SetLocalPosition`, `SetPosition`, a move tween) moves the anchored position with it, so
/// anchoring keeps working afterwards. Under an overlay canvas world space is screen pixels,
/// so `SceneNode::Position()` of a UI node is its pivot on the screen.
///
/// Layout is lazy and remembered: a query brings the path from the canvas down to this node up
/// to date when the interface has changed since (UIChanges), so a changed screen size or parent
/// is always taken into account and a steady interface is not laid out again.
class RectTransform final : public Component {
public:
    /// The node's rectangle, added when it has none. A new rectangle starts at its anchors: it
    /// replaces the node's earlier local x and y.
    static RectTransform& Of(SceneNode& node);
    /// A new UI node with a rectangle under parent (centre anchors, 100 x 100).
    static RectTransform& Create(SceneNode& parent, std::string name);

    Vec2 AnchorMin() const { return _anchorMin; }
    Vec2 AnchorMax() const { return _anchorMax; }
    Vec2 Pivot() const { return _pivot; }
    Vec2 SizeDelta() const { return _sizeDelta; }
    /// Changing anchors or pivot keeps the anchored position and size delta, as an editor does.
    void SetAnchorMin(Vec2 anchor);
    void SetAnchorMax(Vec2 anchor);
    void SetAnchors(Vec2 min, Vec2 max);
    void SetPivot(Vec2 pivot);
    void SetSizeDelta(Vec2 sizeDelta);

    /// The pivot's offset from the anchors' reference point, in canvas units.
    Vec2 AnchoredPosition() const;
    void SetAnchoredPosition(Vec2 position);
    void SetAnchoredPositionX(float x) { SetAnchoredPosition({x, AnchoredPosition().y}); }
    void SetAnchoredPositionY(float y) { SetAnchoredPosition({AnchoredPosition().x, y}); }

    /// The rectangle's size in canvas units: the anchors' share of the parent plus the delta.
    Vec2 Size() const;
    /// Changes the size delta so that the rectangle gets this size under its anchors.
    void SetSize(Vec2 size);
    /// Lower-left corner relative to the lower-left anchor, and upper-right relative to the
    /// upper-right anchor: (10, 10) and (-10, -10) inset a stretched rectangle by 10 all round.
    Vec2 OffsetMin() const;
    Vec2 OffsetMax() const;
    void SetOffsets(Vec2 offsetMin, Vec2 offsetMax);
    /// Anchors, pivot, anchored position and size delta in one call (scene builders).
    void Set(Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 anchoredPosition, Vec2 sizeDelta);
    /// Stretches over the whole parent, inset by `inset` canvas units on every side.
    void Stretch(float inset = 0.0f) {
        Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-2 * inset, -2 * inset});
    }

    /// The rectangle in the node's local space: the pivot is at the origin.
    RectF Rect() const;
    /// Corners in world space (screen pixels under an overlay canvas): bottom-left, top-left,
    /// top-right, bottom-right, with the node's rotation and scale and those above it.
    std::array<Vec3, 4> WorldCorners() const;
    /// The world corners' x and y.
    std::array<Vec2, 4> ScreenCorners() const;
    /// The smallest screen rectangle holding the corners.
    RectF ScreenBounds() const;
    /// A point of the local rectangle space on the screen.
    Vec2 LocalToScreen(Vec2 local) const;
    /// The local point under a screen point, found along the view direction; none when the
    /// rectangle is seen edge-on or scaled to nothing.
    std::optional<Vec2> ScreenToLocal(Vec2 screen) const;
    bool ContainsScreenPoint(Vec2 screen) const;
    /// Screen pixels per canvas unit here: the canvas scale times the node scales.
    float PixelScale() const;

    /// Brings this rectangle and everything below it up to date now.
    void ForceUpdateRectTransforms();

    /// The outermost canvas above (or on) this node; null outside any canvas.
    Canvas* RootCanvas() const;

private:
    friend class Canvas;
    friend class GridLayout;

    /// Brings the path from the scene root down to `node` up to date; returns node's rectangle.
    static const RectTransform* SyncPath(const SceneNode* node);
    /// Lays this rectangle out against its parent's (already up to date) rectangle.
    void SyncSelf(const RectTransform* parent) const;
    void SyncSubtree(const RectTransform* parent) const;
    const RectTransform* ParentRect() const;
    Canvas* RootCanvasOnNode() const;
    Vec2 AnchorReference(const RectTransform* parent) const;
    /// The anchored position with any direct move of the node since the last layout folded in.
    Vec2 ResolveAnchored(const RectTransform* parent) const;
    /// After a value changed: tells the interface and lays the path down to here out again.
    void Changed() const;
    /// Set by a layout group: placement without touching the user's intent flags.
    void Place(Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 anchoredPosition, Vec2 sizeDelta);

    Vec2 _anchorMin{0.5f, 0.5f};
    Vec2 _anchorMax{0.5f, 0.5f};
    mutable Vec2 _pivot{0.5f, 0.5f};
    Vec2 _sizeDelta{100.0f, 100.0f};

    // Layout state: the anchored position is the truth while `_anchoredDirty`; otherwise the
    // node's local position is, measured from the reference point it was last laid out against.
    mutable Vec2 _anchoredPosition{};
    mutable bool _anchoredDirty = true;
    mutable bool _laidOut = false;
    mutable Vec2 _size{100.0f, 100.0f};
    mutable Vec2 _appliedReference{};
    mutable Vec2 _appliedLocal{};
    mutable ObjectId _appliedParent{};
    /// The interface's version this rectangle, and everything below it, was last laid out at.
    mutable std::uint64_t _syncedVersion = 0;
    mutable std::uint64_t _subtreeVersion = 0;
};

} // namespace clawline
