/*
 * Runs a small shooter whose course follows from input, time steps and random draws. OnEnable
 * starts the Sparks routine, OnFrame turns input into aim, drift and shots, and OnPhysicsStep
 * pushes the player forward. Shots and sparks are nodes with a Projectile, which flies in physics
 * steps and destroys its node once its life runs out. Sparks and OnFrame draw from the same
 * generator, so the order of their draws shapes the run.
 */
#include "DemoGame.h"

#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"
#include "platform/time/TimedRoutine.h"
#include "platform/time/Wait.h"

#include <algorithm>

namespace clawline::test {

namespace {

class Projectile final : public Component {
public:
    Vec3 Velocity;
    float Life = 1.5f;

protected:
    void OnPhysicsStep() override {
        // The step uses the velocity from before gravity; swapping the two lines would change each
        // flight path.
        Node().SetLocalPosition(Node().LocalPosition() + Velocity * Time::DeltaTime());
        Velocity.y -= 9.81f * Time::DeltaTime();
    }
    void OnFrame() override {
        Life -= Time::DeltaTime();
        if (Life <= 0) GetScene().Destroy(Node());
    }
};

} // namespace

void Shooter::OnEnable() {
    StartRoutine(Sparks());
}

void Shooter::OnFocusChanged(bool focused) {
    ++_focusChanges;
    _paused = !focused;
}

void Shooter::OnFrame() {
    if (Input::GetKeyDown(KeyCode::Escape)) {
        ++_keys;
        _holdFire = !_holdFire;
    }
    // Losing focus stops aim and fire only: Escape is counted above, and OnPhysicsStep and Sparks
    // do not look at _paused.
    if (_paused) return;
    if (Input::GetPointer()) {
        // Turn towards the finger, at a pace that depends on the frame's length.
        Vec2 p = Input::PointerPosition();
        float yaw = (p.x - 270.0f) * 0.1f;
        Vec3 e = Node().LocalEulerAngles();
        // A frame of 0.1 s covers half the remaining angle; from 0.2 s on the factor stays at 1,
        // so a long frame cannot overshoot.
        e.y += (yaw - e.y) * std::min(1.0f, Time::DeltaTime() * 5.0f);
        Node().SetLocalEulerAngles(e);
        // Drift with the finger too, so every position of a drag leaves its mark.
        Node().SetLocalPosition(Node().LocalPosition() + Vec3{(p.x - 270.0f) * 0.001f, 0, 0});
    }
    if (Input::GetPointerUp() && !_holdFire) {
        ++_shots;
        SceneNode& shot = GetScene().CreateNode("Shot", &Node());
        auto& projectile = shot.AddComponent<Projectile>();
        projectile.Velocity = Node().Forward() * 12.0f + Random::InsideUnitSphere();
    }
}

void Shooter::OnPhysicsStep() {
    Node().SetLocalPosition(Node().LocalPosition() + Vec3{0, 0, 0.01f});
}

TimedRoutine Shooter::Sparks() {
    for (;;) {
        // Each round draws the wait, then the position, then the life.
        co_await Wait::Seconds(Random::Range(0.1f, 0.6f));
        SceneNode& spark = GetScene().CreateNode("Spark");
        spark.SetPosition(Random::InsideUnitSphere() * 5.0f);
        spark.AddComponent<Projectile>().Life = Random::Range(0.2f, 1.0f);
    }
}

void BuildDemoScene(Scene& scene) {
    scene.BeginBuild();
    SceneNode& level = scene.CreateNode("Level");
    level.AddComponent<LevelData>();
    SceneNode& exit = scene.CreateNode("Exit", &level);
    exit.SetTag("Exit");
    exit.SetLocalPosition({2, 3, 4});
    SceneNode& door = scene.CreateNode("Door", &exit);
    door.SetTag("Pull");
    door.SetLocalPosition({1, 0, 0});
    SceneNode& anchor = scene.CreateNode("Anchor", &level);
    anchor.SetTag("Pull");
    anchor.SetLayer(3);
    anchor.SetLocalPosition({-5, 0, 0});
    SceneNode& hidden = scene.CreateNode("Hidden", &level);
    hidden.SetTag("Pull");
    hidden.SetActive(false);
    SceneNode& player = scene.CreateNode("Player");
    player.AddComponent<Shooter>();
    scene.EndBuild();
}

std::optional<Vec3> DemoWorldToScreen(Vec3 world) {
    float depth = world.z + 10.0f;
    if (depth <= 0) return std::nullopt;
    // Depth does not scale x and y: {2, 3, 4} lands at 290, 510 with depth 14.
    return Vec3{270.0f + world.x * 10.0f, 480.0f + world.y * 10.0f, depth};
}

} // namespace clawline::test
