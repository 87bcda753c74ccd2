/*
 * Runs value animations from a pool of reusable records addressed by slot and generation. Create
 * takes a free slot and lists it as active; Tick then moves each active record through its delay,
 * start capture, loops and completion. Ending a tween merely clears its Active flag, and the sweep
 * at the end of Tick is what empties the record and frees the slot. That split lets callbacks kill
 * or create tweens while a walk over the active list is under way.
 */
#include "platform/time/TweenManager.h"

#include "platform/core/Mathf.h"

#include <algorithm>

namespace clawline {

TweenManager::TweenManager() {
    // One extra record because slot 0 is reserved: a default-made handle carries slot 0, and Get
    // answers null for it.
    _records.resize(RESERVED_RECORDS + 1);
    _free.reserve(RESERVED_RECORDS);
    // The lowest slot is handed out first, as when the pool grows one record at a time.
    for (std::uint32_t slot = RESERVED_RECORDS; slot >= 1; --slot)
        _free.push_back(slot);
    _active.reserve(RESERVED_RECORDS);
}

Tween TweenManager::Create(ObjectId owner, float duration, TweenBody body) {
    std::uint32_t slot;
    if (!_free.empty()) {
        slot = _free.back();
        _free.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(_records.size());
        _records.emplace_back();
    }
    Record& r = _records[slot];
    std::uint32_t generation = r.Generation;
    // Field by field: a fresh Record{} would be a temporary of the whole record, callbacks
    // and all, for every tween made.
    r.Generation = generation;
    r.Active = true;
    r.Started = false;
    r.Owner = owner;
    r.Target = ObjectId{};
    // A negative duration becomes 0, which Tick treats as finishing on its first played update.
    r.Duration = std::max(duration, 0.0f);
    r.Delay = 0;
    r.DelayElapsed = 0;
    r.Elapsed = 0;
    r.Loops = 1;
    r.CompletedLoops = 0;
    r.Loop = LoopType::Restart;
    r.Curve = Ease::OutQuad;
    r.RealTime = false;
    r.Snapping = false;
    r.Directional = 0;
    r.Body = std::move(body);
    r.Update = nullptr;
    r.Complete = nullptr;
    _active.push_back(slot);
    return Tween(slot, generation);
}

// Null once the tween has ended, even before its slot is swept, and also after the slot was
// reused, since the generation then differs.
TweenManager::Record* TweenManager::Get(std::uint32_t slot, std::uint32_t generation) {
    if (slot == 0 || slot >= _records.size()) return nullptr;
    Record& r = _records[slot];
    return r.Active && r.Generation == generation ? &r : nullptr;
}

const TweenManager::Record* TweenManager::Get(std::uint32_t slot, std::uint32_t generation) const {
    return const_cast<TweenManager*>(this)->Get(slot, generation);
}

bool TweenManager::TiesAlive(const Record& r) {
    return (!r.Owner || Object::Resolve(r.Owner)) && (!r.Target || Object::Resolve(r.Target));
}

bool TweenManager::TiedTo(const Record& r, ObjectId target) {
    if (!target) return !r.Owner && !r.Target;
    return r.Owner == target || r.Target == target;
}

void TweenManager::Release(std::uint32_t slot) {
    Record& r = _records[slot];
    // Outdates every handle to the finished tween before the slot can be handed out again.
    ++r.Generation;
    // Dropping the callbacks now frees whatever they captured.
    r.Body = nullptr;
    r.Update = nullptr;
    r.Complete = nullptr;
    _free.push_back(slot);
}

// Marks and leaves the rest to the sweep: the callbacks must stay in place because one of them may
// be running right now.
void TweenManager::Finish(Record& r) {
    r.Active = false;
    _activeDirty = true;
}

void TweenManager::Kill(std::uint32_t slot, bool complete) {
    Record& r = _records[slot];
    if (!r.Active) return;
    if (complete && TiesAlive(r)) {
        // Killed before play began, the body has no start value yet, and it needs one to work out
        // what to apply.
        if (!r.Started && r.Body) r.Body(TweenStep::Capture, 0.0f, false);
        // An even number of Yoyo loops ends where it began: with 2 loops the value goes out and
        // back, so the end fraction is 0. Endless tweens end at 1.
        bool backwards = r.Loop == LoopType::Yoyo && r.Loops > 0 && r.Loops % 2 == 0;
        if (r.Body) r.Body(TweenStep::Apply, backwards ? 0.0f : 1.0f, r.Snapping);
        // Finished before the callback runs, so a Kill from inside it returns early and completion
        // can't run twice.
        Finish(r);
        if (r.Complete) r.Complete();
        return;
    }
    Finish(r);
}

void TweenManager::KillAll(bool complete) {
    // By index with the size read anew, as completion callbacks may append tweens; those are
    // killed too.
    for (std::size_t i = 0; i < _active.size(); ++i)
        Kill(_active[i], complete);
}

int TweenManager::KillTarget(ObjectId target, bool complete) {
    int killed = 0;
    for (std::size_t i = 0; i < _active.size(); ++i) {
        Record& r = _records[_active[i]];
        if (r.Active && TiedTo(r, target)) {
            Kill(_active[i], complete);
            ++killed;
        }
    }
    return killed;
}

std::size_t TweenManager::ActiveCount() const {
    std::size_t n = 0;
    // Ended tweens stay listed until the next sweep, so the list's size would count too many.
    for (std::uint32_t slot : _active)
        n += _records[slot].Active ? 1 : 0;
    return n;
}

void TweenManager::Tick(float gameDelta, float realDelta) {
    // Tweens made by callbacks during this walk start moving next frame.
    const std::size_t count = _active.size();
    for (std::size_t i = 0; i < count; ++i) {
        Record& r = _records[_active[i]];
        if (!r.Active) continue;
        if (!TiesAlive(r)) {
            Finish(r); // what it was tied to is gone: end quietly
            continue;
        }
        float dt = r.RealTime ? realDelta : gameDelta;
        if (r.DelayElapsed < r.Delay) {
            r.DelayElapsed += dt;
            if (r.DelayElapsed < r.Delay) continue;
            // Only the time past the delay counts as play: with a 0.5 delay, 0.48 elapsed and a
            // 0.05 step, 0.03 is left.
            dt = r.DelayElapsed - r.Delay;
        }
        if (!r.Started) {
            r.Started = true;
            if (r.Body) r.Body(TweenStep::Capture, 0.0f, false);
        }
        r.Elapsed += dt;
        bool finished = false;
        // Handled apart because subtracting a zero duration would never bring the loop below to an
        // end. Loop counts are ignored here.
        if (r.Duration <= 0.0f) {
            r.Elapsed = 0;
            finished = true;
        } else {
            // One long step may cross several loops: duration 1, 3 loops, elapsed 2.2 leaves 0.2
            // with 2 loops completed. The last loop isn't added to CompletedLoops, so its parity
            // still gives that loop's direction.
            while (r.Elapsed >= r.Duration) {
                if (r.Loops >= 0 && r.CompletedLoops + 1 >= r.Loops) {
                    r.Elapsed = r.Duration;
                    finished = true;
                    break;
                }
                r.Elapsed -= r.Duration;
                ++r.CompletedLoops;
            }
        }
        float t = r.Duration > 0.0f ? r.Elapsed / r.Duration : 1.0f;
        bool backwards = r.Loop == LoopType::Yoyo && (r.CompletedLoops % 2) == 1;
        r.Directional = backwards ? 1.0f - t : t;
        // Eased after the direction is applied, so a returning loop retraces the outward curve.
        if (r.Body) r.Body(TweenStep::Apply, EaseValue(r.Curve, r.Directional), r.Snapping);
        // Callbacks may kill this tween or make new ones; the deque keeps `r` valid.
        if (r.Update && r.Active) r.Update();
        if (finished && r.Active) {
            Finish(r);
            if (r.Complete) r.Complete();
        }
    }
    if (_activeDirty) {
        _activeDirty = false;
        std::erase_if(_active, [this](std::uint32_t slot) {
            if (_records[slot].Active) return false;
            Release(slot);
            return true;
        });
    }
}

} // namespace clawline
