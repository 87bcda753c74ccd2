/*
 * Builds a canvas holding one tile, with a poster, a caption strip and a corner badge, and fits it
 * to the window. Build makes the nodes once on creation; Show stores the requested shares, fills
 * in the ad and lays the tile out before it enables the canvas. While the canvas is enabled,
 * Layout runs again each late frame from the stored shares. Presses arrive at the tile's button,
 * which passes them to OnClicked.
 */
#include "platform/services/DesktopCrossPromoView.h"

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
#include "platform/ui/UIScreen.h"

#include <algorithm>

namespace clawline {

namespace {

const ColorRGBA EDGE{0.05f, 0.05f, 0.1f, 1.0f};

/// Shares of the tile's shorter side, so the block reads alike at every size it is asked for.
constexpr float BORDER = 0.03f;
// The caption strip's height: a tile of 300 by 400 pixels has a shorter side of 300, so its strip
// is 72 pixels high.
constexpr float CAPTION = 0.24f;
constexpr float BADGE = 0.16f;

} // namespace

DesktopCrossPromoView& DesktopCrossPromoView::Make(Scene& scene) {
    SceneNode& node = scene.CreateNode("CrossPromoBlock");
    node.MarkSurviveLoad();
    return node.AddComponent<DesktopCrossPromoView>();
}

void DesktopCrossPromoView::OnCreate() {
    Build();
}

void DesktopCrossPromoView::Build() {
    Canvas& canvas = Node().AddComponent<Canvas>();
    canvas.SortOrder = SORT_ORDER;
    // The network places the block in screen pixels: one canvas unit is one pixel.
    canvas.ScaleMode = CanvasScaleMode::ConstantPixelSize;
    // The canvas's enabled state is the only record of whether the block shows; Show, Hide and
    // IsShown all work through it.
    canvas.SetEnabled(false);
    RectTransform::Of(Node()).Stretch();
    _canvas = canvas;

    RectTransform& tile = RectTransform::Create(Node(), "Tile");
    _tile = tile;
    Image& background = tile.Node().AddComponent<Image>();
    background.SetSprite(SpriteLibrary::Get(SpriteLibrary::ROUNDED_PANEL));
    background.Type = ImageType::Sliced;
    background.Color = EDGE;
    _background = background;
    Button& button = tile.Node().AddComponent<Button>();
    button.Pop = false;
    // The handler holds a Ref instead of a bare pointer, so a press that comes after the component
    // is gone finds null and does nothing.
    Ref<DesktopCrossPromoView> self(this);
    button.OnClick.Add([self] {
        DesktopCrossPromoView* view = self.Get();
        if (view && view->OnClicked) view->OnClicked();
    });

    RectTransform& poster = RectTransform::Create(tile.Node(), "Poster");
    RawImage& posterImage = poster.Node().AddComponent<RawImage>();
    posterImage.RaycastTarget = false;
    _poster = posterImage;

    RectTransform& caption = RectTransform::Create(tile.Node(), "Caption");
    Image& captionBack = caption.Node().AddComponent<Image>();
    captionBack.SetSprite(SpriteLibrary::Get(SpriteLibrary::WHITE));
    captionBack.RaycastTarget = false;
    // Kept so that Show can give the strip the ad's colour; the Button that takes the presses is
    // on the tile, not here.
    _button = captionBack;
    RectTransform& title = RectTransform::Create(caption.Node(), "Title");
    title.Stretch();
    Text& titleText = title.Node().AddComponent<Text>();
    titleText.Bold = true;
    titleText.Color = ColorRGBA::White();
    titleText.OutlineColor = EDGE;
    titleText.Alignment = TextAlignment::Center;
    titleText.Wrap = false;
    titleText.ShrinkToFit = true;
    titleText.RaycastTarget = false;
    _title = titleText;

    RectTransform& badge = RectTransform::Create(tile.Node(), "Badge");
    Image& badgeImage = badge.Node().AddComponent<Image>();
    badgeImage.SetSprite(SpriteLibrary::Get(SpriteLibrary::WHITE));
    badgeImage.Color = ColorRGBA::FromBytes(255, 205, 60);
    badgeImage.RaycastTarget = false;
    RectTransform& badgeLabel = RectTransform::Create(badge.Node(), "Label");
    badgeLabel.Stretch();
    Text& badgeText = badgeLabel.Node().AddComponent<Text>();
    badgeText.SetText("Ad");
    badgeText.Color = ColorRGBA::FromBytes(40, 30, 10);
    badgeText.Alignment = TextAlignment::Center;
    badgeText.Wrap = false;
    badgeText.ShrinkToFit = true;
    badgeText.RaycastTarget = false;
}

void DesktopCrossPromoView::Show(const HouseAd& ad, float x, float y, float width, float height,
                                 float rotation) {
    _x = x;
    _y = y;
    _width = width;
    _height = height;
    _rotation = rotation;
    _poster->Texture = ad.Poster();
    _title->SetText(ad.Title);
    _button->Color = ad.Accent;
    Layout();
    _canvas->SetEnabled(true);
}

void DesktopCrossPromoView::Hide() {
    _canvas->SetEnabled(false);
}

bool DesktopCrossPromoView::IsShown() const {
    // Also false before Build has set the canvas.
    return _canvas && _canvas->Enabled();
}

RectF DesktopCrossPromoView::ScreenRect() const {
    const float w = UIScreen::Width();
    const float h = UIScreen::Height();
    const float shorter = std::min(w, h);
    const float width = _width / 100 * shorter;
    const float height = _height / 100 * shorter;
    // The given y runs down from the top while the result's runs up from the bottom, so the
    // block's own height comes off too. On a 1000 by 2000 screen, x 10, y 20, width 30 and height
    // 40 give a 300 by 400 block at x 100, y 2000 - 400 - 400 = 1200.
    return RectF{_x / 100 * w, h - _y / 100 * h - height, width, height};
}

float DesktopCrossPromoView::Tilt() const {
    return -_rotation;
}

void DesktopCrossPromoView::OnLateFrame() {
    // The window may change shape while the block shows; the shares stay.
    if (IsShown()) Layout();
}

void DesktopCrossPromoView::Layout() {
    const RectF rect = ScreenRect();
    // Anchored at the screen's bottom-left corner with the pivot in the middle, so the position is
    // the tile's centre and the tilt turns it about that point.
    _tile->Set({0, 0}, {0, 0}, {0.5f, 0.5f}, {rect.x + rect.width / 2, rect.y + rect.height / 2},
               {rect.width, rect.height});
    _tile->Node().SetLocalEulerAngles({0, 0, Tilt()});

    // The poster's top fills the tile above a caption strip in the ad's own colour.
    const float side = std::max(1.0f, std::min(rect.width, rect.height));
    const float border = side * BORDER;
    const float caption = side * CAPTION;
    // In one call, so a frame that lays it out the same way changes nothing.
    RectTransform& poster = RectTransform::Of(_poster->Node());
    // The anchors span the whole tile, so the size is what is taken off it. For a 300 by 400 tile
    // the border is 9 and the caption 72: the size is -18 by -90 and the centre moves up by 36,
    // half the caption.
    const Vec2 offsetMin{border, border + caption};
    const Vec2 posterSize = Vec2{-border, -border} - offsetMin;
    poster.Set({0, 0}, {1, 1}, {0.5f, 0.5f},
               {offsetMin.x + posterSize.x * 0.5f, offsetMin.y + posterSize.y * 0.5f}, posterSize);
    // At least one pixel each way, so a tile of no size causes no division by zero in the share
    // below.
    const float shownWidth = std::max(1.0f, rect.width - 2 * border);
    const float shownHeight = std::max(1.0f, rect.height - 2 * border - caption);
    // The part of the poster's height that fits the visible area without distortion. A share of
    // 0.75 shows v from 0.25 to 1; an area taller than the poster's own proportions is clamped to
    // 1 and stretches the picture.
    const float posterShare =
        Mathf::Clamp01(shownHeight / shownWidth * HouseAd::POSTER_WIDTH / HouseAd::POSTER_HEIGHT);
    _poster->UVRect = {0, 1 - posterShare, 1, posterShare};

    RectTransform& strip = RectTransform::Of(_button->Node());
    strip.Set({0, 0}, {1, 0}, {0.5f, 0}, {0, border}, {-2 * border, caption});
    _title->FontSize = caption * 0.62f;
    _title->OutlineWidth = std::max(1.0f, caption * 0.05f);

    // The badge has no Ref, so this name and the label's must match those given in Build; a node
    // that is not found is skipped without a message.
    SceneNode* badge = _tile->Node().Find("Badge");
    if (badge) {
        RectTransform& badgeRect = RectTransform::Of(*badge);
        badgeRect.Set({0, 1}, {0, 1}, {0, 1}, {border, -border},
                      {side * BADGE * 1.6f, side * BADGE});
        if (SceneNode* label = badge->Find("Label"))
            if (Text* text = label->GetComponent<Text>()) text->FontSize = side * BADGE * 0.7f;
    }
}

} // namespace clawline
