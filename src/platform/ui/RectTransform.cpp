/*
 * Lays UI rectangles out on demand and writes the result into their nodes' local positions.
 * Queries go through SyncPath, which climbs until it meets a rectangle stamped with the current
 * UIChanges version, then runs SyncSelf from the parent down. Most setters store their values,
 * mark the anchored position dirty where it must win over the node's own, and call Changed to lay
 * out again at once. Direct moves of a node are found by comparing its position with the one last
 * applied, so ResolveAnchored has to run before anchors, pivot or applied values are overwritten.
 */
#include "platform/ui/RectTransform.h"

#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GridLayout.h"
#include "platform/ui/UIChanges.h"

namespace clawline {

namespace {

Vec2 Lerp(Vec2 a, Vec2 b, Vec2 t) {
    return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y};
}

Vec2 LocalXY(const SceneNode& node) {
    Vec3 p = node.LocalPosition();
    return {p.x, p.y};
}

ObjectId ParentId(const SceneNode& node) {
    return node.Parent() ? node.Parent()->Id() : ObjectId{};
}

} // namespace

RectTransform& RectTransform::Of(SceneNode& node) {
    if (auto* rect = node.GetComponent<RectTransform>()) return *rect;
    // Watched from the start, so the layout hears of every change to the hierarchy here.
    node.Observe();
    return node.AddComponent<RectTransform>();
}

RectTransform& RectTransform::Create(SceneNode& parent, std::string name) {
    SceneNode& node = parent.GetScene().CreateNode(std::move(name), &parent);
    node.Observe();
    return node.AddComponent<RectTransform>();
}

// A node without a rectangle has no stamp, so the climb passes through it and the result is null.
// Rectangles right below such a node are then laid out as if their parent had no size.
const RectTransform* RectTransform::SyncPath(const SceneNode* node) {
    if (!node) return nullptr;
    const RectTransform* rect = node->GetComponent<RectTransform>();
    // Laid out since the interface last changed: so are the rectangles above it.
    if (rect && rect->_syncedVersion == UIChanges::Version()) return rect;
    // Ancestors first: a rectangle is laid out against its parent's fresh size.
    SyncPath(node->Parent());
    if (rect) {
        const SceneNode* parent = node->Parent();
        rect->SyncSelf(parent ? parent->GetComponent<RectTransform>() : nullptr);
    }
    return rect;
}

const RectTransform* RectTransform::ParentRect() const {
    const SceneNode* parent = Node().Parent();
    return parent ? parent->GetComponent<RectTransform>() : nullptr;
}

// Null for a canvas nested in another, so SyncSelf lays that one out by its anchors like an
// ordinary rectangle.
Canvas* RectTransform::RootCanvasOnNode() const {
    Canvas* canvas = Node().GetComponent<Canvas>();
    if (!canvas) return nullptr;
    for (const SceneNode* p = Node().Parent(); p; p = p->Parent())
        if (p->GetComponent<Canvas>()) return nullptr;
    return canvas;
}

Canvas* RectTransform::RootCanvas() const {
    Canvas* found = nullptr;
    for (const SceneNode* n = &Node(); n; n = n->Parent())
        if (Canvas* c = n->GetComponent<Canvas>()) found = c;
    return found;
}

// The point the anchored position is measured from, in the parent's local space, where the origin
// is the parent's pivot. For a parent 200 wide with pivot 0.5, anchors 0 to 1 and an own pivot of
// 0.25, it is 200 * (0.25 - 0.5) = -50.
Vec2 RectTransform::AnchorReference(const RectTransform* parent) const {
    Vec2 parentSize = parent ? parent->_size : Vec2{};
    Vec2 parentPivot = parent ? parent->_pivot : Vec2{};
    Vec2 anchor = Lerp(_anchorMin, _anchorMax, _pivot);
    return {parentSize.x * (anchor.x - parentPivot.x), parentSize.y * (anchor.y - parentPivot.y)};
}

