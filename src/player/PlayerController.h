#pragma once

#include "platform/core/ColorRGBA.h"
#include "platform/core/Vec3.h"
#include "platform/physics/RaycastHit.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneNode.h"
#include "platform/time/TimedRoutine.h"
#include "platform/time/Tween.h"
#include "player/ClawSkins.h"
#include "player/PlayerState.h"
#include "player/RaycastState.h"
#include "player/SkinType.h"

#include <vector>

namespace clawline {

class ChainRenderer;
class ClawAnimator;
class ClawController;
class ClawSkin;
class Crosshair;
class GameManager;
class LineRenderer;
class Rigidbody;

/// The player: a firing point with a claw on a chain. Dragging turns the firing point, lifting
/// the finger fires the claw or throws what it holds; the claw grabs what it touches, or
/// anchors on a pull point and pulls the firing point there. Reaching the level's exit flies
/// the firing point on to the next level's spawn point.
///
/// The editor values below were chosen for the levels as laid out (spawn to exit 14 to 17 m,
/// pull points 6 to 8 m out, one pull away from every exit), at 60 frames per second.
class PlayerController final : public Component {
public:
    /// The claw head's own layer, left out of the targeting cast (the cast starts inside it),
    /// which sees only the layers the claw head touches.
    static constexpr int CLAW_LAYER = 8;
    /// Radius of the targeting sphere cast.
    static constexpr float CAST_RADIUS = 0.35f;
    /// How far the firing point turns either way from straight ahead, in degrees.
    static constexpr float YAW_LIMIT = 65.0f;
    static constexpr float PITCH_LIMIT = 45.0f;
    /// The slight upward lob of every throw: added to the aim's rise before the impulse.
    static constexpr float THROW_LOB = 0.25f;

    /// Parent of the skin models; also tilted for the grab, throw and exit effects.
    Ref<SceneNode> SkinParent;
    /// The line that lends the chain its material and width.
    Ref<LineRenderer> ChainRenderer;
    /// The colour table.
    std::vector<ColorRGBA> Colors;
    /// The skin in use.
    Ref<ClawSkin> Skin;
    /// Plays the claw's animation states; the worn skin's own replaces it when it has one.
    Ref<ClawAnimator> Animator;
    /// The claw head that flies out.
    Ref<ClawController> Claw;
    /// Flames shown while super launch is on.
    Ref<SceneNode> Fire;
    /// The chain's sag and sway, whipped by every shot.
    Ref<clawline::ChainRenderer> Chain;
    /// The object the claw holds.
    Ref<Rigidbody> HookedObject;
    /// Where the held object hung before it was grabbed; it goes back there when thrown (the
    /// top of the scene when empty).
    Ref<SceneNode> HookedObjectParent;
    /// The pull point the claw is anchored to.
    Ref<SceneNode> PullObject;

    /// Claw speed out and back. Every frame the claw covers dt x ShootSpeed of a metre out
    /// (30 m/s, 0.4 s to full reach) and that share of what is left on the way back (about
    /// 7 frames home from full reach): a shot the eye can follow and a snappy yank home.
    float ShootSpeed = 30.0f;
    /// Reach in metres. 12 puts every pull point in reach from the spawn and keeps the exit
    /// (14 m and more) one pull away, which is how the levels are meant to be played; the
    /// crosshair accepts targets up to a metre farther, the size of the two contact volumes.
    float ClawDistance = 12.0f;
    /// Throw impulse strength, 300 to 750 (set from the launch-power upgrade).
    float LaunchSpeed = 300.0f;
    /// Speed of being pulled, and (x 0.35) of the exit flight: a 7 m pull takes half a second
    /// and the flight to the next level about one.
    float PullSpeed = 8.0f;
    /// Aiming sensitivity: degrees turned by a drag across the whole screen width (or height).
    float RotSpeed = 90.0f;
    /// Sensitivity over a target: about half, so a finger does not skid past what it found.
    float TargetMoveSpeed = 55.0f;
    /// Sensitivity otherwise: a swipe across the screen turns 100 degrees, so a thumb reaches
    /// either yaw limit from the middle in one stroke. Kept under 115: a whole-screen drag in
    /// one frame must not wrap an angle past 180 degrees and through the opposite limit.
    float NoTargetMoveSpeed = 100.0f;

