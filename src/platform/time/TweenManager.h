#pragma once

#include "platform/scene/Object.h"
#include "platform/time/Ease.h"
#include "platform/time/Tween.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

namespace clawline {

/// Owns and advances every tween of the engine. Records are pooled: a warm manager advances
/// tweens without touching the heap; callbacks are allocated once, when a tween is made.
class TweenManager final {
public:
    TweenManager();

    struct Record {
        std::uint32_t Generation = 1;
        bool Active = false;
        bool Started = false;
        /// The object the tween was made on; set once, so SetTarget cannot untie the tween from
        /// what its callbacks write to.
        ObjectId Owner;
        /// One more object SetTarget tied the tween to.
        ObjectId Target;
        float Duration = 0;
        float Delay = 0;
        float DelayElapsed = 0;
        float Elapsed = 0; ///< within the current loop
        int Loops = 1;     ///< -1 endless
        int CompletedLoops = 0;
        LoopType Loop = LoopType::Restart;
        Ease Curve = Ease::OutQuad;
        bool RealTime = false;
        bool Snapping = false;
        float Directional = 0;
        std::function<void()> Capture;          ///< reads the start value when play begins
        std::function<void(float, bool)> Apply; ///< eased fraction, snapping
        std::function<void()> Update;
        std::function<void()> Complete;
    };

    Tween Create(ObjectId owner, float duration, std::function<void()> capture,
                 std::function<void(float, bool)> apply);
    Record* Get(std::uint32_t slot, std::uint32_t generation);
    const Record* Get(std::uint32_t slot, std::uint32_t generation) const;
    void Kill(std::uint32_t slot, bool complete);
    void KillAll(bool complete);
    int KillTarget(ObjectId target, bool complete);
    std::size_t ActiveCount() const;

    /// Advances every tween by its clock's delta (step 4 of the frame).
    void Tick(float gameDelta, float realDelta);

private:
    /// Neither the owner nor the target has been freed.
    static bool TiesAlive(const Record& r);
    /// Owned by or tied to `target`; an empty id finds the tweens tied to nothing.
    static bool TiedTo(const Record& r, ObjectId target);
    void Release(std::uint32_t slot);
    void Finish(Record& r);

    std::deque<Record> _records; ///< index 0 unused; a deque keeps records put as it grows
    std::vector<std::uint32_t> _free;
    std::vector<std::uint32_t> _active;
    bool _activeDirty = false;
};

} // namespace clawline
