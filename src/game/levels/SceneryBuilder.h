#pragma once

#include "game/levels/LevelDefs.h"
#include "platform/core/ColorRGBA.h"
#include "platform/core/Vec3.h"
#include "platform/graphics/Mesh.h"

#include <map>
#include <memory>
#include <string>
#include <utility>

namespace clawline {

class Material;
class Scene;
class SceneNode;

/// What sets a world apart and never takes part in play: the sheet of ground, water or lava out
/// to the horizon, the plinths the floors stand on, and the scenery around the lane. Looks only,
/// no colliders, and built from the shared primitive meshes with one material per colour, so a
/// skyline of a hundred towers is a few meshes and materials repeated.
class SceneryBuilder final {
public:
    /// The materials of one build, one per colour and glow.
    class Paints final {
    public:
        const std::shared_ptr<Material>& Get(ColorRGBA color, bool glow = false);

    private:
        std::map<std::pair<std::string, bool>, std::shared_ptr<Material>> _byColor;
    };

    /// Metres the surface sheet reaches on every side: past the far end of the fog.
    static constexpr float SURFACE_EXTENT = 1600;
    /// Where the sheet is centred along +z: about the middle of a stage.
    static constexpr float SURFACE_CENTRE_Z = 100;
    /// Plinths deeper than this stop; the fog hides their foot.
    static constexpr float MAX_PLINTH_DEPTH = 80;

    /// A scenery piece of the look under node, its foot at the node's origin and size its extent.
    /// A transparent glow colour lights nothing.
    static void BuildScenery(Scene& scene, SceneNode& node, SceneryLook look, Vec3 size,
                             ColorRGBA body, ColorRGBA glow, Paints& paints);
    static SceneNode& BuildSurface(Scene& scene, SceneNode& parent, const WorldDef& world,
                                   Paints& paints);
    /// The surface's colour: its own, or the default of its look.
    static ColorRGBA SurfaceColour(const WorldDef& world);
    /// A plinth under a floor of the given size whose node stands at floorY (world height of the
    /// floor's centre), down to the world's surface; nothing when the floor is not above it.
    static void BuildPlinth(Scene& scene, SceneNode& floor, Vec3 size, float floorY,
                            const WorldDef& world, Paints& paints);

private:
    static SceneNode& Part(Scene& scene, SceneNode& node, PrimitiveType shape, Vec3 scale,
                           Vec3 offset, const std::shared_ptr<Material>& paint);
};

} // namespace clawline
