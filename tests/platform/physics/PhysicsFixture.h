#pragma once

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/time/Time.h"
#include "support/EngineFixture.h"

#include <memory>
#include <string>
#include <vector>

namespace clawline::test {

/// Records the contacts its node hears, by the other shape's node name.
class ContactProbe final : public Component {
public:
    std::vector<std::string> Triggers;
    std::vector<std::string> Collisions;
    Collision Last{};

    void OnTriggerEnter(Collider& other) override { Triggers.push_back(other.Node().Name()); }
    void OnCollisionEnter(const Collision& collision) override {
        Collisions.push_back(collision.OtherNode->Name());
        Last = collision;
    }
};

/// An engine with a physics world registered, and helpers to make bodies and shapes.
class PhysicsFixture : public EngineFixture {
protected:
    PhysicsFixture() : _world(std::make_unique<PhysicsWorld>(GetEngine())) {}
    ~PhysicsFixture() override { _world.reset(); }

    PhysicsWorld& World() { return *_world; }

    /// A new engine and a new world, as a new run would have.
    void RestartWithPhysics() {
        _world.reset();
        RestartEngine();
        _world = std::make_unique<PhysicsWorld>(GetEngine());
    }

    void StepPhysics(int steps = 1) {
        for (int i = 0; i < steps; ++i)
            _world->Step(Clock::FIXED_DELTA);
    }

    SceneNode& Node(const std::string& name, Vec3 position, SceneNode* parent = nullptr) {
        SceneNode& node = GetScene().CreateNode(name, parent);
        node.SetPosition(position);
        return node;
    }

    /// A static box: a shape without a body.
    SceneNode& StaticBox(const std::string& name, Vec3 position, Vec3 size = {1, 1, 1}) {
        SceneNode& node = Node(name, position);
        node.AddComponent<BoxCollider>(size);
        return node;
    }

    Rigidbody& Body(SceneNode& node, bool kinematic, bool gravity = true) {
        auto& body = node.AddComponent<Rigidbody>();
        body.SetKinematic(kinematic);
        body.SetUseGravity(gravity);
        return body;
    }

private:
    std::unique_ptr<PhysicsWorld> _world;
};

} // namespace clawline::test
