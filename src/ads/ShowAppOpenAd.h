#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/scene/Ref.h"

namespace clawline {

class LoadingSceneController;

/// Decides when to ask for an app-open ad: gated on the remote flag (as cached by an earlier
/// run) and on the launch count, it lets the loading scene wait a few seconds for an ad and
/// shows one that arrives in time; later it shows one when the app regains focus, at most once
/// per foreground delay. It stays silent while the consent dialog, an interstitial or a
/// rewarded video is on screen. Its node must survive scene loads for the focus path to work.
class ShowAppOpenAd final : public Component {
public:
    /// The loading scene's controller (scene data); cleared once scene loading completes. While
    /// it refers to a controller that exists, a focus return shows nothing.
    Ref<LoadingSceneController> _loadingSceneController;
    /// Seconds of real time from the first frame, or from the last focus-triggered attempt, to
    /// the next focus-triggered attempt (scene data).
    float _foregroundDelay = 0;

    void OnFocusChanged(bool focused) override;

    /// A consent dialog, interstitial or rewarded video is on screen.
    bool Blocked() const { return _blocked; }

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnDisable() override;

private:
    void OnGDPROpened() { _blocked = true; }
    void OnGDPRClosed() { _blocked = false; }
    void OnAdDisplay() { _blocked = true; }
    void OnAdHidden() { _blocked = false; }
    void OnAppOpenAdLoaded();
    void OnLoadComplete();
    void ShowAd();
    void UnsubscribeAppOpenAdLoaded();

    /// Real time since start before which regaining focus shows no ad.
    double _foregroundOpenTime = 0;
    bool _blocked = false;
    EventHandlerId _appOpenAdLoaded;
};

} // namespace clawline
