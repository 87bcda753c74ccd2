/*
 * Runs the player as a state machine driven once per frame: drags turn the firing point, a release
 * fires the claw or throws its load, and later frames carry the claw out, home, or along a pull.
 * OnFrame casts for a target first, because the cast picks the turning speed that Aim uses in the
 * same frame, then reads the pointer and steps the current state. Grabs, pulls, damage and the
 * exit come in through public calls that change the shared PlayerState, HasObject and HookedObject
 * between those steps. Tweens handle the short cosmetic moves, and a new one replaces the one
 * before it.
 */
#include "player/PlayerController.h"

#include "economy/EffectMgr.h"
#include "enemies/Bomb.h"
#include "enemies/Crown.h"
#include "enemies/EnemyAI.h"
#include "enemies/EnemyBuilder.h"
#include "enemies/EnemyController.h"
#include "enemies/Rocket.h"
#include "enemies/Shield.h"
#include "enemies/Throwable.h"
#include "enemies/props/ExitDoor.h"
#include "game/GameManager.h"
#include "game/levels/LevelData.h"
#include "game/levels/StageData.h"
#include "game/save/PersistentData.h"
#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/ChainRenderer.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/time/Time.h"
#include "platform/time/Wait.h"
#include "player/CameraController.h"
#include "player/ClawAnimator.h"
#include "player/ClawController.h"
#include "player/ClawSkin.h"
#include "player/ClawSkins.h"
#include "player/Crosshair.h"
#include "player/SuperLaunchPickup.h"
#include "services/SoundManager.h"
#include "ui/UIController.h"
#include "ui/UIViewGame.h"

#include <algorithm>

