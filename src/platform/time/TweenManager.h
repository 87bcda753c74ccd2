#pragma once

#include "platform/scene/Object.h"
#include "platform/time/Ease.h"
#include "platform/time/Tween.h"

#include <cstdint>
#include <deque>
#include <vector>

namespace clawline {

/// Owns and advances every tween of the engine. Records are pooled and hold their callbacks
/// inline, so making, running and ending tweens touches the heap only when more run at once
/// than ever before (and the pool starts with room for RESERVED_RECORDS).
class TweenManager final {
public:
    TweenManager();

    /// Records made up front, before the first frame: more tweens than this running at once
    /// grows the pool during play.
    static constexpr std::uint32_t RESERVED_RECORDS = 256;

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
        /// Reads the start value when play begins, then applies the eased fraction.
        TweenBody Body;
        TweenCallback<void()> Update;
        TweenCallback<void()> Complete;
    };

    Tween Create(ObjectId owner, float duration, TweenBody body);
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
