/*
 * Builds the question once, when the component is created, and leaves it closed; Open fills in the
 * texts and activates the dialog node, and Close deactivates it. Both buttons lead to Answer,
 * which passes the choice to OnAnswered only while the dialog is open. Answering does not close
 * the dialog by itself; that is left to whoever handles the callback.
 */
#include "platform/services/DesktopConsentDialog.h"

#include "platform/scene/Scene.h"
#include "platform/services/Strings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SpriteLibrary.h"
#include "platform/ui/Text.h"

namespace clawline {

namespace {

using TavrinLocalization::Strings;

const ColorRGBA PANEL{0.12f, 0.15f, 0.26f, 0.97f};
const ColorRGBA OUTLINE{0.05f, 0.05f, 0.1f, 1.0f};
const ColorRGBA GREEN{0.27f, 0.80f, 0.32f, 1.0f};
const ColorRGBA GREEN_EDGE{0.12f, 0.48f, 0.17f, 1.0f};
const ColorRGBA GREY{0.52f, 0.55f, 0.62f, 1.0f};
const ColorRGBA GREY_EDGE{0.30f, 0.32f, 0.38f, 1.0f};

Image& AddPanel(RectTransform& rect, ColorRGBA color) {
    Image& image = rect.Node().AddComponent<Image>();
    image.SetSprite(SpriteLibrary::Get(SpriteLibrary::ROUNDED_PANEL));
    image.Type = ImageType::Sliced;
    image.Color = color;
    return image;
}

Text& AddText(RectTransform& rect, float size, bool bold) {
    Text& label = rect.Node().AddComponent<Text>();
    label.FontSize = size;
    label.Bold = bold;
    // The outline follows the weight: title and answers get one, the body text does not.
    label.OutlineWidth = bold ? 5.0f : 0.0f;
    label.OutlineColor = OUTLINE;
    label.RaycastTarget = false;
    return label;
}

/// A primary-style button with its darker bottom edge; returns its label.
Text& AddButton(SceneNode& parent, const char* name, Vec2 anchor, ColorRGBA face, ColorRGBA edge,
                std::function<void()> onClick) {
    RectTransform& button = RectTransform::Create(parent, name);
    // Anchor and pivot put the button's bottom 70 units above the panel's. On the 960-unit panel
    // the anchors 0.26 and 0.74 put the centres at 249.6 and 710.4, so two buttons 410 wide keep
    // about 51 units between them.
    button.Set(anchor, anchor, {0.5f, 0}, {0, 70}, {410, 150});
    // Edge, face and label as children in draw order: the edge shows below the face only.
    RectTransform& bottom = RectTransform::Create(button.Node(), "Edge");
    // Reaches from 12 units below the button to 58 above its bottom; the face, drawn later, covers
    // all but the lowest 12.
    bottom.Set({0, 0}, {1, 0}, {0.5f, 0}, {0, -12}, {0, 70});
    AddPanel(bottom, edge).RaycastTarget = false;
    RectTransform& top = RectTransform::Create(button.Node(), "Face");
    top.Stretch();
    // The face keeps its raycasts while edge and label give theirs up, so it is the graphic a
    // press lands on.
    Image& faceImage = AddPanel(top, face);
    RectTransform& label = RectTransform::Create(button.Node(), "Label");
    label.Stretch(14);
    Text& text = AddText(label, 50, true);
    // Some languages' answers are long words; they shrink rather than break.
    text.Wrap = false;
    text.ShrinkToFit = true;
    Button& clickable = button.Node().AddComponent<Button>();
    clickable.TargetGraphic = faceImage;
    clickable.OnClick.Add(std::move(onClick));
    return text;
}

} // namespace

DesktopConsentDialog& DesktopConsentDialog::Make(Scene& scene) {
    SceneNode& node = scene.CreateNode("TavrinGDPR");
    node.MarkSurviveLoad();
    return node.AddComponent<DesktopConsentDialog>();
}

void DesktopConsentDialog::OnCreate() {
    Build();
}

void DesktopConsentDialog::Build() {
    Canvas& canvas = Node().AddComponent<Canvas>();
    canvas.SortOrder = SORT_ORDER;
    canvas.MatchMode = ScreenMatchMode::Expand;
    RectTransform::Of(Node()).Stretch();

    // The first child, as the consent service's callers look for it.
    RectTransform& dialog = RectTransform::Create(Node(), "Dialog");
    dialog.Stretch();
    // Open, Close and IsOpen work on this node; the root with the canvas stays as it is.
    _dialog = dialog.Node();
    RectTransform& dim = RectTransform::Create(dialog.Node(), "Dim");
    dim.Stretch();
    Image& dimImage = dim.Node().AddComponent<Image>();
    dimImage.SetSprite(SpriteLibrary::Get(SpriteLibrary::WHITE));
    // Over the whole game: nothing beneath takes a press while the question is open.
    dimImage.Color = ColorRGBA::Black().WithAlpha(0.6f);

    RectTransform& panel = RectTransform::Create(dialog.Node(), "Panel");
    panel.Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {960, 1240});
    AddPanel(panel, PANEL);

    RectTransform& title = RectTransform::Create(panel.Node(), "Title");
    title.Set({0, 1}, {1, 1}, {0.5f, 1}, {0, -56}, {-80, 110});
    // Sized for the longest title of the strings file on one line.
    _title = AddText(title, 66, true);
    _title->Wrap = false;
    _title->ShrinkToFit = true;
    RectTransform& text = RectTransform::Create(panel.Node(), "Text");
    text.Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    // Leaves room for the buttons, which reach 70 + 150 = 220 units up, and for the title, which
    // ends 56 + 110 = 166 units down. The body gets 820 x 770 units.
    text.SetOffsets({70, 270}, {-70, -200});
    Text& body = AddText(text, 44, false);
    body.LineSpacing = 1.15f;
    _text = body;

    Ref<DesktopConsentDialog> self(this);
    _decline = AddButton(panel.Node(), "DeclineButton", {0.26f, 0}, GREY, GREY_EDGE, [self] {
        if (DesktopConsentDialog* d = self.Get()) d->Answer(false);
    });
    _accept = AddButton(panel.Node(), "AcceptButton", {0.74f, 0}, GREEN, GREEN_EDGE, [self] {
        if (DesktopConsentDialog* d = self.Get()) d->Answer(true);
    });
    // The labels have no text yet; Open sets it before the dialog is first seen.
    dialog.Node().SetActive(false);
}

void DesktopConsentDialog::Open() {
    // Read at each opening, so a language changed since the last one shows; a change while the
    // dialog is open waits for the next Open.
    _title->SetText(Strings::Get(TITLE_KEY));
    _text->SetText(Strings::Get(TEXT_KEY));
    _accept->SetText(Strings::Get(ACCEPT_KEY));
    _decline->SetText(Strings::Get(DECLINE_KEY));
    _dialog->SetActive(true);
}

void DesktopConsentDialog::Close() {
    if (SceneNode* dialog = _dialog.Get()) dialog->SetActive(false);
}

bool DesktopConsentDialog::IsOpen() const {
    SceneNode* dialog = _dialog.Get();
    // Counts the parents too: with the root inactive the dialog is not open, and answers are
    // dropped.
    return dialog && dialog->ActiveInHierarchy();
}

void DesktopConsentDialog::Answer(bool accepted) {
    // Once the callback has closed the dialog, a late press on the other button is ignored, so the
    // first answer stands.
    if (!IsOpen()) return;
    if (OnAnswered) OnAnswered(accepted);
}

} // namespace clawline
