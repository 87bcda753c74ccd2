#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace clawline {

class LoadingSceneController;
class Slider;

/// Shows the loading scene's background load on a bar. The load reports 0.9 while it waits
/// for activation, so the bar spreads 0..0.9 over its whole width and the wait reads as loading.
class UILoadingBar final : public Component {
public:
    Ref<Slider> Bar;
    Ref<LoadingSceneController> Controller;

protected:
    void OnFrame() override;
};

} // namespace clawline
