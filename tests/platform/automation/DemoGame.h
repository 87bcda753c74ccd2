#pragma once

#include "platform/automation/AutomationContext.h"
#include "platform/scene/Component.h"

#include <optional>

namespace clawline::test {

/// Marks the level root, as the game's level data does.
class LevelData final : public Component {};

/// A small game that depends on everything a replay must reproduce: the pointer (aims and
/// fires), the frame delta and game time (movement, a timed routine), the physics steps and
/// the random generator (spread of shots, sparks), and nodes made and destroyed on the way.
class Shooter final : public Component {
public:
    int ShotsFired() const { return _shots; }
    int Focus() const { return _focusChanges; }
    /// Escape presses seen; each one holds the fire or lets it go again.
    int Keys() const { return _keys; }

    void OnFocusChanged(bool focused) override;

protected:
    void OnEnable() override;
    void OnFrame() override;
    void OnPhysicsStep() override;

private:
    TimedRoutine Sparks();

    int _shots = 0;
    int _focusChanges = 0;
    int _keys = 0;
    bool _paused = false;
    bool _holdFire = false;
};

/// Builds the demo scene:
///   Level (LevelData)
///     Exit (tag Exit) / Door (tag Pull)
///     Anchor (tag Pull, layer 3)
///     Hidden (tag Pull, inactive)
///   Player (Shooter, at 0,0,0 facing +z)
void BuildDemoScene(Scene& scene);

/// A camera 10 m behind the origin looking down +z: 10 px a metre, centred on a 540 x 960 screen.
std::optional<Vec3> DemoWorldToScreen(Vec3 world);
constexpr ScreenSize DEMO_SCREEN{540, 960};

} // namespace clawline::test
