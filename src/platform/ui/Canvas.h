#pragma once

#include "platform/core/Vec2.h"
#include "platform/scene/Component.h"

#include <vector>

namespace clawline {

class Scene;

/// How a canvas turns reference units into screen pixels.
enum class CanvasScaleMode {
    /// One canvas unit is `ConstantScaleFactor` pixels whatever the screen.
    ConstantPixelSize,
    /// Units are chosen so that the reference resolution maps onto the screen (see
    /// `ScreenMatchMode`).
    ScaleWithScreenSize,
};

enum class ScreenMatchMode {
    /// Blend, on a log scale, between matching the width (0) and the height (1).
    MatchWidthOrHeight,
    /// The whole reference area stays on screen; the canvas grows on the longer side.
    Expand,
    /// The canvas never exceeds the reference area; parts of it may leave the screen.
    Shrink,
};

/// The root of a piece of interface drawn over the scene as a screen-space overlay: world space
/// under it is screen pixels, origin bottom-left. Enabled means shown: a disabled canvas draws
/// nothing and takes no pointer hits, while its node (and the components on it) keep running.
///
/// Scaling: the canvas lays its children out in reference units (1080 x 1920 by default) and
/// scales them onto the screen. The default matches the width (MatchWidthOrHeight with 0): the
/// game is portrait and phones are at least as tall as 9:16, so what fits across the reference
/// width fits across every phone, and the extra height goes between what is anchored to the
/// top and the bottom. On screens wider than 9:16 (tablets) pick Expand, which keeps the whole
/// reference area visible.
///
/// Draw order: root canvases draw by `SortOrder` (higher on top), equal orders in hierarchy
/// order (later on top); inside a canvas, children draw after their parent and later siblings
/// after earlier ones. A canvas below another canvas draws as part of it unless
/// `OverrideSorting` gives it its own place in the order.
class Canvas final : public Component {
public:
    Canvas();
    ~Canvas() override;

    int SortOrder = 0;
    /// Nested canvases only: sort by our own SortOrder instead of drawing inline in the parent.
    bool OverrideSorting = false;

    CanvasScaleMode ScaleMode = CanvasScaleMode::ScaleWithScreenSize;
    ScreenMatchMode MatchMode = ScreenMatchMode::MatchWidthOrHeight;
    Vec2 ReferenceResolution{1080.0f, 1920.0f};
    /// 0 matches the width, 1 the height, 0.5 the log-average of both.
    float MatchWidthOrHeight = 0.0f;
    float ConstantScaleFactor = 1.0f;

    /// Screen pixels per canvas unit for a screen size (pure; for tools and tests).
    float ScaleFactorFor(Vec2 screenSize) const;
    /// Screen pixels per canvas unit now.
    float ScaleFactor() const;
    /// The canvas's own rectangle in canvas units: the screen divided by the scale factor.
    Vec2 CanvasSize() const;
    /// True when no canvas lies above this one.
    bool IsRootCanvas() const;
    /// The canvas whose SortOrder places this one: itself when root or overriding, else the
    /// sorting canvas above.
    const Canvas& SortingCanvas() const;

    /// Lays out every canvas of the current scene that changed since it was last laid out (the
    /// draw list and every root canvas's late frame do this; call it after changing a canvas's,
    /// group's or grid's fields when positions must be read at once).
    static void ForceUpdateCanvases();
    static void ForceUpdateCanvases(Scene& scene);
    /// Every canvas of a scene, including disabled and inactive ones, in no particular order.
    static std::vector<Canvas*> AllIn(const Scene& scene);
    /// The same into `out`, reusing its room.
    static void AllIn(const Scene& scene, std::vector<Canvas*>& out);

protected:
    void OnCreate() override;
    void OnLateFrame() override;

private:
    friend class RectTransform;
    /// Puts a root canvas's node over the screen: centre of the screen, scaled, unrotated.
    void ApplyScreenTransform() const;
};

} // namespace clawline
