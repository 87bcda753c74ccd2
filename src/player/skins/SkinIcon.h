#pragma once

#include "platform/ui/Sprite.h"
#include "player/Rarity.h"
#include "player/SkinType.h"

#include <string_view>

namespace clawline {

/// The skin icons painted in code: a round badge in the rarity's colour with the skin's
/// initials, until icons rendered from the models replace them.
class SkinIcon final {
public:
    SkinIcon() = delete;

    static constexpr int SIZE = 96;

    /// The icon's sprite name: "Skin" followed by the skin's name.
    static std::string SpriteName(std::string_view skinName);
    /// Paints the icon, registers it with the sprite library and returns it.
    static Sprite Make(SkinType type, std::string_view skinName, Rarity rarity);
};

} // namespace clawline
