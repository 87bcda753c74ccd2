/*
 * Builds one tinted quad in a cleared scratch mesh, then emits it to the output.
 */
#include "platform/ui/RawImage.h"

#include "platform/ui/RectTransform.h"

namespace clawline {

void RawImage::BuildMesh(UIMesh& out) const {
    UIMesh& local = LocalScratch();
    local.Clear();
    local.AddQuad(Rect().Rect(), UVRect, DrawColor());
    EmitLocalMesh(local, out);
}

} // namespace clawline
