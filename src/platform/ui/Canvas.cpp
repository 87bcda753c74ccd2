/*
 * Keeps a registry of live canvases and fits each to the screen: the screen size and scale
 * settings give a factor, from which come the canvas size and the node's transform. Layout is
 * refreshed from root canvases, once per late frame or on demand through ForceUpdateCanvases.
 * Settings are checked before layout in both cases.
 */
#include "platform/ui/Canvas.h"

#include "platform/engine/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIChanges.h"
#include "platform/ui/UIScreen.h"

#include <algorithm>
#include <cmath>

namespace clawline {

namespace {
// Every live canvas, so that walking the interface never walks the whole scene.
std::vector<Canvas*>& Registry() {
    // Built on first use, so it exists before the first canvas registers itself.
    static std::vector<Canvas*> canvases;
    return canvases;
}
} // namespace

Canvas::Canvas() {
    Registry().push_back(this);
    UIChanges::Track(*this);
}

Canvas::~Canvas() {
    std::erase(Registry(), this);
    UIChanges::Untrack(*this);
}

void Canvas::OnCreate() {
    RectTransform::Of(Node());
}

void Canvas::OnLateFrame() {
    // Keep positions readable by game code even when nothing draws (headless); a steady
    // interface costs a compare.
    if (!IsRootCanvas()) return;
    // Once a frame is enough for the settings: every root canvas comes here.
    static std::uint64_t checkedFrame = ~std::uint64_t{0};
    if (Time::FrameCount() != checkedFrame) {
        checkedFrame = Time::FrameCount();
        UIChanges::CheckSettings();
    }
    RectTransform::Of(Node()).ForceUpdateRectTransforms();
}

// Screen units per canvas unit. Sizes that aren't positive give 1, which keeps the divisions and
// logarithms below defined.
float Canvas::ScaleFactorFor(Vec2 screen) const {
    if (ScaleMode == CanvasScaleMode::ConstantPixelSize)
        return ConstantScaleFactor > 0 ? ConstantScaleFactor : 1.0f;
    if (screen.x <= 0 || screen.y <= 0 || ReferenceResolution.x <= 0 || ReferenceResolution.y <= 0)
        return 1.0f;
    float byWidth = screen.x / ReferenceResolution.x;
    float byHeight = screen.y / ReferenceResolution.y;
    switch (MatchMode) {
    case ScreenMatchMode::Expand:
        // The smaller ratio keeps the whole reference area on screen: a 2000x500 screen with a
        // 1000x1000 reference gives 0.5, hence a canvas of 4000x1000. Shrink would give 2 and a
        // canvas of 1000x250.
        return Mathf::Min(byWidth, byHeight);
    case ScreenMatchMode::Shrink:
        return Mathf::Max(byWidth, byHeight);
    case ScreenMatchMode::MatchWidthOrHeight:
        break;
    }
    // On a log scale, so that half-way between "twice as wide" and "half as tall" is 1.
    float match = Mathf::Clamp01(MatchWidthOrHeight);
    // For ratios 2 and 0.5 at match 0.5 the logs 1 and -1 average to 0, giving 1; a plain average
    // would give 1.25.
    float log = Mathf::LerpUnclamped(std::log2(byWidth), std::log2(byHeight), match);
    return std::exp2(log);
}

float Canvas::ScaleFactor() const {
    return ScaleFactorFor(UIScreen::Size());
}

Vec2 Canvas::CanvasSize() const {
    float s = ScaleFactor();
    return UIScreen::Size() / s;
}

bool Canvas::IsRootCanvas() const {
    for (const SceneNode* p = Node().Parent(); p; p = p->Parent())
        if (p->GetComponent<Canvas>()) return false;
    return true;
}

// The canvas whose sorting applies here: the nearest one, from this canvas upwards, that overrides
// sorting or is a root.
const Canvas& Canvas::SortingCanvas() const {
    if (OverrideSorting || IsRootCanvas()) return *this;
    for (const SceneNode* p = Node().Parent(); p; p = p->Parent())
        if (const Canvas* c = p->GetComponent<Canvas>()) return c->SortingCanvas();
    return *this;
}

void Canvas::ApplyScreenTransform() const {
    SceneNode& node = Node();
    float s = ScaleFactor();
    Vec2 screen = UIScreen::Size();
    Vec3 center{screen.x * 0.5f, screen.y * 0.5f, 0.0f};
    // The factor is meant in world terms, so the parent's scale is divided out: factor 3 under a
    // parent scaled by 2 needs a local scale of 1.5. An axis with a parent scale near 0 keeps the
    // factor undivided.
    Vec3 parentScale = node.Parent() ? node.Parent()->LossyScale() : Vec3::One();
    auto divide = [](float v, float by) { return Mathf::Abs(by) > Mathf::EPSILON ? v / by : v; };
    Vec3 localScale{divide(s, parentScale.x), divide(s, parentScale.y), divide(s, parentScale.z)};
    // Only write what changed, so the transform version moves only when the screen does.
    if (node.LocalScale() != localScale) node.SetLocalScale(localScale);
    if (node.Rotation() != Quat::Identity()) node.SetRotation(Quat::Identity());
    if (node.Position() != center) node.SetPosition(center);
}

void Canvas::ForceUpdateCanvases() {
    if (Engine::HasCurrent()) ForceUpdateCanvases(Engine::Current().GetScene());
}

// Nested and inactive canvases are passed over as starting points. The loop walks the live
// registry, so layout must not create or destroy canvases meanwhile.
void Canvas::ForceUpdateCanvases(Scene& scene) {
    UIChanges::CheckSettings();
    for (Canvas* canvas : Registry())
        if (&canvas->GetScene() == &scene && canvas->Node().ActiveInHierarchy() &&
            canvas->IsRootCanvas())
            RectTransform::Of(canvas->Node()).ForceUpdateRectTransforms();
}

std::vector<Canvas*> Canvas::AllIn(const Scene& scene) {
    std::vector<Canvas*> out;
    AllIn(scene, out);
    return out;
}

// Refills the caller's vector so its storage can be reused between calls. Canvases come in order
// of construction, nested and inactive ones included.
void Canvas::AllIn(const Scene& scene, std::vector<Canvas*>& out) {
    out.clear();
    for (Canvas* c : Registry())
        if (&c->GetScene() == &scene) out.push_back(c);
}

} // namespace clawline