namespace clawline {

// Hashed once at start-up, so SetClosing, which runs every frame in some states, passes a number
// and not a string.
int PlayerController::IsClosing = ClawAnimator::StringToHash("IsClosing");

namespace {

constexpr float MIN_LAUNCH_SPEED = 300.0f;
constexpr float MAX_LAUNCH_SPEED = 750.0f;
/// Pointer movement below this many pixels is a finger held still.
constexpr float MOVE_THRESHOLD = 0.01f;
/// Where the firing point stops, relative to the anchored claw: just under and past it.
constexpr Vec3 PULL_OFFSET{0.0f, -0.35f, 0.15f};
// PULL_ARRIVED, HOME_SNAP and SPAWN_ARRIVED are distances at which a move counts as finished.
// Those moves cover a share of what is left each frame, so at ordinary frame rates they come close
// without ever landing exactly.
constexpr float PULL_ARRIVED = 0.1f;
constexpr float HOME_SNAP = 0.1f;
constexpr float HOME_JIGGLE = 0.25f;
constexpr float SPAWN_ARRIVED = 1.0f;
/// The exit flight goes at this share of the pull speed.
constexpr float EXIT_FLIGHT_SHARE = 0.35f;
/// Where a held enemy's chest or a shield's rim is held, in the claw's space: just under it and
/// a little ahead; it swings there this fast.
constexpr Vec3 HOLD_AT{0.0f, -0.25f, 0.35f};
constexpr float HOLD_TIME = 0.15f;
/// A held shield hangs this far below the claw, by its rim.
constexpr float SHIELD_HANG = 0.5f;

Camera* ViewCamera() {
    if (Camera* camera = CameraController::Instance().Camera.Get()) return camera;
    return Camera::Main();
}

/// Skins that carry their load without tipping back.
bool StaysLevelUnderLoad(SkinType skin) {
    return skin == SkinType::MeatHook || skin == SkinType::Drill || skin == SkinType::Magnet ||
           skin == SkinType::Blade || skin == SkinType::Plunger;
}

} // namespace

SkinType PlayerController::WornSkin() const {
    return PersistentData::PlayerData().CurrentSkin;
}

SceneNode* PlayerController::ClawNode() const {
    ClawController* claw = Claw.Get();
    return claw ? &claw->Node() : nullptr;
}

// Limits an angle that may be written as 0 to 360 to a range around zero; from must be negative
// and to at most 180. With limits -65 and 65, 70 becomes 65, 290 becomes 295 (the same turn as
// -65), and 350 stays as it is. A result on the negative side comes back in its 360-based form.
float PlayerController::ClampAngle(float angle, float from, float to) {
    if (angle < 0.0f) angle += 360.0f;
    if (angle > 180.0f) return std::max(angle, from + 360.0f);
    return std::min(angle, to);
}

void PlayerController::SetLaunchSpeed(bool super) {
    float value =
        MIN_LAUNCH_SPEED + 10.0f * static_cast<float>(PersistentData::PlayerData().LaunchPower);
    // Doubling comes before the clamp, so the ceiling holds for super launch too: a power of 5
    // gives 350 and then 700, while a power of 10 gives 400, then 800, cut to 750.
    if (super) value *= 2.0f;
    LaunchSpeed = Mathf::Clamp(value, MIN_LAUNCH_SPEED, MAX_LAUNCH_SPEED);
}

void PlayerController::ActivateSuperLaunch() {
    SuperLaunch = true;
    SetLaunchSpeed(true);
    if (SceneNode* fire = Fire.Get()) fire->SetActive(true);
}

void PlayerController::OnFirstFrame() {
    Health = PersistentData::PlayerData().CurrentHealth;
    if (ClawController* claw = Claw.Get()) {
        // The rest position is taken from the scene before any shot moves the claw. Retract,
        // MoveClawHome and the aim point all measure from it, so reading it later would shift them
        // all.
        ClawStartPos = claw->Node().LocalPosition();
        claw->Setup(*this);
    }
    // HandlePlayerState does nothing in Inactive, so the claw cannot be aimed or fired until the
    // state is changed.
    PlayerState = clawline::PlayerState::Inactive;
    SetLaunchSpeed(false);
    SetSkin();
}

void PlayerController::OnFrame() {
    RaycastCheck();

    GameManager& manager = GameManager::Instance();
    // A touch that began on the play field keeps being read when the finger slides over a
    // button; nothing at all is read while an interstitial covers the screen. The interface is
    // asked only while the pointer is touching: untouched, nothing below reads the answer.
    const bool touching = Input::GetPointerDown() || Input::GetPointer() || Input::GetPointerUp();
    // StartTap stays true from the first accepted touch until the flight to the next level ends,
    // so the interface test matters only for a touch that has not yet been accepted.
    bool inputRead =
        !manager.AdShowing && (StartTap || !touching || !UIController::IsPointerOverUIObject());
    if (inputRead) {
        if (Input::GetPointerDown()) {
            // Restarting from the new touch point keeps the gap between two touches out of the
            // aim: when the held read below runs in the same frame, it finds LastPosition already
            // at the new finger and DeltaPos comes out as zero.
            LastPosition = CurrentPosition;
            Vec2 p = Input::PointerPosition();
            CurrentPosition = {p.x, p.y, 0.0f};
        }
        if (Input::GetPointer()) {
            ReadHeldPointer();
            if (!StartTap && !InTransition) StartTap = true;
        }
    }

    bool moving = DeltaPos.Length() >= MOVE_THRESHOLD;
    if (moving && StartTap && !manager.EnemiesActivated) {
        // The first drag of a level is what starts it.
        manager.ActivateEnemies();
        // Reading again in the same frame makes LastPosition equal the position just read, so
        // DeltaPos drops to zero and the movement that started the level does not also turn the
        // aim. The local moving keeps its earlier value.
        ReadHeldPointer();
    }
    // The targeting check has already run by now, so the crosshair keeps following the aim before
    // the level starts and during the death camera, while the claw itself stands still.
    if (!manager.EnemiesActivated || manager.InDeathCam) return;

    HandlePlayerState(moving, inputRead);
    // Exited is cleared once play has resumed in some other state, which lets the next level's
    // exit flight end its level in turn.
    if (PlayerState != clawline::PlayerState::Exit &&
        PlayerState != clawline::PlayerState::Inactive)
        Exited = false;
}

void PlayerController::ReadHeldPointer() {
    LastPosition = CurrentPosition;
    Vec2 p = Input::PointerPosition();
    CurrentPosition = {p.x, p.y, 0.0f};
    DeltaPos = CurrentPosition - LastPosition;
}

void PlayerController::HandlePlayerState(bool moving, bool inputRead) {
    float dt = Time::DeltaTime();
    switch (PlayerState) {
    case clawline::PlayerState::Inactive:
        break;
    case clawline::PlayerState::Aiming:
        Aim(moving, inputRead);
        break;
    case clawline::PlayerState::Shooting:
        Shoot(dt);
        break;
    case clawline::PlayerState::Retracting:
        Retract(dt);
        break;
    case clawline::PlayerState::Pulling:
        Pulling(dt);
        break;
    case clawline::PlayerState::Exit:
        Exit(dt);
        break;
    }
}

void PlayerController::Aim(bool moving, bool inputRead) {
    SkinType skin = WornSkin();
    // The worn skin's claw is held open while aiming; Retract closes it again. The default skin
    // does not use this flag and plays jiggle states instead.
    if (skin != SkinType::Default) SetClosing(false);
    if (skin == SkinType::Hand && !HasObject) PlayAnimation("Open");

    if (inputRead && Input::GetPointer() && moving) {
        Vec3 viewport = DeltaPos;
        // Turns pixels into a share of the screen, so the same stroke turns the same angle at any
        // resolution: 270 pixels on a screen 1080 wide is 0.25, which at a RotSpeed of 100 turns
        // 25 degrees.
        if (Camera* camera = ViewCamera()) viewport = camera->ScreenToViewportPoint(DeltaPos);
        Vec3 euler = Node().LocalEulerAngles();
        float yaw = euler.y + viewport.x * RotSpeed;
        // Dragging up aims up, and a positive pitch tips the nose down.
        float pitch = euler.x - viewport.y * RotSpeed;
        // Euler angles may be read back as 0 to 360, so a small turn to the left can cross zero: 5
        // minus 10 gives -5, which becomes 355 and passes the clamp unchanged.
        if (yaw < 0.0f) yaw += 360.0f;
        if (pitch < 0.0f) pitch += 360.0f;
        yaw = ClampAngle(yaw, -YAW_LIMIT, YAW_LIMIT);
        pitch = ClampAngle(pitch, -PITCH_LIMIT, PITCH_LIMIT);
        Node().SetLocalEulerAngles({pitch, yaw, 0.0f});
    }

    // The turn above is applied first, so a release fires along the newest aim. One release does
    // one thing: it throws when something is held and fires otherwise.
    if (!inputRead || !Input::GetPointerUp()) return;
    EffectMgr::HapticVibrate(VibrateType::Light);
    if (HasObject) {
        Throw();
        return;
    }
    if (skin != SkinType::Default) PlayAnimation("Open");
    SoundManager::Play(SoundEffect::Fire);
    SoundManager::Play(SoundEffect::Whip);
    // The chain whips out with the shot and settles taut over a second.
    _whip.Kill();
    if (clawline::ChainRenderer* chain = Chain.Get())
        _whip = Tween::Value(*chain, 3.0f, 0.0f, 1.0f, [](clawline::ChainRenderer& c, float value) {
            // The value runs from 3 to 0, so the sag starts at 0.75 and the sway at 3, and both
            // end at zero with the chain straight.
            c.SagAmplitude = value * 0.25f;
            c.SwayMultiplier = value;
        });
    PlayerState = clawline::PlayerState::Shooting;
}

void PlayerController::Throw() {
    PlayAnimation(WornSkin() == SkinType::Default ? "JiggleLarge" : "Close");
    SoundManager::Play(SoundEffect::Throw);
    Rigidbody* body = HookedObject.Get();
    if (!body) {
        // What the claw held is gone (a scene change or a pool took it back).
        HasObject = false;
        HookedObject = nullptr;
        HookedObjectParent = nullptr;
        return;
    }
    SceneNode& node = body->Node();
    // The hold tweens write the local position and rotation under the claw. Left running past the
    // change of parent, they would drag the thrown body towards that pose in its new parent's
    // space.
    _holdTween.Kill();
    _holdTurnTween.Kill();
    node.SetParent(HookedObjectParent.Get(), true);
    HookedObjectParent = nullptr;

    // Looked up after the change of parent, since until then the node hangs under the claw and its
    // root would not lead to the enemy.
    EnemyController* enemy = ClawController::RootOf(node).GetComponent<EnemyController>();
    if (SuperLaunch) {
        if (enemy) {
            // An enemy changes through its own routine, which this component runs over time; any
            // other object gets a live Bomb at once.
            StartRoutine(enemy->TurnIntoBomb());
        } else {
            node.AddComponent<Bomb>().Activated = true;
        }
    }
    if (Throwable* throwable = node.GetComponent<Throwable>()) throwable->Activated = true;

    Vec3 forward = Node().Forward();
    // A kinematic body does not answer to impulses, so this has to come before the push. Clearing
    // the velocity makes the throw depend on LaunchSpeed and the aim alone.
    body->SetKinematic(false);
    body->SetVelocity(Vec3::Zero());
    // Aimed level at a LaunchSpeed of 300, the impulse is 75 up and 300 ahead, a rise of about 14
    // degrees.
    body->AddImpulse(
        {forward.x * LaunchSpeed, (forward.y + THROW_LOB) * LaunchSpeed, forward.z * LaunchSpeed});

    if (enemy) {
        enemy->Death();
        // The held node may be a part below the enemy's own node, so the enemy's Throwable is
        // switched on here as well as the one on the held node.
        if (Throwable* thrown = enemy->Node().GetComponent<Throwable>()) thrown->Activated = true;
    }
    HasObject = false;
    HookedObject = nullptr;
    Recoil();
}

void PlayerController::Shoot(float dt) {
    SceneNode* claw = ClawNode();
    if (!claw) return;
    Vec3 from = claw->Position();
    // Moves along the claw's forward direction by dt x ShootSpeed metres: 0.5 m in a frame of 1/60
    // s. The clamp limits a step to 1 m, so a long frame slows the claw and does not let it leap
    // through a target.
    claw->SetPosition(Vec3::Lerp(from, from + claw->Forward(), Mathf::Clamp01(dt * ShootSpeed)));
    // A shot that touches nothing ends here. The test follows the step, so the claw can pass the
    // reach by part of one step before it turns back.
    if (Vec3::Distance(claw->LocalPosition(), ClawStartPos) >= ClawDistance)
        PlayerState = clawline::PlayerState::Retracting;
}

void PlayerController::Retract(float dt) {
    SkinType skin = WornSkin();
    // The hand closes only around a catch and comes back open after a miss; the other special
    // skins close either way.
    if (skin == SkinType::Hand)
        SetClosing(HasObject);
    else if (skin != SkinType::Default)
        SetClosing(true);

    SceneNode* claw = ClawNode();
    if (!claw) return;
    // At 60 frames per second half the remaining way is covered each frame: from 12 m it goes 6,
    // 3, 1.5, 0.75, 0.375, 0.19 and 0.09, where the snap below takes over.
    claw->SetLocalPosition(
        Vec3::Lerp(claw->LocalPosition(), ClawStartPos, Mathf::Clamp01(dt * ShootSpeed)));
    float d = Vec3::Distance(claw->LocalPosition(), ClawStartPos);
    if (d <= HOME_JIGGLE && skin == SkinType::Default) PlayAnimation("JiggleLarge");
    if (d > HOME_SNAP) return;
    claw->SetLocalPosition(ClawStartPos);
    PlayerState = clawline::PlayerState::Aiming;
    // A super launch pickup takes effect once the claw has brought it home, not at the moment it
    // is touched.
    if (Rigidbody* held = HookedObject.Get())
        if (SuperLaunchPickup* pickup = held->Node().GetComponent<SuperLaunchPickup>())
            pickup->OnPickup();
}

void PlayerController::Pulling(float dt) {
    Vec3 target = ClawPullPos + PULL_OFFSET;
    Node().SetPosition(Vec3::Lerp(Node().Position(), target, Mathf::Clamp01(dt * PullSpeed)));
    // The claw's position is local to the firing point, so moving that carries the claw along.
    // Putting it back at the anchor after each step is what makes the player seem to travel to the
    // claw.
    if (SceneNode* claw = ClawNode()) claw->SetPosition(ClawPullPos);
    if (Vec3::Distance(Node().Position(), target) > PULL_ARRIVED) return;

    SkinType skin = WornSkin();
    if (skin == SkinType::Default)
        PlayAnimation("JiggleSmall");
    else if (skin == SkinType::Hand)
        PlayAnimation("Open");
    MoveClawHome(0.05f);
    // GrabbedExit was set by Pull when the anchor was the exit's pull point; the pull then runs
    // straight on into the flight to the next level.
    if (GrabbedExit) {
        if (UIViewGame* view = UIViewGame::Instance()) view->ShowLevelClearText();
        PlayerState = clawline::PlayerState::Exit;
        GrabbedExit = false;
    } else {
        PlayerState = clawline::PlayerState::Aiming;
        // Each pull point takes the player forward once.
        if (SceneNode* pull = PullObject.Get()) pull->SetActive(false);
    }
    PullObject = nullptr;
}

void PlayerController::Exit(float dt) {
    PlayerData& data = PersistentData::PlayerData();
    GameManager& manager = GameManager::Instance();
    StageData* stage = manager.CurrentStage.Get();
    LevelData* next = stage ? stage->Level(data.CurrentLevel + 1) : nullptr;
    SceneNode* spawn = next ? next->SpawnPoint.Get() : nullptr;
    // Level numbers count from zero here: in a stage of five, level 3 flies on to 4, but from
    // level 4 the next would be 5, so the player goes back to aiming.
    if (!stage || data.CurrentLevel + 1 >= stage->LevelCount() || !spawn) {
        PlayerState = clawline::PlayerState::Aiming;
        Log::Warning("levels out of bounds - returning early");
        return;
    }

    GrabbedExit = false;
    InTransition = true;
    MoveClawHome(0.1f);
    TiltSkin({-3.0f, 0.0f, 0.0f}, 0.1f);

    // The exit can begin with a loaded claw, for instance after ExitDelay. Clearing HasObject
    // means this release runs on the first frame of the flight and not on the later ones.
    if (HasObject) {
        // Whatever the claw holds stays behind in the level it was found in.
        _holdTween.Kill();
        _holdTurnTween.Kill();
        if (Rigidbody* body = HookedObject.Get()) {
            body->Node().SetParent(nullptr, true);
            body->SetKinematic(false);
            body->SetVelocity(Vec3::Zero());
        }
        HookedObjectParent = nullptr;
        HasObject = false;
        HookedObject = nullptr;
    }
    if (WornSkin() != SkinType::Default) SetClosing(true);
    OpenExitDoor();

    Vec3 to = spawn->Position();
    // The share per second is 8 x 0.35 = 2.8, so the flight starts fast and eases in. From 14 m
    // away it takes a little under a second to come within the 1 m that counts as arrived.
    Node().SetPosition(
        Vec3::Lerp(Node().Position(), to, Mathf::Clamp01(dt * PullSpeed * EXIT_FLIGHT_SHARE)));
    _turnTween.Kill();
    _turnTween = Tween::Rotate(Node(), {15.0f, 0.0f, 0.0f}, 0.15f);

    if (Vec3::Distance(Node().Position(), to) < SPAWN_ARRIVED && !Exited) {
        // Set before EndLevel, so a state that EndLevel chooses is not overwritten here. Exited
        // keeps EndLevel from being called again should the Exit state return before play resumes.
        PlayerState = clawline::PlayerState::Inactive;
        manager.EndLevel();
        StartTap = false;
        Exited = true;
    }
}

void PlayerController::SetExit() {
    // Several thrown bodies may hit the door; only the first starts the text and the delay.
    if (StartedExit) return;
    StartedExit = true;
    if (UIViewGame* view = UIViewGame::Instance()) view->ShowLevelClearText();
    StartRoutine(ExitDelay());
}

TimedRoutine PlayerController::ExitDelay() {
    co_await Wait::Seconds(1.0f);
    // Takes over from whatever the claw is doing a second later, so Exit itself must bring the
    // claw home and let go of a load.
    PlayerState = clawline::PlayerState::Exit;
}

void PlayerController::TakeDamage(int amount) {
    GameManager& manager = GameManager::Instance();
    if (manager.InDeathCam || manager.CurrentState != LevelState::Started) return;
    if (UIViewGame* view = UIViewGame::Instance()) view->FlashHitEffect();
    CameraController::Instance().Shake(0.15f, 0.25f);
    EffectMgr::HapticVibrate(VibrateType::Medium);
    Health -= amount;
    // Health is not held at zero, so a hit of 2 on the last point leaves -1; the test is for zero
    // or less so that this still loses.
    if (Health <= 0) {
        PlayerState = clawline::PlayerState::Inactive;
        manager.PlayerLose();
    }
}

void PlayerController::Pull(SceneNode& pullObject) {
    EffectMgr::HapticVibrate(VibrateType::Medium);
    SoundManager::Play(SoundEffect::Pull);
    if (WornSkin() != SkinType::Default) SetClosing(true);
    // The claw anchors where it touched. For an exit this is replaced below by the position of the
    // pull point's parent, so it must be set first.
    if (SceneNode* claw = ClawNode()) ClawPullPos = claw->Position();
    PullObject = &pullObject;
    PlayerState = clawline::PlayerState::Pulling;
    if (GameManager::Instance().IsExit(pullObject)) {
        GrabbedExit = true;
        OpenExitDoor();
        // The exit's pull point hangs in front of the doorway; the pull goes to the exit itself.
        if (SceneNode* exit = pullObject.Parent()) ClawPullPos = exit->Position();
    }
}

void PlayerController::GrabObject(Rigidbody& grabObject) {
    // The claw carries one object at a time; further touches while it is loaded change nothing.
    if (HasObject) return;
    HookedObjectParent = nullptr;
    EffectMgr::HapticVibrate(VibrateType::Medium);
    SoundManager::Play(SoundEffect::Grab);
    SceneNode& node = grabObject.Node();

    if (EnemyController* enemy = ClawController::RootOf(node).GetComponent<EnemyController>()) {
        // Leaves before anything is attached, so the claw comes home empty, though the vibration
        // and grab sound have already played.
        if (enemy->NoGrab) {
            PlayerState = clawline::PlayerState::Retracting;
            return;
        }
        // Saved before the node moves under the claw, because Throw hands an enemy back to this
        // parent. Shields, rockets and objects that are not part of an enemy leave it empty and
        // are thrown into the top of the scene.
        HookedObjectParent = node.Parent();
        if (node.GetComponent<Shield>()) {
            // The shield is taken away from its bearer, who stays in the fight, unarmed.
            if (EnemyAI* ai = enemy->EnemyAI.Get()) ai->CurrentState = EnemyState::Idle;
            grabObject.SetUseGravity(true);
            enemy->ChangeFace(EFaceAnimName::Tearful, 0);
            if (clawline::Animator* body = enemy->Animator.Get()) body->SetBool("HasShield", false);
            HookedObjectParent = nullptr;
        } else {
            enemy->ChangeFace(EFaceAnimName::Fear, 0);
            enemy->Deactivate();
        }
    }
    if (Rocket* rocket = node.GetComponent<Rocket>()) {
        HookedObjectParent = nullptr;
        rocket->HandleGrabbed();
    }
    // The fuse starts at the grab and not at the throw, so time spent aiming counts against it.
    if (Bomb* bomb = node.GetComponent<Bomb>()) bomb->ActivateFuse();

    if (SceneNode* claw = ClawNode()) {
        // Must come before Hold, whose target pose is given in the claw's own space.
        node.SetParent(claw, true);
        Hold(node);
    }
    if (Crown* crown = node.GetComponent<Crown>()) crown->Activated = true;
    HasObject = true;
    // Stops gravity and collisions from moving the body, so that it follows the claw; Throw and
    // Exit turn physics back on.
    grabObject.SetKinematic(true);
    HookedObject = &grabObject;
    // The claw tips back under the load.
    if (!StaysLevelUnderLoad(WornSkin())) TiltSkin({-60.0f, 0.0f, 0.0f}, 0.1f);
}

void PlayerController::Hold(SceneNode& node) {
    // Left where it was caught, an enemy or a shield would hang square across the claw and hide
    // the level ahead while the throw is aimed. An enemy is held by the chest lying along the
    // aim, face up, head away: seen end-on from the camera it is a narrow shape low on the
    // screen. A shield turns edge-on under the claw.
    Quat turn;
    Vec3 position;
    if (node.GetComponent<EnemyController>()) {
        // The half turn reverses the facing and the pitch then lays the body flat, so its up axis
        // points along the aim and its face points up.
        turn = Quat::Euler(90.0f, 0.0f, 0.0f) * Quat::Euler(0.0f, 180.0f, 0.0f);
        Vec3 chest{0.0f, EnemyBuilder::GRIP_HEIGHT * node.LossyScale().y, 0.0f};
        // Places the node's origin so that the chest lands on HOLD_AT. With the chest 1 m above
        // the origin, the turned offset is 1 m ahead, so the origin goes to 0.35 - 1 = -0.65 along
        // the aim and the chest to 0.35.
        position = HOLD_AT - turn * chest;
    } else if (node.GetComponent<Shield>()) {
        turn = Quat::Euler(0.0f, 90.0f, 0.0f);
        position = HOLD_AT + Vec3{0.0f, -SHIELD_HANG, 0.0f};
    } else {
        // Other objects, such as rockets and bombs, stay in the pose they were caught in.
        return;
    }
    _holdTween.Kill();
    _holdTurnTween.Kill();
    _holdTween = Tween::LocalMove(node, position, HOLD_TIME);
    _holdTurnTween = Tween::LocalRotateTo(node, turn, HOLD_TIME);
}

void PlayerController::RaycastCheck() {
    // No cast is made in these states or with a loaded claw, so CrosshairHit keeps the result of
    // the last cast.
    if (PlayerState == clawline::PlayerState::Inactive ||
        PlayerState == clawline::PlayerState::Shooting ||
        PlayerState == clawline::PlayerState::Exit) {
        RaycastState = clawline::RaycastState::Shooting;
        RotSpeed = NoTargetMoveSpeed;
        ShowCrosshair(ClawDistance);
        return;
    }
    if (HasObject) {
        RaycastState = clawline::RaycastState::Launch;
        RotSpeed = NoTargetMoveSpeed;
        ShowCrosshair(ClawDistance);
        return;
    }

    SceneNode* claw = ClawNode();
    Vec3 origin = claw ? claw->Position() : Node().TransformPoint(ClawStartPos);
    Vec3 direction = claw ? claw->Forward() : Node().Forward();
    PhysicsWorld* world = PhysicsWorld::Find();
    // The cast sees what the claw head can touch (not an enemy's body parts, only the volume
    // that stands for the enemy), and never the claw itself, which it starts inside.
    bool hit = world && world->SphereCast(origin, CAST_RADIUS, direction, _crosshairHit,
                                          PhysicsWorld::INFINITE_DISTANCE,
                                          world->CollisionMask(CLAW_LAYER).Without(CLAW_LAYER));
    // The ring marks where the sphere touches, never past the reach; while the claw is away
    // from the firing point (a pull) it marks the reach.
    float ringDistance = ClawDistance;
    if (hit && PlayerState == clawline::PlayerState::Aiming)
        ringDistance = std::min(_crosshairHit.Distance + CAST_RADIUS, ClawDistance);
    if (hit) {
        // Provisional: a hit that turns out to be no usable target falls through to the end, where
        // the faster speed is put back.
        RotSpeed = TargetMoveSpeed;
        clawline::RaycastState state = clawline::RaycastState::None;
        if (SceneNode* target = _crosshairHit.HitNode.Get()) {
            if (ClawController::IsGrabbable(*target)) {
                EnemyController* enemy =
                    ClawController::RootOf(*target).GetComponent<EnemyController>();
                // The same NoGrab flag makes GrabObject refuse the enemy, so the warning ring and
                // the claw agree.
                state = enemy && enemy->NoGrab ? clawline::RaycastState::NoGrab
                                               : clawline::RaycastState::Grab;
            } else if (target->CompareTag("Pull")) {
                state = clawline::RaycastState::Pull;
            }
            // Measured from the firing point to the target node's origin, not to the contact
            // point; beyond 13 m with the default reach, the target counts as none.
            if (Vec3::Distance(Node().Position(), target->Position()) > ClawDistance + 1.0f)
                state = clawline::RaycastState::None;
        }
        if (state != clawline::RaycastState::None) {
            RaycastState = state;
            ShowCrosshair(ringDistance);
            return;
        }
    }
    RaycastState = clawline::RaycastState::None;
    if (!HasObject) RotSpeed = NoTargetMoveSpeed;
    ShowCrosshair(ringDistance);
}

void PlayerController::ShowCrosshair(float distance) {
    // Along the aim from the claw's rest position, which is where every shot starts.
    _aimPoint = Node().TransformPoint(ClawStartPos) + Node().Forward() * distance;
    clawline::Crosshair* crosshair = _crosshair.Get();
    if (!crosshair) {
        // The in-game view carries the crosshair; it may be built after the claw.
        if (UIViewGame* view = UIViewGame::Instance()) crosshair = view->Crosshair.Get();
        // Kept for later frames; while the view is not there the reference stays empty and the
        // lookup is tried again next frame.
        _crosshair = crosshair;
    }
    if (!crosshair) return;
    crosshair->UpdateSprite(RaycastState);
    crosshair->SetAimPoint(_aimPoint);
}

void PlayerController::OpenExitDoor() {
    LevelData* level = GameManager::Instance().CurrentLevel.Get();
    SceneNode* exit = level ? level->Exit.Get() : nullptr;
    if (ExitDoor* door = exit ? exit->GetComponent<ExitDoor>() : nullptr) door->OpenDoors();
}

void PlayerController::Recoil() {
    SceneNode* skinParent = SkinParent.Get();
    if (!skinParent) return;
    _skinTween.Kill();
    // The callback runs after this method has returned, so it holds a Ref and checks it, in case
    // the player is gone by then.
    Ref<PlayerController> self(this);
    _skinTween = Tween::LocalRotate(*skinParent, {10.0f, 0.0f, 0.0f}, 0.1f).OnComplete([self] {
        if (PlayerController* player = self.Get()) player->TiltSkin({-3.0f, 0.0f, 0.0f}, 0.1f);
    });
}

void PlayerController::TiltSkin(Vec3 euler, float duration) {
    SceneNode* skinParent = SkinParent.Get();
    if (!skinParent) return;
    // Recoil, grab and exit tilts share this one tween, so the latest wins and two never turn the
    // same node against each other.
    _skinTween.Kill();
    _skinTween = Tween::LocalRotate(*skinParent, euler, duration);
}

void PlayerController::MoveClawHome(float duration) {
    SceneNode* claw = ClawNode();
    if (!claw) return;
    _clawTween.Kill();
    _clawTween = Tween::LocalMove(*claw, ClawStartPos, duration);
}

void PlayerController::PlayAnimation(const char* state) {
    // Animator is read at each call, because changing skins can put the new skin's own animator in
    // its place.
    if (ClawAnimator* animator = Animator.Get()) animator->Play(state);
}

void PlayerController::SetClosing(bool closing) {
    if (ClawAnimator* animator = Animator.Get()) animator->SetBool(IsClosing, closing);
}

ClawSkins::Wearer PlayerController::Wearer() {
    return {SkinParent, ChainRenderer, Colors, Skin, Animator, PersistentData::PlayerData()};
}

void PlayerController::SetSkin() {
    ClawSkins::SetSkin(Wearer());
}

void PlayerController::SwapSkin(SkinType newSkinType) {
    ClawSkins::SwapSkin(Wearer(), newSkinType);
}

ClawSkin* PlayerController::GetSkin(SkinType type) const {
    SceneNode* skinParent = SkinParent.Get();
    return skinParent ? ClawSkins::GetSkin(*skinParent, type) : nullptr;
}

void PlayerController::SwapColor() {
    ClawSkins::SwapColor(Wearer());
}

} // namespace clawline
