/*
 * Paints one level cell in two independent passes: progress sets the outline, fill and colour,
 * while the look swaps the number for the icon. Each reference is checked before use, so a partly
 * wired cell still updates the rest.
 */
#include "ui/UILevelCell.h"

#include "platform/scene/SceneNode.h"
#include "platform/ui/Image.h"
#include "platform/ui/Outline.h"
#include "platform/ui/Text.h"

namespace clawline {

void UILevelCell::UpdateCell(CellStatus status) {
    clawline::Outline* outline = Outline.Get();
    // Switched off before the switch, so only the Current case has to turn it back on.
    if (outline) outline->SetEnabled(false);
    Image* fill = Fill.Get();
    Image* cell = Cell.Get();
    switch (status) {
    case CellStatus::Current:
        if (outline) outline->SetEnabled(true);
        if (fill) fill->SetFillAmount(0.5f);
        if (cell) cell->Color = FillColor;
        break;
    case CellStatus::Completed:
        if (fill) fill->SetFillAmount(1.0f);
        if (cell) cell->Color = FillColor;
        break;
    case CellStatus::NotCompleted:
        if (fill) fill->SetFillAmount(0.0f);
        break;
    }
}

void UILevelCell::UpdateLook(CellLook look) {
    const bool boss = look == CellLook::Boss;
    if (Text* num = NumText.Get()) num->Node().SetActive(!boss);
    if (Image* icon = LookImage.Get()) icon->Node().SetActive(boss);
    if (Image* fill = Fill.Get())
        if (SceneNode* holder = fill->Node().Parent()) holder->SetActive(!boss);
}

} // namespace clawline
