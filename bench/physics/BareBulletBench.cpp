// Our physics step against a bare Bullet program stepping the same bodies: one level of the
// stress stage (a floor and 256 props, the movers sweeping) built once through PhysicsWorld and
// once straight in Bullet with its default parts. What ours adds is the scene sync, the pair
// filter and the contact reports. Prints both medians and their ratio at the end of the run.
#include "BenchMain.h"
#include "StageLayout.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/time/Time.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace clawline {
namespace {

using bench::LevelProp;
using bench::PropMotion;
using bench::PropShape;

// Every stack awake: two simulations that let bodies sleep settle a little differently, and
// the one with more awake bodies does more of Bullet's own work; kept awake, both do the same.
constexpr bool ALL_AWAKE = true;

double g_oursMedian = 0.0;
double g_bareMedian = 0.0;

class TriggerListener final : public Component {
public:
    void OnTriggerEnter(Collider& /*other*/) override {}
};

/// Times `runStep` per call after 300 warm steps; returns the median in microseconds.
template <typename Step> double TimeSteps(benchmark::State& state, Step&& runStep) {
    for (int i = 0; i < 300; ++i)
        runStep();
    std::vector<double> micros;
    micros.reserve(1 << 16);
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        runStep();
        micros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                .count());
    }
    std::sort(micros.begin(), micros.end());
    double median = micros.empty() ? 0.0 : micros[micros.size() / 2];
    state.counters["median_us"] = median;
    return median;
}

void BM_OursLevelStep(benchmark::State& state) {
    Log::SetEchoToStderr(false);
    Engine engine;
    PhysicsWorld world(engine);
    Scene& scene = engine.GetScene();
    SceneNode& floor = scene.CreateNode("Floor");
    floor.SetPosition(bench::FLOOR_POSITION);
    floor.AddComponent<BoxCollider>(bench::FLOOR_SIZE);
    std::vector<std::pair<SceneNode*, LevelProp>> movers;
    for (const LevelProp& prop : bench::LevelProps(ALL_AWAKE)) {
        SceneNode& node = scene.CreateNode("Prop");
        node.SetPosition(prop.Position);
        if (prop.Shape == PropShape::Box)
            node.AddComponent<BoxCollider>(prop.Size);
        else
            node.AddComponent<SphereCollider>(prop.Size.x * 0.5f)
                .SetIsTrigger(prop.Motion == PropMotion::Trigger);
        if (prop.Motion == PropMotion::Trigger) node.AddComponent<TriggerListener>();
        if (prop.Motion == PropMotion::Dynamic)
            node.AddComponent<Rigidbody>().SetSleepingAllowed(!prop.KeepAwake);
        if (prop.Motion == PropMotion::Kinematic || prop.Motion == PropMotion::Mover)
            node.AddComponent<Rigidbody>().SetKinematic(true);
        if (prop.Motion == PropMotion::Mover) movers.emplace_back(&node, prop);
    }
    std::uint64_t step = 0;
    g_oursMedian = TimeSteps(state, [&] {
        for (std::size_t i = 0; i < movers.size(); ++i)
            movers[i].first->SetPosition(
                bench::MoverAt(movers[i].second, static_cast<int>(i), step));
        world.Step(Clock::FIXED_DELTA);
        ++step;
    });
    int awake = 0;
    for (Rigidbody* body : scene.FindComponents<Rigidbody>())
        awake += body->IsSleeping() ? 0 : 1;
    state.counters["awake"] = awake;
}
BENCHMARK(BM_OursLevelStep)->Unit(benchmark::kMicrosecond)->Iterations(3000);

