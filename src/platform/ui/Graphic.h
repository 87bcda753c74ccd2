#pragma once

#include "platform/core/ColorRGBA.h"
#include "platform/scene/Component.h"
#include "platform/ui/RectF.h"
#include "platform/ui/UIMesh.h"
#include "platform/ui/UITexture.h"

#include <memory>
#include <optional>

namespace clawline {

class RectTransform;

enum class GraphicKind { Image, RawImage, Text };

/// Base of everything the interface draws. It knows its rectangle, colour and whether the
/// pointer may hit it, and answers what the renderer needs: visibility, effective alpha, clip
/// rectangle, sort order, and the triangles to draw in screen pixels.
class Graphic : public Component {
public:
    ColorRGBA Color = ColorRGBA::White();
    /// False: the pointer passes through this graphic (it still draws).
    bool RaycastTarget = true;

    virtual GraphicKind Kind() const = 0;

    /// The rectangle on the same node (added on first use).
    RectTransform& Rect() const;

    /// Multiplies Color. Buttons set it for their pressed and disabled looks so that Color
    /// stays what the scene or the game set.
    ColorRGBA Tint() const { return _tint; }
    void SetTint(ColorRGBA tint) { _tint = tint; }

    /// Drawn this frame: enabled, active, under a canvas, and no disabled canvas above.
    bool IsVisible() const;
    /// The product of the canvas groups above (and on) this node.
    float EffectiveAlpha() const;
    /// Color x Tint, alpha times the groups' alpha: the colour the vertices carry.
    ColorRGBA DrawColor() const;
    /// The screen rectangle this graphic is clipped to; none when unclipped.
    std::optional<RectF> ClipRect() const;
    /// SortOrder of the canvas this draws in; 0 outside any canvas.
    int SortOrder() const;

    /// The triangles to draw, in screen pixels, outline copies first. Text leaves this empty
    /// and hands out its runs instead (Text::BuildDrawRuns).
    virtual void BuildMesh(UIMesh& out) const = 0;
    /// The texture the mesh samples; null means plain white.
    virtual std::shared_ptr<const UITexture> MainTexture() const { return nullptr; }
    /// Whether a screen point hits this graphic: its rectangle unless a widget knows better.
    virtual bool HitTest(Vec2 screen) const;

protected:
    void OnCreate() override;

    /// Appends a mesh built in local rectangle units: outline copies from an enabled Outline
    /// on the node first, then the mesh, all moved onto the screen.
    void EmitLocalMesh(const UIMesh& local, UIMesh& out) const;
    /// A mesh to build the local shape in before EmitLocalMesh, kept so that drawing every
    /// frame does not allocate. One for all graphics: the interface is built on one thread.
    static UIMesh& LocalScratch();

private:
    ColorRGBA _tint = ColorRGBA::White();
};

} // namespace clawline
