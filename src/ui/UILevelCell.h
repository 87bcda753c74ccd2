#pragma once

#include "platform/core/ColorRGBA.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "ui/CellLook.h"
#include "ui/CellStatus.h"

namespace clawline {

class Image;
class Outline;
class Text;

/// One level of the stage in the level tracker: a background, a fill that shows progress, an
/// outline on the current level, and the level's number or, on the last level, the boss icon.
class UILevelCell final : public Component {
public:
    /// The background; takes FillColor once the level is current or completed.
    Ref<Image> Cell;
    /// Its fill amount shows progress; its parent node holds it.
    Ref<Image> Fill;
    /// On for the current level only.
    Ref<clawline::Outline> Outline;
    /// The level's number inside the stage (set by the scene).
    Ref<Text> NumText;
    /// The boss icon.
    Ref<Image> LookImage;
    ColorRGBA FillColor = ColorRGBA::White();

    void UpdateCell(CellStatus status);
    void UpdateLook(CellLook look);
};

} // namespace clawline
