#pragma once

namespace clawline {

class Scene;

/// The first scene (build index 0): the start-up objects, a title and a progress bar that
/// follows the background load of the game scene.
class LoadingSceneBuilder final {
public:
    static constexpr const char* SCENE_NAME = "Loading";
    /// Seconds of real time between two app-open ads on returns from the background.
    static constexpr float APP_OPEN_FOREGROUND_DELAY = 30.0f;
    static void Build(Scene& scene);
};

} // namespace clawline
