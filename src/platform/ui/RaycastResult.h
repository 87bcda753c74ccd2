#pragma once

#include "platform/core/Vec2.h"
#include "platform/scene/Ref.h"

namespace clawline {

class Canvas;
class Graphic;
class SceneNode;

/// One graphic under a screen point.
struct RaycastResult {
    Ref<Graphic> Target;
    Ref<SceneNode> Node;
    /// The canvas whose sort order placed the graphic.
    Ref<Canvas> SortingCanvas;
    int SortOrder = 0;
    /// Position in the draw order; higher is drawn later, on top.
    int Depth = 0;
    Vec2 ScreenPosition;
};

} // namespace clawline
