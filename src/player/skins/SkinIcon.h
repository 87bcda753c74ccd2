#pragma once

#include "platform/ui/Sprite.h"
#include "player/Rarity.h"
#include "player/SkinType.h"

#include <string_view>

namespace clawline {

class Scene;

/// The skins' icons: with a window, pictures of the models themselves, drawn off screen once per
/// run; headless (or before they are drawn), a round badge in the rarity's colour with the
/// skin's initials, painted in code.
class SkinIcon final {
public:
    SkinIcon() = delete;

    /// The badge's size.
    static constexpr int SIZE = 96;
    /// The pictures of the models: large enough for the unlock offer's big picture.
    static constexpr int RENDERED_SIZE = 256;

    /// The icon's sprite name: "Skin" followed by the skin's name.
    static std::string SpriteName(std::string_view skinName);
    /// The skin's picture when it has been drawn, else the badge, painted now; registered with
    /// the sprite library either way.
    static Sprite Make(SkinType type, std::string_view skinName, Rarity rarity);
    /// Draws every skin's model into its icon, from the side as the shop shows it, where a
    /// renderer can (a window); nothing headless. Scenes built afterwards take these icons. The
    /// models are made in `scene` for the moment of the drawing and gone at the frame's end.
    /// Returns how many icons were drawn.
    static int RenderFromModels(Scene& scene);
    /// The skin's icon is a picture of its model.
    static bool IsRendered(SkinType type);
};

} // namespace clawline
