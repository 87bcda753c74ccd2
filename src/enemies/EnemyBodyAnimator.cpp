#include "enemies/EnemyBodyAnimator.h"

#include "enemies/EnemyAI.h"
#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/time/Time.h"

#include <algorithm>
#include <cmath>

namespace clawline {

namespace {

/// How fast the bools blend a pose in or out: most of the way in a quarter second.
constexpr float BLEND_RATE = 8.0f;
/// Stride speeds, radians of the leg cycle per second.
constexpr float WALK_STRIDE = 7.0f;
constexpr float RUN_STRIDE = 12.0f;
/// The fist travels out in this long before the strike; a shorter punch strikes in half of it.
constexpr float STRIKE_LENGTH = 0.15f;
/// After the strike the fist stays out, then comes back.
constexpr float PUNCH_HOLD = 0.1f;
constexpr float PUNCH_RECOVER = 0.35f;
constexpr float HIT_LENGTH = 0.45f;
constexpr float SHOOT_LENGTH = 0.3f;

float Smooth(float t) {
    t = Mathf::Clamp01(t);
    return t * t * (3.0f - 2.0f * t);
}

/// 0 before a, 1 after b, eased between.
float Ramp(float t, float a, float b) {
    if (b <= a) return t >= b ? 1.0f : 0.0f;
    return Smooth((t - a) / (b - a));
}

/// Up fast, then dies away: the shape of a flinch or a kick.
float Jolt(float t, float length) {
    constexpr float RISE = 0.08f;
    if (t < 0.0f || t > length) return 0.0f;
    if (t < RISE) return t / RISE;
    return 1.0f - Smooth((t - RISE) / (length - RISE));
}

Vec3 Mix(Vec3 a, Vec3 b, float t) {
    return Vec3::LerpUnclamped(a, b, t);
}

float Approach(float current, float target, float dt) {
    return current + (target - current) * Mathf::Clamp01(dt * BLEND_RATE);
}

/// Moves a one-shot's clock on; -1 when it is over or not playing.
float Advance(float t, float dt, float length) {
    if (t < 0.0f) return t;
    t += dt;
    return t > length ? -1.0f : t;
}

} // namespace

SceneNode* EnemyBodyAnimator::NodeOf(int joint) const {
    switch (joint) {
    case HIPS:
        return Hips.Get();
    case CHEST:
        return Chest.Get();
    case HEAD:
        return Head.Get();
    case UPPER_L:
        return UpperArms[LEFT].Get();
    case UPPER_R:
        return UpperArms[RIGHT].Get();
    case LOWER_L:
        return LowerArms[LEFT].Get();
    case LOWER_R:
        return LowerArms[RIGHT].Get();
    case LEG_L:
        return Legs[LEFT].Get();
    case LEG_R:
        return Legs[RIGHT].Get();
    default:
        return nullptr;
    }
}

void EnemyBodyAnimator::OnCreate() {
    _currentState = std::string(IDLE);
    Capture();
}

void EnemyBodyAnimator::Capture() {
    for (int j = 0; j < JOINTS; ++j)
        if (SceneNode* node = NodeOf(j)) _bind[j] = node->LocalRotation();
    if (SceneNode* hips = Hips.Get()) _hipsBind = hips->LocalPosition();
    _captured = true;
}

void EnemyBodyAnimator::Play(std::string_view stateName) {
    if (stateName == TAUNT) {
        _taunt = 0.0f;
    } else if (stateName == IDLE) {
        _taunt = -1.0f;
    } else {
        Log::Warningf("[EnemyBodyAnimator] No state named {}", stateName);
        return;
    }
    _currentState = std::string(stateName);
}

float EnemyBodyAnimator::PunchReach() const {
    if (_punch < 0.0f) return 0.0f;
    float strike = _strike;
    float start = strike - std::min(STRIKE_LENGTH, strike * 0.5f);
    float out = Ramp(_punch, start, strike);
    float back = Ramp(_punch, strike + PUNCH_HOLD, strike + PUNCH_HOLD + PUNCH_RECOVER);
    return out * (1.0f - back);
}

void EnemyBodyAnimator::OnFrame() {
    Pose(Time::DeltaTime());
}

void EnemyBodyAnimator::Pose(float dt) {
    if (!_captured) Capture();
    _time += dt;
    _punch = Advance(_punch, dt, _strike + PUNCH_HOLD + PUNCH_RECOVER);
    _hit = Advance(_hit, dt, HIT_LENGTH);
    _shoot = Advance(_shoot, dt, SHOOT_LENGTH);
    if (_taunt >= 0.0f) {
        _taunt += dt;
        if (_taunt > TAUNT_LENGTH) {
            _taunt = -1.0f;
            _currentState = std::string(IDLE);
        }
    }
    // A trigger starts its one-shot over, even while the last one is still playing.
    if (GetTrigger("Punch")) {
        ResetTrigger("Punch");
        _punch = 0.0f;
        const EnemyAI* ai = GetComponent<EnemyAI>();
        _strike = std::max(ai ? ai->AttackAnimTime : StrikeTime, 0.0f);
    }
    if (GetTrigger("Hit")) {
        ResetTrigger("Hit");
        _hit = 0.0f;
    }
    if (GetTrigger("Shoot")) {
        ResetTrigger("Shoot");
        _shoot = 0.0f;
    }

    // The first pose is taken at once, so an enemy does not ease into its shield on show.
    float blendDt = _posed ? dt : 1.0f;
    _walk = Approach(_walk, GetBool("IsWalking") ? 1.0f : 0.0f, blendDt);
    _run = Approach(_run, GetBool("IsRunning") ? 1.0f : 0.0f, blendDt);
    _shield = Approach(_shield, GetBool("HasShield") ? 1.0f : 0.0f, blendDt);
    _rocket = Approach(_rocket, GetBool("HasRocket") ? 1.0f : 0.0f, blendDt);
    _posed = true;
    _stride += dt * (WALK_STRIDE * _walk + RUN_STRIDE * _run);

    std::array<Vec3, JOINTS> e{};
    float bob = 0.0f;

    // Standing: a slow breath, the arms a little away from the body.
    e[CHEST].x += 1.5f * std::sin(_time * 2.2f);
    e[UPPER_L].z -= 6.0f;
    e[UPPER_R].z += 6.0f;

    // Walking and running: legs and arms swing against each other, elbows bend, the body
    // leans into the run and bobs once a step.
    float swing = std::sin(_stride);
    float legAmp = 32.0f * _walk + 50.0f * _run;
    float armAmp = 22.0f * _walk + 45.0f * _run;
    e[LEG_L].x -= swing * legAmp;
    e[LEG_R].x += swing * legAmp;
    e[UPPER_L].x += swing * armAmp;
    e[UPPER_R].x -= swing * armAmp;
    e[LOWER_L].x -= 20.0f * _walk + 75.0f * _run;
    e[LOWER_R].x -= 20.0f * _walk + 75.0f * _run;
    e[CHEST].x += 4.0f * _walk + 14.0f * _run;
    e[CHEST].y += swing * (6.0f * _walk + 9.0f * _run);
    bob += std::abs(std::cos(_stride)) * (0.04f * _walk + 0.07f * _run);

    // A shield held across the body on the left forearm; a launcher shouldered on the right.
    e[UPPER_L] = Mix(e[UPPER_L], SHIELD_UPPER_ARM, _shield);
    e[LOWER_L] = Mix(e[LOWER_L], SHIELD_LOWER_ARM, _shield);
    e[UPPER_R] = Mix(e[UPPER_R], ROCKET_UPPER_ARM, _rocket);
    e[LOWER_R] = Mix(e[LOWER_R], ROCKET_LOWER_ARM, _rocket);

    // The punch: a haymaker that reads from the front. The right fist is swung up and out to
    // the side while the shoulders turn away, then brought round and down at the player so it
    // is fully out at the strike time; held a moment, then back.
    if (_punch >= 0.0f) {
        float strike = _strike;
        float start = strike - std::min(STRIKE_LENGTH, strike * 0.5f);
        float windup = Ramp(_punch, 0.0f, start);
        float out = Ramp(_punch, start, strike);
        float back = Ramp(_punch, strike + PUNCH_HOLD, strike + PUNCH_HOLD + PUNCH_RECOVER);
        auto punch = [&](int joint, Vec3 drawn, Vec3 thrown) {
            Vec3 rest = e[joint];
            e[joint] = Mix(Mix(Mix(rest, drawn, windup), thrown, out), rest, back);
        };
        punch(UPPER_R, {-35.0f, 0.0f, 125.0f}, {-92.0f, 0.0f, -12.0f});
        punch(LOWER_R, {-95.0f, 0.0f, 0.0f}, {-6.0f, 0.0f, 0.0f});
        punch(UPPER_L, {-30.0f, 0.0f, -25.0f}, {10.0f, 0.0f, -20.0f});
        punch(LOWER_L, {-80.0f, 0.0f, 0.0f}, {-50.0f, 0.0f, 0.0f});
        punch(CHEST, {e[CHEST].x - 8.0f, 18.0f, -6.0f}, {e[CHEST].x + 14.0f, -24.0f, 4.0f});
        punch(HEAD, {-6.0f, -10.0f, 0.0f}, {6.0f, 12.0f, 0.0f});
    }

    // The flinch of a hit: thrown back, arms flung out.
    float hit = Jolt(_hit, HIT_LENGTH);
    e[CHEST].x -= 24.0f * hit;
    e[HEAD].x -= 16.0f * hit;
    e[UPPER_L].z -= 38.0f * hit;
    e[UPPER_R].z += 38.0f * hit;
    bob -= 0.05f * hit;

    // The launcher kicks the shoulder back when it fires.
    float kick = Jolt(_shoot, SHOOT_LENGTH);
    e[CHEST].x -= 9.0f * kick;
    e[UPPER_R].x += 16.0f * kick;

    if (_taunt >= 0.0f) {
        float t = _taunt;
        float weight = Ramp(t, 0.0f, 0.25f) * (1.0f - Ramp(t, TAUNT_LENGTH - 0.35f, TAUNT_LENGTH));
        std::array<Vec3, JOINTS> p = e;
        float lift = 0.0f;
        switch (std::clamp(static_cast<int>(std::lround(GetFloat("Taunt") * 3.0f)), 0, 3)) {
        case 0: { // beats its chest, fists taking turns
            float beat = std::sin(t * 13.0f);
            p[UPPER_L] = {-58.0f + 14.0f * beat, 0.0f, 18.0f};
            p[UPPER_R] = {-58.0f - 14.0f * beat, 0.0f, -18.0f};
            p[LOWER_L] = {-112.0f, 0.0f, 0.0f};
            p[LOWER_R] = {-112.0f, 0.0f, 0.0f};
            p[CHEST] = {-8.0f, 0.0f, 0.0f};
            p[HEAD] = {-14.0f, 0.0f, 0.0f};
            break;
        }
        case 1: { // both arms up, roaring
            float shake = std::sin(t * 31.0f);
            p[UPPER_L] = {0.0f, 0.0f, -150.0f};
            p[UPPER_R] = {0.0f, 0.0f, 150.0f};
            p[LOWER_L] = {0.0f, 0.0f, -20.0f};
            p[LOWER_R] = {0.0f, 0.0f, 20.0f};
            p[CHEST] = {-10.0f, 4.0f * shake, 0.0f};
            p[HEAD] = {-24.0f, 0.0f, 0.0f};
            break;
        }
        case 2: { // flexes, forearms pumping
            float pump = 15.0f * std::sin(t * 7.0f);
            p[UPPER_L] = {0.0f, 0.0f, -85.0f};
            p[UPPER_R] = {0.0f, 0.0f, 85.0f};
            p[LOWER_L] = {0.0f, 0.0f, -95.0f - pump};
            p[LOWER_R] = {0.0f, 0.0f, 95.0f + pump};
            p[CHEST] = {-4.0f, 0.0f, 0.0f};
            p[HEAD] = {-6.0f, 0.0f, 0.0f};
            break;
        }
        default: { // stamps from foot to foot, arms spread
            float step = std::sin(t * 6.0f);
            p[LEG_L] = {-42.0f * std::max(0.0f, step), 0.0f, 0.0f};
            p[LEG_R] = {-42.0f * std::max(0.0f, -step), 0.0f, 0.0f};
            p[UPPER_L] = {-20.0f, 0.0f, -70.0f};
            p[UPPER_R] = {-20.0f, 0.0f, 70.0f};
            p[LOWER_L] = {-40.0f, 0.0f, 0.0f};
            p[LOWER_R] = {-40.0f, 0.0f, 0.0f};
            p[CHEST] = {10.0f * std::abs(step), 0.0f, 0.0f};
            lift = -0.08f * std::abs(step);
            break;
        }
        }
        for (int j = 0; j < JOINTS; ++j)
            e[j] = Mix(e[j], p[j], weight);
        bob += lift * weight;
    }

    for (int j = 0; j < JOINTS; ++j)
        if (SceneNode* node = NodeOf(j)) node->SetLocalRotation(_bind[j] * Quat::Euler(e[j]));
    if (SceneNode* hips = Hips.Get()) hips->SetLocalPosition(_hipsBind + Vec3{0.0f, bob, 0.0f});
}

} // namespace clawline
