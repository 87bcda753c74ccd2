/*
 * Builds one full-screen panel of scene nodes a single time and reuses it for each ad. Open fills
 * it in, stops game time and enables the canvas; OnLateFrame moves it on by the real clock; Close
 * hides it and gives the time scale back. Refresh works out the countdown, close button and reward
 * panel afresh from the elapsed time, so no counter has to be kept in step. Earn runs at most once
 * per Open, and in an ad watched to the end it comes before OnClosed.
 */
#include "platform/services/DesktopAdScreen.h"

#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SpriteLibrary.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace clawline {

namespace {

const ColorRGBA OUTLINE{0.05f, 0.05f, 0.1f, 1.0f};
const ColorRGBA CHIP{0.05f, 0.05f, 0.08f, 0.6f};
const ColorRGBA CLOSE_GREY{0.55f, 0.56f, 0.6f, 0.95f};
const ColorRGBA REWARD_PENDING{0.12f, 0.15f, 0.26f, 0.85f};
const ColorRGBA REWARD_GREEN{0.27f, 0.80f, 0.32f, 1.0f};

Image& AddImage(RectTransform& rect, std::string_view sprite, ColorRGBA color) {
    Image& image = rect.Node().AddComponent<Image>();
    image.SetSprite(SpriteLibrary::Get(sprite));
    image.Color = color;
    // Sliced drawing keeps the rounded corners at their own size when a panel is stretched; the
    // other sprites scale as a whole.
    if (sprite == SpriteLibrary::ROUNDED_PANEL) image.Type = ImageType::Sliced;
    return image;
}

// Bold also decides the outline: 5 units for bold text, none for plain. Labels take no raycasts,
// so a press on one reaches the graphic behind it.
Text& AddText(RectTransform& rect, std::string text, float size, bool bold = true) {
    Text& label = rect.Node().AddComponent<Text>();
    label.SetText(std::move(text));
    label.FontSize = size;
    label.Bold = bold;
    label.OutlineWidth = bold ? 5.0f : 0.0f;
    label.OutlineColor = OUTLINE;
    label.RaycastTarget = false;
    return label;
}

/// Seconds still to go, as a countdown shows them: 5 until a whole second has passed.
int SecondsLeft(double until, double elapsed) {
    // The small slack keeps a rounding error from showing one second too many. With until at 5,
    // elapsed 0 gives 5, elapsed 0.5 still gives 5 and elapsed 1 gives 4; past the end the result
    // is held at 0.
    return std::max(0, static_cast<int>(std::ceil(until - elapsed - 1e-6)));
}

} // namespace

DesktopAdScreen& DesktopAdScreen::Make(Scene& scene) {
    SceneNode& node = scene.CreateNode("AdScreen");
    node.MarkSurviveLoad();
    return node.AddComponent<DesktopAdScreen>();
}

void DesktopAdScreen::OnCreate() {
    Build();
}