/// The same level in Bullet alone, set up as Bullet's examples do: static shapes as massless
/// bodies, the sweepers kept awake, everything else free to sleep.
class BareLevel {
public:
    BareLevel() {
        _world.setGravity(btVector3(0, -9.81f, 0));
        AddStatic(std::make_unique<btBoxShape>(Half(bench::FLOOR_SIZE)), bench::FLOOR_POSITION,
                  false);
        for (const LevelProp& prop : bench::LevelProps(ALL_AWAKE)) {
            std::unique_ptr<btCollisionShape> shape;
            if (prop.Shape == PropShape::Box)
                shape = std::make_unique<btBoxShape>(Half(prop.Size));
            else
                shape = std::make_unique<btSphereShape>(prop.Size.x * 0.5f);
            if (prop.Motion == PropMotion::Static || prop.Motion == PropMotion::Trigger) {
                AddStatic(std::move(shape), prop.Position, prop.Motion == PropMotion::Trigger);
                continue;
            }
            bool dynamic = prop.Motion == PropMotion::Dynamic;
            btVector3 inertia(0, 0, 0);
            if (dynamic) shape->calculateLocalInertia(1.0f, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(dynamic ? 1.0f : 0.0f, nullptr,
                                                          shape.get(), inertia);
            info.m_startWorldTransform = Pose(prop.Position);
            auto body = std::make_unique<btRigidBody>(info);
            if (!dynamic) body->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
            // Our bodies' default angular drag, so both simulations move alike.
            if (dynamic) body->setDamping(0.0f, 0.05f);
            if (prop.KeepAwake) body->setActivationState(DISABLE_DEACTIVATION);
            if (prop.Motion == PropMotion::Mover) {
                body->setActivationState(DISABLE_DEACTIVATION);
                _movers.push_back({body.get(), prop});
            }
            _world.addRigidBody(body.get());
            _shapes.push_back(std::move(shape));
            _bodies.push_back(std::move(body));
        }
    }
    ~BareLevel() {
        for (auto& body : _bodies)
            _world.removeRigidBody(body.get());
    }
    BareLevel(const BareLevel&) = delete;
    BareLevel& operator=(const BareLevel&) = delete;

    void Step(std::uint64_t step) {
        for (std::size_t i = 0; i < _movers.size(); ++i)
            _movers[i].first->setWorldTransform(
                Pose(bench::MoverAt(_movers[i].second, static_cast<int>(i), step)));
        _world.stepSimulation(Clock::FIXED_DELTA, 0, Clock::FIXED_DELTA);
    }

    int Awake() const {
        int awake = 0;
        for (const auto& body : _bodies)
            awake += !body->isStaticObject() && body->isActive() ? 1 : 0;
        return awake;
    }

private:
    static btVector3 Half(Vec3 size) { return {size.x * 0.5f, size.y * 0.5f, size.z * 0.5f}; }
    static btTransform Pose(Vec3 p) {
        return btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z));
    }
    // A massless body, as Bullet's own examples make static things: the world puts it to sleep
    // on joining, so pairs of it with sleeping bodies are not tested.
    void AddStatic(std::unique_ptr<btCollisionShape> shape, Vec3 position, bool trigger) {
        btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, shape.get());
        info.m_startWorldTransform = Pose(position);
        auto body = std::make_unique<btRigidBody>(info);
        if (trigger)
            body->setCollisionFlags(body->getCollisionFlags() |
                                    btCollisionObject::CF_NO_CONTACT_RESPONSE);
        _world.addRigidBody(body.get());
        _shapes.push_back(std::move(shape));
        _bodies.push_back(std::move(body));
    }

    btDefaultCollisionConfiguration _config;
    btCollisionDispatcher _dispatcher{&_config};
    btDbvtBroadphase _broadphase;
    btSequentialImpulseConstraintSolver _solver;
    btDiscreteDynamicsWorld _world{&_dispatcher, &_broadphase, &_solver, &_config};
    std::vector<std::unique_ptr<btCollisionShape>> _shapes;
    std::vector<std::unique_ptr<btRigidBody>> _bodies;
    std::vector<std::pair<btRigidBody*, LevelProp>> _movers;
};

void BM_BareBulletLevelStep(benchmark::State& state) {
    BareLevel level;
    std::uint64_t step = 0;
    g_bareMedian = TimeSteps(state, [&] { level.Step(step++); });
    state.counters["awake"] = level.Awake();
}
BENCHMARK(BM_BareBulletLevelStep)->Unit(benchmark::kMicrosecond)->Iterations(3000);

} // namespace
} // namespace clawline

int main(int argc, char** argv) {
    if (int status = clawline::RunBenchmarks(argc, argv)) return status;
    if (clawline::g_oursMedian > 0 && clawline::g_bareMedian > 0)
        std::printf("level step median: ours %.1f us, bare Bullet %.1f us, ratio %.3f\n",
                    clawline::g_oursMedian, clawline::g_bareMedian,
                    clawline::g_oursMedian / clawline::g_bareMedian);
    return 0;
}