Vec2 RectTransform::ResolveAnchored(const RectTransform* parent) const {
    if (_anchoredDirty) return _anchoredPosition;
    Vec2 local = LocalXY(Node());
    // A new parent: keep the node where it now is and measure it against the new anchors.
    if (!_laidOut || ParentId(Node()) != _appliedParent) return local - AnchorReference(parent);
    // The node was moved directly. It is measured from the old reference, because a parent resized
    // since then would otherwise leak into the anchored position. With reference -50 and applied
    // place 30, a move to 40 turns 80 into 90.
    if (local != _appliedLocal) return local - _appliedReference;
    return _anchoredPosition;
}

void RectTransform::SyncSelf(const RectTransform* parent) const {
    SceneNode& node = Node();
    if (Canvas* canvas = RootCanvasOnNode()) {
        // The canvas places its own node over the screen; its rectangle is the screen.
        _pivot = {0.5f, 0.5f};
        _size = canvas->CanvasSize();
        canvas->ApplyScreenTransform();
        _anchoredPosition = {};
        _anchoredDirty = false;
        _laidOut = true;
        _appliedReference = {};
        // Read back after the canvas has placed the node, so that its placement is not later taken
        // for a direct move.
        _appliedLocal = LocalXY(node);
        _appliedParent = ParentId(node);
    } else {
        Vec2 parentSize = parent ? parent->_size : Vec2{};
        // Anchors 0 to 1 in a parent 400 wide with a delta of -20 give 380. Where both anchors are
        // equal, the delta alone is the size.
        _size = {parentSize.x * (_anchorMax.x - _anchorMin.x) + _sizeDelta.x,
                 parentSize.y * (_anchorMax.y - _anchorMin.y) + _sizeDelta.y};
        // Must come before the node is moved and the applied values are replaced, since it
        // compares the two.
        Vec2 anchored = ResolveAnchored(parent);
        Vec2 reference = AnchorReference(parent);
        Vec2 local = reference + anchored;
        Vec3 current = node.LocalPosition();
        if (current.x != local.x || current.y != local.y)
            node.SetLocalPosition({local.x, local.y, current.z});
        _anchoredPosition = anchored;
        _anchoredDirty = false;
        _laidOut = true;
        _appliedReference = reference;
        _appliedLocal = local;
        _appliedParent = ParentId(node);
    }
    // The grid arranges its children inside this rectangle, so it runs once the size and place are
    // settled.
    if (auto* grid = node.GetComponent<GridLayout>(); grid && grid->Enabled()) grid->Arrange(*this);
    _syncedVersion = UIChanges::Version();
}

void RectTransform::SyncSubtree(const RectTransform* parent) const {
    SyncSelf(parent);
    struct Walk {
        // `rect` is the rectangle on `node`, null for a plain node, which gives its children the
        // same sizeless parent as SyncPath does. Inactive branches are skipped; a query on one of
        // them still lays it out.
        static void Children(const SceneNode& node, const RectTransform* rect) {
            for (const SceneNode* child : node.Children()) {
                if (!child->ActiveSelf()) continue;
                if (const auto* childRect = child->GetComponent<RectTransform>())
                    childRect->SyncSubtree(rect);
                else
                    Children(*child, nullptr);
            }
        }
    };
    Walk::Children(Node(), this);
}

void RectTransform::ForceUpdateRectTransforms() {
    // Taken before the walk: should the version move on during layout, the older stamp makes the
    // next call walk again.
    const std::uint64_t version = UIChanges::Version();
    if (_subtreeVersion == version) return;
    SyncSubtree(SyncPath(Node().Parent()));
    _subtreeVersion = version;
}

// Call it after the new values are stored, because the layout runs at once and reads them.
void RectTransform::Changed() const {
    UIChanges::MarkLayout();
    // Laid out again from the top: a grid above may own this rectangle's place.
    SyncPath(&Node());
}

void RectTransform::SetAnchorMin(Vec2 anchor) {
    SetAnchors(anchor, _anchorMax);
}

void RectTransform::SetAnchorMax(Vec2 anchor) {
    SetAnchors(_anchorMin, anchor);
}

