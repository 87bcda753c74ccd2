/*
 * Lays out the main menu under a given area node and hands the view references to the parts it
 * will drive. Build runs top to bottom: the world tracker, the start prompt, the three bottom
 * buttons, then the hint above them. Both buy buttons go through BuildBuyFace, which fills the
 * fields they share as PricedButton, while their price lists are set by Build itself. The tracker,
 * the prompt, the hint and the video icons are left inactive, so they stay unseen until other code
 * switches them on. Positions are fixed numbers worked out from the constants below, so a changed
 * size moves its neighbours too.
 */
#include "game/scenes/MenuBuilder.h"

#include "economy/BombButton.h"
#include "economy/UpgradeButton.h"
#include "game/levels/LevelLoader.h"
#include "game/scenes/ViewParts.h"
#include "platform/scene/Scene.h"
#include "platform/services/Strings.h"
#include "platform/time/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/GridLayout.h"
#include "platform/ui/Image.h"
#include "platform/ui/Outline.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SpriteLibrary.h"
#include "platform/ui/Text.h"
#include "platform/ui/UITween.h"
#include "ui/UIViewMenu.h"
#include "ui/UIWorldNum.h"
#include "ui/UIWorldTracker.h"

#include <string>

namespace clawline {

namespace {

using TavrinLocalization::Strings;

// Interface units of the 1080-wide safe area. The tracker hangs under the top bar; the buttons
// keep above the banner's strip at the bottom of the screen.
constexpr float TRACKER_TOP = 226.0f;
constexpr float TRACKER_WIDTH = 1040.0f;
constexpr float TRACKER_HEIGHT = 170.0f;
constexpr float WORLD_PICTURE = 164.0f;
constexpr float BAR_HEIGHT = 34.0f;
// Badge and gap together give the row's pitch, 84 + 58 = 142. Five badges are 5 * 142 - 58 = 652
// wide and fit the 712 units between two full-size world pictures; six would need 794 and run into
// the current world's picture.
constexpr float BADGE = 84.0f;
constexpr float BADGE_GAP = 58.0f;
constexpr float TICK_WIDTH = 14.0f;
constexpr float BANNER_STRIP = 190.0f;
constexpr float BUY_WIDTH = 330.0f;
constexpr float BUY_HEIGHT = 270.0f;
constexpr float BUY_GAP = 30.0f;

constexpr ColorRGBA BAR_BACK{0.08f, 0.10f, 0.2f, 0.85f};
constexpr ColorRGBA TICK_REST{0.34f, 0.38f, 0.52f, 1.0f};
constexpr ColorRGBA BADGE_BACK{0.16f, 0.2f, 0.36f, 1.0f};
constexpr ColorRGBA SHOP_FACE{0.22f, 0.62f, 0.96f, 1.0f};
constexpr ColorRGBA SHOP_EDGE{0.10f, 0.36f, 0.66f, 1.0f};

// The offset is {width, -width}, so the second component is negative for a positive width. A call
// adds a new Outline without looking for one already there, so call it once per node.
void Edge(SceneNode& node, float width, ColorRGBA color = ViewParts::OUTLINE) {
    Outline& edge = node.AddComponent<Outline>();
    edge.EffectColor = color;
    edge.EffectDistance = {width, -width};
}

// The one anchor value serves as both anchors and as the pivot, which keeps the picture flush with
// the tracker's edge: {0, 0.5} puts it against the left end, {1, 0.5} against the right end, with
// no offset needed.
Image& WorldPicture(SceneNode& tracker, const char* name, Vec2 anchor) {
    RectTransform& rect = RectTransform::Create(tracker, name);
    rect.Set(anchor, anchor, anchor, {}, {WORLD_PICTURE, WORLD_PICTURE});
    Image& image = ViewParts::Picture(rect, SpriteLibrary::CIRCLE, ColorRGBA::White());
    image.PreserveAspect = true;
    return image;
}

// Hangs from the top centre of the area, from 226 to 396 units below its top edge. The component
// is added first and its references are filled in as the parts are made.
UIWorldTracker& BuildTracker(SceneNode& area) {
    RectTransform& rect = RectTransform::Create(area, "WorldTracker");
    rect.Set({0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -TRACKER_TOP}, {TRACKER_WIDTH, TRACKER_HEIGHT});
    UIWorldTracker& tracker = rect.Node().AddComponent<UIWorldTracker>();

    // The bar runs from this world's picture to the next one's, under the badges.
    RectTransform& bar = RectTransform::Create(rect.Node(), "ProgressBar");
    bar.Set({0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {}, {0, BAR_HEIGHT});
    // Replaces the full-width placement just set: both ends move in by half a picture, 82 units,
    // so the bar is 1040 - 164 = 876 wide and 34 high. Its left end lies at the centre of the
    // current world's picture.
    bar.SetOffsets({WORLD_PICTURE * 0.5f, -BAR_HEIGHT * 0.5f},
                   {-WORLD_PICTURE * 0.5f, BAR_HEIGHT * 0.5f});
    ViewParts::Panel(bar, BAR_BACK);
    Edge(bar.Node(), 4);
    RectTransform& fill = RectTransform::Create(bar.Node(), "Fill");
    // The fill covers the whole bar at all times; progress shows through the fill amount, not
    // through the width of the rect. It starts at 0, an empty bar.
    fill.Stretch();
    Image& fillImage =
        ViewParts::Picture(fill, SpriteLibrary::ROUNDED_PANEL, ViewParts::GOLD, ImageType::Filled);
    fillImage.FillMethod = ImageFillMethod::Horizontal;
    fillImage.FillOrigin = ImageFillOrigin::Left;
    fillImage.SetFillAmount(0.0f);
    tracker.ProgressFill = fillImage;
    tracker.ProgressBar = bar;

    // Ticks and badges sit in centred rows of the same pitch, so with any number of stages each
    // tick falls halfway between two badges.
    const int badges = static_cast<int>(LevelLoader::WORLD_TRACKER_STAGES);
    RectTransform& ticks = RectTransform::Create(bar.Node(), "Ticks");
    ticks.Stretch();
    GridLayout& tickRow = ticks.Node().AddComponent<GridLayout>();
    tickRow.CellSize = {TICK_WIDTH, BAR_HEIGHT};
    // The spacing takes the tick's own width off the badge pitch: 84 + 58 - 14 = 128, and 14 + 128
    // is again 142. With three badges at -142, 0 and 142, the two ticks land at -71 and 71. Change
    // the pitch in both rows or the ticks drift off the midpoints.
    tickRow.Spacing = {BADGE + BADGE_GAP - TICK_WIDTH, 0};
    // One tick fewer than there are badges; the j + 1 test also gives none for a single stage or
    // for no stages.
    for (int j = 0; j + 1 < badges; ++j) {
        RectTransform& tick = RectTransform::Create(ticks.Node(), "Tick" + std::to_string(j + 1));
        tracker.ProgressTics.emplace_back(
            &ViewParts::Picture(tick, SpriteLibrary::ROUNDED_PANEL, TICK_REST, ImageType::Sliced));
        tracker.ProgressTics.back()->PixelsPerUnitMultiplier = 8.0f;
    }

    RectTransform& numbers = RectTransform::Create(bar.Node(), "Badges");
    // The badge row is 84 high on a 34-high bar, so it stands out 25 units above and below while
    // staying centred on it.
    numbers.Set({0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {}, {0, BADGE});
    GridLayout& badgeRow = numbers.Node().AddComponent<GridLayout>();
    badgeRow.CellSize = {BADGE, BADGE};
    badgeRow.Spacing = {BADGE_GAP, 0};
    for (int i = 0; i < badges; ++i) {
        RectTransform& badge =
            RectTransform::Create(numbers.Node(), "Stage" + std::to_string(i + 1));
        ViewParts::Picture(badge, SpriteLibrary::CIRCLE, BADGE_BACK);
        Edge(badge.Node(), 5, ColorRGBA::White());
        Text& number = ViewParts::Label(badge.Node(), "Number", std::to_string(i + 1), 48);
        number.Wrap = false;
        UIWorldNum& num = badge.Node().AddComponent<UIWorldNum>();
        num.NumberText = number;
        // Badges are added in stage order, so entry i of WorldNums is the badge that reads i + 1.
        // The ticks follow the same rule: entry j lies between badges j and j + 1.
        tracker.WorldNums.emplace_back(&num);
    }

    Image& current = WorldPicture(rect.Node(), "CurrentWorld", {0, 0.5f});
    Edge(current.Node(), 4);
    tracker.CurrentWorldImage = current;
    Image& next = WorldPicture(rect.Node(), "NextWorld", {1, 0.5f});
    // The next world is drawn at 80 percent, 131.2 units. Its pivot is on the right edge, so it
    // shrinks towards the tracker's end and does not leave a gap there.
    next.Rect().SetSize({WORLD_PICTURE * 0.8f, WORLD_PICTURE * 0.8f});
    Edge(next.Node(), 4);
    tracker.NextWorldImage = next;
    rect.Node().SetActive(false);
    return tracker;
}

/// A buy button's face: its title, its picture, and the price along the bottom with the video
/// icon beside it for the free offer.
void BuildBuyFace(PricedButton& buy, Button& button, const char* titleKey, std::string_view picture,
                  float iconX) {
    SceneNode& face = ViewParts::Face(button);
    RectTransform& title = RectTransform::Create(face, "Title");
    title.Set({0, 1}, {1, 1}, {0.5f, 1}, {0, -12}, {-24, 62});
    Text& titleText = ViewParts::LabelOn(title, Strings::Get(titleKey), 50);
    titleText.Wrap = false;
    titleText.ShrinkToFit = true;

    RectTransform& icon = RectTransform::Create(face, "Icon");
    icon.Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {iconX, 8}, {96, 96});
    Image& iconImage = ViewParts::Picture(icon, picture, ColorRGBA::White());
    iconImage.PreserveAspect = true;
    Edge(icon.Node(), 4, ViewParts::OUTLINE.WithAlpha(0.6f));

    RectTransform& cost = RectTransform::Create(face, "Cost");
    cost.Set({0, 0}, {1, 0}, {0.5f, 0}, {0, 14}, {-24, 64});
    Text& costText = ViewParts::LabelOn(cost, "", 54);
    costText.Wrap = false;
    costText.ShrinkToFit = true;
    buy.CostText = costText;

    RectTransform& video = RectTransform::Create(face, "Video");
    video.Set({0, 0}, {0, 0}, {0, 0}, {22, 22}, {62, 48});
    ViewParts::Picture(video, SpriteLibrary::VIDEO, ColorRGBA::White());
    video.Node().SetActive(false);
    buy.RVImage = video.Node();

    // The button must already carry an Image on its own node, which is why callers make the button
    // first. The green sprite uses the same two colours the callers gave the button, so its look
    // at build time matches the afford state.
    buy.ButtonImage = button.GetComponent<Image>();
    buy.Button = button;
    buy.AffordButtonSprite = ViewParts::ChunkySprite(ViewParts::GREEN, ViewParts::GREEN_EDGE);
    buy.RVButtonSprite = ViewParts::ChunkySprite(ViewParts::PURPLE, ViewParts::PURPLE_EDGE);
}

// Anchored and pivoted at the bottom centre, so x counts from the middle of the parent and the
// slot's base rests on the banner strip at 190. With x at -360, 0 and 360 the outer edges reach
// 525 of the 540 units on each side.
RectTransform& BottomSlot(SceneNode& parent, const char* name, float x) {
    RectTransform& rect = RectTransform::Create(parent, name);
    rect.Set({0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {x, BANNER_STRIP}, {BUY_WIDTH, BUY_HEIGHT});
    return rect;
}

/// The hint over the two buy buttons: its words, and a hand that taps at them in turn.
SceneNode& BuildHint(SceneNode& area) {
    RectTransform& hint = RectTransform::Create(area, "Tutorial");
    // Starts 20 units above the buy buttons: 190 + 270 + 20 = 480 from the bottom, and 300 high.
    hint.Set({0, 0}, {1, 0}, {0.5f, 0}, {0, BANNER_STRIP + BUY_HEIGHT + 20}, {0, 300});
    RectTransform& words = RectTransform::Create(hint.Node(), "Words");
    words.Set({0, 1}, {1, 1}, {0.5f, 1}, {}, {-80, 110});
    Text& text = ViewParts::LabelOn(words, Strings::Get("UPGRADE_HINT"), 64);
    text.Color = ViewParts::GOLD;
    text.ShrinkToFit = true;
    text.Wrap = false;
    // Stepping by 2 visits -1 and 1 and skips 0, the shop button's place. The second hand's delay
    // equals one 0.45 s leg, so once both are moving one rises while the other comes down.
    for (int side = -1; side <= 1; side += 2) {
        RectTransform& hand =
            RectTransform::Create(hint.Node(), side < 0 ? "HandPower" : "HandBomb");
        // The offset is the same 360-unit pitch that Build uses for the slots, so each hand stays
        // centred on its buy button. Keep the two formulas alike.
        hand.Set({0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {side * (BUY_WIDTH + BUY_GAP), 0}, {150, 150});
        Image& image = ViewParts::Picture(hand, SpriteLibrary::HAND, ColorRGBA::White());
        image.PreserveAspect = true;
        Edge(hand.Node(), 5);
        // The finger points down at the button.
        hand.Node().SetLocalEulerAngles({0, 0, 180});
        // The hands bob in turn, so the eye goes from one button to the other.
        UITween::AnchorPosY(hand, 40, 0.45f)
            .SetLoops(-1, LoopType::Yoyo)
            .SetDelay(side < 0 ? 0.0f : 0.45f)
            .SetEase(Ease::InOutSine);
    }
    hint.Node().SetActive(false);
    return hint.Node();
}

} // namespace

// The CanvasGroup goes on the view's own node while the parts go under the area, so the area has
// to sit below the view for a fade to reach them. Call it once per view, since a second call would
// add a second set of nodes.
void MenuBuilder::Build(UIViewMenu& view, SceneNode& area) {
    // The shop fades the whole menu out while it is open.
    view.Node().AddComponent<CanvasGroup>();
    view.WorldTracker = BuildTracker(area);

    RectTransform& prompt = RectTransform::Create(area, "StartText");
    prompt.Set({0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 40}, {0, 200});
    Text& startText = ViewParts::LabelOn(prompt, Strings::Get("TAP_TO_PLAY"), 96);
    startText.Wrap = false;
    startText.ShrinkToFit = true;
    prompt.Node().SetActive(false);
    view.StartText = prompt.Node();

    // The holder fills the area, so offsets inside it count from the same bottom edge as the
    // hint's, which is a child of the area itself. The view can switch all three buttons through
    // this one node.
    RectTransform& buttons = RectTransform::Create(area, "MenuButtons");
    buttons.Stretch();
    view.MenuButtons = buttons.Node();

    const float pitch = BUY_WIDTH + BUY_GAP;
    RectTransform& launch = BottomSlot(buttons.Node(), "LaunchPowerButton", -pitch);
    Button& launchButton = ViewParts::SpriteButton(
        launch, ViewParts::ChunkySprite(ViewParts::GREEN, ViewParts::GREEN_EDGE));
    UpgradeButton& upgrade = launch.Node().AddComponent<UpgradeButton>();
    // The picture is moved 62 left to make room for the level: 96 wide, it spans -110 to -14, and
    // the level's box runs from -2 to 148.
    BuildBuyFace(upgrade, launchButton, "POWER", SpriteLibrary::BOOST, -62);
    // The level beside the picture.
    RectTransform& level = RectTransform::Create(ViewParts::Face(launchButton), "Level");
    level.Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0.5f}, {-2, 8}, {150, 70});
    Text& levelText = ViewParts::LabelOn(level, "LV.1", 50);
    levelText.Color = ViewParts::GOLD;
    levelText.ShrinkToFit = true;
    levelText.Wrap = false;
    levelText.Alignment = TextAlignment::Left;
    upgrade.LevelText = levelText;
    upgrade.UpgradeCost = {50, 100, 200};
    view.LaunchPowerButton = upgrade;

    RectTransform& shop = BottomSlot(buttons.Node(), "ShopButton", 0);
    // Shrinks the slot to 264 by 216. The pivot is at the bottom centre, so the shop button keeps
    // the same base line and centre as before.
    shop.SetSize({BUY_WIDTH * 0.8f, BUY_HEIGHT * 0.8f});
    Button& shopButton = ViewParts::ChunkyButton(shop, SHOP_FACE, SHOP_EDGE);
    Text& shopText =
        ViewParts::Label(ViewParts::Face(shopButton), "Caption", Strings::Get("SHOP"), 60);
    shopText.Wrap = false;
    shopText.ShrinkToFit = true;
    view.ShopButton = shopButton;

    RectTransform& bomb = BottomSlot(buttons.Node(), "BuyBombButton", pitch);
    Button& bombButton = ViewParts::SpriteButton(
        bomb, ViewParts::ChunkySprite(ViewParts::GREEN, ViewParts::GREEN_EDGE));
    BombButton& bombBuy = bomb.Node().AddComponent<BombButton>();
    // No level text on this button, so its picture stays in the middle.
    BuildBuyFace(bombBuy, bombButton, "BOMB", SpriteLibrary::BOMB, 0);
    bombBuy.UpgradeCost = {30, 60, 120};
    view.BuyBombButton = bombBuy;

    view.Tutorial = BuildHint(area);
}

} // namespace clawline
