#pragma once

namespace clawline {

class Scene;
class SceneNode;

/// Builds the interface of the game scene: the event system and the UI root with its
/// controller and the nine views, each on its own canvas. Only the top bar starts open.
class ViewsBuilder final {
public:
    static SceneNode& Build(Scene& scene);
};

} // namespace clawline
