#pragma once

#include "enemies/EnemyState.h"
#include "platform/scene/Component.h"

namespace clawline {

// Stand-in until enemy behaviour lands: holds the values a level sets and does not move.
class EnemyAI final : public Component {
public:
    EnemyState CurrentState = EnemyState::Idle;
    float MoveSpeed = 1;
    float AttackSpeed = 2;
    float AttackAnimTime = 0.85f;
    int Damage = 1;
    float PushBackDist = 0.3f;
    bool ShouldPunch = false;

    void PushBack() {}
    void Disable() {}
};

} // namespace clawline
