#pragma once

#include <string_view>

namespace clawline {

class Scene;

/// Every skin at once, to check by eye that each reads by its outline: the top half shows the
/// fourteen from the side as the shop does, the bottom half from behind and above as the game
/// camera sees the claw. Enum order, left to right, as many to a row as suits the window's
/// shape, sized so that all of them fit.
class SkinContactSheet final {
public:
    SkinContactSheet() = delete;

    static constexpr std::string_view SCENE_NAME = "SkinSheet";

    static void Build(Scene& scene);
};

} // namespace clawline
