#pragma once

// One level of the physics stress stage, as plain data, so the stage bench builds it through our
// physics and the bare-Bullet bench builds the very same bodies straight in Bullet.
#include "platform/core/Vec3.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace clawline::bench {

enum class PropShape { Box, Sphere };
enum class PropMotion {
    Static,    ///< walls and pillars
    Trigger,   ///< a static trigger volume someone listens to
    Dynamic,   ///< crates and balls, stacked in threes
    Kinematic, ///< platforms at rest on the floor
    Mover,     ///< kinematic sweepers the level moves every step
};

struct LevelProp {
    PropShape Shape = PropShape::Box;
    PropMotion Motion = PropMotion::Static;
    Vec3 Position{}; ///< in the level's space
    Vec3 Size{1, 1, 1};
    /// Never sleeps: a steady load of resting contacts, the same in any simulation of it.
    bool KeepAwake = false;
};

constexpr int PROPS_PER_LEVEL = 256;
/// Levels stand this far apart along x, so their bounds never meet.
constexpr float LEVEL_SPACING = 100.0f;
constexpr Vec3 FLOOR_POSITION{0, -0.5f, 0};
constexpr Vec3 FLOOR_SIZE{60, 1, 60};

/// The 256 props of a level: 16 walls and pillars, 16 triggers, 160 dynamic bodies in stacks of
/// three (every other stack kept awake, or all of them), 48 resting kinematic platforms and 16
/// movers.
inline std::vector<LevelProp> LevelProps(bool allAwake = false) {
    std::vector<LevelProp> props;
    props.reserve(PROPS_PER_LEVEL);
    for (int i = 0; i < 4; ++i) {
        float side = i < 2 ? -28.0f : 28.0f;
        props.push_back({PropShape::Box, PropMotion::Static,
                         i % 2 ? Vec3{side, 1.5f, 0} : Vec3{0, 1.5f, side},
                         i % 2 ? Vec3{1, 4, 56} : Vec3{56, 4, 1}});
    }
    for (int i = 0; i < 12; ++i)
        props.push_back({PropShape::Box,
                         PropMotion::Static,
                         {static_cast<float>(i % 6) * 8.0f - 20.0f, 1.5f, i < 6 ? 20.0f : -20.0f},
                         {1, 3, 1}});
    for (int i = 0; i < 16; ++i)
        props.push_back({PropShape::Sphere,
                         PropMotion::Trigger,
                         {static_cast<float>(i) * 3.0f - 22.5f, 0.75f, 7.0f},
                         {1.5f, 1.5f, 1.5f}});
    for (int i = 0; i < 160; ++i) {
        int column = i / 3;
        props.push_back({i % 2 ? PropShape::Box : PropShape::Sphere,
                         PropMotion::Dynamic,
                         {static_cast<float>(column % 9) * 2.5f - 10.0f,
                          0.5f + static_cast<float>(i % 3) * 1.02f,
                          static_cast<float>(column / 9) * 2.5f - 14.0f},
                         {1, 1, 1},
                         allAwake || column % 2 == 0});
    }
    for (int i = 0; i < 48; ++i)
        props.push_back({PropShape::Box,
                         PropMotion::Kinematic,
                         {static_cast<float>(i % 12) * 3.5f - 19.0f, 0.25f,
                          11.0f + static_cast<float>(i / 12) * 2.0f},
                         {1.5f, 0.5f, 1.5f}});
    for (int i = 0; i < 16; ++i)
        props.push_back({PropShape::Box,
                         PropMotion::Mover,
                         {0, 0.75f, static_cast<float>(i % 6) * 2.5f - 12.75f},
                         {0.5f, 1.5f, 0.6f}});
    return props;
}

/// Where mover `index` stands at `step`: sweeping to and fro along x between two rows of stacks.
inline Vec3 MoverAt(const LevelProp& mover, int index, std::uint64_t step) {
    float phase = static_cast<float>(step) * 0.01f + static_cast<float>(index) * 0.7f;
    return {mover.Position.x + std::sin(phase) * 12.0f, mover.Position.y, mover.Position.z};
}

} // namespace clawline::bench
