#pragma once

#include <string_view>

namespace clawline {

class Scene;

/// Enemies side by side, to check by eye that each kind reads at once from the game camera and
/// that every face says what it should.
class EnemyContactSheet final {
public:
    EnemyContactSheet() = delete;

    static constexpr std::string_view KINDS_SCENE = "EnemySheet";
    static constexpr std::string_view FACES_SCENE = "FaceSheet";

    /// Every kind in a row on a sand floor, seen from the height and tilt of the game camera:
    /// walker, puncher, runner, shield bearer, rocket enemy, friend and the crowned boss. Made
    /// for a wide picture (1280 x 720).
    static void BuildKinds(Scene& scene);
    /// Twelve heads close up, one per expression in enum order, four to a row.
    static void BuildFaces(Scene& scene);
};

} // namespace clawline
