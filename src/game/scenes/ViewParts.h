#pragma once

#include "platform/core/ColorRGBA.h"
#include "platform/ui/ImageGeometry.h"
#include "platform/ui/Sprite.h"

#include <string>
#include <string_view>

namespace clawline {

class Button;
class Image;
class RectTransform;
class SceneNode;
class SoundButton;
class Text;

/// The pieces the views are built from, in the game's look: bold white type with a dark edge,
/// rounded panels, buttons whose face sits on a darker bottom edge.
class ViewParts final {
public:
    ViewParts() = delete;

    static constexpr ColorRGBA PANEL{0.12f, 0.15f, 0.26f, 0.8f};
    static constexpr ColorRGBA OUTLINE{0.05f, 0.05f, 0.1f, 1.0f};
    /// The dim behind a view.
    static constexpr ColorRGBA BACKDROP{0.03f, 0.04f, 0.10f, 0.86f};
    static constexpr ColorRGBA GOLD{1.0f, 0.82f, 0.2f, 1.0f};
    static constexpr ColorRGBA GREEN{0.27f, 0.80f, 0.32f, 1.0f};
    static constexpr ColorRGBA GREEN_EDGE{0.12f, 0.48f, 0.17f, 1.0f};
    static constexpr ColorRGBA PURPLE{0.55f, 0.30f, 0.90f, 1.0f};
    static constexpr ColorRGBA PURPLE_EDGE{0.33f, 0.15f, 0.60f, 1.0f};

    /// A label over the whole parent; it never takes the pointer.
    static Text& Label(SceneNode& parent, std::string name, std::string text, float size);
    /// The same label on the rectangle's own node.
    static Text& LabelOn(RectTransform& rect, std::string text, float size);
    /// A picture on the rectangle's node; it never takes the pointer.
    static Image& Picture(RectTransform& rect, std::string_view sprite, ColorRGBA color,
                          ImageType type = ImageType::Simple);
    /// A full-screen dim over the play field on a view's own node; it takes the presses, so
    /// nothing behind an open view reacts to them. Its own place in the order, just under the
    /// view's, keeps it beneath the content whatever the order of the nodes.
    static Image& Backdrop(SceneNode& view);
    /// A rounded panel on the rectangle's node.
    static Image& Panel(RectTransform& rect, ColorRGBA color);
    /// A button of the rectangle: a face on a darker slab, pressed as one. Its content goes on
    /// the face (`Face`).
    static Button& ChunkyButton(RectTransform& rect, ColorRGBA face, ColorRGBA edge);
    /// The face of a ChunkyButton, where its caption and icons go.
    static SceneNode& Face(Button& button);
    /// The sound switch on the rectangle's node: a chunky button with a loudspeaker that shows
    /// and flips the player's sound switch.
    static SoundButton& SoundSwitch(RectTransform& rect);
    /// A chunky button's face and edge painted as one stretchable picture, for buttons that
    /// change their whole look by picture (the offer buttons); made once per pair of colours.
    static Sprite ChunkySprite(ColorRGBA face, ColorRGBA edge);
    /// A button drawn by one ChunkySprite picture, with a Face node for its content like
    /// ChunkyButton's. The picture is the button's image (`Image` on the rectangle's node).
    static Button& SpriteButton(RectTransform& rect, const Sprite& sprite);
};

} // namespace clawline
