/*
 * Builds the skin shop: a press blocker behind the view, a panel with three tabs and a skin grid
 * for each, the unlock row, the colour button and a camera pose beside the claw. Build fills the
 * view's fields as it goes, and its loop ties each tab, grid and unlock type together by one
 * index. The grids are left without skins; the view receives BuildSkinButton as a function to make
 * those buttons later. The two tab colours must be set before that loop, which already reads them.
 * BuildShowcase comes last and touches only the scene and the camera field, not the interface.
 */
#include "game/scenes/ShopBuilder.h"

#include "game/scenes/ViewParts.h"
#include "platform/scene/Scene.h"
#include "platform/services/Strings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GridLayout.h"
#include "platform/ui/Image.h"
#include "platform/ui/Outline.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ShapePainter.h"
#include "platform/ui/SpriteLibrary.h"
#include "platform/ui/Text.h"
#include "player/ClawBuilder.h"
#include "player/PlayerController.h"
#include "ui/ScrollingBackground.h"
#include "ui/SkinContent.h"
#include "ui/SkinGroupButton.h"
#include "ui/SkinSwapButton.h"
#include "ui/UIViewShop.h"

#include <array>
#include <memory>
#include <string>

namespace clawline {

namespace {

using TavrinLocalization::Strings;

// Interface units of the 1080-wide safe area. The panel takes the lower half, above the banner's
// strip; the claw shows above it, under the top bar's coin counter.
constexpr float BANNER_STRIP = 190.0f;
// Measured up from the banner strip, so the panel spans 190 to 1090. The colour button is placed
// 40 above that, at 1130, and follows this value.
constexpr float PANEL_HEIGHT = 900.0f;
constexpr float PANEL_MARGIN = 24.0f;
constexpr float TAB_HEIGHT = 116.0f;
constexpr float TAB_GAP = 18.0f;
// Three columns take 3 * 226 + 2 * 30 = 738 of the 972 units across, and two rows take 482 of the
// 504 units left between the tabs and the unlock row. A third row would need 738 in height.
constexpr float CELL = 226.0f;
constexpr float CELL_GAP = 30.0f;
constexpr float UNLOCK_WIDTH = 440.0f;
constexpr float UNLOCK_HEIGHT = 160.0f;
constexpr float CLOSE = 130.0f;

constexpr ColorRGBA PANEL_BACK{0.10f, 0.12f, 0.24f, 0.92f};
constexpr ColorRGBA PATTERN{1.0f, 1.0f, 1.0f, 0.05f};
constexpr ColorRGBA CELL_BACK{0.20f, 0.24f, 0.42f, 1.0f};
constexpr ColorRGBA LOCKED_BACK{0.06f, 0.07f, 0.14f, 0.75f};
constexpr ColorRGBA CLOSE_FACE{0.62f, 0.64f, 0.70f, 1.0f};
constexpr ColorRGBA CLOSE_EDGE{0.38f, 0.40f, 0.46f, 1.0f};
constexpr ColorRGBA TAB_DIMMED{0.5f, 0.52f, 0.62f, 1.0f};
constexpr ColorRGBA COLOR_FACE{0.22f, 0.62f, 0.96f, 1.0f};
constexpr ColorRGBA COLOR_EDGE{0.10f, 0.36f, 0.66f, 1.0f};
/// Tabs in the rarity colours of the skin badges: common blue, rare purple, epic gold.
constexpr std::array<ColorRGBA, UIViewShop::GROUP_COUNT> TAB_COLORS{
    ColorRGBA::FromHex(0x5C8FD6FF), ColorRGBA::FromHex(0xB45CFFFF), ColorRGBA::FromHex(0xFFB21EFF)};
// Each key does double duty: it is looked up for the tab's caption and becomes part of the node
// names, such as "TabRARE" and "ContentRARE". The order must match TAB_COLORS and UNLOCKS.
constexpr std::array<const char*, UIViewShop::GROUP_COUNT> TAB_KEYS{"COMMON", "RARE", "EPIC"};
/// How each group is unlocked.
constexpr std::array<UnlockType, UIViewShop::GROUP_COUNT> UNLOCKS{
    UnlockType::Both, UnlockType::RvOnly, UnlockType::Play};

/// The showcase: the camera ahead of the claw and off to its right, looking back at it and a
/// little below it, so the claw stands in the upper part of the screen above the panel.
constexpr Vec3 SHOWCASE_OFFSET{2.7f, 2.5f, 1.7f};
// Degrees of pitch added after the camera has been aimed straight at the claw. With 0 the claw
// would sit in the middle of the screen, partly lost to the panel.
constexpr float SHOWCASE_TILT = 15.0f;

void Edge(SceneNode& node, float width, ColorRGBA color = ViewParts::OUTLINE) {
    Outline& edge = node.AddComponent<Outline>();
    edge.EffectColor = color;
    edge.EffectDistance = {width, -width};
}

/// A soft dot pattern that tiles, for the panel's slow drift.
std::shared_ptr<UITexture> DotPattern() {
    // Two dots half a tile apart both ways repeat as an even, staggered lattice. They keep at
    // least 11 pixels from the tile's border, so no dot is cut at a seam.
    ShapePainter p(64, 64);
    p.Fill(ShapePainter::Circle({16, 16}, 5), ColorRGBA::White());
    p.Fill(ShapePainter::Circle({48, 48}, 5), ColorRGBA::White());
    std::shared_ptr<UITexture> texture = p.Finish("ShopPattern");
    // The panel maps about ten tiles across one image, so texture coordinates go well past 1 and
    // the texture has to repeat.
    texture->SetRepeats(true);
    return texture;
}

/// One skin's button in the grid: its icon on a tile, a lock over it while locked, and a gold
/// outline while worn.
SceneNode& BuildSkinButton(Scene& scene, SceneNode* parent) {
    // The whole button is made between BeginBuild and EndBuild, and the swap component has its
    // references before the pair closes. New parts and wiring belong inside it. The parent is
    // dereferenced without a test, so it must not be null.
    scene.BeginBuild();
    RectTransform& rect = RectTransform::Create(*parent, "SkinSwapButton");
    rect.SetSize({CELL, CELL});
    Image& back = ViewParts::Panel(rect, CELL_BACK);
    back.RaycastTarget = true;
    Outline& outline = rect.Node().AddComponent<Outline>();
    outline.EffectColor = ViewParts::GOLD;
    outline.EffectDistance = {9, -9};
    // The outline keeps its full colour whatever the alpha of the tile it surrounds. It starts
    // disabled, so a new button does not look worn.
    outline.UseGraphicAlpha = false;
    outline.SetEnabled(false);

    RectTransform& icon = RectTransform::Create(rect.Node(), "Icon");
    icon.Stretch(22);
    Image& iconImage = ViewParts::Picture(icon, SpriteLibrary::CIRCLE, ColorRGBA::White());
    iconImage.PreserveAspect = true;

    // The cover is inset by 10 and the icon by 22, so it overlaps the icon on every side, and its
    // 0.75 alpha lets the picture show through darkly. It is left active, so a new button looks
    // locked until it is told otherwise.
    RectTransform& locked = RectTransform::Create(rect.Node(), "Locked");
    locked.Stretch(10);
    ViewParts::Panel(locked, LOCKED_BACK);
    RectTransform& lock = RectTransform::Create(locked.Node(), "Lock");
    lock.SetSize({110, 110});
    ViewParts::Picture(lock, SpriteLibrary::LOCK, ColorRGBA::White().WithAlpha(0.85f));

    SkinSwapButton& swap = rect.Node().AddComponent<SkinSwapButton>();
    Button& button = rect.Node().AddComponent<Button>();
    button.TargetGraphic = back;
    swap.Button = button;
    swap.Outline = outline;
    swap.Icon = iconImage;
    swap.LockedIcon = locked.Node();
    scene.EndBuild();
    return rect.Node();
}

// The index picks both the key and the colour and is not checked, so it must be below GROUP_COUNT.
// No size is set here because the tab row's GridLayout gives it.
SkinGroupButton& BuildTab(SceneNode& row, std::size_t index) {
    RectTransform& rect = RectTransform::Create(row, std::string("Tab") + TAB_KEYS[index]);
    Image& image = ViewParts::Picture(rect, SpriteLibrary::ROUNDED_PANEL, ColorRGBA::White(),
                                      ImageType::Sliced);
    // Takes the place of the plain rounded sprite given a few lines up, while the sliced type
    // stays. The edge colour is halfway between the tab's colour and the outline's. The image
    // itself stays white, which leaves the sprite's colours as painted.
    image.SetSprite(ViewParts::ChunkySprite(
        TAB_COLORS[index], ColorRGBA::Lerp(TAB_COLORS[index], ViewParts::OUTLINE, 0.5f)));
    image.RaycastTarget = true;
    Outline& outline = rect.Node().AddComponent<Outline>();
    outline.EffectColor = ColorRGBA::White();
    outline.EffectDistance = {7, -7};
    outline.UseGraphicAlpha = false;
    outline.SetEnabled(false);
    Text& label = ViewParts::Label(rect.Node(), "Caption", Strings::Get(TAB_KEYS[index]), 52);
    label.Wrap = false;
    label.ShrinkToFit = true;
    // Raises the lower edge by 12 and leaves the top alone, so the word sits 6 units above the
    // tab's middle.
    label.Rect().SetOffsets({16, 12}, {-16, 0});
    Button& button = rect.Node().AddComponent<Button>();
    button.TargetGraphic = image;
    SkinGroupButton& tab = rect.Node().AddComponent<SkinGroupButton>();
    tab.Button = button;
    tab.Outline = outline;
    tab.Image = image;
    return tab;
}

// Here x counts from the row's centre to the button's centre. The caption is left to
// UnlockCaption, since the coin button's text has to be kept by the view and the free one's does
// not.
Button& UnlockButton(SceneNode& row, const char* name, float x, ColorRGBA face, ColorRGBA edge) {
    RectTransform& rect = RectTransform::Create(row, name);
    rect.Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {x, 0}, {UNLOCK_WIDTH, UNLOCK_HEIGHT});
    Button& button = ViewParts::ChunkyButton(rect, face, edge);
    RectTransform& dice = RectTransform::Create(ViewParts::Face(button), "Dice");
    dice.Set({0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {28, 0}, {84, 84});
    ViewParts::Picture(dice, SpriteLibrary::DICE, ColorRGBA::White());
    Edge(dice.Node(), 3, ViewParts::OUTLINE.WithAlpha(0.6f));
    return button;
}

Text& UnlockCaption(Button& button, std::string text) {
    RectTransform& caption = RectTransform::Create(ViewParts::Face(button), "Caption");
    caption.Stretch();
    // The dice takes 28 to 112 from the left, so the text starts at 120, 8 units clear of it, and
    // stops 20 short of the right edge.
    caption.SetOffsets({120, 0}, {-20, 0});
    Text& label = ViewParts::LabelOn(caption, std::move(text), 60);
    label.Wrap = false;
    label.ShrinkToFit = true;
    return label;
}

void BuildShowcase(UIViewShop& view) {
    auto* player = view.GetScene().FindComponent<PlayerController>(true);
    // With no player in the scene there is nothing to show: the pose is not made and CamPos keeps
    // the value it had.
    if (!player) return;
    // The pose is a child of the player, so it moves and turns with it, and the position below is
    // in the player's local space.
    SceneNode& pose = view.GetScene().CreateNode("ShopCamPos", &player->Node());
    const Vec3 claw{0.0f, -ClawBuilder::CLAW_REST_DOWN, ClawBuilder::CLAW_REST_AHEAD};
    pose.SetLocalPosition(claw + SHOWCASE_OFFSET);
    // The negated offset points from the camera back to the claw, about 4 units away. The tilt is
    // on the right of the product, so it turns about the camera's own sideways axis; the other way
    // round it would turn about the player's and roll the view.
    pose.SetLocalRotation(Quat::LookRotation(-SHOWCASE_OFFSET) *
                          Quat::Euler(SHOWCASE_TILT, 0.0f, 0.0f));
    view.CamPos = pose;
}

} // namespace

void ShopBuilder::Build(UIViewShop& view, SceneNode& area) {
    SceneNode& root = view.Node();
    // Set before the tabs are made, since the loop below passes these colours to ToggleButton.
    view.ActiveColor = ColorRGBA::White();
    view.NotActiveColor = TAB_DIMMED;

    // The whole screen is the shop's while it is open: a press beside the panel must not start
    // the level behind it. Drawn under the view, on its own place in the order.
    RectTransform& blocker = RectTransform::Create(root, "Blocker");
    blocker.Stretch();
    Canvas& below = blocker.Node().AddComponent<Canvas>();
    below.OverrideSorting = true;
    // The view's node must already have a Canvas when Build is called. Its order is read once, so
    // a later change to it would not carry over to the blocker.
    below.SortOrder = root.GetComponent<Canvas>()->SortOrder - 1;
    // Fully transparent, yet still a raycast target: it catches presses without dimming the claw
    // behind it.
    ViewParts::Picture(blocker, SpriteLibrary::WHITE, ColorRGBA::Black().WithAlpha(0.0f))
        .RaycastTarget = true;

    RectTransform& close = RectTransform::Create(area, "CloseButton");
    close.Set({0, 1}, {0, 1}, {0, 1}, {36, -36}, {CLOSE, CLOSE});
    Button& closeButton = ViewParts::ChunkyButton(close, CLOSE_FACE, CLOSE_EDGE);
    RectTransform& cross = RectTransform::Create(ViewParts::Face(closeButton), "Cross");
    cross.SetSize({70, 70});
    ViewParts::Picture(cross, SpriteLibrary::CROSS, ColorRGBA::White());
    view.CloseButton = closeButton;

    RectTransform& panel = RectTransform::Create(area, "Panel");
    // The anchors span the area's width, so the negative width is an inset: -48 leaves 24 on each
    // side, or 1032 units of a 1080-wide area.
    panel.Set({0, 0}, {1, 0}, {0.5f, 0}, {0, BANNER_STRIP}, {-2 * PANEL_MARGIN, PANEL_HEIGHT});
    ViewParts::Panel(panel, PANEL_BACK).RaycastTarget = true;
    Edge(panel.Node(), 5);
    RectTransform& pattern = RectTransform::Create(panel.Node(), "Pattern");
    pattern.Stretch(14);
    RawImage& dots = pattern.Node().AddComponent<RawImage>();
    dots.Texture = DotPattern();
    dots.Color = PATTERN;
    dots.RaycastTarget = false;
    // The size of the pattern's rect: 1032 by 900 less 14 on every side, which gives 1004 by 872.
    // It repeats the inset passed to Stretch above, so the two change together.
    const Vec2 size = {1080 - 2 * PANEL_MARGIN - 28, PANEL_HEIGHT - 28};
    // Draws a 64-pixel tile 96 units wide, which comes to about 10.5 tiles across and 9.1 up.
    // Dividing both sides by the same figure keeps the dots round.
    dots.UVRect = {0, 0, size.x / 64.0f / 1.5f, size.y / 64.0f / 1.5f};
    pattern.Node().AddComponent<ScrollingBackground>().Setup(dots, 0.12f, 0.08f);

    RectTransform& colour = RectTransform::Create(area, "ColorSwapButton");
    colour.Set({0, 0}, {0, 0}, {0, 0}, {PANEL_MARGIN + 10, BANNER_STRIP + PANEL_HEIGHT + 40},
               {220, 170});
    Button& colourButton = ViewParts::ChunkyButton(colour, COLOR_FACE, COLOR_EDGE);
    RectTransform& drop = RectTransform::Create(ViewParts::Face(colourButton), "Drop");
    drop.Set({0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -12}, {80, 80});
    ViewParts::Picture(drop, SpriteLibrary::DROP, ColorRGBA::White());
    Edge(drop.Node(), 3, ViewParts::OUTLINE.WithAlpha(0.6f));
    RectTransform& colourCaption = RectTransform::Create(ViewParts::Face(colourButton), "Caption");
    colourCaption.Set({0, 0}, {1, 0}, {0.5f, 0}, {0, 8}, {-20, 60});
    Text& colourText = ViewParts::LabelOn(colourCaption, Strings::Get("COLOR"), 44);
    colourText.Wrap = false;
    colourText.ShrinkToFit = true;
    RectTransform& colourAd = RectTransform::Create(colour.Node(), "Video");
    // Centred near the button's top right corner, so the 70-unit badge hangs over it by 23 to the
    // right and 25 above. It is a child of the button's rect, not of its face.
    colourAd.Set({1, 1}, {1, 1}, {0.5f, 0.5f}, {-12, -10}, {70, 70});
    ViewParts::Panel(colourAd, ViewParts::PURPLE);
    RectTransform& colourAdIcon = RectTransform::Create(colourAd.Node(), "Icon");
    colourAdIcon.SetSize({46, 36});
    ViewParts::Picture(colourAdIcon, SpriteLibrary::VIDEO, ColorRGBA::White());
    colourAd.Node().SetActive(false);
    view.ColorSwapButton = colourButton;
    view.ColorSwapAdIcon = colourAd.Node();

    // Tabs along the panel's top, the grid of the selected tab under them, the unlock row along
    // its bottom.
    RectTransform& tabs = RectTransform::Create(panel.Node(), "Tabs");
    tabs.Set({0, 1}, {1, 1}, {0.5f, 1}, {0, -30}, {-60, TAB_HEIGHT});
    GridLayout& tabRow = tabs.Node().AddComponent<GridLayout>();
    // Gives (1080 - 48 - 60 - 36) / 3 = 312, so three tabs and two gaps fill the row's 972
    // exactly. The 3, the two gaps and the column count are written for three groups and need
    // changing along with GROUP_COUNT.
    const float tabWidth = (1080 - 2 * PANEL_MARGIN - 60 - 2 * TAB_GAP) / 3.0f;
    tabRow.CellSize = {tabWidth, TAB_HEIGHT};
    tabRow.Spacing = {TAB_GAP, 0};
    tabRow.Columns = 3;
    RectTransform& grids = RectTransform::Create(panel.Node(), "Skins");
    grids.Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
    // The lower edge is at 220, just above the unlock row, which ends at 210. The upper edge is 30
    // + 116 + 30 = 176 below the panel's top, so 30 units separate the grids from the tabs.
    grids.SetOffsets({30, UNLOCK_HEIGHT + 60}, {-30, -30 - TAB_HEIGHT - 30});
    for (std::size_t i = 0; i < UIViewShop::GROUP_COUNT; ++i) {
        SkinGroup& group = view.SkinGroup[i];
        group.UnlockType = UNLOCKS[i];
        group.Button = BuildTab(tabs.Node(), i);
        RectTransform& content =
            RectTransform::Create(grids.Node(), std::string("Content") + TAB_KEYS[i]);
        // All the grids fill the same rect, so no more than one may be active at a time. The loop
        // leaves just the first one on.
        content.Stretch();
        GridLayout& grid = content.Node().AddComponent<GridLayout>();
        grid.CellSize = {CELL, CELL};
        grid.Spacing = {CELL_GAP, CELL_GAP};
        grid.Columns = 3;
        group.Content = &content.Node().AddComponent<SkinContent>();
        // The first tab's selected look is the scene's: the shop's first opening keeps it.
        const bool first = i == 0;
        content.Node().SetActive(first);
        group.Button->ToggleButton(first, first ? view.ActiveColor : view.NotActiveColor);
    }
    // The prefab is a function, not a hidden node to copy: a call with a scene and a parent builds
    // a fresh button there.
    view.SkinSwapButtonPrefab = BuildSkinButton;

    RectTransform& unlocks = RectTransform::Create(panel.Node(), "Unlock");
    unlocks.Set({0, 0}, {1, 0}, {0.5f, 0}, {0, 30}, {0, UNLOCK_HEIGHT + 20});
    // Half a button plus 20, so the centres are at -240 and 240 and a 40-unit gap stays between
    // the two.
    const float half = UNLOCK_WIDTH * 0.5f + 20;
    Button& coins = UnlockButton(unlocks.Node(), "CoinUnlockRandom", -half, ViewParts::GREEN,
                                 ViewParts::GREEN_EDGE);
    view.SkinCostText = UnlockCaption(coins, "<sprite=0> 200");
    view.CoinUnlockRandom = coins;
    Button& video = UnlockButton(unlocks.Node(), "RvUnlockButton", half, ViewParts::PURPLE,
                                 ViewParts::PURPLE_EDGE);
    UnlockCaption(video, Strings::Get("FREE"));
    RectTransform& videoIcon = RectTransform::Create(ViewParts::Face(video), "Video");
    videoIcon.Set({1, 1}, {1, 1}, {0.5f, 0.5f}, {-10, -8}, {58, 44});
    ViewParts::Picture(videoIcon, SpriteLibrary::VIDEO, ColorRGBA::White());
    view.RvUnlockButton = video;
    RectTransform& keepPlaying = RectTransform::Create(unlocks.Node(), "KeepPlayingText");
    // The text fills the same row as the two unlock buttons, so it is meant to be shown in their
    // place and starts hidden.
    keepPlaying.Stretch();
    Text& keep = ViewParts::LabelOn(keepPlaying, Strings::Get("PLAY_TO_UNLOCK"), 58);
    keep.Color = ViewParts::GOLD;
    keep.ShrinkToFit = true;
    keepPlaying.Node().SetActive(false);
    view.KeepPlayingText = keepPlaying.Node();

    // The message floats up from just above the coin button.
    RectTransform& floatFrom = RectTransform::Create(unlocks.Node(), "CantAfford");
    // This holder marks the starting point, 10 above the row and centred on the coin button. The
    // message is its child and is what the view receives, so the message can move from its own
    // zero while the holder stays put.
    floatFrom.Set({0.5f, 1}, {0.5f, 1}, {0.5f, 0}, {-half, 10}, {UNLOCK_WIDTH + 160, 10});
    RectTransform& message = RectTransform::Create(floatFrom.Node(), "CantAffordText");
    message.SetSize({UNLOCK_WIDTH + 160, 90});
    Text& messageText = ViewParts::LabelOn(message, Strings::Get("NOT_ENOUGH_COINS"), 56);
    messageText.Color = ColorRGBA::FromHex(0xFF6A5AFF);
    messageText.Wrap = false;
    messageText.ShrinkToFit = true;
    view.CantAffordText = message.Node();

    RectTransform& burst = RectTransform::Create(area, "RevealBurst");
    // About 316 units across, 1.4 times a skin tile, so the glow shows around a tile of 226. It is
    // a child of the area, not of a grid, and so is not tied to whichever tab is open.
    burst.SetSize({CELL * 1.4f, CELL * 1.4f});
    view.RevealBurst = ViewParts::Picture(burst, SpriteLibrary::GLOW, ViewParts::GOLD);
    burst.Node().SetActive(false);

    BuildShowcase(view);
}

} // namespace clawline
