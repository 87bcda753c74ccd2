// Our physics step against a bare Bullet program stepping the same bodies: one level of the
// stress stage (a floor and 256 props, the movers sweeping) built once through PhysicsWorld and
// once straight in Bullet with its default parts. What ours adds is the scene sync, the pair
// filter and the contact reports. Prints both medians and their ratio at the end of the run.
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

using bench::PropMotion;
using bench::PropShape;
using bench::PropSpec;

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
    std::vector<std::pair<SceneNode*, PropSpec>> movers;
    for (const PropSpec& spec : bench::LevelProps()) {
        SceneNode& node = scene.CreateNode("Prop");
        node.SetPosition(spec.Position);
        if (spec.Shape == PropShape::Box)
            node.AddComponent<BoxCollider>(spec.Size);
        else
            node.AddComponent<SphereCollider>(spec.Size.x * 0.5f)
                .SetIsTrigger(spec.Motion == PropMotion::Trigger);
        if (spec.Motion == PropMotion::Trigger) node.AddComponent<TriggerListener>();
        if (spec.Motion == PropMotion::Dynamic) node.AddComponent<Rigidbody>();
        if (spec.Motion == PropMotion::Kinematic || spec.Motion == PropMotion::Mover)
            node.AddComponent<Rigidbody>().SetKinematic(true);
        if (spec.Motion == PropMotion::Mover) movers.emplace_back(&node, spec);
    }
    std::uint64_t step = 0;
    g_oursMedian = TimeSteps(state, [&] {
        for (std::size_t i = 0; i < movers.size(); ++i)
            movers[i].first->SetPosition(
                bench::MoverAt(movers[i].second, static_cast<int>(i), step));
        world.Step(Clock::FIXED_DELTA);
        ++step;
    });
    state.counters["bodies"] = static_cast<double>(world.BodyCount());
}
BENCHMARK(BM_OursLevelStep)->Unit(benchmark::kMicrosecond)->Iterations(3000);

/// The same level in Bullet alone, set up as a careful program would: static shapes as plain
/// collision objects, the sweepers kept awake, everything else free to sleep.
class BareLevel {
public:
    BareLevel() {
        _world.setGravity(btVector3(0, -9.81f, 0));
        AddStatic(std::make_unique<btBoxShape>(Half(bench::FLOOR_SIZE)), bench::FLOOR_POSITION,
                  false);
        for (const PropSpec& spec : bench::LevelProps()) {
            std::unique_ptr<btCollisionShape> shape;
            if (spec.Shape == PropShape::Box)
                shape = std::make_unique<btBoxShape>(Half(spec.Size));
            else
                shape = std::make_unique<btSphereShape>(spec.Size.x * 0.5f);
            if (spec.Motion == PropMotion::Static || spec.Motion == PropMotion::Trigger) {
                AddStatic(std::move(shape), spec.Position, spec.Motion == PropMotion::Trigger);
                continue;
            }
            bool dynamic = spec.Motion == PropMotion::Dynamic;
            btVector3 inertia(0, 0, 0);
            if (dynamic) shape->calculateLocalInertia(1.0f, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(dynamic ? 1.0f : 0.0f, nullptr,
                                                          shape.get(), inertia);
            info.m_startWorldTransform = Pose(spec.Position);
            auto body = std::make_unique<btRigidBody>(info);
            if (!dynamic) body->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
            if (spec.Motion == PropMotion::Mover) {
                body->setActivationState(DISABLE_DEACTIVATION);
                _movers.push_back({body.get(), spec});
            }
            _world.addRigidBody(body.get());
            _shapes.push_back(std::move(shape));
            _bodies.push_back(std::move(body));
        }
    }
    ~BareLevel() {
        for (auto& object : _objects)
            _world.removeCollisionObject(object.get());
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

private:
    static btVector3 Half(Vec3 size) { return {size.x * 0.5f, size.y * 0.5f, size.z * 0.5f}; }
    static btTransform Pose(Vec3 p) {
        return btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z));
    }
    void AddStatic(std::unique_ptr<btCollisionShape> shape, Vec3 position, bool trigger) {
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(shape.get());
        object->setWorldTransform(Pose(position));
        if (trigger) object->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
        _world.addCollisionObject(object.get());
        _shapes.push_back(std::move(shape));
        _objects.push_back(std::move(object));
    }

    btDefaultCollisionConfiguration _config;
    btCollisionDispatcher _dispatcher{&_config};
    btDbvtBroadphase _broadphase;
    btSequentialImpulseConstraintSolver _solver;
    btDiscreteDynamicsWorld _world{&_dispatcher, &_broadphase, &_solver, &_config};
    std::vector<std::unique_ptr<btCollisionShape>> _shapes;
    std::vector<std::unique_ptr<btCollisionObject>> _objects;
    std::vector<std::unique_ptr<btRigidBody>> _bodies;
    std::vector<std::pair<btRigidBody*, PropSpec>> _movers;
};

void BM_BareBulletLevelStep(benchmark::State& state) {
    BareLevel level;
    std::uint64_t step = 0;
    g_bareMedian = TimeSteps(state, [&] { level.Step(step++); });
}
BENCHMARK(BM_BareBulletLevelStep)->Unit(benchmark::kMicrosecond)->Iterations(3000);

} // namespace
} // namespace clawline

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (clawline::g_oursMedian > 0 && clawline::g_bareMedian > 0)
        std::printf("level step median: ours %.1f us, bare Bullet %.1f us, ratio %.3f\n",
                    clawline::g_oursMedian, clawline::g_bareMedian,
                    clawline::g_oursMedian / clawline::g_bareMedian);
    return 0;
}
