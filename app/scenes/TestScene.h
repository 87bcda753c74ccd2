#pragma once

#include "platform/core/ColorRGBA.h"

#include <functional>

namespace clawline {

class Scene;

/// The renderer's own scene, shown until the game's scenes take over: lit primitives, chunky
/// characters, a glowing chain that whips and settles, sky and fog, blob shadows and bursts.
/// It also dresses RenderSettings with the sky and fog below.
class TestScene final {
public:
    TestScene() = delete;

    static constexpr const char* NAME = "TestScene";
    static constexpr ColorRGBA SKY_TOP{0.22f, 0.52f, 0.95f, 1.0f};
    static constexpr ColorRGBA SKY_BOTTOM{0.74f, 0.88f, 1.0f, 1.0f};

    static void Build(Scene& scene);
    /// Built into the scene after its own content. The sample interface goes in here, from a
    /// layer that knows the interface (this library does not). Empty for nothing.
    static void SetOverlay(std::function<void(Scene&)> build);
};

} // namespace clawline
