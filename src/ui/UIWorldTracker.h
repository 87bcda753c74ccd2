#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/time/TimedRoutine.h"
#include "ui/UIWorldNum.h"

#include <vector>

namespace clawline {

class Image;
class RectTransform;

/// The menu's view of the current world: a badge per stage numbered over the whole game, a
/// tick between each two stages, a bar filled up to the current stage, and the pictures of
/// this world and the next one (the first again after the last) at its two ends.
class UIWorldTracker final : public Component {
public:
    /// Filled horizontally over the bar: how far the player is through the world.
    Ref<Image> ProgressFill;
    /// The bar; the fill is a tick's offset from its left edge over its width.
    Ref<RectTransform> ProgressBar;
    /// Tick marks along the bar, one between each two stages; the passed ones turn white.
    std::vector<Ref<Image>> ProgressTics;
    /// A number badge per stage of a world.
    std::vector<Ref<UIWorldNum>> WorldNums;
    Ref<Image> CurrentWorldImage;
    Ref<Image> NextWorldImage;

    /// Numbers, ticks and pictures now, the fill at the end of the frame (once the layout has
    /// placed the ticks). Nothing while the tracker is hidden.
    void UpdateTracker();
    void SetProgress();
    void SetFill();

private:
    TimedRoutine FillAtEndOfFrame();
    /// A world with more stages than badges or ticks is shown as far as they go, once logged.
    void ReportShort(int stages);

    bool _reportedShort = false;
};

} // namespace clawline