    /// The claw head's rest position, local to the firing point.
    Vec3 ClawStartPos;
    /// Pointer positions of the previous and this frame, in screen pixels, and the difference.
    Vec3 LastPosition;
    Vec3 CurrentPosition;
    Vec3 DeltaPos;
    /// Where the claw stays anchored during a pull (world).
    Vec3 ClawPullPos;

    clawline::PlayerState PlayerState = clawline::PlayerState::Inactive;
    clawline::RaycastState RaycastState = clawline::RaycastState::None;
    int Health = 3;
    /// Super launch is on for the rest of this scene load.
    bool SuperLaunch = false;
    /// The exit sequence after an exit-door hit has begun.
    bool StartedExit = false;
    bool HasObject = false;
    /// Flying to the next level; blocks a new touch from starting play.
    bool InTransition = false;

    /// The animation parameter id of "IsClosing".
    static int IsClosing;

    /// Recomputes the throw strength from the launch-power upgrade; super doubles it.
    void SetLaunchSpeed(bool super);
    void ActivateSuperLaunch();
    /// Enemy punches and rockets; ignored outside play and during the boss's death camera.
    void TakeDamage(int amount);
    /// A thrown body reached the exit door: the exit begins a second later, once per level.
    void SetExit();
    /// The claw head touched a pull point.
    void Pull(SceneNode& pullObject);
    /// The claw head touched something grabbable.
    void GrabObject(Rigidbody& grabObject);

    /// Shows the saved skin.
    void SetSkin();
    /// Wears another skin and saves the choice.
    void SwapSkin(SkinType newSkinType);
    /// The skin of that type under SkinParent, shown or not; null when it is not there.
    ClawSkin* GetSkin(SkinType type) const;
    /// Applies the saved colour to the worn skin.
    void SwapColor();

    /// Where the crosshair points: the targeting hit, else full reach along the aim.
    Vec3 AimPoint() const { return _aimPoint; }
    /// The latest targeting hit.
    const RaycastHit& CrosshairHit() const { return _crosshairHit; }

protected:
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    void RaycastCheck();
    /// Updates the crosshair's look and puts it `distance` metres along the aim.
    void ShowCrosshair(float distance);
    /// Reads the pointer as it is held this frame.
    void ReadHeldPointer();
    void HandlePlayerState(bool moving, bool inputRead);
    void Aim(bool moving, bool inputRead);
    void Throw();
    /// Swings what was just grabbed into the pose it is held in.
    void Hold(SceneNode& node);
    void Shoot(float dt);
    void Retract(float dt);
    void Pulling(float dt);
    void Exit(float dt);
    TimedRoutine ExitDelay();
    void OpenExitDoor();
    void Recoil();
    void TiltSkin(Vec3 euler, float duration);
    void MoveClawHome(float duration);
    void PlayAnimation(const char* state);
    void SetClosing(bool closing);

    /// What the skin operations read and change.
    ClawSkins::Wearer Wearer();
    static float ClampAngle(float angle, float from, float to);
    SkinType WornSkin() const;
    SceneNode* ClawNode() const;

    bool Exited = false;
    bool GrabbedExit = false;
    bool StartTap = false;
    RaycastHit _crosshairHit;
    Vec3 _aimPoint{};
    Ref<clawline::Crosshair> _crosshair;
    Tween _whip;
    Tween _skinTween;
    Tween _clawTween;
    Tween _turnTween;
    Tween _holdTween;
    Tween _holdTurnTween;
};

} // namespace clawline
