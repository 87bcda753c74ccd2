/*
 * Works out after each physics step which collider pairs touch, and reports the pairs that have
 * just begun to. Gather turns Bullet's manifolds and the queued swept touches into candidates,
 * sorts them by pair, and compares them with the pairs from the previous step to fill the event
 * list. Deliver then walks that list and calls the handlers on both sides. Events and swept
 * touches hold object ids instead of pointers, because handlers may destroy colliders or nodes
 * before their turn comes.
 */
#include "platform/physics/ContactTracker.h"

#include "platform/physics/BulletConvert.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsQuery.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <btBulletDynamicsCommon.h>

namespace clawline {

namespace {

// Bullet keeps manifold points up to 2 cm apart; a pair begins to touch when one is this close
// (or the solver pushed on it). Once touching, it stays so while the manifold has points, so
// resting contacts do not flicker.
constexpr float CONTACT_OFFSET = 0.002f;

// The cast is unchecked, so only ids taken from colliders may be passed; callers test for null in
// case the object is gone.
Collider* ResolveCollider(ObjectId id) {
    return static_cast<Collider*>(Object::Resolve(id));
}

} // namespace

ContactTracker::ContactTracker() {
    // The lists are cleared and refilled rather than recreated, so steps within these sizes need
    // no allocation.
    _candidates.reserve(512);
    _touching.reserve(512);
    _nextTouching.reserve(512);
    _events.reserve(128);
    _swept.reserve(32);
}

void ContactTracker::AddSweptTouch(ObjectId mover, ObjectId other, Vec3 point, Vec3 normal) {
    _swept.push_back({mover, other, point, normal});
}

Vec3 ContactTracker::ContactVelocity(const Collider& c) {
    const Rigidbody* owner = c._owner;
    if (!owner || !owner->_inWorld) return Vec3::Zero();
    // A dynamic body's velocity has already been changed by the solver when contacts are gathered,
    // so the value saved before the step is used. Shapes without a body in the world count as
    // still.
    return owner->_kinematic ? FromBt(owner->_body->getLinearVelocity()) : owner->_preStepVelocity;
}

void ContactTracker::Gather(const PhysicsWorld& world, btCollisionDispatcher& dispatcher) {
    _candidates.clear();
    int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        int points = manifold->getNumContacts();
        // A manifold can exist for objects that are merely near each other, with no contact points
        // yet.
        if (points == 0) continue;
        int best = 0;
        float impulse = 0.0f;
        for (int j = 0; j < points; ++j) {
            const btManifoldPoint& p = manifold->getContactPoint(j);
            impulse = std::max(impulse, p.getAppliedImpulse());
            // The smallest distance is the deepest point, as overlap is negative. The impulse is
            // taken over all points, so a push at another point still counts for the pair.
            if (p.getDistance() < manifold->getContactPoint(best).getDistance()) best = j;
        }
        const btManifoldPoint& point = manifold->getContactPoint(best);
        Collider* a = PhysicsQuery::ColliderAt(manifold->getBody0(), point.m_index0);
        Collider* b = PhysicsQuery::ColliderAt(manifold->getBody1(), point.m_index1);
        if (!a || !b || a == b) continue;
        if (!world.LayersCollide(a->Node().Layer(), b->Node().Layer())) continue;
        PairCandidate candidate;
        // A point the solver pushed on is a contact even while still a hair apart: Bullet stops
        // an approaching body at the surface, in the step that sees it coming.
        candidate.Distance =
            impulse > 0.0f ? std::min(point.getDistance(), 0.0f) : point.getDistance();
        candidate.Normal = FromBt(point.m_normalWorldOnB);
        candidate.Point =
            FromBt((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f);
        // The lower key goes first so a pair has one identity whichever way round it is reported:
        // keys 7 and 3 become {3, 7}. The normal flips with the swap to keep pointing from B
        // towards A.
        if (a->_key > b->_key) {
            std::swap(a, b);
            candidate.Normal = -candidate.Normal;
        }
        candidate.Key = {a->_key, b->_key};
        candidate.A = a;
        candidate.B = b;
        _candidates.push_back(candidate);
    }
    auto placed = [&world](const Collider* c) {
        return c && c->_world == &world &&
               (c->_placement == Collider::Placement::Compound ||
                c->_placement == Collider::Placement::Standalone);
    };
    for (const SweptTouch& touch : _swept) {
        Collider* a = ResolveCollider(touch.Mover);
        Collider* b = ResolveCollider(touch.Other);
        // Swept touches were queued earlier by id, so either shape may have been destroyed or
        // taken out of this world since.
        if (!placed(a) || !placed(b) || a == b) continue;
        if (!world.LayersCollide(a->Node().Layer(), b->Node().Layer())) continue;
        PairCandidate candidate;
        candidate.Distance = -1.0f; // passed through: touching in this step
        candidate.Point = touch.Point;
        candidate.Normal = touch.Normal;
        if (a->_key > b->_key) {
            std::swap(a, b);
            candidate.Normal = -candidate.Normal;
        }
        candidate.Key = {a->_key, b->_key};
        candidate.A = a;
        candidate.B = b;
        _candidates.push_back(candidate);
    }
    _swept.clear();
    // Puts candidates of one pair side by side with the deepest first, so the loop below reads the
    // first of each run and skips the rest. A swept touch at -1 normally leads its run.
    std::sort(_candidates.begin(), _candidates.end(),
              [](const PairCandidate& x, const PairCandidate& y) {
                  return x.Key != y.Key ? x.Key < y.Key : x.Distance < y.Distance;
              });
    _nextTouching.clear();
    _events.clear();
    const std::size_t count = _candidates.size();
    for (std::size_t i = 0; i < count;) {
        const PairCandidate& deepest = _candidates[i];
        std::size_t next = i + 1;
        while (next < count && _candidates[next].Key == deepest.Key)
            ++next;
        // The search needs _touching sorted; it is, because keys are appended in candidate order.
        // At a distance of 0.01 a pair already touching stays in, while a new one is left out
        // until it reaches 0.002.
        bool was = std::binary_search(_touching.begin(), _touching.end(), deepest.Key);
        if (was || deepest.Distance <= CONTACT_OFFSET) {
            _nextTouching.push_back(deepest.Key);
            if (!was) {
                ContactEvent event;
                event.A = deepest.A->Id();
                event.B = deepest.B->Id();
                event.Trigger = deepest.A->IsTrigger() || deepest.B->IsTrigger();
                event.Point = deepest.Point;
                event.Normal = deepest.Normal;
                event.VelocityA = ContactVelocity(*deepest.A);
                event.VelocityB = ContactVelocity(*deepest.B);
                _events.push_back(event);
            }
        }
        i = next;
    }
    // A pair with no candidate in this step is dropped here, so its next touch raises a new event.
    _touching.swap(_nextTouching);
}

// Hands one side's message to every live component of a node, checking before each call that
// nothing a handler did has taken the node or either shape away.
void ContactTracker::DeliverToNode(ObjectId nodeId, ObjectId selfId, ObjectId otherId,
                                   const ContactEvent& event, bool sideA) {
    // Everything is looked up again on each pass, and components are reached by index, because a
    // handler may have changed the list or destroyed the node.
    for (std::size_t i = 0;; ++i) {
        auto* node = static_cast<SceneNode*>(Object::Resolve(nodeId));
        if (!node || !node->ActiveInHierarchy()) return;
        Collider* self = ResolveCollider(selfId);
        Collider* other = ResolveCollider(otherId);
        if (!self || !other || !self->IsActiveAndEnabled() || !other->IsActiveAndEnabled()) return;
        const auto& components = node->Components();
        if (i >= components.size()) return;
        Component* component = components[i].get();
        if (!component->IsActiveAndEnabled()) continue;
        if (event.Trigger) {
            component->OnTriggerEnter(*other);
            continue;
        }
        Collision collision;
        collision.OtherCollider = other;
        collision.OtherBody = other->AttachedRigidbody();
        collision.OtherNode = &other->Node();
        collision.ThisCollider = self;
        collision.Point = event.Point;
        collision.Normal = sideA ? event.Normal : -event.Normal;
        // Other minus self: if A moves at 3 towards a still B, A's side gets -3 and B's side gets
        // 3 along that direction.
        collision.RelativeVelocity =
            sideA ? event.VelocityB - event.VelocityA : event.VelocityA - event.VelocityB;
        component->OnCollisionEnter(collision);
    }
}

void ContactTracker::DeliverSide(const ContactEvent& event, bool sideA) {
    ObjectId selfId = sideA ? event.A : event.B;
    ObjectId otherId = sideA ? event.B : event.A;
    Collider* self = ResolveCollider(selfId);
    if (!self || !self->IsActiveAndEnabled()) return;
    ObjectId nodeId = self->Node().Id();
    Rigidbody* body = self->AttachedRigidbody();
    // Left empty when the body sits on the collider's own node, which would otherwise get the
    // message twice. Both node ids are taken before the first delivery, as its handlers may remove
    // the collider.
    ObjectId bodyNodeId = body && &body->Node() != &self->Node() ? body->Node().Id() : ObjectId{};
    DeliverToNode(nodeId, selfId, otherId, event, sideA);
    if (bodyNodeId) DeliverToNode(bodyNodeId, selfId, otherId, event, sideA);
}

void ContactTracker::Deliver() {
    _delivering = true;
    // The list is only rebuilt by the next gather, so handlers cannot disturb this walk.
    for (std::size_t i = 0; i < _events.size(); ++i) {
        ContactEvent event = _events[i];
        DeliverSide(event, true);
        DeliverSide(event, false);
    }
    _delivering = false;
}

} // namespace clawline
