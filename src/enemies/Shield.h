#pragma once

#include "enemies/Throwable.h"
#include "platform/time/Tween.h"

namespace clawline {

/// The shield an enemy holds up. The claw can strip it from its bearer and throw it; until it is
/// thrown, whatever strikes it only jolts it.
class Shield final : public Throwable {
public:
    static constexpr float JOLT_TIME = 0.05f;
    static constexpr float JOLT_STRENGTH = 0.05f;

    /// In place of the throwable's rule: a jolt while held, disarmed by a landing once thrown.
    void OnCollisionEnter(const Collision& collision) override;

protected:
    void OnDestroy() override;

private:
    Tween _jolt;
};

} // namespace clawline
