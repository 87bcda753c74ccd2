/*
 * Assembles one UI screen from labels, a dial, a slider, a button and icons, and starts endless
 * tweens on some of them. Build makes a canvas root, hangs a single panel under it and places the
 * other widgets inside that panel. AddImage and AddLabel put the drawn component on a rect's node
 * and hand it back for further settings. The caller gets references to the widgets a test may
 * want, while the coin count lives on after Build inside the button's click handler.
 */
#include "scenes/SampleScreen.h"

#include "platform/scene/Scene.h"
#include "platform/time/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GridLayout.h"
#include "platform/ui/Image.h"
#include "platform/ui/Outline.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/SpriteLibrary.h"
#include "platform/ui/Text.h"
#include "platform/ui/UITween.h"

#include <memory>
#include <string>

namespace clawline {

namespace {

const ColorRGBA PANEL{0.12f, 0.15f, 0.26f, 0.88f};
const ColorRGBA GREEN{0.27f, 0.80f, 0.32f, 1.0f};
const ColorRGBA GREEN_EDGE{0.12f, 0.48f, 0.17f, 1.0f};
const ColorRGBA GOLD{1.0f, 0.78f, 0.16f, 1.0f};
const ColorRGBA PURPLE{0.55f, 0.30f, 0.90f, 1.0f};

Image& AddImage(RectTransform& rect, std::string_view sprite, ColorRGBA color,
                ImageType type = ImageType::Simple) {
    Image& image = rect.Node().AddComponent<Image>();
    image.SetSprite(SpriteLibrary::Get(sprite));
    image.Color = color;
    image.Type = type;
    return image;
}

// Labels ignore raycasts, so the PLAY caption cannot take the click from the button beneath it.
Text& AddLabel(RectTransform& rect, std::string text, float size) {
    Text& label = rect.Node().AddComponent<Text>();
    label.SetText(std::move(text));
    label.FontSize = size;
    label.OutlineWidth = 4;
    label.OutlineColor = {0.05f, 0.05f, 0.1f, 1.0f};
    label.RaycastTarget = false;
    return label;
}

// Used both for the first text and after each click, so the two keep one format.
std::string CoinText(int coins) {
    return std::to_string(coins) + "  <sprite=0>";
}

} // namespace

SampleScreenParts SampleScreen::Build(Scene& scene, SceneNode* parent) {
    SampleScreenParts parts;
    // An event system that is already there is kept, so building the screen into a live scene does
    // not add a second.
    if (!scene.FindComponent<EventSystem>(true))
        scene.CreateNode("EventSystem", parent).AddComponent<EventSystem>();

    SceneNode& root = scene.CreateNode("SampleScreen", parent);
    Canvas& canvas = root.AddComponent<Canvas>();
    RectTransform::Of(root);
    parts.ScreenCanvas = canvas;

    RectTransform& panelRect = RectTransform::Create(root, "Panel");
    panelRect.Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
    // Inset from the canvas by 80 at the sides and 300 at top and bottom, so the panel follows the
    // canvas size.
    panelRect.SetOffsets({80, 300}, {-80, -300});
    parts.Panel = AddImage(panelRect, SpriteLibrary::ROUNDED_PANEL, PANEL, ImageType::Sliced);

    RectTransform& title = RectTransform::Create(panelRect.Node(), "Title");
    title.Set({0, 1}, {1, 1}, {0.5f, 1}, {0, -50}, {-80, 120});
    AddLabel(title, "CLAWLINE", 96).Bold = true;

    RectTransform& coins = RectTransform::Create(panelRect.Node(), "Coins");
    // Hangs 190 below the panel's top. The title starts at 50 and is 120 high, ending at 170,
    // which leaves a gap of 20.
    coins.Set({0, 1}, {1, 1}, {0.5f, 1}, {0, -190}, {-80, 100});
    Text& coinLabel = AddLabel(coins, CoinText(1250), 72);
    coinLabel.Color = GOLD;
    parts.CoinLabel = coinLabel;

    RectTransform& glow = RectTransform::Create(panelRect.Node(), "Glow");
    // Shares the dial's centre at (0, 190). At 560 across against the dial's 300, it shows 130
    // beyond it on each side.
    glow.Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 190}, {560, 560});
    AddImage(glow, SpriteLibrary::GLOW, GOLD.WithAlpha(0.6f)).RaycastTarget = false;
    // A full turn ends at the angle it began with, so FastBeyond360 is needed to travel the whole
    // 360 degrees. Linear easing keeps the speed even where one loop meets the next.
    Tween::LocalRotate(glow.Node(), {0, 0, -360}, 8, RotateMode::FastBeyond360)
        .SetEase(Ease::Linear)
        .SetLoops(-1)
        .SetRealTime();

    RectTransform& dialBack = RectTransform::Create(panelRect.Node(), "Dial");
    dialBack.Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 190}, {300, 300});
    AddImage(dialBack, SpriteLibrary::CIRCLE, {0.05f, 0.06f, 0.12f, 0.9f});
    RectTransform& dialFill = RectTransform::Create(dialBack.Node(), "Fill");
    dialFill.Stretch(14);
    Image& dial = AddImage(dialFill, SpriteLibrary::CIRCLE, GREEN, ImageType::Filled);
    dial.FillMethod = ImageFillMethod::Radial360;
    dial.FillOrigin = ImageFillOrigin::Top;
    // Set before the tween starts, as this is the value it leaves from: the dial swings between
    // 0.75 and 0, taking 2.5 seconds each way.
    dial.SetFillAmount(0.75f);
    parts.Dial = dial;
    UITween::FillAmount(dial, 0.0f, 2.5f)
        .SetEase(Ease::InOutSine)
        .SetLoops(-1, LoopType::Yoyo)
        .SetRealTime();
    RectTransform& lock = RectTransform::Create(dialBack.Node(), "Lock");
    lock.SetSize({120, 120});
    AddImage(lock, SpriteLibrary::LOCK, ColorRGBA::White()).RaycastTarget = false;

    RectTransform& bar = RectTransform::Create(panelRect.Node(), "Progress");
    bar.Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -90}, {720, 64});
    AddImage(bar, SpriteLibrary::ROUNDED_PANEL, {0.05f, 0.06f, 0.12f, 0.9f}, ImageType::Sliced)
        .PixelsPerUnitMultiplier = 1.25f;
    // The inset parent bounds the fill: inside the 720 by 64 bar a full slider covers 704 by 48.
    RectTransform& fillArea = RectTransform::Create(bar.Node(), "FillArea");
    fillArea.Stretch(8);
    RectTransform& fill = RectTransform::Create(fillArea.Node(), "Fill");
    fill.Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
    AddImage(fill, SpriteLibrary::ROUNDED_PANEL, GOLD, ImageType::Sliced).PixelsPerUnitMultiplier =
        1.5f;
    Slider& slider = bar.Node().AddComponent<Slider>();
    slider.FillRect = fill;
    // The fill rect is assigned before the value. The tween below then swings the bar between 0.65
    // and 1, so it never empties.
    slider.SetValue(0.65f);
    parts.Progress = slider;
    UITween::SliderValue(slider, 1.0f, 3.0f)
        .SetEase(Ease::InOutSine)
        .SetLoops(-1, LoopType::Yoyo)
        .SetRealTime();

    // The primary button: a darker slab under the face gives the bottom edge.
    RectTransform& buttonRect = RectTransform::Create(panelRect.Node(), "PlayButton");
    buttonRect.Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -250}, {560, 170});
    AddImage(buttonRect, SpriteLibrary::ROUNDED_PANEL, GREEN_EDGE, ImageType::Sliced);
    RectTransform& face = RectTransform::Create(buttonRect.Node(), "Face");
    face.Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
    // Raising only the lower edge by 14 leaves that strip of the dark slab visible; the face is
    // 156 of the button's 170 high.
    face.SetOffsets({0, 14}, {0, 0});
    Image& faceImage = AddImage(face, SpriteLibrary::ROUNDED_PANEL, GREEN, ImageType::Sliced);
    RectTransform& caption = RectTransform::Create(face.Node(), "Caption");
    caption.Stretch();
    AddLabel(caption, "PLAY", 80).Bold = true;
    Button& button = buttonRect.Node().AddComponent<Button>();
    button.TargetGraphic = faceImage;
    parts.PlayButton = button;
    // Shared ownership keeps the count alive after Build returns, and copies of the handler go on
    // using the same number. It must start at the value shown in the coin label: the first click
    // turns 1250 into 1260.
    auto count = std::make_shared<int>(1250);
    Ref<Text> labelRef = coinLabel;
    button.OnClick.Add([count, labelRef] {
        *count += 10;
        // The label may be destroyed before the button, so the reference is looked up on each
        // click. The count still rises without it.
        if (Text* label = labelRef.Get()) label->SetText(CoinText(*count));
    });
    // Scales the button's root node, so slab, face and caption pulse together.
    Tween::Scale(buttonRect.Node(), 1.08f, 0.6f)
        .SetEase(Ease::InOutSine)
        .SetLoops(-1, LoopType::Yoyo)
        .SetRealTime();

    // Every procedural icon, laid out by a grid.
    RectTransform& icons = RectTransform::Create(panelRect.Node(), "Icons");
    // A height of 220 holds two rows of icons: 96 + 18 + 96 = 210. The twelve icons fit in two
    // rows only if the width takes six, 6 * 96 + 5 * 18 = 666.
    icons.Set({0, 0}, {1, 0}, {0.5f, 0}, {0, 40}, {-80, 220});
    GridLayout& grid = icons.Node().AddComponent<GridLayout>();
    grid.CellSize = {96, 96};
    grid.Spacing = {18, 18};
    const std::string_view names[] = {
        SpriteLibrary::VIDEO,          SpriteLibrary::PLAY,  SpriteLibrary::LOCK,
        SpriteLibrary::ARROW,          SpriteLibrary::TICK,  SpriteLibrary::CHECK,
        SpriteLibrary::CROSS,          SpriteLibrary::PAUSE, SpriteLibrary::GEAR,
        SpriteLibrary::CROSSHAIR_RING, SpriteLibrary::COIN,  SpriteLibrary::CIRCLE};
    for (std::string_view name : names) {
        RectTransform& cell = RectTransform::Create(icons.Node(), std::string(name));
        ColorRGBA tint = name == SpriteLibrary::VIDEO ? PURPLE : ColorRGBA::White();
        Image& icon = AddImage(cell, name, tint);
        icon.PreserveAspect = true;
        icon.RaycastTarget = false;
    }
    return parts;
}

} // namespace clawline
