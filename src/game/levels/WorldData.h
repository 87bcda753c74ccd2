#pragma once

#include "game/levels/NodeTemplate.h"
#include "platform/core/ColorRGBA.h"

#include <memory>
#include <string>
#include <vector>

namespace clawline {

class Material;

/// One world of the catalogue: its look and its stages in play order.
struct WorldData {
    /// The sky drawn behind the world.
    std::shared_ptr<Material> SkyMaterial;
    ColorRGBA FogColor;
    /// Scenery made once at the game manager's position; empty for none.
    NodeTemplate BackgroundObjects;
    /// Name of the world's picture in the menu's world tracker.
    std::string WorldSprite;
    /// Stage templates; each copy's root carries a StageData.
    std::vector<NodeTemplate> Stages;
};

} // namespace clawline
