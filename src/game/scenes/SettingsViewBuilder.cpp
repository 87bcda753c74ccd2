/*
 * Builds the settings panel and connects its controls to the view. Small helpers make the parts:
 * At places a rect, Caption fits a word on one line, and Row and Switch together make a setting's
 * line. BuildSettingsView stacks them at fixed heights counted from the panel's centre, so adding
 * or resizing a line means moving the ones around it. Row hands back only its icon, so the switch
 * is put in by looking the row up again by name.
 */
#include "game/scenes/SettingsViewBuilder.h"

#include "game/scenes/ViewParts.h"
#include "platform/scene/Scene.h"
#include "platform/services/Strings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SpriteLibrary.h"
#include "platform/ui/Text.h"
#include "services/SocialMediaLinks.h"
#include "ui/UIToggleSwitch.h"
#include "ui/UIViewSettings.h"

#include <array>
#include <string>

namespace clawline {

namespace {

using TavrinLocalization::Strings;

constexpr ColorRGBA GREY{0.46f, 0.49f, 0.56f, 1.0f};
constexpr ColorRGBA GREY_EDGE{0.27f, 0.29f, 0.35f, 1.0f};
constexpr ColorRGBA BLUE{0.22f, 0.52f, 0.92f, 1.0f};
constexpr ColorRGBA BLUE_EDGE{0.12f, 0.30f, 0.60f, 1.0f};
constexpr ColorRGBA ROW{0.05f, 0.07f, 0.14f, 0.55f};

// Children are placed from the centre, so the edges are at 450 and 620 units. From the top the
// centres are 500, 300, 100, -100, -280 and -450. The rows at 300, 100 and -100 are 170 high,
// which leaves 30 between them.
constexpr Vec2 PANEL_SIZE{900, 1240};
constexpr float ROW_WIDTH = 780;
constexpr float ROW_HEIGHT = 170;
// A switch in its own units: the knob travels from -17.5 to 17.5 (the switch's OnX).
constexpr Vec2 TRACK_SIZE{76, 40};
constexpr float KNOB_SIZE = 34;
constexpr float KNOB_OFF_X = -17.5f;

// Sets no anchors or pivot and relies on those a new rect comes with. The position is an offset
// from the parent's centre, with y growing upwards.
RectTransform& At(SceneNode& parent, const char* name, Vec2 at, Vec2 size) {
    RectTransform& rect = RectTransform::Create(parent, name);
    rect.SetSize(size);
    rect.SetAnchoredPosition(at);
    return rect;
}

// Wrapping is off and shrinking is on, so a long translation gets smaller instead of breaking into
// a second line.
Text& Caption(RectTransform& rect, std::string text, float size) {
    Text& label = ViewParts::LabelOn(rect, std::move(text), size);
    label.Wrap = false;
    label.ShrinkToFit = true;
    return label;
}

/// A row of the panel: its icon on the left, its name beside it; what it sets goes on the
/// right. Returns the row's icon.
Image& Row(SceneNode& panel, const char* name, float y, std::string_view sprite,
           std::string caption) {
    RectTransform& row = At(panel, name, {0, y}, {ROW_WIDTH, ROW_HEIGHT});
    ViewParts::Panel(row, ROW);
    // The icon is centred at -300 and ends at -245. The caption's box runs from -210 to 110, and
    // the switch, 76 * 2.6 = 197.6 wide around 260, begins at about 161.
    RectTransform& icon = At(row.Node(), "Icon", {-ROW_WIDTH / 2 + 90, 0}, {110, 110});
    Image& image = ViewParts::Picture(icon, sprite, ColorRGBA::White());
    image.PreserveAspect = true;
    // Clear of the switch on the right, however long the word.
    RectTransform& label = At(row.Node(), "Caption", {-50, 0}, {320, ROW_HEIGHT});
    Caption(label, std::move(caption), 68).Alignment = TextAlignment::Left;
    return image;
}

/// A switch on the right of a row: the track shows the "on" pictures and the knob sits at its
/// "off" place, as the switch expects to find them when it is made.
UIToggleSwitch& Switch(SceneNode& row, Image& icon) {
    RectTransform& track = At(row, "Switch", {ROW_WIDTH / 2 - 130, 0}, TRACK_SIZE);
    // The scale sits on the track, so the knob inside grows with it while its position stays in
    // the switch's own units: 17.5 there shows as 45.5 in the panel.
    track.Node().SetLocalScale(Vec3::One() * SettingsViewBuilder::SWITCH_SCALE);
    Image& trackImage =
        ViewParts::Picture(track, SpriteLibrary::TOGGLE_ON, ColorRGBA::White(), ImageType::Sliced);
    // The track is the graphic that takes the tap for the whole switch; the knob is not made a
    // target here.
    trackImage.RaycastTarget = true;
    RectTransform& knob = At(track.Node(), "Knob", {KNOB_OFF_X, 0}, {KNOB_SIZE, KNOB_SIZE});
    ViewParts::Picture(knob, SpriteLibrary::KNOB_ON, ColorRGBA::White());
    UIToggleSwitch& toggle = track.Node().AddComponent<UIToggleSwitch>();
    toggle.ToggleIndicator = knob;
    toggle.BackgroundImage = trackImage;
    toggle.Icon = icon;
    // Only the off sprites are handed over. The on sprites are the ones the track and knob already
    // show, so those two pictures must not be built with the off look.
    toggle.OffToggleSprite = SpriteLibrary::Get(SpriteLibrary::KNOB_OFF);
    toggle.OffBgSprite = SpriteLibrary::Get(SpriteLibrary::TOGGLE_OFF);
    return toggle;
}

Button& WideButton(SceneNode& panel, const char* name, float y, ColorRGBA face, ColorRGBA edge,
                   std::string caption) {
    RectTransform& rect = At(panel, name, {0, y}, {ROW_WIDTH, ROW_HEIGHT});
    Button& button = ViewParts::ChunkyButton(rect, face, edge);
    RectTransform& text = RectTransform::Create(ViewParts::Face(button), "Caption");
    text.Stretch(20);
    Caption(text, std::move(caption), 72);
    return button;
}

/// The publisher's pages: a round button per page, its initials on it.
void SocialRow(SceneNode& panel, float y) {
    static constexpr std::array<const char*, 5> INITIALS{"f", "IG", "TT", "YT", "www"};
    constexpr float SIZE = 124;
    constexpr float GAP = 32;
    RectTransform& row = At(panel, "SocialMediaLinks", {0, y}, {ROW_WIDTH, SIZE});
    SocialMediaLinks& links = row.Node().AddComponent<SocialMediaLinks>();
    const float count = static_cast<float>(INITIALS.size());
    for (std::size_t i = 0; i < INITIALS.size(); ++i) {
        // Centres the row for any count: with five buttons and a step of 156, x runs -312, -156,
        // 0, 156, 312. The outer edges reach 374 of the row's 390; a sixth button would reach 452
        // and leave it.
        const float x = (static_cast<float>(i) - (count - 1) / 2) * (SIZE + GAP);
        RectTransform& rect = At(row.Node(), "Link", {x, 0}, {SIZE, SIZE});
        Button& button = ViewParts::ChunkyButton(rect, BLUE, BLUE_EDGE);
        RectTransform& text = RectTransform::Create(ViewParts::Face(button), "Caption");
        text.Stretch(10);
        Caption(text, INITIALS[i], 48);
        // Buttons are stored in the order of INITIALS, so an index means the same page in both.
        // The nodes all share the name "Link", so the list is the way to tell them apart.
        links.Buttons.push_back(button);
    }
}

} // namespace

void SettingsViewBuilder::BuildSettingsView(UIViewSettings& view, SceneNode& area) {
    ViewParts::Backdrop(view.Node());
    RectTransform& panel = RectTransform::Create(area, "Panel");
    panel.Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 20}, PANEL_SIZE);
    ViewParts::Panel(panel, ViewParts::PANEL.WithAlpha(0.96f));
    SceneNode& content = panel.Node();

    // The title is the debug panel's hidden door: it takes taps, and shows nothing of it.
    RectTransform& title = At(content, "Title", {0, PANEL_SIZE.y / 2 - 120}, {560, 150});
    Caption(title, Strings::Get("SETTINGS"), 110);
    // The position is read from the title, so the door follows when the title moves, but the size
    // is written out a second time and has to be changed in both places.
    RectTransform& doorRect = At(content, "DebugButton", title.AnchoredPosition(), {560, 150});
    ViewParts::Picture(doorRect, SpriteLibrary::WHITE, ColorRGBA::White().WithAlpha(0))
        .RaycastTarget = true;
    view.DebugButton = doorRect.Node().AddComponent<Button>();

    RectTransform& close =
        At(content, "CloseButton", {PANEL_SIZE.x / 2 - 70, PANEL_SIZE.y / 2 - 70}, {110, 110});
    Button& closeButton = ViewParts::ChunkyButton(close, GREY, GREY_EDGE);
    RectTransform& cross = RectTransform::Create(ViewParts::Face(closeButton), "Cross");
    cross.Stretch(24);
    ViewParts::Picture(cross, SpriteLibrary::CROSS, ColorRGBA::White()).PreserveAspect = true;

    Image& speaker = Row(content, "Sound", 300, SpriteLibrary::SPEAKER, Strings::Get("SOUND"));
    // The name given to Find must be the one just given to Row, because the result is dereferenced
    // straight away.
    view.SoundButton = Switch(*content.Find("Sound"), speaker);
    Image& phone = Row(content, "Vibrate", 100, SpriteLibrary::VIBRATE, Strings::Get("VIBRATION"));
    view.VibrateButton = Switch(*content.Find("Vibrate"), phone);

    Button& privacy =
        WideButton(content, "GDPRButton", -100, BLUE, BLUE_EDGE, Strings::Get("PRIVACY"));
    view.GDPRButton = privacy;
    SocialRow(content, -280);
    Button& resume = WideButton(content, "ResumeButton", -450, ViewParts::GREEN,
                                ViewParts::GREEN_EDGE, Strings::Get("CONTINUE"));
    // The cross and the wide resume button go into one list, so the view finds both ways of
    // closing in the same place.
    view.CloseButtons = {closeButton, resume};
}

} // namespace clawline
