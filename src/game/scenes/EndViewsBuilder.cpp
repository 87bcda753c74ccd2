/*
 * Builds the widgets of the end, retry, super launch and skin unlock views, and stores references
 * to the parts in each view's fields. Place puts a rectangle of fixed size at a share of its
 * parent; Caption, VideoButton and DeclineButton fill such rectangles, and Sector draws the slices
 * of the meter. Creation order matters throughout, because later siblings are drawn over earlier
 * ones. BuildEndView also needs BuildCounter to have run before it fills the list of flying coins.
 */
#include "game/scenes/EndViewsBuilder.h"

#include "game/scenes/ViewParts.h"
#include "platform/core/Mathf.h"
#include "platform/scene/Scene.h"
#include "platform/services/Strings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Outline.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/SpriteLibrary.h"
#include "platform/ui/Text.h"
#include "ui/UICoinFly.h"
#include "ui/UIConfetti.h"
#include "ui/UIViewEnd.h"
#include "ui/UIViewRetry.h"
#include "ui/UIViewSuperRv.h"
#include "ui/UIViewTop.h"
#include "ui/UIViewUnlock.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace clawline {

namespace {

using TavrinLocalization::Strings;

constexpr ColorRGBA GREY{0.46f, 0.49f, 0.56f, 1.0f};
constexpr ColorRGBA GREY_EDGE{0.27f, 0.29f, 0.35f, 1.0f};
constexpr ColorRGBA BAR_BACK{0.05f, 0.06f, 0.12f, 0.9f};
constexpr ColorRGBA DAMAGE_GREEN{0.45f, 0.95f, 0.45f, 1.0f};

// The meter: the arrow swings from ARROW_START to -ARROW_START degrees, and the factor follows
// the share of the swing it is away from the middle (0.2, 0.5, 0.8). The zones are drawn on
// that scale, the outer ones a little past the swing so the fan reads as whole.
constexpr float ARROW_START = 40.0f;
// The label ring and the needle are shares of this radius: 420 puts the labels at 365.4 and makes
// the needle 336 long.
constexpr float METER_RADIUS = 420.0f;
// The factors sit near the rim and the needle stops short of them, so the factor it points at
// is never hidden under it.
constexpr float LABEL_RADIUS = METER_RADIUS * 0.87f;
constexpr float NEEDLE_LENGTH = METER_RADIUS * 0.8f;
// Shares of the safe area's height, top to bottom: the result, the coins, the skin bar, the
// meter over its video button, and continue, which keeps above the banner's strip.
constexpr float HEADER_Y = 0.84f;
constexpr float DAMAGE_Y = 0.775f;
constexpr float KILLS_Y = 0.715f;
constexpr float EARNINGS_Y = 0.65f;
constexpr float PROGRESS_Y = 0.565f;
/// Where the fan's centre sits; the fan rises from there.
constexpr float METER_Y = 0.275f;
constexpr float COIN_RV_Y = 0.212f;
constexpr float CONTINUE_Y = 0.125f;
// One slice of the fan, drawn again mirrored on the other side. Shares become degrees when
// multiplied by ARROW_START, so 0.2 to 0.5 covers 8 to 20 degrees.
struct Zone {
    float From; ///< share of the swing from the middle
    float To;
    int Factor;
    ColorRGBA Color;
};
// Runs from the middle outwards, each From equal to the To before it, so the slices meet without
// gaps. The last entry must reach farthest, since BuildMeter takes the fan's edge from it: 1.15 of
// 40 is 46 degrees.
constexpr std::array<Zone, 4> ZONES{{
    {0.0f, 0.2f, 5, {1.0f, 0.78f, 0.16f, 1.0f}},
    {0.2f, 0.5f, 4, {0.98f, 0.52f, 0.20f, 1.0f}},
    {0.5f, 0.8f, 3, {0.90f, 0.30f, 0.42f, 1.0f}},
    {0.8f, 1.15f, 2, {0.58f, 0.32f, 0.86f, 1.0f}},
}};

RectTransform& Place(SceneNode& parent, const char* name, float y, Vec2 size, float x = 0.5f) {
    RectTransform& rect = RectTransform::Create(parent, name);
    // Both anchors are the same point, so the rectangle keeps its size on every screen and only
    // its centre follows the parent: y 0.5 is halfway up.
    rect.Set({x, y}, {x, y}, {0.5f, 0.5f}, {}, size);
    return rect;
}

Text& Caption(SceneNode& parent, const char* name, float y, Vec2 size, std::string text,
              float fontSize) {
    Text& label = ViewParts::LabelOn(Place(parent, name, y, size), std::move(text), fontSize);
    // Some languages' words run long; they shrink rather than leave the screen.
    label.Wrap = false;
    label.ShrinkToFit = true;
    return label;
}

RectTransform& Icon(SceneNode& parent, const char* name, std::string_view sprite, Vec2 size,
                    Vec2 at, ColorRGBA color = ColorRGBA::White()) {
    RectTransform& rect = RectTransform::Create(parent, name);
    rect.SetSize(size);
    rect.SetAnchoredPosition(at);
    // With the aspect preserved, the size is a box the picture fits into, not a shape it is
    // stretched to.
    ViewParts::Picture(rect, sprite, color).PreserveAspect = true;
    return rect;
}

/// The purple button of a video offer: the video icon, then what it gives.
Button& VideoButton(SceneNode& parent, const char* name, float y, Vec2 size, std::string caption) {
    RectTransform& rect = Place(parent, name, y, size);
    Button& button = ViewParts::ChunkyButton(rect, ViewParts::PURPLE, ViewParts::PURPLE_EDGE);
    SceneNode& face = ViewParts::Face(button);
    // The icon's centre is 80 in from the left edge, which is -230 from the middle of a 620 wide
    // button. At 96 wide it ends 128 in, so the caption can start at 150.
    Icon(face, "Video", SpriteLibrary::VIDEO, {96, 76}, {-size.x * 0.5f + 80, 0});
    // BuildEndView looks this child up by its name to restyle it, so the two must agree.
    RectTransform& text = RectTransform::Create(face, "Caption");
    text.Stretch();
    text.SetOffsets({150, 0}, {-30, 0});
    Text& label = ViewParts::LabelOn(text, std::move(caption), 64);
    label.Wrap = false;
    label.ShrinkToFit = true;
    return button;
}

/// The small grey button that declines an offer; the views show it late.
Button& DeclineButton(SceneNode& parent, float y) {
    RectTransform& rect = Place(parent, "CloseButton", y, {420, 110});
    Button& button = ViewParts::ChunkyButton(rect, GREY, GREY_EDGE);
    RectTransform& caption = RectTransform::Create(ViewParts::Face(button), "Caption");
    caption.Stretch(16);
    Text& label = ViewParts::LabelOn(caption, Strings::Get("NO_THANKS"), 46);
    label.Wrap = false;
    label.ShrinkToFit = true;
    return button;
}

/// A sector of a circle between two angles, clockwise from straight up.
void Sector(SceneNode& fan, const char* name, float radius, float fromDegrees, float toDegrees,
            ColorRGBA color) {
    RectTransform& rect = RectTransform::Create(fan, name);
    // The picture is a whole circle of twice the radius; only the fill cuts the slice out of it.
    // Sectors made under one fan therefore share a centre whatever their radius.
    rect.SetSize({radius * 2, radius * 2});
    Image& image = ViewParts::Picture(rect, SpriteLibrary::CIRCLE, color, ImageType::Filled);
    image.FillMethod = ImageFillMethod::Radial360;
    image.FillOrigin = ImageFillOrigin::Top;
    image.FillClockwise = true;
    // The fill starts at the top and covers the slice's width only: 8 to 20 degrees is 12 of 360,
    // about 0.033. The turn below then brings its start to 8 degrees.
    image.SetFillAmount((toDegrees - fromDegrees) / 360.0f);
    // Positive turns about z go anticlockwise on the screen.
    rect.Node().SetLocalEulerAngles({0, 0, -fromDegrees});
}

/// A fan of the four factors, the best in the middle, over which the arrow swings; the arrow
/// turns about the fan's centre at the bottom of the meter.
void BuildMeter(UIViewEnd& view, SceneNode& area) {
    RectTransform& meter = RectTransform::Create(area, "Meter");
    // The pivot is at the bottom middle, so the meter grows upwards from METER_Y.
    meter.Set({0.5f, METER_Y}, {0.5f, METER_Y}, {0.5f, 0}, {},
              {METER_RADIUS * 2, METER_RADIUS + 40});
    // A small node at the meter's bottom middle that serves as the origin: slices, labels and
    // arrow are all placed and turned about it.
    RectTransform& hub = RectTransform::Create(meter.Node(), "Fan");
    hub.Set({0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f}, {0, 0}, {10, 10});
    const float edge = ZONES.back().To * ARROW_START;
    // Drawn first and a little larger, so it shows as an outline around the slices: 12 farther
    // out, and 47.5 degrees to each side against their 46.
    Sector(hub.Node(), "Rim", METER_RADIUS + 12, -edge - 1.5f, edge + 1.5f, ViewParts::OUTLINE);
    for (const Zone& zone : ZONES) {
        // Sector needs its smaller angle first, so the left slice has its bounds negated and
        // swapped: 8 to 20 becomes -20 to -8.
        Sector(hub.Node(), "Zone", METER_RADIUS, -zone.To * ARROW_START, -zone.From * ARROW_START,
               zone.Color);
        Sector(hub.Node(), "Zone", METER_RADIUS, zone.From * ARROW_START, zone.To * ARROW_START,
               zone.Color);
    }
    // Hides the inner half of the slices and leaves a band from 210 to 420. It goes 2 degrees past
    // the edge to cover the rim's 1.5 as well.
    Sector(hub.Node(), "Inner", METER_RADIUS * 0.5f, -edge - 2, edge + 2,
           ViewParts::PANEL.WithAlpha(1.0f));
    // A second pass over the zones, so that the labels come after the slices and the inner disc
    // and are not painted over.
    for (const Zone& zone : ZONES) {
        // The middle of the slice in degrees: for x4 the mean of 0.2 and 0.5 is 0.35, which makes
        // 14.
        const float mid = (zone.From + zone.To) * 0.5f * ARROW_START;
        for (float side : {-1.0f, 1.0f}) {
            // The middle zone is known by its factor of 5. If ZONES gets another best factor, this
            // line and the next must follow, or the middle would show two labels.
            if (zone.Factor == 5 && side > 0) continue; // the middle zone has one label
            const float angle = zone.Factor == 5 ? 0.0f : side * mid;
            const float rad = angle * Mathf::DEG2RAD;
            RectTransform& label = RectTransform::Create(hub.Node(), "Factor");
            label.SetSize({110, 60});
            // The angle runs clockwise from straight up, so the sine gives x and the cosine y: 14
            // degrees lands about 88 to the side and 355 up.
            label.SetAnchoredPosition({std::sin(rad) * LABEL_RADIUS, std::cos(rad) * LABEL_RADIUS});
            // Leans the label with its slice, so its top points away from the centre.
            label.Node().SetLocalEulerAngles({0, 0, -angle});
            ViewParts::LabelOn(label, "x" + std::to_string(zone.Factor), 38).Wrap = false;
        }
    }
    // Has no picture of its own and only carries the rotation, which swings the needle about the
    // hub. It starts at the positive, left end of the swing.
    RectTransform& arrow = RectTransform::Create(hub.Node(), "Arrow");
    arrow.SetSize({10, 10});
    arrow.Node().SetLocalEulerAngles({0, 0, ARROW_START});
    RectTransform& needle = RectTransform::Create(arrow.Node(), "Needle");
    // Pivoted at its foot and lowered by 10, so the foot lies under the cap and the tip reaches
    // 326, short of the labels.
    needle.Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0}, {0, -10}, {64, NEEDLE_LENGTH});
    ViewParts::Picture(needle, SpriteLibrary::ARROW, ColorRGBA::White());
    Outline& needleEdge = needle.Node().AddComponent<Outline>();
    needleEdge.EffectColor = ViewParts::OUTLINE;
    needleEdge.EffectDistance = {4, -4};
    // Comes after the needle in order to cover its foot.
    RectTransform& cap = RectTransform::Create(hub.Node(), "Cap");
    cap.SetSize({76, 76});
    ViewParts::Picture(cap, SpriteLibrary::CIRCLE, ViewParts::OUTLINE);
    RectTransform& capFace = RectTransform::Create(cap.Node(), "Face");
    capFace.Stretch(8);
    ViewParts::Picture(capFace, SpriteLibrary::CIRCLE, ColorRGBA::White());
    view.Meter = meter.Node();
    // The turning node is handed over, not the needle: turning the needle itself would swing it
    // about its own foot, 10 below the centre.
    view.MeterArrow = arrow.Node();
}