void DesktopAdScreen::Build() {
    Canvas& canvas = Node().AddComponent<Canvas>();
    canvas.SortOrder = SORT_ORDER;
    // The whole 9:16 layout stays on screen in any window; the backdrop fills what is left.
    canvas.MatchMode = ScreenMatchMode::Expand;
    // The canvas starts disabled, and Open and Close switch only the canvas, so the nodes below it
    // stay built between ads.
    canvas.SetEnabled(false);
    RectTransform::Of(Node()).Stretch();
    _canvas = canvas;

    RectTransform& backdrop = RectTransform::Create(Node(), "Backdrop");
    backdrop.Stretch();
    // A raycast target over everything: presses meant for the game land on the ad.
    _backdrop = AddImage(backdrop, SpriteLibrary::WHITE, ColorRGBA::Black());

    RectTransform& poster = RectTransform::Create(Node(), "Poster");
    // The height follows from the width of 900 by the poster's own proportions, so the picture is
    // not distorted.
    poster.Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -30},
               {900, 900.0f * HouseAd::POSTER_HEIGHT / HouseAd::POSTER_WIDTH});
    RawImage& posterImage = poster.Node().AddComponent<RawImage>();
    posterImage.RaycastTarget = false;
    _poster = posterImage;

    RectTransform& title = RectTransform::Create(poster.Node(), "Title");
    // The anchors span the poster, so the width of -60 is relative to it: 900 - 60 leaves 840 for
    // the text.
    title.Set({0, 1}, {1, 1}, {0.5f, 1}, {0, -70}, {-60, 150});
    // Advertisers' names and slogans come in any length; they keep to one line.
    _title = AddText(title, "", 120);
    _title->Wrap = false;
    _title->ShrinkToFit = true;
    RectTransform& tagline = RectTransform::Create(poster.Node(), "Tagline");
    tagline.Set({0, 1}, {1, 1}, {0.5f, 1}, {0, -215}, {-60, 120});
    _tagline = AddText(tagline, "", 50);
    _tagline->Wrap = false;
    _tagline->ShrinkToFit = true;

    RectTransform& play = RectTransform::Create(poster.Node(), "PlayButton");
    play.Set({0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 50}, {620, 160});
    // Edge, face and label as children in draw order: the edge shows below the face only.
    RectTransform& playEdge = RectTransform::Create(play.Node(), "Edge");
    // The edge reaches from 14 below the button's bottom to 56 above it. The face, drawn over it,
    // hides the upper 56, so a strip of 14 remains visible.
    playEdge.Set({0, 0}, {1, 0}, {0.5f, 0}, {0, -14}, {0, 70});
    AddImage(playEdge, SpriteLibrary::ROUNDED_PANEL, ColorRGBA::Black().WithAlpha(0.35f))
        .RaycastTarget = false;
    RectTransform& playFace = RectTransform::Create(play.Node(), "Face");
    playFace.Stretch();
    // The face is the only one of the three children left as a raycast target, so it gives the
    // button its press area. Open tints it with the ad's accent colour.
    _playButton = AddImage(playFace, SpriteLibrary::ROUNDED_PANEL, ColorRGBA::White());
    RectTransform& playLabel = RectTransform::Create(play.Node(), "Label");
    playLabel.Stretch();
    AddText(playLabel, "PLAY FREE", 76);
    // The press handlers hold a Ref and look the screen up at each press, so a press that arrives
    // after the screen is gone does nothing.
    Ref<DesktopAdScreen> self(this);
    Button& playClick = play.Node().AddComponent<Button>();
    playClick.TargetGraphic = *_playButton;
    playClick.OnClick.Add([self] {
        if (DesktopAdScreen* screen = self.Get()) screen->ClickAd();
    });

    RectTransform& badge = RectTransform::Create(Node(), "Badge");
    badge.Set({0, 1}, {0, 1}, {0, 1}, {40, -40}, {120, 72});
    AddImage(badge, SpriteLibrary::ROUNDED_PANEL, ColorRGBA::FromBytes(255, 205, 60))
        .RaycastTarget = false;
    RectTransform& badgeLabel = RectTransform::Create(badge.Node(), "Label");
    badgeLabel.Stretch();
    AddText(badgeLabel, "Ad", 44, false).Color = ColorRGBA::FromBytes(40, 30, 10);

    // The countdown and, once it has run out, the close button in its place.
    RectTransform& countdown = RectTransform::Create(Node(), "Countdown");
    countdown.Set({1, 1}, {1, 1}, {1, 1}, {-40, -40}, {110, 110});
    AddImage(countdown, SpriteLibrary::CIRCLE, CHIP).RaycastTarget = false;
    RectTransform& countdownLabel = RectTransform::Create(countdown.Node(), "Seconds");
    countdownLabel.Stretch();
    _countdownText = AddText(countdownLabel, "", 54);
    _countdown = countdown.Node();

    RectTransform& close = RectTransform::Create(Node(), "CloseButton");
    close.Set({1, 1}, {1, 1}, {1, 1}, {-40, -40}, {110, 110});
    AddImage(close, SpriteLibrary::CIRCLE, CLOSE_GREY);
    RectTransform& cross = RectTransform::Create(close.Node(), "Cross");
    cross.Stretch(28);
    AddImage(cross, SpriteLibrary::CROSS, ColorRGBA::White()).RaycastTarget = false;
    close.Node().AddComponent<Button>().OnClick.Add([self] {
        if (DesktopAdScreen* screen = self.Get()) screen->Close();
    });
    close.Node().SetActive(false);
    _closeButton = close.Node();

    RectTransform& reward = RectTransform::Create(Node(), "RewardStatus");
    reward.Set({0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -40}, {600, 110});
    _rewardPanel = AddImage(reward, SpriteLibrary::ROUNDED_PANEL, REWARD_PENDING);
    _rewardPanel->RaycastTarget = false;
    RectTransform& tick = RectTransform::Create(reward.Node(), "Tick");
    tick.Set({0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {26, 0}, {66, 66});
    AddImage(tick, SpriteLibrary::TICK, ColorRGBA::White()).RaycastTarget = false;
    _rewardTick = tick.Node();
    RectTransform& rewardLabel = RectTransform::Create(reward.Node(), "Label");
    rewardLabel.Stretch();
    _rewardText = AddText(rewardLabel, "", 50);
    _rewardStatus = reward.Node();

    RectTransform& hint = RectTransform::Create(Node(), "Personalisation");
    hint.Set({0, 0}, {1, 0}, {0.5f, 0}, {0, 30}, {-80, 60});
    _personalisation = AddText(hint, "Not personalised", 36, false);
    _personalisation->Color = ColorRGBA::White().WithAlpha(0.6f);
}

