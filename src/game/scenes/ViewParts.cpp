/*
 * Builds the shared pieces of the interface by adding components to the rectangle it is given,
 * with child nodes for parts that need a rectangle of their own. The chunky look comes about in
 * two ways: ChunkyButton stacks a face panel on an edge panel, while SpriteButton shows one
 * picture that ChunkySprite has painted with both. Either way the button gets a child named
 * "Face", which Face later finds by that name, so the name must stay the same in all three.
 */
#include "game/scenes/ViewParts.h"

#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SpriteLibrary.h"
#include "platform/ui/Text.h"
#include "platform/ui/UITexture.h"
#include "ui/SoundButton.h"

#include <memory>

namespace clawline {

namespace {

/// How far the face of a chunky button stands above its edge, in interface units.
constexpr float EDGE_HEIGHT = 12.0f;

} // namespace

Text& ViewParts::Label(SceneNode& parent, std::string name, std::string text, float size) {
    RectTransform& rect = RectTransform::Create(parent, std::move(name));
    rect.Stretch();
    return LabelOn(rect, std::move(text), size);
}

Text& ViewParts::LabelOn(RectTransform& rect, std::string text, float size) {
    Text& label = rect.Node().AddComponent<Text>();
    label.SetText(std::move(text));
    label.FontSize = size;
    label.Bold = true;
    // Thick enough to hold white type against a white sky.
    label.OutlineWidth = size >= 96 ? 7.0f : 4.0f;
    label.OutlineColor = OUTLINE;
    label.RaycastTarget = false;
    return label;
}

Image& ViewParts::Picture(RectTransform& rect, std::string_view sprite, ColorRGBA color,
                          ImageType type) {
    Image& image = rect.Node().AddComponent<Image>();
    image.SetSprite(SpriteLibrary::Get(sprite));
    image.Color = color;
    image.Type = type;
    image.RaycastTarget = false;
    return image;
}

Image& ViewParts::Backdrop(SceneNode& view) {
    RectTransform& back = RectTransform::Create(view, "Backdrop");
    back.Stretch();
    Canvas& below = back.Node().AddComponent<Canvas>();
    below.OverrideSorting = true;
    // The view must already have its Canvas, since the pointer is used unchecked. The order is
    // read once, here: a view at 30 gets its dim at 29, and a later change of the view's order
    // does not move it.
    below.SortOrder = view.GetComponent<Canvas>()->SortOrder - 1;
    Image& dim = Picture(back, SpriteLibrary::WHITE, BACKDROP);
    // Picture switches this off, so it has to be turned on again for the dim to block presses.
    dim.RaycastTarget = true;
    return dim;
}

Image& ViewParts::Panel(RectTransform& rect, ColorRGBA color) {
    // Sliced drawing keeps the rounded corners at their own size however far the rectangle
    // stretches.
    return Picture(rect, SpriteLibrary::ROUNDED_PANEL, color, ImageType::Sliced);
}

Button& ViewParts::ChunkyButton(RectTransform& rect, ColorRGBA face, ColorRGBA edge) {
    // The slab takes the presses, so the whole button does, face and edge alike.
    Panel(rect, edge).RaycastTarget = true;
    RectTransform& top = RectTransform::Create(rect.Node(), "Face");
    top.Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
    // Only the bottom side is raised, so the slab shows as a 12-unit strip under the face at any
    // button size.
    top.SetOffsets({0, EDGE_HEIGHT}, {0, 0});
    Image& faceImage = Panel(top, face);
    Button& button = rect.Node().AddComponent<Button>();
    button.TargetGraphic = faceImage;
    return button;
}

Sprite ViewParts::ChunkySprite(ColorRGBA face, ColorRGBA edge) {
    // The name doubles as the cache key, so a pair of colours already painted is returned before
    // any pixel work.
    const std::string name = "Chunky" + face.ToHexRGB() + edge.ToHexRGB();
    if (SpriteLibrary::Has(name)) return SpriteLibrary::Get(name);
    const Sprite panel = SpriteLibrary::Get(SpriteLibrary::ROUNDED_PANEL);
    const UITexture& shape = *panel.Texture;
    const int lift = static_cast<int>(EDGE_HEIGHT);
    // The panel's shape is laid down twice, the second time 12 rows higher. With a shape 64 rows
    // high the texture has 76: rows 0 to 11 can show only the edge, rows 64 to 75 only the face.
    auto texture = std::make_shared<UITexture>(name, shape.Width(), shape.Height() + lift);
    for (int y = 0; y < texture->Height(); ++y)
        for (int x = 0; x < shape.Width(); ++x) {
            const float under = y < shape.Height() ? shape.GetPixel(x, y).a : 0.0f;
            const float over = y >= lift ? shape.GetPixel(x, y - lift).a : 0.0f;
            // The face over the edge, each as much as the panel's shape covers.
            const float a = over + under * (1 - over);
            // Skipping uncovered pixels also keeps the division below away from zero.
            if (a <= 0) continue;
            // Where the face covers 0.5 over a full edge, a is 0.5 + 1 * 0.5 = 1, giving an
            // opaque, even mix of the two colours. Coverage replaces the alpha of the colours
            // passed in.
            texture->SetPixel(x, y, ColorRGBA::Lerp(edge, face, over / a).WithAlpha(a));
        }
    SpriteBorder border = panel.Border;
    // The lower border grows by the edge's height, so stretching leaves the strip and the face's
    // lower corners undistorted.
    border.Bottom += EDGE_HEIGHT;
    Sprite sprite = Sprite::FromTexture(name, std::move(texture), border);
    SpriteLibrary::Register(sprite);
    return sprite;
}

Button& ViewParts::SpriteButton(RectTransform& rect, const Sprite& sprite) {
    Image& image = rect.Node().AddComponent<Image>();
    image.SetSprite(sprite);
    image.Type = ImageType::Sliced;
    image.RaycastTarget = true;
    RectTransform& top = RectTransform::Create(rect.Node(), "Face");
    top.Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
    top.SetOffsets({0, EDGE_HEIGHT}, {0, 0});
    Button& button = rect.Node().AddComponent<Button>();
    // The target is the whole picture, edge included; in ChunkyButton it is the face alone. The
    // Face node here has no image and only places the content.
    button.TargetGraphic = image;
    return button;
}

SceneNode& ViewParts::Face(Button& button) {
    SceneNode* face = button.Node().Find("Face");
    // A button without a Face child takes its content on its own node.
    return face ? *face : button.Node();
}

SoundButton& ViewParts::SoundSwitch(RectTransform& rect) {
    Button& button = ChunkyButton(rect, PURPLE, PURPLE_EDGE);
    RectTransform& speaker = RectTransform::Create(Face(button), "Speaker");
    speaker.Stretch(12.0f);
    Image& icon = Picture(speaker, SpriteLibrary::SPEAKER, ColorRGBA::White());
    icon.PreserveAspect = true;
    SoundButton& sound = rect.Node().AddComponent<SoundButton>();
    sound.Icon = icon;
    // Outside a scene builder the switch is live before it has its icon.
    sound.Refresh();
    return sound;
}

} // namespace clawline
