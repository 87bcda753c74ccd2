#pragma once

#include "platform/core/Vec3.h"
#include "platform/scene/Ref.h"
#include "platform/time/TimedRoutine.h"
#include "ui/TutorialController.h"
#include "ui/UILevelTracker.h"
#include "ui/UIView.h"

#include <string>
#include <vector>

namespace clawline {

class Crosshair;
class Image;
class Text;
class UIKillCoins;

/// The overlay of play: the level-clear text, the red hit flash, the first level's hint, the
/// crosshair, the level tracker and the coins each kill is worth.
class UIViewGame final : public UIView<UIViewGame> {
public:
    /// Shown when a level is cleared; hidden otherwise.
    Ref<Text> LevelClearText;
    /// Localization keys; a clear shows one of them, drawn at random.
    std::vector<std::string> ClearText;
    Ref<TutorialController> Tutorial;
    /// The claw controller updates it through the view.
    Ref<clawline::Crosshair> Crosshair;
    /// The game manager refreshes it after each won level.
    Ref<clawline::UILevelTracker> UILevelTracker;
    /// Full-screen picture flashed when the player is hurt; its node is inactive otherwise.
    Ref<Image> HitEffect;
    /// The "+N" over a killed enemy.
    Ref<UIKillCoins> KillCoins;

    void OnOpen() override;

    /// A random clear text with a pop.
    void ShowLevelClearText();
    /// A red flash; flashes that overlap each run to their end.
    void FlashHitEffect();
    /// The first level's two-step hint.
    void ShowTutorial();
    /// The coins a kill adds to the stage's payout, over the enemy at worldPosition. Only
    /// shows them: the end-of-level view pays.
    void ShowKillCoins(Vec3 worldPosition);

private:
    TimedRoutine AnimateClearText();
};

} // namespace clawline
