/*
 * Answers the questions shared by all graphics by asking UIHierarchy for the state at the node, so
 * canvas, group and clip results are looked up on each call instead of being stored here. Derived
 * classes build a shape in local units, usually in the shared scratch mesh, and EmitLocalMesh
 * moves it onto the screen with its outline.
 */
#include "platform/ui/Graphic.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/Outline.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIHierarchy.h"

namespace clawline {

void Graphic::OnCreate() {
    RectTransform::Of(Node());
}

RectTransform& Graphic::Rect() const {
    return RectTransform::Of(Node());
}

bool Graphic::IsVisible() const {
    if (!Enabled() || !Node().ActiveInHierarchy()) return false;
    UINodeState state = UIHierarchy::StateAt(Node());
    return state.InCanvas && !state.Hidden;
}

float Graphic::EffectiveAlpha() const {
    return UIHierarchy::StateAt(Node()).Alpha;
}

ColorRGBA Graphic::DrawColor() const {
    ColorRGBA c = Color * _tint;
    c.a *= EffectiveAlpha();
    return c;
}

std::optional<RectF> Graphic::ClipRect() const {
    return UIHierarchy::StateAt(Node()).Clip;
}

int Graphic::SortOrder() const {
    const Canvas* canvas = UIHierarchy::StateAt(Node()).SortingCanvas;
    return canvas ? canvas->SortOrder : 0;
}

bool Graphic::HitTest(Vec2 screen) const {
    return Rect().ContainsScreenPoint(screen);
}

UIMesh& Graphic::LocalScratch() {
    static UIMesh scratch;
    return scratch;
}

void Graphic::EmitLocalMesh(const UIMesh& local, UIMesh& out) const {
    const SceneNode& node = Node();
    auto emit = [&](Vec2 offset, const ColorRGBA* flat) {
        // Local indices start at 0, so they are shifted past the vertices already in the output:
        // with 4 there, index 2 becomes 6.
        auto base = static_cast<std::uint32_t>(out.Vertices.size());
        for (const UIVertex& v : local.Vertices) {
            // The offset is added before the transform, so the outline distance scales and turns
            // with the node.
            Vec2 screen = ToVec2(node.TransformPoint(ToVec3(v.Position + offset)));
            ColorRGBA color = v.Color;
            if (flat) color = {flat->r, flat->g, flat->b, flat->a * (v.Color.a)};
            out.Vertices.push_back({screen, v.UV, color});
        }
        for (std::uint32_t i : local.Indices)
            out.Indices.push_back(base + i);
    };
    const auto* outline = node.GetComponent<Outline>();
    if (outline && outline->Enabled()) {
        // The vertices already carry the graphic's alpha (groups included); without
        // UseGraphicAlpha the edge keeps only the groups' share of it.
        ColorRGBA edge = outline->EffectColor;
        if (!outline->UseGraphicAlpha) {
            float graphicAlpha = Color.a * _tint.a;
            // With a graphic alpha of 0.5 and groups at 0.8 the vertices carry 0.4; an edge alpha
            // of 1 becomes 2, and 2 x 0.4 leaves 0.8. A near-zero alpha is not divided by.
            if (graphicAlpha > Mathf::EPSILON) edge.a /= graphicAlpha;
        }
        Vec2 d = outline->EffectDistance;
        for (Vec2 offset : {Vec2{d.x, d.y}, Vec2{d.x, -d.y}, Vec2{-d.x, d.y}, Vec2{-d.x, -d.y}})
            emit(offset, &edge);
    }
    // Emitted last so that the graphic draws over its outline copies.
    emit({}, nullptr);
}

} // namespace clawline
