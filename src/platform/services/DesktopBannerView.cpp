/*
 * Builds a strip at the bottom of a canvas of its own once, when the component is created; after
 * that only size, colours, texts and visibility change. Content and visibility are separate: SetAd
 * fills or empties the strip, while Show and Hide switch the canvas. Layout measures the strip and
 * its centred content at the build, on a change of the adaptive setting and at each Show, not each
 * frame.
 */
#include "platform/services/DesktopBannerView.h"

#include "platform/core/Mathf.h"
#include "platform/scene/Scene.h"
#include "platform/services/HouseAd.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SpriteLibrary.h"
#include "platform/ui/Text.h"

#include <algorithm>

namespace clawline {

namespace {

constexpr float STANDARD_WIDTH = 320;
constexpr float STANDARD_HEIGHT = 50;
/// An adaptive banner grows with the screen's width, within what banner slots allow.
constexpr float ADAPTIVE_SHARE = 0.15f;
constexpr float ADAPTIVE_MAX_HEIGHT = 90;
/// Canvas units: the reference width, a phone held upright.
constexpr float MAX_CONTENT_WIDTH = 1080;

const ColorRGBA INK{0.12f, 0.13f, 0.18f, 1.0f};

Text& AddText(RectTransform& rect, float size, bool bold, ColorRGBA color) {
    Text& label = rect.Node().AddComponent<Text>();
    label.FontSize = size;
    label.Bold = bold;
    label.Color = color;
    label.Alignment = TextAlignment::Left;
    label.RaycastTarget = false;
    // A strip has room for one line of each.
    label.Wrap = false;
    // The font size is an upper bound: a longer line gets smaller instead of running on.
    label.ShrinkToFit = true;
    return label;
}

} // namespace

DesktopBannerView& DesktopBannerView::Make(Scene& scene) {
    SceneNode& node = scene.CreateNode("Banner");
    node.MarkSurviveLoad();
    return node.AddComponent<DesktopBannerView>();
}

void DesktopBannerView::OnCreate() {
    Build();
}

void DesktopBannerView::Build() {
    Canvas& canvas = Node().AddComponent<Canvas>();
    canvas.SortOrder = SORT_ORDER;
    canvas.MatchMode = ScreenMatchMode::Expand;
    // Only the canvas is switched off and the node stays active; IsShown reads this same flag.
    canvas.SetEnabled(false);
    RectTransform::Of(Node()).Stretch();
    _canvas = canvas;

    RectTransform& strip = RectTransform::Create(Node(), "Strip");
    _strip = strip;
    Image& background = strip.Node().AddComponent<Image>();
    background.SetSprite(SpriteLibrary::Get(SpriteLibrary::WHITE));
    _background = background;
    // The handler holds a Ref and asks it at each press, so a press after the view is gone does
    // nothing. A strip without an ad still takes the press but reports no click.
    Ref<DesktopBannerView> self(this);
    strip.Node().AddComponent<Button>().OnClick.Add([self] {
        DesktopBannerView* banner = self.Get();
        if (banner && banner->_hasAd && banner->OnClicked) banner->OnClicked();
    });
    // The press pop of a button would shake the whole strip.
    strip.Node().GetComponent<Button>()->Pop = false;

    RectTransform& content = RectTransform::Create(strip.Node(), "Content");
    content.Stretch();
    _content = content.Node();

    RectTransform& icon = RectTransform::Create(content.Node(), "Icon");
    icon.Set({0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {14, 0}, {120, 120});
    RawImage& iconImage = icon.Node().AddComponent<RawImage>();
    // The top of the poster, square: the game's name and its sky.
    float square = static_cast<float>(HouseAd::POSTER_WIDTH) / HouseAd::POSTER_HEIGHT;
    // The picture's top is at v = 1, so the square starts at 1 - square. A poster twice as high as
    // wide would give 0.5 and the rect {0, 0.5, 1, 0.5}.
    iconImage.UVRect = {0, 1 - square, 1, square};
    iconImage.RaycastTarget = false;
    _icon = iconImage;

    RectTransform& title = RectTransform::Create(content.Node(), "Title");
    title.Set({0, 0.5f}, {1, 1}, {0, 0.5f}, {0, 0}, {0, 0});
    // The 150 units at the left clear the icon (14 + 120 = 134) and the 250 at the right clear the
    // button (20 + 210 = 230). The tagline below uses the same sides.
    title.SetOffsets({150, 0}, {-250, -8});
    _title = AddText(title, 46, true, INK);
    RectTransform& tagline = RectTransform::Create(content.Node(), "Tagline");
    tagline.Set({0, 0}, {1, 0.5f}, {0, 0.5f}, {0, 0}, {0, 0});
    tagline.SetOffsets({150, 8}, {-250, 0});
    _tagline = AddText(tagline, 32, false, INK.WithAlpha(0.75f));

    RectTransform& button = RectTransform::Create(content.Node(), "PlayButton");
    button.Set({1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-20, 0}, {210, 96});
    Image& buttonImage = button.Node().AddComponent<Image>();
    buttonImage.SetSprite(SpriteLibrary::Get(SpriteLibrary::ROUNDED_PANEL));
    buttonImage.Type = ImageType::Sliced;
    // The button is only drawn; the strip's own Button takes the press, so the whole banner is one
    // click target.
    buttonImage.RaycastTarget = false;
    _button = buttonImage;
    RectTransform& label = RectTransform::Create(button.Node(), "Label");
    label.Stretch();
    Text& labelText = AddText(label, 44, true, ColorRGBA::White());
    labelText.Alignment = TextAlignment::Center;
    labelText.SetText("PLAY");
    labelText.OutlineWidth = 3;
    labelText.OutlineColor = {0.05f, 0.05f, 0.1f, 1.0f};

    // The badge hangs on the strip, not on the content, so it stays when the content is hidden for
    // want of an ad.
    RectTransform& badge = RectTransform::Create(strip.Node(), "Badge");
    badge.Set({0, 1}, {0, 1}, {0, 1}, {0, 0}, {52, 30});
    Image& badgeImage = badge.Node().AddComponent<Image>();
    badgeImage.SetSprite(SpriteLibrary::Get(SpriteLibrary::WHITE));
    badgeImage.Color = ColorRGBA::FromBytes(255, 205, 60);
    badgeImage.RaycastTarget = false;
    RectTransform& badgeLabel = RectTransform::Create(badge.Node(), "Label");
    badgeLabel.Stretch();
    Text& badgeText = AddText(badgeLabel, 24, false, ColorRGBA::FromBytes(40, 30, 10));
    badgeText.Alignment = TextAlignment::Center;
    badgeText.SetText("Ad");

    content.Node().SetActive(false);
    // Comes last because it places the strip and the content made above.
    Layout();
}

Vec2 DesktopBannerView::StripSize() const {
    if (!_adaptive) return {STANDARD_WIDTH * UNITS_PER_POINT, STANDARD_HEIGHT * UNITS_PER_POINT};
    float width = _canvas ? _canvas->CanvasSize().x : 1080.0f;
    // 15% of the width in points, held between 50 and 90. A canvas 1080 units wide is 360 points,
    // which gives 54 points or 162 units; from 600 points on the height stays at 90 points, 270
    // units.
    float points = Mathf::Clamp(width / UNITS_PER_POINT * ADAPTIVE_SHARE, STANDARD_HEIGHT,
                                ADAPTIVE_MAX_HEIGHT);
    return {width, points * UNITS_PER_POINT};
}

void DesktopBannerView::Layout() {
    if (!_strip) return;
    Vec2 size = StripSize();
    // The adaptive strip is anchored to both sides, so its own width is 0 and only the height
    // counts; the standard one is a fixed 960 x 150 units, centred.
    if (_adaptive)
        _strip->Set({0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, size.y});
    else
        _strip->Set({0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 0}, size);
    // On a wide screen the ad keeps a phone's width, centred in the strip.
    if (SceneNode* content = _content.Get())
        RectTransform::Of(*content).Set({0.5f, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0},
                                        {std::min(size.x, MAX_CONTENT_WIDTH), 0});
}

void DesktopBannerView::SetAdaptive(bool adaptive) {
    _adaptive = adaptive;
    Layout();
}

void DesktopBannerView::SetBackground(ColorRGBA color) {
    if (_background) _background->Color = color;
}

void DesktopBannerView::SetAd(const HouseAd* ad) {
    // Null hides the content and stops clicks. The last ad's texts and picture stay on the hidden
    // nodes until the next ad overwrites them.
    _hasAd = ad != nullptr;
    _content->SetActive(_hasAd);
    if (!ad) return;
    _icon->Texture = ad->Poster();
    _title->SetText(ad->Title);
    _tagline->SetText(ad->Tagline);
    _button->Color = ad->Accent;
}

void DesktopBannerView::Show() {
    // The screen may have changed shape since the banner was made.
    Layout();
    _canvas->SetEnabled(true);
}

void DesktopBannerView::Hide() {
    _canvas->SetEnabled(false);
}

bool DesktopBannerView::IsShown() const {
    return _canvas && _canvas->Enabled();
}

} // namespace clawline
