#pragma once

#include "player/SkinType.h"

#include <string_view>

namespace clawline {

class Scene;
class SceneNode;

/// The fourteen claw heads, made from the built-in shapes. Each model points its business end
/// along +z (the way the claw flies), is about a claw head across (0.9 m), sits on the skin
/// parent's origin and carries its ClawSkin: rarity, tinted renderer, icon, chain look and
/// colour settings. Every one is built to read by its outline alone, from the game camera
/// behind and above as well as from the side in the shop.
class SkinModels final {
public:
    SkinModels() = delete;

    /// The skin's name as the player reads it in the shop.
    static std::string_view Name(SkinType type);

    /// One skin model as a new child of skinParent (or a root), hidden unless it is Default.
    static SceneNode& BuildSkinModel(Scene& scene, SceneNode* skinParent, SkinType type);

    /// All fourteen as children of skinParent in enum order, only the default one shown.
    static void BuildAllSkins(Scene& scene, SceneNode& skinParent);
};

} // namespace clawline