// Expects a closed screen, because the time scale read here is the one Close restores. It has to
// be read before it is set to 0. Refresh runs before the canvas is enabled, so the previous ad's
// countdown and reward state are not seen.
void DesktopAdScreen::Open(Showing ad) {
    _ad = std::move(ad);
    _open = true;
    _earned = false;
    _openedAt = Time::RealTimeSinceStart();
    _resumeScale = Time::TimeScale();
    Time::SetTimeScale(0);
    _backdrop->Color = _ad.Ad.Backdrop;
    _poster->Texture = _ad.Ad.Poster();
    _title->SetText(_ad.Ad.Title);
    _tagline->SetText(_ad.Ad.Tagline);
    _playButton->Color = _ad.Ad.Accent;
    // Refresh leaves the reward panel alone for other formats, so it must be hidden here when an
    // interstitial follows a rewarded video.
    _rewardStatus->SetActive(_ad.Format == FullscreenAd::Rewarded);
    _personalisation->Node().SetActive(!_ad.Personalised);
    Refresh();
    _canvas->SetEnabled(true);
}

double DesktopAdScreen::Elapsed() const {
    return _open ? Time::RealTimeSinceStart() - _openedAt : 0;
}

// Reads what Refresh last set rather than the clock, so the answer can trail Elapsed by a frame.
bool DesktopAdScreen::CloseButtonShown() const {
    return _open && _closeButton && _closeButton->ActiveSelf();
}

void DesktopAdScreen::OnLateFrame() {
    if (!_open) return;
    // Late in the frame, after everything that may have asked for another time scale.
    if (Time::TimeScale() != 0) {
        // A scale other than 0 means the game asked for one while the ad was up. If it asked for
        // 0.5, the ad still holds time at 0 and Close later restores 0.5.
        _resumeScale = Time::TimeScale();
        Time::SetTimeScale(0);
    }
    double elapsed = Elapsed();
    // The slack lets a frame count that falls a rounding error short of the end. This step comes
    // before the closing check, so a video that ends and closes in the same frame pays first.
    if (!_earned && elapsed >= _ad.Seconds - 1e-6) Earn();
    // Waits for the later of the two times: a 30 second video closable after 5 closes at 30, so
    // closing by itself never costs the reward.
    if (ClosesByItself && elapsed >= std::max(_ad.Seconds, _ad.CloseAfter) - 1e-6) {
        Close();
        // Refresh must not follow Close: Elapsed is 0 on a closed screen, which would put the
        // countdown back to its start.
        return;
    }
    Refresh();
}

// The two clocks are independent. With CloseAfter 5 and Seconds 30, at 6 seconds the close button
// has replaced the countdown while the label reads "Reward in 24 s".
void DesktopAdScreen::Refresh() {
    double elapsed = Elapsed();
    bool closable = elapsed >= _ad.CloseAfter - 1e-6;
    _closeButton->SetActive(closable);
    _countdown->SetActive(!closable);
    _countdownText->SetText(std::to_string(SecondsLeft(_ad.CloseAfter, elapsed)));
    if (_ad.Format != FullscreenAd::Rewarded) return;
    bool granted = RewardEarned();
    // A video that ran to the end without paying says nothing more about a reward.
    _rewardStatus->SetActive(!_earned || granted);
    _rewardTick->SetActive(granted);
    // Room for the tick on the left once it shows.
    RectTransform::Of(_rewardText->Node()).SetOffsets({granted ? 100.0f : 20.0f, 0}, {-20, 0});
    _rewardPanel->Color = granted ? REWARD_GREEN : REWARD_PENDING;
    _rewardText->SetText(granted
                             ? std::string("Reward granted")
                             : fmt::format("Reward in {} s", SecondsLeft(_ad.Seconds, elapsed)));
}

// _earned means that the ad ran to its end, for any format and whether or not it pays. It is set
// before the callback, so a handler that calls Complete cannot be paid twice.
void DesktopAdScreen::Earn() {
    _earned = true;
    if (_ad.Format != FullscreenAd::Rewarded || !_ad.Pays) return;
    if (OnRewardEarned) OnRewardEarned();
}

// Does not wait for the clock: the ad counts as watched even if Seconds has not passed. An ad that
// already earned is only closed.
void DesktopAdScreen::Complete() {
    if (!_open) return;
    if (!_earned) Earn();
    Close();
}

// OnClosed comes last, when the screen is closed and the game's time scale is back, so a handler
// may open the next ad at once without this method undoing it. A second call does nothing.
void DesktopAdScreen::Close() {
    if (!_open) return;
    _open = false;
    _canvas->SetEnabled(false);
    Time::SetTimeScale(_resumeScale);
    if (OnClosed) OnClosed();
}

// Only reports the press; the ad stays up and its clock runs on unless the handler closes it.
void DesktopAdScreen::ClickAd() {
    if (!_open) return;
    Log::Infof("[Ads] the player pressed the ad for {}", _ad.Ad.Title);
    if (OnClicked) OnClicked();
}

} // namespace clawline