// Setting a value a rectangle already has changes nothing, so it does not count as a change:
// widgets and tweens that write the same value every frame leave the layout as it is.
void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    if (min == _anchorMin && max == _anchorMax) return;
    const RectTransform* parent = SyncPath(Node().Parent());
    // Folds in any direct move while the old anchors still hold. Marked dirty, the same offset is
    // then applied to the new anchors: 10 from the centre of a parent 200 wide becomes 10 from its
    // right edge, and the node goes from local x 10 to 110 when the parent's pivot is central.
    _anchoredPosition = ResolveAnchored(parent);
    _anchoredDirty = true;
    _anchorMin = min;
    _anchorMax = max;
    Changed();
}

void RectTransform::SetPivot(Vec2 pivot) {
    if (pivot == _pivot) return;
    const RectTransform* parent = SyncPath(Node().Parent());
    // The pivot is part of the anchor reference, so the old offset is settled before it changes.
    _anchoredPosition = ResolveAnchored(parent);
    _anchoredDirty = true;
    _pivot = pivot;
    Changed();
}

void RectTransform::SetSizeDelta(Vec2 sizeDelta) {
    if (sizeDelta == _sizeDelta) return;
    _sizeDelta = sizeDelta;
    Changed();
}

Vec2 RectTransform::AnchoredPosition() const {
    const RectTransform* self = SyncPath(&Node());
    (void)self;
    // A move of the node since the last layout is part of the answer.
    return ResolveAnchored(ParentRect());
}

void RectTransform::SetAnchoredPosition(Vec2 position) {
    const RectTransform* parent = SyncPath(Node().Parent());
    // Before the first layout the node has not been placed, so even an equal position goes on.
    if (_laidOut && position == ResolveAnchored(parent)) return;
    _anchoredPosition = position;
    _anchoredDirty = true;
    // A new place lays nothing else out (children hang on the size, not the place), so, like a
    // move of the node, it is no change of the interface; unless a grid owns the place.
    if (const auto* grid = parent ? parent->Node().GetComponent<GridLayout>() : nullptr;
        grid && grid->Enabled()) {
        Changed();
        return;
    }
    SyncSelf(parent);
}

Vec2 RectTransform::Size() const {
    SyncPath(&Node());
    return _size;
}

// SyncSelf's size formula turned round: 250 wide under anchors 0 to 0.5 of a parent 400 wide
// stores a delta of 50. Only the delta is kept, so a later resize of the parent still changes the
// size.
void RectTransform::SetSize(Vec2 size) {
    const RectTransform* parent = SyncPath(Node().Parent());
    Vec2 parentSize = parent ? parent->_size : Vec2{};
    SetSizeDelta({size.x - parentSize.x * (_anchorMax.x - _anchorMin.x),
                  size.y - parentSize.y * (_anchorMax.y - _anchorMin.y)});
}

Vec2 RectTransform::OffsetMin() const {
    Vec2 anchored = AnchoredPosition();
    return {anchored.x - _sizeDelta.x * _pivot.x, anchored.y - _sizeDelta.y * _pivot.y};
}

Vec2 RectTransform::OffsetMax() const {
    Vec2 anchored = AnchoredPosition();
    return {anchored.x + _sizeDelta.x * (1 - _pivot.x), anchored.y + _sizeDelta.y * (1 - _pivot.y)};
}

// The reverse of OffsetMin and OffsetMax. Offsets 10 and -10 give a delta of -20 and, with pivot
// 0.5, an anchored position of 10 - 10 = 0.
void RectTransform::SetOffsets(Vec2 offsetMin, Vec2 offsetMax) {
    const Vec2 sizeDelta = offsetMax - offsetMin;
    const Vec2 anchored{offsetMin.x + sizeDelta.x * _pivot.x, offsetMin.y + sizeDelta.y * _pivot.y};
    const RectTransform* parent = SyncPath(Node().Parent());
    if (sizeDelta == _sizeDelta && _laidOut && anchored == ResolveAnchored(parent)) return;
    _sizeDelta = sizeDelta;
    _anchoredPosition = anchored;
    _anchoredDirty = true;
    Changed();
}

