#pragma once

#include "platform/core/ColorRGBA.h"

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
};

} // namespace clawline
