/*
 * Builds the top bar and the in-game view out of nodes, pictures and labels, and hands the parts
 * that change during play to the view through its fields. The helpers at the top make the repeated
 * pieces: a corner-anchored rectangle, a tracker cell, a tutorial hint. Parts that wait for a
 * moment in play, such as the hit flash, the hints and the kill coins, are built here and left
 * inactive. The two entry points don't depend on each other, but the game view's node must already
 * have its Canvas.
 */
#include "game/scenes/HudBuilder.h"

#include "game/levels/LevelLoader.h"
#include "game/scenes/ViewParts.h"
#include "platform/scene/Scene.h"
#include "platform/services/Strings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GridLayout.h"
#include "platform/ui/Image.h"
#include "platform/ui/Outline.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SpriteLibrary.h"
#include "platform/ui/Text.h"
#include "player/ClawBuilder.h"
#include "player/Crosshair.h"
#include "ui/TutorialController.h"
#include "ui/UIKillCoins.h"
#include "ui/UILevelCell.h"
#include "ui/UILevelTracker.h"
#include "ui/UIViewGame.h"
#include "ui/UIViewTop.h"

#include <string>

namespace clawline {

namespace {

using TavrinLocalization::Strings;

// The top bar keeps to the upper edge: what the level shows ahead (the exit, the boss) opens
// up below it. Interface units of the 1080-wide safe area.
constexpr float MARGIN = 36.0f;
constexpr float BUTTON = 150.0f;
constexpr float PILL_WIDTH = 280.0f;
constexpr float PILL_HEIGHT = 112.0f;
// The level number keeps clear of both corners, "NIVEAU 10" included.
constexpr float LEVEL_WIDTH = 400.0f;
// The skip button hangs below the coin pill. With the margin of 36 its left edge is at 1080 - 36 -
// 170 = 874, which limits how wide the centred tracker can grow.
constexpr float SKIP_WIDTH = 170.0f;
constexpr float SKIP_HEIGHT = 104.0f;
// The tracker sits under the level number, between the settings and the skip buttons, and
// holds the longest stage's cells without reaching either.
constexpr float TRACKER_TOP = 186.0f;
// Each cell takes 84 with its gap. Eight cells are 8 * 84 - 12 = 660 wide, so centred they run
// from 210 to 870, just short of the skip button at 874; a ninth would run into it.
constexpr float CELL = 72.0f;
constexpr float CELL_GAP = 12.0f;
// Gaps lie between cells, so the one after the last is taken off again: five cells give 5 * 84 -
// 12 = 408.
constexpr float TRACKER_WIDTH =
    static_cast<float>(LevelLoader::MAX_LEVELS) * (CELL + CELL_GAP) - CELL_GAP;

constexpr ColorRGBA CELL_REST{0.10f, 0.12f, 0.22f, 0.75f};
constexpr ColorRGBA CELL_REACHED{0.96f, 0.97f, 1.0f, 1.0f};
constexpr ColorRGBA BOSS_RED{0.92f, 0.22f, 0.2f, 1.0f};
// Alpha is zero, so activating the flash shows nothing until its alpha is raised.
constexpr ColorRGBA HIT_RED{1.0f, 0.12f, 0.1f, 0.0f};

// These are string keys, passed to the view untranslated, unlike the labels here that go through
// Strings::Get.
const char* const CLEAR_TEXTS[] = {"CLEAR_NICE", "CLEAR_GREAT", "CLEAR_AWESOME", "CLEAR_AMAZING",
                                   "CLEAR_WOW"};

/// A dark edge on a picture, so white icons read over the sky.
void Edge(SceneNode& node, float width) {
    Outline& edge = node.AddComponent<Outline>();
    edge.EffectColor = ViewParts::OUTLINE.WithAlpha(0.85f);
    edge.EffectDistance = {width, -width};
}

// One point serves as both anchors and as the pivot, so the offset runs from a corner of the
// parent to the same corner of the rectangle. Offsets therefore point inward: down is negative y,
// and from the right edge x is negative too. The settings button at {0, 1} with {36, -36} and size
// 150 covers 36 to 186 from the left and from the top.
RectTransform& TopCorner(SceneNode& parent, const char* name, Vec2 anchor, Vec2 offset, Vec2 size) {
    RectTransform& rect = RectTransform::Create(parent, name);
    rect.Set(anchor, anchor, anchor, offset, size);
    return rect;
}

// The index counts from zero while the node name and the number shown count from one. No position
// is set, because the grid on the row places the cells.
UILevelCell& BuildCell(SceneNode& row, int index) {
    RectTransform& rect = RectTransform::Create(row, "Cell" + std::to_string(index + 1));
    Image& background = ViewParts::Panel(rect, CELL_REST);
    Outline& outline = rect.Node().AddComponent<Outline>();
    outline.EffectColor = ViewParts::GOLD;
    outline.EffectDistance = {6.0f, -6.0f};
    // The panel behind is partly see-through; with this off the gold edge doesn't take on its
    // alpha.
    outline.UseGraphicAlpha = false;
    outline.SetEnabled(false);

    RectTransform& holder = RectTransform::Create(rect.Node(), "FillHolder");
    holder.Stretch(9);
    RectTransform& fillRect = RectTransform::Create(holder.Node(), "Fill");
    fillRect.Stretch();
    Image& fillImage = ViewParts::Picture(fillRect, SpriteLibrary::ROUNDED_PANEL, ViewParts::GREEN,
                                          ImageType::Filled);
    fillImage.FillMethod = ImageFillMethod::Horizontal;
    fillImage.FillOrigin = ImageFillOrigin::Left;
    // The picture is revealed from the left by its fill amount, so a new cell starts empty and 0.5
    // would show its left half.
    fillImage.SetFillAmount(0.0f);

    Text& number = ViewParts::Label(rect.Node(), "Num", std::to_string(index + 1), 44);
    RectTransform& skull = RectTransform::Create(rect.Node(), "Boss");
    skull.Stretch(8);
    Image& look = ViewParts::Picture(skull, SpriteLibrary::SKULL, BOSS_RED);
    look.PreserveAspect = true;
    Edge(skull.Node(), 3);
    skull.Node().SetActive(false);

    UILevelCell& cell = rect.Node().AddComponent<UILevelCell>();
    cell.Cell = background;
    cell.Fill = fillImage;
    cell.Outline = outline;
    cell.NumText = number;
    cell.LookImage = look;
    cell.FillColor = CELL_REACHED;
    return cell;
}

/// A hint of the tutorial: its words just above the claw, and a hand that acts the gesture out
/// under it. Placed by shares of the height, as the camera places the claw.
SceneNode& BuildHint(SceneNode& tutorial, const char* name, const char* key, SceneNode*& hand) {
    RectTransform& hint = RectTransform::Create(tutorial, name);
    hint.Stretch();
    RectTransform& words = RectTransform::Create(hint.Node(), "Words");
    // The anchors span the full width at 47% of the height, so the width is a difference from the
    // parent's: -80 leaves 1000 of 1080.
    words.Set({0, 0.47f}, {1, 0.47f}, {0.5f, 0.5f}, {}, {-80, 140});
    ViewParts::Label(words.Node(), "Text", Strings::Get(key), 76);
    RectTransform& path = RectTransform::Create(hint.Node(), "HandPath");
    // The hand's own position is counted from this small node, so moving the hand keeps the 15%
    // height and the shift of 40 to the right.
    path.Set({0.5f, 0.15f}, {0.5f, 0.15f}, {0.5f, 0.5f}, {40, 0}, {10, 10});
    RectTransform& picture = RectTransform::Create(path.Node(), "Hand");
    picture.SetSize({220, 220});
    Image& image = ViewParts::Picture(picture, SpriteLibrary::HAND, ColorRGBA::White());
    image.PreserveAspect = true;
    Edge(picture.Node(), 5);
    // Handed back through the reference parameter, as the function already returns the hint's root
    // node.
    hand = &picture.Node();
    hint.Node().SetActive(false);
    return hint.Node();
}

} // namespace

void HudBuilder::BuildTopBar(UIViewTop& view, SceneNode& area) {
    RectTransform& settings =
        TopCorner(area, "SettingsButton", {0, 1}, {MARGIN, -MARGIN}, {BUTTON, BUTTON});
    Image& settingsBack = ViewParts::Panel(settings, ViewParts::PANEL);
    // Presses reach the button through this picture, so it has to take pointer hits.
    settingsBack.RaycastTarget = true;
    RectTransform& gear = RectTransform::Create(settings.Node(), "Icon");
    gear.SetSize({96, 96});
    Image& gearImage = ViewParts::Picture(gear, SpriteLibrary::GEAR, ColorRGBA::White());
    view.SettingsButton = &settings.Node().AddComponent<Button>();
    view.SettingsButton->TargetGraphic = settingsBack;
    view.SettingsImage = gearImage;
    // The bar starts with the gear; the view holds both the picture and this sprite, so it can
    // swap them without a lookup.
    view.PauseSprite = SpriteLibrary::Get(SpriteLibrary::PAUSE);

    RectTransform& level =
        TopCorner(area, "Level", {0.5f, 1}, {0, -MARGIN - 10}, {LEVEL_WIDTH, PILL_HEIGHT});
    Text& levelText = ViewParts::Label(level.Node(), "Text", Strings::Get("LEVEL"), 68);
    levelText.Wrap = false;
    // With wrapping off, a long translation stays on one line and shrinks to the 400 available.
    levelText.ShrinkToFit = true;
    view.CurrentLevelText = levelText;

    RectTransform& coins =
        TopCorner(area, "Coins", {1, 1}, {-MARGIN, -MARGIN - 10}, {PILL_WIDTH, PILL_HEIGHT});
    ViewParts::Panel(coins, ViewParts::PANEL);
    RectTransform& coin = RectTransform::Create(coins.Node(), "Icon");
    coin.Set({0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {10, 0}, {88, 88});
    ViewParts::Picture(coin, SpriteLibrary::COIN, ColorRGBA::White());
    RectTransform& amount = RectTransform::Create(coins.Node(), "Amount");
    amount.Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
    // The left inset of 100 clears the coin, which ends at 10 + 88 = 98; with 12 on the right, 168
    // of the pill's 280 is left for digits.
    amount.SetOffsets({100, 0}, {-12, 0});
    Text& amountText = ViewParts::Label(amount.Node(), "Text", "0", 58);
    amountText.Wrap = false;
    amountText.ShrinkToFit = true;
    view.CurrencyAmountText = amountText;

    // The top edge is 36 + 10 + 112 + 22 = 180 down, leaving 22 under the coin pill, and the right
    // edges line up.
    RectTransform& skip =
        TopCorner(area, "SkipButton", {1, 1}, {-MARGIN, -MARGIN - 10 - PILL_HEIGHT - 22},
                  {SKIP_WIDTH, SKIP_HEIGHT});
    Button& skipButton = ViewParts::ChunkyButton(skip, ViewParts::PURPLE, ViewParts::PURPLE_EDGE);
    // A video icon, then where it takes you: past the level.
    RectTransform& video = RectTransform::Create(ViewParts::Face(skipButton), "Video");
    video.SetSize({54, 42});
    // The two pictures sit side by side about the middle of the face: this one covers -63 to -9,
    // the next 3 to 61.
    video.SetAnchoredPosition({-36, 0});
    ViewParts::Picture(video, SpriteLibrary::VIDEO, ColorRGBA::White());
    RectTransform& skipIcon = RectTransform::Create(ViewParts::Face(skipButton), "Icon");
    skipIcon.SetSize({58, 58});
    skipIcon.SetAnchoredPosition({32, 0});
    ViewParts::Picture(skipIcon, SpriteLibrary::SKIP, ColorRGBA::White());
    // The view knows the skip button as ResetButton.
    view.ResetButton = skipButton;
}

void HudBuilder::BuildGameView(UIViewGame& view, SceneNode& area) {
    Scene& scene = view.GetScene();
    SceneNode& root = view.Node();

    RectTransform& hit = RectTransform::Create(root, "HitEffect");
    hit.Stretch();
    // Its own place in the order, just under the view's, so the tracker and the hint stay
    // clean over the red.
    Canvas& below = hit.Node().AddComponent<Canvas>();
    // A nested canvas follows its parent's order unless it overrides it, so the order set next
    // would have no effect without this.
    below.OverrideSorting = true;
    // The view's order is copied once, so it has to be final before this runs; a later change
    // would not move the flash along.
    below.SortOrder = root.GetComponent<Canvas>()->SortOrder - 1;
    view.HitEffect = ViewParts::Picture(hit, SpriteLibrary::VIGNETTE, HIT_RED);
    hit.Node().SetActive(false);

    view.Crosshair = ClawBuilder::BuildCrosshair(root);

    RectTransform& clear = RectTransform::Create(area, "LevelClear");
    clear.Set({0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 330}, {-2 * MARGIN, 220});
    Text& clearText = ViewParts::Label(clear.Node(), "Text", "", 150);
    clearText.Color = ViewParts::GOLD;
    clearText.Wrap = false;
    clearText.ShrinkToFit = true;
    // The text's node is switched off, not the LevelClear rectangle around it, so showing the text
    // means activating the node of LevelClearText.
    clearText.Node().SetActive(false);
    view.LevelClearText = clearText;
    view.ClearText.assign(std::begin(CLEAR_TEXTS), std::end(CLEAR_TEXTS));

    SceneNode& tutorialNode = scene.CreateNode("Tutorial", &area);
    // The hints are placed by shares of this node's height, so it has to fill the whole area.
    RectTransform::Of(tutorialNode).Stretch();
    TutorialController& tutorial = tutorialNode.AddComponent<TutorialController>();
    // Step 0 is the drag and step 1 the release; the same index picks the hint and its hand.
    for (std::size_t step = 0; step < 2; ++step) {
        SceneNode* hand = nullptr;
        tutorial.Tutorial[step] = BuildHint(tutorialNode, step == 0 ? "Drag" : "Release",
                                            step == 0 ? "TUTORIAL_DRAG" : "TUTORIAL_RELEASE", hand);
        tutorial.Hands[step] = hand;
    }
    view.Tutorial = tutorial;

    RectTransform& row =
        TopCorner(area, "UILevelTracker", {0.5f, 1}, {0, -TRACKER_TOP}, {TRACKER_WIDTH, CELL});
    GridLayout& grid = row.Node().AddComponent<GridLayout>();
    grid.CellSize = {CELL, CELL};
    // The cells form a single row, so only the horizontal gap counts.
    grid.Spacing = {CELL_GAP, 0};
    UILevelTracker& tracker = row.Node().AddComponent<UILevelTracker>();
    // The loader refuses a stage longer than this, so every shipped stage has its cells.
    for (int i = 0; i < static_cast<int>(LevelLoader::MAX_LEVELS); ++i)
        tracker.Cells.emplace_back(&BuildCell(row.Node(), i));
    view.UILevelTracker = tracker;

    UIKillCoins& coins = root.AddComponent<UIKillCoins>();
    for (int i = 0; i < KILL_COIN_LABELS; ++i) {
        RectTransform& rect = RectTransform::Create(root, "KillCoins" + std::to_string(i + 1));
        rect.SetSize({300, 110});
        // The text goes on the rectangle's own node, so switching that node off below hides the
        // label, and whoever shows it has to activate it again.
        Text& label = ViewParts::LabelOn(rect, "", 72);
        label.Wrap = false;
        label.Color = ViewParts::GOLD;
        rect.Node().SetActive(false);
        coins.Labels.emplace_back(&label);
    }
    view.KillCoins = coins;
}

} // namespace clawline