void RectTransform::Set(Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 anchoredPosition,
                        Vec2 sizeDelta) {
    // The parent is brought up to date first, as the comparison below may measure against its
    // size. Changing everything together costs one layout instead of one per setter.
    const RectTransform* parent = SyncPath(Node().Parent());
    if (anchorMin == _anchorMin && anchorMax == _anchorMax && pivot == _pivot &&
        sizeDelta == _sizeDelta && _laidOut && anchoredPosition == ResolveAnchored(parent))
        return;
    _anchorMin = anchorMin;
    _anchorMax = anchorMax;
    _pivot = pivot;
    _sizeDelta = sizeDelta;
    _anchoredPosition = anchoredPosition;
    _anchoredDirty = true;
    Changed();
}

// Does not call Changed, so the caller has to see that the rectangle is laid out afterwards.
void RectTransform::Place(Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 anchoredPosition,
                          Vec2 sizeDelta) {
    _anchorMin = anchorMin;
    _anchorMax = anchorMax;
    _pivot = pivot;
    _sizeDelta = sizeDelta;
    // A node moved away by hand counts as different too, so the given place wins over the move.
    if (!_laidOut || _anchoredPosition != anchoredPosition || LocalXY(Node()) != _appliedLocal) {
        _anchoredPosition = anchoredPosition;
        _anchoredDirty = true;
    }
}

RectF RectTransform::Rect() const {
    SyncPath(&Node());
    return {-_pivot.x * _size.x, -_pivot.y * _size.y, _size.x, _size.y};
}

std::array<Vec3, 4> RectTransform::WorldCorners() const {
    // Rect also updates the path above, so the transforms read below are current.
    RectF r = Rect();
    const SceneNode& node = Node();
    return {node.TransformPoint({r.x, r.y, 0}), node.TransformPoint({r.x, r.YMax(), 0}),
            node.TransformPoint({r.XMax(), r.YMax(), 0}), node.TransformPoint({r.XMax(), r.y, 0})};
}

std::array<Vec2, 4> RectTransform::ScreenCorners() const {
    std::array<Vec3, 4> w = WorldCorners();
    return {ToVec2(w[0]), ToVec2(w[1]), ToVec2(w[2]), ToVec2(w[3])};
}

RectF RectTransform::ScreenBounds() const {
    std::array<Vec2, 4> c = ScreenCorners();
    // Starting from a real corner keeps the screen's origin out of the bounds.
    Vec2 lo = c[0];
    Vec2 hi = c[0];
    for (Vec2 p : c) {
        lo = {Mathf::Min(lo.x, p.x), Mathf::Min(lo.y, p.y)};
        hi = {Mathf::Max(hi.x, p.x), Mathf::Max(hi.y, p.y)};
    }
    return RectF::FromMinMax(lo, hi);
}

Vec2 RectTransform::LocalToScreen(Vec2 local) const {
    SyncPath(&Node());
    return ToVec2(Node().TransformPoint(ToVec3(local)));
}

std::optional<Vec2> RectTransform::ScreenToLocal(Vec2 screen) const {
    SyncPath(&Node());
    const SceneNode& node = Node();
    Vec3 scale = node.LossyScale();
    // A flattened axis cannot be inverted back to a local point.
    if (Mathf::Abs(scale.x) < Mathf::EPSILON || Mathf::Abs(scale.y) < Mathf::EPSILON)
        return std::nullopt;
    // The screen looks along +z: intersect that ray with the rectangle's plane.
    Vec3 normal = node.Forward();
    if (Mathf::Abs(normal.z) < 1e-4f) return std::nullopt;
    Vec3 origin{screen.x, screen.y, 0};
    // Solves for the depth at which the ray meets the plane through the node's position. A node
    // facing straight along z at depth 5 gives t = 5.
    float t = Vec3::Dot(node.Position() - origin, normal) / normal.z;
    Vec3 local = node.InverseTransformPoint({origin.x, origin.y, t});
    return Vec2{local.x, local.y};
}

// Tested in local space, so a rotated rectangle is hit by its true shape and not by its
// ScreenBounds.
bool RectTransform::ContainsScreenPoint(Vec2 screen) const {
    std::optional<Vec2> local = ScreenToLocal(screen);
    return local && Rect().Contains(*local);
}

// Taken from the y scale alone, without its sign, so mirroring does not make it negative.
float RectTransform::PixelScale() const {
    SyncPath(&Node());
    return Mathf::Abs(Node().LossyScale().y);
}

} // namespace clawline
