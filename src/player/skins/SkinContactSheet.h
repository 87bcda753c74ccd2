#pragma once

#include <string_view>

namespace clawline {

class Scene;

/// Every skin at once, to check by eye that each reads by its outline: the top two rows show
/// the fourteen from the side as the shop does, the bottom two from behind and above as the
/// game camera sees the claw. Enum order, left to right, seven to a row.
class SkinContactSheet final {
public:
    SkinContactSheet() = delete;

    static constexpr std::string_view SCENE_NAME = "SkinSheet";

    static void Build(Scene& scene);
};

} // namespace clawline
