#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/HouseAd.h"

#include <functional>

namespace clawline {

class Canvas;
class Image;
class RawImage;
class Scene;
class SceneNode;
class Text;

/// The simulated ad network's full-screen ad: a house ad over the whole window, a countdown, a
/// close button that comes late, and for a rewarded video the reward's progress. Like a phone's
/// ad it stops the game while it is up: game time stands still (whatever time scale the game
/// asks for meanwhile is kept for when it closes) and the pointer reaches only the ad. It runs
/// on real time, the engine's unscaled clock, so headless runs go through it exactly.
class DesktopAdScreen final : public Component {
public:
    /// Above every view of the game, the consent dialog and the banner.
    static constexpr int SORT_ORDER = 1000;

    /// One ad as the network drew it when it was shown.
    struct Showing {
        FullscreenAd Format = FullscreenAd::Interstitial;
        HouseAd Ad;
        /// How long the video runs; a rewarded video pays when it has run this long.
        float Seconds = 5;
        float CloseAfter = 5;
        /// A rewarded video watched to the end pays (false: the network withholds the reward).
        bool Pays = true;
        bool Personalised = false;
    };

    std::function<void()> OnRewardEarned;
    std::function<void()> OnClicked;
    std::function<void()> OnClosed;
    /// Nobody is there to close it (headless): it closes itself once its time is up.
    bool ClosesByItself = false;

    /// The screen on a node of its own that survives scene loads.
    static DesktopAdScreen& Make(Scene& scene);

    void Open(Showing ad);
    bool IsOpen() const { return _open; }
    const Showing& Current() const { return _ad; }
    /// Real seconds since it opened.
    double Elapsed() const;
    bool CloseButtonShown() const;
    bool RewardEarned() const { return _earned && _ad.Pays; }

    /// The player watched to the end, then closed it.
    void Complete();
    /// The player closed it now; a rewarded video not watched to the end pays nothing.
    void Close();
    /// The player pressed the ad's call to action.
    void ClickAd();

protected:
    void OnCreate() override;
    void OnLateFrame() override;

private:
    void Build();
    void Refresh();
    void Earn();

    Showing _ad;
    bool _open = false;
    bool _earned = false;
    double _openedAt = 0;
    /// The time scale to go back to when the ad closes.
    float _resumeScale = 1;

    Ref<Canvas> _canvas;
    Ref<Image> _backdrop;
    Ref<RawImage> _poster;
    Ref<Text> _title;
    Ref<Text> _tagline;
    Ref<Image> _playButton;
    Ref<SceneNode> _countdown;
    Ref<Text> _countdownText;
    Ref<SceneNode> _closeButton;
    Ref<SceneNode> _rewardStatus;
    Ref<Image> _rewardPanel;
    Ref<Text> _rewardText;
    Ref<SceneNode> _rewardTick;
    Ref<Text> _personalisation;
};

} // namespace clawline
