#pragma once

namespace clawline {

class SceneNode;
class UIViewShop;

/// The skin shop as a scene editor would lay it out: the claw shows in the upper part of the
/// screen (the camera moves to CamPos, a pose under the claw), the colour button beside it,
/// and in a panel along the bottom the three tabs, the grid of skins and the unlock buttons.
class ShopBuilder final {
public:
    ShopBuilder() = delete;

    static void Build(UIViewShop& view, SceneNode& safeArea);
};

} // namespace clawline
