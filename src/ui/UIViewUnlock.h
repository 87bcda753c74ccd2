#pragma once

#include "platform/scene/Ref.h"
#include "platform/time/TimedRoutine.h"
#include "player/SkinType.h"
#include "ui/UIView.h"

#include <optional>
#include <span>

namespace clawline {

class Button;
class CanvasGroup;
class Image;
class SceneNode;

/// A skin the player does not own, for a rewarded video, once the end-of-level view's skin
/// progress is full. The end view hides and waits while it shows. Taken or declined, the
/// progress starts again from nothing.
class UIViewUnlock final : public UIView<UIViewUnlock> {
public:
    /// The skin offered in this opening.
    SkinType OfferedSkin = SkinType::Default;
    Ref<clawline::CanvasGroup> CanvasGroup;
    /// Holds the skin's picture; pops in.
    Ref<SceneNode> UnlockContainer;
    Ref<Image> UnlockImage;
    Ref<Button> ClaimButton;
    /// Shown 2.5 s after the view opens.
    Ref<Button> CloseButton;
    /// Turns while the view shows.
    Ref<SceneNode> Glow;

    /// The offer is on screen.
    static bool IsActive() { return IsOpen(); }

    /// One of the skins not in `owned`, each as likely as the others; none when every skin is
    /// owned.
    static std::optional<SkinType> DrawUnowned(std::span<const SkinType> owned);

    void Init(UIController& uiController) override;
    /// Draws the skin to offer and shows its picture; false, with nothing to offer, when every
    /// skin is owned.
    bool SetReward();
    void ShowRV();
    void RejectUnlock();
    void OnRVUnlock();

protected:
    void OnOpen() override;
    void OnClose() override;
    void OnFrame() override;

private:
    TimedRoutine AnimateView();
};

} // namespace clawline
