/*
 * Keeps a component's hooks in step with its state: creation, the enabled flag, destruction and
 * the node's activity combine into one live flag, and OnEnable or OnDisable runs when that flag
 * flips. Routines start only while it is set and are stopped when it clears. The scene runs
 * creation before syncing, and disabling before destruction.
 */
#include "platform/scene/Component.h"

#include "platform/core/Log.h"
#include "platform/core/TypeName.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/time/TimedRoutine.h"

#include <typeindex>
#include <unordered_map>

namespace clawline {

Scene& Component::GetScene() const {
    return _node->GetScene();
}

const std::string& Component::TypeName() const {
    // Demangling is slow and the names never change, so each type is worked out once.
    static std::unordered_map<std::type_index, std::string> cache;
    // Typeid on the dereferenced object gives the most derived class, not Component.
    const std::type_info& type = typeid(*this);
    auto it = cache.find(type);
    if (it == cache.end()) it = cache.emplace(type, TypeNameOf(type)).first;
    return it->second;
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    if (_node->Observed()) SceneNode::NoteObservedChange();
    SyncLive();
}

void Component::RunCreate() {
    if (_created || _destroyed) return;
    _created = true;
    OnCreate();
}

void Component::SyncLive() {
    bool shouldLive = _created && _enabled && !_destroyed && _node->ActiveInHierarchy();
    if (shouldLive == _live) return;
    // The flag flips before the hook so a hook that toggles us again re-enters cleanly.
    _live = shouldLive;
    if (shouldLive) {
        OnEnable();
        // OnEnable may have disabled the component again, hence the second look at the flag; once
        // started, re-enabling never queues another first frame.
        if (_live && !_started) GetScene().QueueFirstFrame(*this);
    } else {
        StopAllRoutines();
        OnDisable();
    }
}

void Component::RunDisable() {
    // Destroying a component and then its node reaches here twice; OnDisable still runs once.
    if (!_live) return;
    _live = false;
    StopAllRoutines();
    OnDisable();
}

void Component::RunDestroy() {
    // A component that never got OnCreate gets no OnDestroy either.
    if (_created) OnDestroy();
}

RoutineHandle Component::StartRoutine(TimedRoutine routine) {
    if (!_live) {
        Log::Warningf("Routine not started: {} on '{}' is not active", TypeName(), _node->Name());
        return {};
    }
    return Engine::Current().Routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle& handle) {
    // Without a current engine the handle is still cleared.
    if (Engine::HasCurrent()) Engine::Current().Routines().Stop(handle);
    handle = {};
}

void Component::StopAllRoutines() {
    if (Engine::HasCurrent()) Engine::Current().Routines().StopAll(Id());
}

} // namespace clawline
