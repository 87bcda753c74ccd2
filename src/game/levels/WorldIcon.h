#pragma once

#include "platform/ui/Sprite.h"

namespace clawline {

struct WorldDef;

/// A world's picture for the menu's world tracker, painted from the world itself: a round view
/// of its sky, its ground and the skyline of its scenery, in its own colours.
class WorldIcon final {
public:
    WorldIcon() = delete;

    static constexpr int SIZE = 128;

    /// Paints the picture of the world under its Icon name and registers it with the sprite
    /// library, unless the library already has a picture of that name. Nothing for no name.
    static Sprite Make(const WorldDef& world);
};

} // namespace clawline