void BuildProgress(UIViewEnd& view, SceneNode& area) {
    // Set left of the middle at 0.44 to balance the skin badge, which is centred 70 past the bar's
    // right end and reaches 160 beyond it.
    RectTransform& bar = Place(area, "SkinProgress", PROGRESS_Y, {620, 64}, 0.44f);
    ViewParts::Panel(bar, BAR_BACK);
    // The fill lives inside this inset area, so even a full bar keeps 8 of its dark back showing
    // all round.
    RectTransform& fillArea = RectTransform::Create(bar.Node(), "FillArea");
    fillArea.Stretch(8);
    RectTransform& fill = RectTransform::Create(fillArea.Node(), "Fill");
    fill.Stretch();
    ViewParts::Panel(fill, ViewParts::PURPLE);
    Slider& slider = bar.Node().AddComponent<Slider>();
    slider.FillRect = fill;
    view.ProgressSlider = slider;
    view.UnlockPercentText = ViewParts::Label(bar.Node(), "Percent", "0%", 48);

    // The skin at the end of the bar: locked until the offer gives one.
    RectTransform& badge = RectTransform::Create(bar.Node(), "Skin");
    badge.Set({1, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {70, 0}, {180, 180});
    ViewParts::Picture(badge, SpriteLibrary::CIRCLE, ViewParts::PURPLE_EDGE);
    RectTransform& lock = Icon(badge.Node(), "Lock", SpriteLibrary::LOCK, {100, 100}, {});
    view.LockImage = lock.Node().GetComponent<Image>();
    RectTransform& unlocked = RectTransform::Create(badge.Node(), "Unlocked");
    unlocked.Stretch(6);
    Image& skin = ViewParts::Picture(unlocked, SpriteLibrary::WHITE, ColorRGBA::White());
    skin.PreserveAspect = true;
    // Inactive at first, so the lock made before it is what shows on the badge.
    unlocked.Node().SetActive(false);
    view.UnlockedImage = skin;
}

/// The end view's own coin counter, in the top bar's place: the top bar closes when the view
/// fades in, and the coins still need somewhere to land.
void BuildCounter(UIViewEnd& view, SceneNode& area, const UIViewTop& top) {
    RectTransform& counter = RectTransform::Create(area, "Coins");
    // A place in the top right corner, kept only when the top bar has no node at the path below.
    counter.Set({1, 1}, {1, 1}, {1, 1}, {-36, -46}, {280, 112});
    if (SceneNode* pill = top.Node().Find("SafeArea/Coins")) {
        const RectTransform& at = RectTransform::Of(*pill);
        // Anchors and pivot are copied along with position and size, so both counters match on
        // every screen shape. This assumes that area spans the same space as the top bar's
        // SafeArea.
        counter.Set(at.AnchorMin(), at.AnchorMax(), at.Pivot(), at.AnchoredPosition(),
                    at.SizeDelta());
    }
    ViewParts::Panel(counter, ViewParts::PANEL);
    RectTransform& coin = RectTransform::Create(counter.Node(), "Icon");
    coin.Set({0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {10, 0}, {88, 88});
    ViewParts::Picture(coin, SpriteLibrary::COIN, ColorRGBA::White());
    RectTransform& amount = RectTransform::Create(counter.Node(), "Amount");
    amount.Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
    // The coin starts 10 in and is 88 wide, so it ends at 98; the number begins at 100.
    amount.SetOffsets({100, 0}, {-12, 0});
    Text& amountText = ViewParts::LabelOn(amount, "0", 58);
    amountText.Wrap = false;

    // Its list of coins is still empty here; BuildEndView adds them at its end through
    // view.CoinFly.
    UICoinFly& fly = view.Node().AddComponent<UICoinFly>();
    fly.Target = coin;
    fly.Counter = amountText;
    view.CoinFly = fly;
}

void BuildConfetti(UIViewEnd& view) {
    constexpr std::array<ColorRGBA, 6> COLORS{{
        ViewParts::GOLD,
        ViewParts::GREEN,
        ViewParts::PURPLE,
        {0.98f, 0.36f, 0.36f, 1.0f},
        {0.36f, 0.62f, 1.0f, 1.0f},
        {1.0f, 0.45f, 0.82f, 1.0f},
    }};
    // Made under the view's own node and not under area, so the pieces have the whole view to fall
    // through.
    RectTransform& area = RectTransform::Create(view.Node(), "Confetti");
    area.Stretch();
    UIConfetti& confetti = area.Node().AddComponent<UIConfetti>();
    for (int i = 0; i < EndViewsBuilder::CONFETTI_PIECES; ++i) {
        RectTransform& piece = RectTransform::Create(area.Node(), "Piece");
        // Anchored to the bottom left corner, so a piece's position counts from there.
        piece.Set({0, 0}, {0, 0}, {0.5f, 0.5f}, {}, {18, 34});
        // The six colours repeat in turn, so piece 6 is gold again like piece 0.
        confetti.Pieces.emplace_back(&ViewParts::Picture(
            piece, SpriteLibrary::WHITE, COLORS[static_cast<std::size_t>(i) % COLORS.size()]));
        // The pieces are all made up front and kept inactive, so none has to be created when the
        // confetti starts.
        piece.Node().SetActive(false);
    }
    view.Confetti = confetti;
}

} // namespace

void EndViewsBuilder::BuildEndView(UIViewEnd& view, SceneNode& area, const UIViewTop& top) {
    SceneNode& root = view.Node();
    // On the view's root, so it governs the backdrop, the confetti and the flying coins as well.
    view.CanvasGroup = &root.AddComponent<CanvasGroup>();
    ViewParts::Backdrop(root);
    // Has to run before the loop at the end, which reaches the coin list through the CoinFly set
    // here.
    BuildCounter(view, area, top);

    // Made before the header at the same height, so it shines from behind the word.
    RectTransform& glow = Place(area, "Glow", HEADER_Y, {1000, 1000});
    ViewParts::Picture(glow, SpriteLibrary::GLOW, ViewParts::GOLD.WithAlpha(0.55f));
    view.Glow = glow.Node();
    Text& header = Caption(area, "Header", HEADER_Y, {1000, 220}, "", 150);
    header.Color = ViewParts::GOLD;
    view.HeaderText = header;
    Text& damage = Caption(area, "Damage", DAMAGE_Y, {900, 90}, Strings::Get("NO_DAMAGE"), 60);
    damage.Color = DAMAGE_GREEN;
    view.DamageText = damage;

    RectTransform& kills = Place(area, "Kills", KILLS_Y, {360, 110});
    Icon(kills.Node(), "Skull", SpriteLibrary::SKULL, {96, 96}, {-70, 0});
    RectTransform& count = RectTransform::Create(kills.Node(), "Count");
    // Anchored to the right half of the row, beside the skull, which sits left of the middle.
    count.Set({0.5f, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
    view.TotalKillsText = ViewParts::LabelOn(count, "x0", 72);
    // The whole row is handed over as well as its number, so the skull and the count can be
    // switched together.
    view.TotalKillsObject = kills.Node();
    // The label stays empty until a win pays: a loss leaves it as it is.
    Text& earnings = Caption(area, "Earnings", EARNINGS_Y, {900, 150}, "", 120);
    earnings.Color = ViewParts::GOLD;
    view.CoinEarnings = earnings;

    BuildProgress(view, area);
    BuildMeter(view, area);

    Button& rv = VideoButton(area, "CoinRVButton", COIN_RV_Y, {620, 170}, "");
    SceneNode& face = ViewParts::Face(rv);
    // Finds the label VideoButton made, relying on that helper to name it Caption and put a Text
    // on it.
    Text& amount = *face.Find("Caption")->GetComponent<Text>();
    // Widens the right margin from the 30 that VideoButton sets to 120, to make room for the coin
    // centred 80 in from that edge.
    RectTransform::Of(amount.Node()).SetOffsets({150, 0}, {-120, 0});
    amount.FontSize = 80;
    view.RVSliderAmount = amount;
    Icon(face, "Coin", SpriteLibrary::COIN, {84, 84}, {620 * 0.5f - 80, 0});
    view.CoinRVButton = rv;

    RectTransform& next = Place(area, "ContinueButton", CONTINUE_Y, {480, 140});
    Button& nextButton = ViewParts::ChunkyButton(next, ViewParts::GREEN, ViewParts::GREEN_EDGE);
    RectTransform& nextCaption = RectTransform::Create(ViewParts::Face(nextButton), "Caption");
    nextCaption.Stretch(20);
    Text& nextText = ViewParts::LabelOn(nextCaption, "", 64);
    nextText.Wrap = false;
    nextText.ShrinkToFit = true;
    view.ContinueButton = nextButton;
    view.ContinueText = nextText;

    BuildConfetti(view);
    // The flying coins go over everything, the confetti included.
    for (int i = 0; i < FLYING_COINS; ++i) {
        RectTransform& coin = RectTransform::Create(root, "FlyingCoin");
        coin.SetSize({84, 84});
        view.CoinFly->Coins.emplace_back(
            &ViewParts::Picture(coin, SpriteLibrary::COIN, ColorRGBA::White()));
        coin.Node().SetActive(false);
    }
}

void EndViewsBuilder::BuildRetryView(UIViewRetry& view, SceneNode& area) {
    ViewParts::Backdrop(view.Node());
    Caption(area, "Title", 0.74f, {1000, 200}, Strings::Get("RETRY"), 130);

    RectTransform& timer = Place(area, "Timer", 0.53f, {380, 380});
    ViewParts::Picture(timer, SpriteLibrary::CIRCLE, ViewParts::PANEL.WithAlpha(1.0f));
    RectTransform& fill = RectTransform::Create(timer.Node(), "Fill");
    // The insets shape the countdown: 14 leaves a gold disc 352 wide in the 380 one, and the 52
    // further down a hole of 276, so the gold shows as a ring 38 thick.
    fill.Stretch(14);
    Image& fillImage =
        ViewParts::Picture(fill, SpriteLibrary::CIRCLE, ViewParts::GOLD, ImageType::Filled);
    fillImage.FillMethod = ImageFillMethod::Radial360;
    fillImage.FillOrigin = ImageFillOrigin::Top;
    // Comes after the gold and before the number: it hides the middle of the one and must not hide
    // the other.
    RectTransform& hole = RectTransform::Create(timer.Node(), "Inner");
    hole.Stretch(52);
    ViewParts::Picture(hole, SpriteLibrary::CIRCLE, ViewParts::PANEL.WithAlpha(1.0f));
    Text& seconds = ViewParts::Label(timer.Node(), "Seconds", "5", 170);
    seconds.Wrap = false;
    // The outer disc is the parent of the ring, the hole and the number, so switching it switches
    // the whole countdown.
    view.Timer = timer.Node();
    view.CountdownFill = fillImage;
    view.CountdownText = seconds;

    view.RetryButton =
        VideoButton(area, "RetryButton", 0.32f, {700, 170}, Strings::Get("KEEP_PLAYING"));
    view.CloseButton = DeclineButton(area, 0.2f);
}

void EndViewsBuilder::BuildSuperRvView(UIViewSuperRv& view, SceneNode& area) {
    SceneNode& root = view.Node();
    view.CanvasGroup = &root.AddComponent<CanvasGroup>();
    ViewParts::Backdrop(root);
    Caption(area, "Title", 0.74f, {1000, 180}, Strings::Get("SUPER_LAUNCH"), 110).Color =
        ViewParts::GOLD;
    // Made before the x2, which is then drawn on top of the light.
    RectTransform& glow = Place(area, "Glow", 0.55f, {760, 760});
    ViewParts::Picture(glow, SpriteLibrary::GLOW, ViewParts::GOLD.WithAlpha(0.5f));
    Caption(area, "Power", 0.56f, {600, 300}, "x2", 260).Color = ViewParts::GOLD;
    Caption(area, "Hint", 0.44f, {1000, 90}, Strings::Get("SUPER_LAUNCH_HINT"), 56);
    view.ClaimButton = VideoButton(area, "ClaimButton", 0.3f, {640, 170}, Strings::Get("CLAIM"));
    view.CloseButton = DeclineButton(area, 0.18f);
}

void EndViewsBuilder::BuildUnlockView(UIViewUnlock& view, SceneNode& area) {
    SceneNode& root = view.Node();
    view.CanvasGroup = &root.AddComponent<CanvasGroup>();
    ViewParts::Backdrop(root);
    Caption(area, "Title", 0.78f, {1000, 180}, Strings::Get("NEW_SKIN"), 130).Color =
        ViewParts::GOLD;
    RectTransform& glow = Place(area, "Glow", 0.55f, {1000, 1000});
    ViewParts::Picture(glow, SpriteLibrary::GLOW, ViewParts::GOLD.WithAlpha(0.6f));
    view.Glow = glow.Node();
    // Shares its height of 0.55 with the glow made before it, so the light spreads evenly from
    // behind the disc.
    RectTransform& container = Place(area, "UnlockContainer", 0.55f, {460, 460});
    ViewParts::Picture(container, SpriteLibrary::CIRCLE, ViewParts::PURPLE_EDGE);
    RectTransform& picture = RectTransform::Create(container.Node(), "Skin");
    // An inset of 30 leaves the skin a 400 square on the 460 disc, whose edge stays visible as a
    // frame.
    picture.Stretch(30);
    Image& skin = ViewParts::Picture(picture, SpriteLibrary::WHITE, ColorRGBA::White());
    skin.PreserveAspect = true;
    view.UnlockContainer = container.Node();
    view.UnlockImage = skin;
    view.ClaimButton = VideoButton(area, "ClaimButton", 0.3f, {640, 170}, Strings::Get("CLAIM"));
    view.CloseButton = DeclineButton(area, 0.18f);
}

} // namespace clawline
