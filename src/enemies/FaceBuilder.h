#pragma once

namespace clawline {

class FaceExpressionHandler;
class Scene;
class SceneNode;

/// Draws an enemy's face on the front of its head: two big eyes, brows and a mouth for each of
/// the twelve expressions (and a few extras: tears, blushes, hearts, a sleeper's Z), all made
/// from shapes and switched by the face's animation controller.
class FaceBuilder final {
public:
    FaceBuilder() = delete;

    /// The head's radius the face is drawn for; a face on a larger head is scaled up.
    static constexpr float HEAD_RADIUS = 0.39f;

    /// A "Face" node under head, centred on the head's middle (facing its +z), with the face's
    /// animation controller and the handler that drives it.
    static FaceExpressionHandler& Build(Scene& scene, SceneNode& head);
};

} // namespace clawline
