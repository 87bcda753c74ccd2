#pragma once

#include "platform/scene/Ref.h"
#include "platform/ui/RectF.h"

#include <optional>
#include <vector>

namespace clawline {

class Canvas;
class Graphic;
class Scene;

/// One visible graphic in draw order, with what the hierarchy above it says.
struct UIDrawItem {
    Ref<Graphic> Target;
    /// The canvas whose sort order placed it.
    Ref<Canvas> SortingCanvas;
    int SortOrder = 0;
    /// The groups' alpha (already folded into the graphic's DrawColor and mesh colours).
    float Alpha = 1.0f;
    /// Scissor rectangle in screen pixels; none when unclipped.
    std::optional<RectF> Clip;
    bool BlocksRaycasts = true;
    bool Interactable = true;
};

/// The interface in the order it is drawn, back to front: canvases by sort order and then
/// hierarchy order, each canvas depth first (a parent before its children, earlier siblings
/// before later ones). The renderer draws it as listed; the event system tests it in reverse,
/// so what is drawn on top is hit first.
///
/// A renderer walks it like this:
///
///     for (const UIDrawItem& item : UIDrawList::Current(scene)) {   // laid out first
///         Graphic& g = *item.Target;
///         scissor(item.Clip);
///         if (g.Kind() == GraphicKind::Text)
///             static_cast<Text&>(g).BuildDrawRuns(runs);   // rasterise each run into its box
///         else
///             g.BuildMesh(mesh), draw(mesh, g.MainTexture()); // triangles in screen pixels
///     }
class UIDrawList final {
public:
    UIDrawList() = delete;

    /// Every visible graphic of the scene, back to front, laid out. The list is kept and built
    /// again only once the interface has changed (UIChanges), so asking every frame is cheap;
    /// it is valid until the next call. Moves, colours and texts are not part of it: read them
    /// from the graphics.
    static const std::vector<UIDrawItem>& Current(Scene& scene);
    /// Replaces `out` with a copy of Current.
    static void Collect(Scene& scene, std::vector<UIDrawItem>& out);
};

} // namespace clawline
