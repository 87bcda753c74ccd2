#pragma once

#include "platform/scene/Ref.h"
#include "platform/time/RoutineHandle.h"
#include "platform/time/TimedRoutine.h"
#include "ui/UIView.h"

namespace clawline {

class Button;
class Image;
class SceneNode;
class Text;

/// After a death, once per stage: replay the level just lost for a rewarded video. A five
/// second countdown closes it by itself unless the video is asked for; closing it shows the
/// loss on the end-of-level view.
class UIViewRetry final : public UIView<UIViewRetry> {
public:
    /// The countdown dial, pulsing while it counts.
    Ref<SceneNode> Timer;
    /// The whole seconds left: 5 down to 1.
    Ref<Text> CountdownText;
    /// Empties over the five seconds.
    Ref<Image> CountdownFill;
    Ref<Button> RetryButton;
    /// Shown two seconds after the view opens.
    Ref<Button> CloseButton;
    /// The running countdown; the video button stops it, so the view then waits for the video.
    RoutineHandle CountdownRoutine;

    void Init(UIController& uiController) override;
    void ShowRV();
    void OnRVRetry();

protected:
    void OnOpen() override;
    void OnClose() override;

private:
    TimedRoutine Countdown();
    TimedRoutine AnimateView();
    /// The countdown's number, 4 down to 0.
    int _count = 4;
};

} // namespace clawline
