#pragma once

#include "platform/scene/Ref.h"

namespace clawline {

class Button;
class Canvas;
class Image;
class Scene;
class SceneNode;
class Slider;
class Text;

/// The widgets of the sample screen, for a test scene to poke at.
struct SampleScreenParts {
    Ref<Canvas> ScreenCanvas;
    Ref<Image> Panel;
    Ref<Button> PlayButton;
    Ref<Text> CoinLabel;
    Ref<Image> Dial;
    Ref<Slider> Progress;
};

/// A screen that shows every kind of widget at once, to look at the renderer's output: a
/// rounded panel, a title with an outline, a coin label with the inline coin, a radial dial
/// that fills and empties, a progress bar, a pulsing green button that adds coins when
/// clicked, and a row of the procedural icons.
class SampleScreen final {
public:
    SampleScreen() = delete;

    /// Builds under parent (a new root when null) and adds an event system when the scene
    /// has none. Safe inside a scene builder.
    static SampleScreenParts Build(Scene& scene, SceneNode* parent = nullptr);
};

} // namespace clawline
