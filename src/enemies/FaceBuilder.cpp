/*
 * Assembles a face from simple meshes as a tree of scene nodes. Build creates the Face node and
 * its animator, then has the eyes, brows, mouths and extras laid out through one FaceLayout. The
 * variants of a feature all exist side by side; each is registered with the animator under a mask
 * of expressions, and the animator later shows the matching ones. A feature node carries the place
 * and the motion, while its child pieces carry mesh, material and size, so motion moves a whole
 * feature at once. Meshes and materials are created on first use and shared between faces.
 */
#include "enemies/FaceBuilder.h"

#include "enemies/FaceAnimator.h"
#include "enemies/FaceExpressionHandler.h"
#include "platform/core/Mathf.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Mesh.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/scene/Scene.h"

#include <cmath>
#include <initializer_list>
#include <memory>
#include <vector>

namespace clawline {

namespace {

using F = EFaceAnimName;

// Combines the expressions into the mask that FaceAnimator::Enter tests, one bit each; listing an
// expression twice changes nothing.
std::uint32_t Of(std::initializer_list<EFaceAnimName> faces) {
    std::uint32_t mask = 0;
    for (EFaceAnimName face : faces)
        mask |= FaceAnimator::Bit(face);
    return mask;
}

// Makes a new material on each call. The accessors below hold the result in a function-local
// static, so each colour is created once, on first use, and changing one of these materials
// recolours every face.
std::shared_ptr<Material> Flat(ColorRGBA color, const char* name) {
    // Unlit: a face reads the same in the sun and in shade, from across the level.
    std::shared_ptr<Material> material = Material::Create(color, name);
    material->Lighting = Shading::Unlit;
    return material;
}

const std::shared_ptr<Material>& Ink() {
    static const auto m = Flat(ColorRGBA::FromHex(0x1E1A2EFF), "FaceInk");
    return m;
}
const std::shared_ptr<Material>& EyeWhite() {
    static const auto m = Flat(ColorRGBA::FromHex(0xFFFFFFFF), "EyeWhite");
    return m;
}
const std::shared_ptr<Material>& Tongue() {
    static const auto m = Flat(ColorRGBA::FromHex(0xF05A78FF), "Tongue");
    return m;
}
const std::shared_ptr<Material>& Tear() {
    static const auto m = Flat(ColorRGBA::FromHex(0x6CCBFFFF), "Tear");
    return m;
}
const std::shared_ptr<Material>& Blush() {
    static const auto m = Flat(ColorRGBA::FromHex(0xFF8C9EFF), "Blush");
    return m;
}
const std::shared_ptr<Material>& Fever() {
    static const auto m = Flat(ColorRGBA::FromHex(0xFF4A3AFF), "FeverCheek");
    return m;
}
const std::shared_ptr<Material>& Heart() {
    static const auto m = Flat(ColorRGBA::FromHex(0xFF2E63FF), "HeartEye");
    return m;
}
const std::shared_ptr<Material>& Star() {
    static const auto m = Flat(ColorRGBA::FromHex(0xFFD23CFF), "DizzyStar");
    return m;
}
const std::shared_ptr<Material>& Dream() {
    static const auto m = Flat(ColorRGBA::FromHex(0x3F5BD9FF), "DreamZ");
    return m;
}
// Bypasses Flat and so keeps the material's default shading, unlike the unlit parts of the face.
const std::shared_ptr<Material>& Lid() {
    // The head's own skin, drawn over the top of a drooping eye.
    static const auto m = Material::Create(ColorRGBA::FromHex(0xFFD9B3FF), "EyeLid");
    return m;
}

// Returns steps + 1 points with both ends included, counter-clockwise from +x when the angles
// rise. From 0 to 180 degrees in 10 steps, point 5 lies at 90 degrees, which is (0, radius). steps
// must be above zero because it is the divisor.
std::vector<Vec2> ArcPath(float radius, float fromDegrees, float toDegrees, int steps = 10) {
    std::vector<Vec2> path;
    for (int i = 0; i <= steps; ++i) {
        float a =
            Mathf::Lerp(fromDegrees, toDegrees, static_cast<float>(i) / steps) * Mathf::DEG2RAD;
        path.push_back({std::cos(a) * radius, std::sin(a) * radius});
    }
    return path;
}

constexpr float INK_WIDTH = 0.032f;
constexpr float DEPTH = 0.02f;

// The origin of the mesh is the centre of the circle, not the middle of the curve, so whoever
// places an arc shifts it back onto its spot. The smile has radius 0.075 and its lowest point at y
// = -0.075; its piece is raised by 0.03 to make up for part of that.
std::shared_ptr<const Mesh> Arc(float radius, float from, float to, float width = INK_WIDTH) {
    return Mesh::Stroke("FaceArc", ArcPath(radius, from, to), width, DEPTH);
}

/// The strokes every face draws with, made once and shared by every enemy.
struct Strokes {
    // Angles between 0 and 180 pass over the top of the circle and give an arch; those between 180
    // and 360 pass under it and give a bowl. That alone separates a happy eye from a sleeping one,
    // and a frown from a smile.
    std::shared_ptr<const Mesh> HappyEye = Arc(0.06f, 20.0f, 160.0f, 0.035f);
    std::shared_ptr<const Mesh> SleepyEye = Arc(0.065f, 200.0f, 340.0f, 0.03f);
    /// "> <": each eye squeezed shut, pointing in at the nose; the left eye's points to +x.
    std::shared_ptr<const Mesh> SqueezeLeft =
        Mesh::Stroke("Squeeze", {{-0.05f, 0.045f}, {0.045f, 0}, {-0.05f, -0.045f}}, 0.035f, DEPTH);
    std::shared_ptr<const Mesh> SqueezeRight =
        Mesh::Stroke("Squeeze", {{0.05f, 0.045f}, {-0.045f, 0}, {0.05f, -0.045f}}, 0.035f, DEPTH);
    std::shared_ptr<const Mesh> Smile = Arc(0.075f, 215.0f, 325.0f);
    std::shared_ptr<const Mesh> Content = Arc(0.1f, 205.0f, 335.0f);
    std::shared_ptr<const Mesh> Frown = Arc(0.09f, 30.0f, 150.0f, 0.04f);
    std::shared_ptr<const Mesh> Sob = Arc(0.065f, 25.0f, 155.0f);

    // The strokes are built at the first call and then live until the program ends.
    static const Strokes& Get() {
        static const Strokes strokes;
        return strokes;
    }
};

// Samples a parametric heart curve. Dividing by 34 brings it to roughly unit size, so a piece's
// scale is about its width, and adding 2 to y centres it better. At i = 14, t is pi and the point
// is (0, -15/34), about -0.44: the bottom tip.
const std::shared_ptr<const Mesh>& HeartMesh() {
    static const std::shared_ptr<const Mesh> mesh = [] {
        std::vector<Vec2> outline;
        constexpr int STEPS = 28;
        // The loop stops short of STEPS because t = 2 pi would repeat the first point of the
        // closed outline.
        for (int i = 0; i < STEPS; ++i) {
            float t = static_cast<float>(i) / STEPS * 2.0f * Mathf::PI;
            float x = 16.0f * std::pow(std::sin(t), 3.0f);
            float y = 13.0f * std::cos(t) - 5.0f * std::cos(2 * t) - 2.0f * std::cos(3 * t) -
                      std::cos(4 * t);
            outline.push_back({x / 34.0f, (y + 2.0f) / 34.0f});
        }
        return Mesh::Extrusion("Heart", outline, 0.1f);
    }();
    return mesh;
}

// Ten points 36 degrees apart alternate between the outer radius 0.5 and the inner 0.22, which
// gives five tips. The first is at 90 degrees, so one tip points straight up.
const std::shared_ptr<const Mesh>& StarMesh() {
    static const std::shared_ptr<const Mesh> mesh = [] {
        std::vector<Vec2> outline;
        for (int i = 0; i < 10; ++i) {
            float a = (90.0f + 36.0f * static_cast<float>(i)) * Mathf::DEG2RAD;
            float r = i % 2 == 0 ? 0.5f : 0.22f;
            outline.push_back({std::cos(a) * r, std::sin(a) * r});
        }
        return Mesh::Extrusion("Star", outline, 0.15f);
    }();
    return mesh;
}

/// The open smile of a wide grin: a bowl with a straight top.
const std::shared_ptr<const Mesh>& GrinMesh() {
    // The path runs from (-0.5, 0) through (0, -0.5) to (0.5, 0); closing the outline from the
    // last point back to the first makes the straight top.
    static const std::shared_ptr<const Mesh> mesh =
        Mesh::Extrusion("Grin", ArcPath(0.5f, 180.0f, 360.0f, 14), 0.1f);
    return mesh;
}

const std::shared_ptr<const Mesh>& ZMesh() {
    static const std::shared_ptr<const Mesh> mesh = Mesh::Stroke(
        "Z", {{-0.4f, 0.45f}, {0.4f, 0.45f}, {-0.4f, -0.45f}, {0.4f, -0.45f}}, 0.22f, 0.15f);
    return mesh;
}

// Two full waves over a width of 0.17, starting and ending at height zero. With 16 steps, i = 2
// gives t = 0.125 and a sine of pi/2, so the first crest of 0.016 falls exactly on a point.
const std::shared_ptr<const Mesh>& WavyMesh() {
    static const std::shared_ptr<const Mesh> mesh = [] {
        std::vector<Vec2> path;
        constexpr int STEPS = 16;
        for (int i = 0; i <= STEPS; ++i) {
            float t = static_cast<float>(i) / STEPS;
            path.push_back({(t - 0.5f) * 0.17f, 0.016f * std::sin(t * 4.0f * Mathf::PI)});
        }
        return Mesh::Stroke("Wavy", path, INK_WIDTH * 0.9f, DEPTH);
    }();
    return mesh;
}

const std::shared_ptr<const Mesh>& Sphere() {
    return Mesh::Builtin(PrimitiveType::Sphere);
}
const std::shared_ptr<const Mesh>& Box() {
    return Mesh::Builtin(PrimitiveType::Box);
}

/// Lays features on the front of a head of radius HEAD_RADIUS around the Face node.
class FaceLayout final {
public:
    // Keeps references only, so the scene, the face node and the animator must outlive the layout;
    // Build uses it as a local.
    FaceLayout(Scene& scene, SceneNode& face, FaceAnimator& animator)
        : _scene(scene), _face(face), _animator(animator) {}

    /// A node sitting on the head's surface at (x, y) of the face, facing out, turned by roll
    /// degrees (positive lifts its +x end), `lift` metres proud of the skin.
    SceneNode& Spot(SceneNode& parent, const char* name, Vec2 at, float roll = 0.0f,
                    float lift = 0.0f, bool upright = false) {
        constexpr float R = FaceBuilder::HEAD_RADIUS;
        // Solves the sphere for z: an eye at (0.135, 0.07) lands at about z = 0.359. The max keeps
        // the root real for a point outside the head's outline, which then sits at z = 0 and faces
        // sideways.
        float z = std::sqrt(std::max(R * R - at.x * at.x - at.y * at.y, 0.0f));
        Vec3 normal = Vec3{at.x, at.y, z}.Normalized();
        SceneNode& node = _scene.CreateNode(name, &parent);
        // Upright spots face straight ahead rather than out of the skin: what floats off the
        // head stays readable instead of turning edge-on.
        node.SetLocalPosition(Vec3{at.x, at.y, z} + (upright ? Vec3::Forward() : normal) * lift);
        Quat facing = upright ? Quat::Identity() : Quat::LookRotation(normal);
        node.SetLocalRotation(facing * Quat::Euler(0.0f, 0.0f, roll));
        return node;
    }

    /// A shape in a spot's plane: x, y across it, z out from the skin.
    SceneNode& Piece(SceneNode& spot, const std::shared_ptr<const Mesh>& mesh,
                     const std::shared_ptr<Material>& material, Vec3 at, Vec3 scale,
                     float roll = 0.0f) {
        // Pieces hang below the spot because the animator rewrites the spot's own position and
        // scale while it is shown. Offsets and sizes set here are left alone and simply follow the
        // spot.
        SceneNode& node = _scene.CreateNode("Piece", &spot);
        node.SetLocalPosition(at);
        node.SetLocalEulerAngles({0.0f, 0.0f, roll});
        node.SetLocalScale(scale);
        node.AddComponent<MeshRenderer>(mesh, material);
        return node;
    }

    /// A spot shown by these expressions.
    SceneNode& Feature(SceneNode& parent, const char* name, std::uint32_t expressions, Vec2 at,
                       float roll = 0.0f, FaceMotion motion = FaceMotion::None, float lift = 0.0f,
                       bool upright = false) {
        SceneNode& node = Spot(parent, name, at, roll, lift, upright);
        // Registration has to follow Spot, since AddFeature records the node's current position as
        // the one motion starts from.
        _animator.AddFeature(node, expressions, motion);
        return node;
    }

    SceneNode& Face() { return _face; }

private:
    Scene& _scene;
    SceneNode& _face;
    FaceAnimator& _animator;
};

// Places on the face in the same units as HEAD_RADIUS. A side of -1 or +1 mirrors them: the eyes
// sit at x = -0.135 and x = 0.135.
constexpr float EYE_X = 0.135f;
constexpr float EYE_Y = 0.07f;
constexpr float BROW_Y = 0.215f;
constexpr float MOUTH_Y = -0.15f;

// Builds every variant of one eye on the same place. The masks do not overlap, and together they
// cover the neutral face and each expression used here, so one variant shows at a time; a bit set
// in two masks would draw two eyes over each other. Everything hangs below the eye node, which
// lets the handler hide the eye without touching the flags the animator sets on the variants.
void BuildEye(FaceLayout& f, SceneNode& eye, float side, bool crazy) {
    Vec2 at{side * EYE_X, EYE_Y};
    // Reckless has one normal eye and one staring wide.
    std::uint32_t open = Of({F::Idle, F::Angry, F::None});
    // The conditional below selects one of the two masks itself, so the Reckless bit is added in
    // place: to the wide eye when crazy is set, otherwise to the open one.
    std::uint32_t wide = Of({F::Fear, F::Scream});
    (crazy ? wide : open) |= FaceAnimator::Bit(F::Reckless);

    // Layers are stacked by small steps in z so that each is drawn in front of the one before:
    // rim, white, pupil, highlight. The white is 0.025 narrower than the rim, which leaves a dark
    // border of 0.0125 on each side.
    SceneNode& normal = f.Feature(eye, "Open", open, at, 0.0f, FaceMotion::Blink);
    f.Piece(normal, Sphere(), Ink(), {0, 0, 0}, {0.16f, 0.19f, 0.03f});
    f.Piece(normal, Sphere(), EyeWhite(), {0, 0, 0.008f}, {0.135f, 0.165f, 0.03f});
    // The sign turns the pupil towards the nose: +0.012 on the left eye, -0.012 on the right. The
    // highlight after it is not mirrored, so both eyes seem lit from the same side.
    f.Piece(normal, Sphere(), Ink(), {side * -0.012f, -0.012f, 0.018f}, {0.075f, 0.09f, 0.02f});
    f.Piece(normal, Sphere(), EyeWhite(), {0.018f, 0.018f, 0.026f}, {0.028f, 0.028f, 0.01f});

    SceneNode& staring = f.Feature(eye, "Wide", wide, at, 0.0f, FaceMotion::Blink);
    f.Piece(staring, Sphere(), Ink(), {0, 0, 0}, {0.19f, 0.225f, 0.03f});
    f.Piece(staring, Sphere(), EyeWhite(), {0, 0, 0.008f}, {0.165f, 0.2f, 0.03f});
    // A pupil of 0.045 in a larger white, against 0.075 in the open eye, makes the stare.
    f.Piece(staring, Sphere(), Ink(), {0, 0, 0.018f}, {0.045f, 0.05f, 0.02f});

    SceneNode& teary = f.Feature(eye, "Teary", Of({F::Tearful}), at, 0.0f, FaceMotion::Blink);
    f.Piece(teary, Sphere(), Ink(), {0, 0, 0}, {0.16f, 0.19f, 0.03f});
    f.Piece(teary, Sphere(), EyeWhite(), {0, 0, 0.008f}, {0.135f, 0.165f, 0.03f});
    // A larger pupil, a second highlight and a strip of tear colour along the lower edge make the
    // eye look wet.
    f.Piece(teary, Sphere(), Ink(), {0, -0.01f, 0.018f}, {0.105f, 0.125f, 0.02f});
    f.Piece(teary, Sphere(), EyeWhite(), {0.022f, 0.018f, 0.026f}, {0.035f, 0.035f, 0.01f});
    f.Piece(teary, Sphere(), EyeWhite(), {-0.02f, -0.03f, 0.026f}, {0.02f, 0.02f, 0.01f});
    f.Piece(teary, Sphere(), Tear(), {0, -0.06f, 0.03f}, {0.12f, 0.04f, 0.01f});

    // This eye does not blink. The lid covers the upper part and the dark bar at y = 0 marks its
    // edge, set at z = 0.041 to stay in front of the lid at 0.03. The pupil is lowered by 0.03 to
    // remain visible below it.
    SceneNode& droopy = f.Feature(eye, "Droopy", Of({F::Fever}), at);
    f.Piece(droopy, Sphere(), Ink(), {0, 0, 0}, {0.16f, 0.19f, 0.03f});
    f.Piece(droopy, Sphere(), EyeWhite(), {0, 0, 0.008f}, {0.135f, 0.165f, 0.03f});
    f.Piece(droopy, Sphere(), Ink(), {0, -0.03f, 0.018f}, {0.07f, 0.07f, 0.02f});
    f.Piece(droopy, Sphere(), Lid(), {0, 0.05f, 0.03f}, {0.17f, 0.11f, 0.02f});
    f.Piece(droopy, Box(), Ink(), {0, 0.0f, 0.041f}, {0.15f, 0.025f, 0.01f});

    const Strokes& strokes = Strokes::Get();
    SceneNode& happy = f.Feature(eye, "Happy", Of({F::Relaxed}), at, 0.0f, FaceMotion::None, 0.01f);
    f.Piece(happy, strokes.HappyEye, Ink(), {0, -0.02f, 0}, {1, 1, 1});

    SceneNode& asleep =
        f.Feature(eye, "Asleep", Of({F::Sleeping}), at, 0.0f, FaceMotion::None, 0.01f);
    f.Piece(asleep, strokes.SleepyEye, Ink(), {0, 0.03f, 0}, {1, 1, 1});

    SceneNode& squeezed =
        f.Feature(eye, "Squeezed", Of({F::Pain}), at, 0.0f, FaceMotion::None, 0.01f);
    f.Piece(squeezed, side < 0 ? strokes.SqueezeLeft : strokes.SqueezeRight, Ink(), {0, 0, 0},
            {1, 1, 1});

    SceneNode& crossed =
        f.Feature(eye, "Crossed", Of({F::Unconscious}), at, 0.0f, FaceMotion::None, 0.01f);
    // Two equal bars turned 45 degrees either way form the X.
    f.Piece(crossed, Box(), Ink(), {0, 0, 0}, {0.15f, 0.035f, 0.02f}, 45.0f);
    f.Piece(crossed, Box(), Ink(), {0, 0, 0}, {0.15f, 0.035f, 0.02f}, -45.0f);

    SceneNode& heart =
        f.Feature(eye, "Heart", Of({F::HearthEye}), at, 0.0f, FaceMotion::Pulse, 0.01f);
    f.Piece(heart, HeartMesh(), Heart(), {0, 0, 0}, {0.2f, 0.2f, 0.2f});
}

/// Brows over each eye: height above the usual place and tilt (positive lifts the inner end).
struct BrowSet {
    // Several expressions may share one pose, but an expression should appear in just one set per
    // side, or two brows show at once.
    std::uint32_t Expressions;
    float Lift;
    float InnerUp;
};

// Creates one brow node per set for the given side. An expression found in no set, such as
// Unconscious, shows no brows. The brows hang from the face rather than the eye node, so closing
// the eyes leaves them in place.
void BuildBrows(FaceLayout& f, float side, const std::vector<BrowSet>& sets) {
    for (const BrowSet& set : sets) {
        // Turning the brow lifts its +x end; the inner end of the left brow is its +x end.
        float roll = side < 0 ? set.InnerUp : -set.InnerUp;
        // For Fear, an InnerUp of 22 becomes a roll of 22 on the left and -22 on the right, so
        // both inner ends rise, and the height becomes 0.215 + 0.045 = 0.26.
        SceneNode& brow =
            f.Feature(f.Face(), "Brow", set.Expressions, {side * EYE_X, BROW_Y + set.Lift}, roll,
                      FaceMotion::None, 0.005f);
        f.Piece(brow, Box(), Ink(), {0, 0, 0}, {0.15f, 0.036f, 0.025f});
    }
}

// Gives each expression one mouth, with an extra feature laid over it for Unconscious (tongue) and
// Reckless (teeth). Unless told otherwise a mouth uses the Variant motion, so the number passed
// with the expression widens it by up to 30 percent and heightens it by up to 20.
void BuildMouths(FaceLayout& f) {
    SceneNode& face = f.Face();
    auto mouth = [&](const char* name, std::uint32_t expressions, Vec2 at,
                     FaceMotion motion = FaceMotion::Variant) -> SceneNode& {
        return f.Feature(face, name, expressions, at, 0.0f, motion, 0.008f);
    };

    const Strokes& strokes = Strokes::Get();
    f.Piece(mouth("Smile", Of({F::Idle, F::None}), {0, MOUTH_Y}), strokes.Smile, Ink(),
            {0, 0.03f, 0}, {1, 1, 1});
    f.Piece(mouth("Content", Of({F::Relaxed}), {0, MOUTH_Y}), strokes.Content, Ink(), {0, 0.04f, 0},
            {1, 1, 1});
    f.Piece(mouth("Frown", Of({F::Angry}), {0, MOUTH_Y - 0.03f}), strokes.Frown, Ink(),
            {0, -0.04f, 0}, {1, 1, 1});
    f.Piece(mouth("Sob", Of({F::Tearful}), {0, MOUTH_Y - 0.02f}, FaceMotion::Tremble), strokes.Sob,
            Ink(), {0, -0.03f, 0}, {1, 1, 1});

    // The white box leaves a dark border of 0.0125 all round. Three upright lines and one level
    // line in front of it divide it into four columns and two rows of teeth.
    SceneNode& gritted = mouth("Gritted", Of({F::Pain}), {0, MOUTH_Y - 0.01f});
    f.Piece(gritted, Box(), Ink(), {0, 0, 0}, {0.2f, 0.085f, 0.02f});
    f.Piece(gritted, Box(), EyeWhite(), {0, 0, 0.008f}, {0.175f, 0.06f, 0.02f});
    for (float x : {-0.045f, 0.0f, 0.045f})
        f.Piece(gritted, Box(), Ink(), {x, 0, 0.016f}, {0.008f, 0.06f, 0.01f});
    f.Piece(gritted, Box(), Ink(), {0, 0, 0.016f}, {0.175f, 0.008f, 0.01f});

    f.Piece(mouth("Gasp", Of({F::Fear}), {0, MOUTH_Y - 0.01f}, FaceMotion::Tremble), Sphere(),
            Ink(), {0, 0, 0}, {0.07f, 0.095f, 0.02f});
    f.Piece(mouth("Snore", Of({F::Sleeping}), {0.02f, MOUTH_Y - 0.01f}), Sphere(), Ink(), {0, 0, 0},
            {0.05f, 0.05f, 0.02f});

    SceneNode& scream = mouth("Scream", Of({F::Scream}), {0, MOUTH_Y - 0.03f});
    f.Piece(scream, Sphere(), Ink(), {0, 0, 0}, {0.15f, 0.2f, 0.02f});
    f.Piece(scream, Sphere(), Tongue(), {0, -0.05f, 0.01f}, {0.09f, 0.05f, 0.01f});

    SceneNode& wavy = mouth("Wavy", Of({F::Unconscious, F::Fever}), {0, MOUTH_Y});
    f.Piece(wavy, WavyMesh(), Ink(), {0, 0, 0}, {1, 1, 1});
    f.Piece(mouth("Tongue", Of({F::Unconscious}), {0.045f, MOUTH_Y - 0.035f}, FaceMotion::None),
            Sphere(), Tongue(), {0, 0, 0}, {0.05f, 0.075f, 0.015f});

    SceneNode& grin = mouth("Grin", Of({F::Reckless, F::HearthEye}), {0, MOUTH_Y + 0.01f});
    // The grin mesh is one unit wide and half a unit deep, so this scale makes a mouth 0.22 wide
    // and 0.1 deep.
    f.Piece(grin, GrinMesh(), Ink(), {0, 0, 0}, {0.22f, 0.2f, 0.2f});
    f.Piece(grin, Sphere(), Tongue(), {0, -0.065f, 0.012f}, {0.1f, 0.045f, 0.01f});
    // The teeth are a feature of their own because HearthEye shares the grin but shows none.
    SceneNode& teeth = mouth("Teeth", Of({F::Reckless}), {0, MOUTH_Y + 0.0f}, FaceMotion::None);
    f.Piece(teeth, Box(), EyeWhite(), {0, 0, 0.016f}, {0.19f, 0.025f, 0.01f});
}

void BuildExtras(FaceLayout& f) {
    SceneNode& face = f.Face();
    for (float side : {-1.0f, 1.0f}) {
        // Drip lowers the tear from y = -0.04 to -0.2 and shrinks it to 40 percent before it
        // starts again. The fall is straight down in the face's space while the head curves back,
        // so the drop leaves the skin instead of sinking into it.
        f.Piece(f.Feature(face, "Tear", Of({F::Tearful}), {side * 0.16f, -0.04f}, 0.0f,
                          FaceMotion::Drip, 0.02f),
                Sphere(), Tear(), {0, 0, 0}, {0.045f, 0.07f, 0.02f});
        f.Piece(f.Feature(face, "Blush", Of({F::Relaxed, F::HearthEye}), {side * 0.215f, -0.07f},
                          0.0f, FaceMotion::None, 0.004f),
                Sphere(), Blush(), {0, 0, 0}, {0.09f, 0.05f, 0.01f});
        f.Piece(f.Feature(face, "Flush", Of({F::Fever}), {side * 0.2f, -0.07f}, 0.0f,
                          FaceMotion::None, 0.004f),
                Sphere(), Fever(), {0, 0, 0}, {0.11f, 0.06f, 0.01f});
    }
    // Low on the temple: a drop runs down, off the curve of the head rather than into it.
    f.Piece(f.Feature(face, "Sweat", Of({F::Fear, F::Fever}), {0.27f, 0.04f}, 0.0f,
                      FaceMotion::Drip, 0.02f),
            Sphere(), Tear(), {0, 0, 0}, {0.05f, 0.08f, 0.02f});

    // Off the head: a sleeper's Zs drift up, stars go round a knocked-out head.
    auto afloat = [&](const char* name, std::uint32_t expressions, Vec2 at, float out,
                      FaceMotion motion) -> SceneNode& {
        // Being upright, these spots take the lift straight ahead along +z instead of along the
        // skin's normal.
        return f.Feature(face, name, expressions, at, 0.0f, motion, out, true);
    };
    f.Piece(afloat("Z", Of({F::Sleeping}), {0.2f, 0.3f}, 0.1f, FaceMotion::Float), ZMesh(), Dream(),
            {0, 0, 0}, {0.11f, 0.11f, 0.11f});
    // Both Zs follow the same clock and rise together. The 0.12 offset belongs to the piece, so it
    // scales with the spot, from 0.072 at the start of the rise to 0.144 at its end.
    f.Piece(afloat("Z", Of({F::Sleeping}), {0.3f, 0.2f}, 0.1f, FaceMotion::Float), ZMesh(), Dream(),
            {0, 0.12f, 0}, {0.08f, 0.08f, 0.08f});
    // The stars hold their places and only swell and shrink with the Pulse motion.
    f.Piece(afloat("Star", Of({F::Unconscious}), {-0.17f, 0.33f}, 0.08f, FaceMotion::Pulse),
            StarMesh(), Star(), {0, 0, 0}, {0.13f, 0.13f, 0.13f});
    f.Piece(afloat("Star", Of({F::Unconscious}), {0.19f, 0.31f}, 0.1f, FaceMotion::Pulse),
            StarMesh(), Star(), {0, 0, 0}, {0.1f, 0.1f, 0.1f});
}

} // namespace

// Each call adds another Face node, so call it once per head. The returned handler is a component
// of that node, not an object the caller owns.
FaceExpressionHandler& FaceBuilder::Build(Scene& scene, SceneNode& head) {
    SceneNode& face = scene.CreateNode("Face", &head);
    FaceAnimator& animator = face.AddComponent<FaceAnimator>();
    FaceLayout layout(scene, face, animator);

    // The eyes get nodes of their own so that the handler can hide either one whole, whichever
    // variant is showing.
    SceneNode& leftEye = scene.CreateNode("EyeLeft", &face);
    SceneNode& rightEye = scene.CreateNode("EyeRight", &face);
    BuildEye(layout, leftEye, -1.0f, false);
    BuildEye(layout, rightEye, 1.0f, true);
    // Each row gives expressions, lift and inner tilt, and is mirrored for the two sides. Angry,
    // for example, lowers the brow to 0.18 and turns its inner end down by 28 degrees.
    for (float side : {-1.0f, 1.0f})
        BuildBrows(layout, side,
                   {{Of({F::Idle, F::None, F::Relaxed}), 0.0f, 0.0f},
                    {Of({F::Fear}), 0.045f, 22.0f},
                    {Of({F::Pain}), -0.02f, -15.0f},
                    {Of({F::Angry}), -0.035f, -28.0f},
                    {Of({F::Fever}), 0.0f, 12.0f},
                    {Of({F::Tearful}), 0.025f, 25.0f},
                    {Of({F::Scream}), 0.065f, 10.0f},
                    {Of({F::HearthEye}), 0.045f, 0.0f},
                    {Of({F::Sleeping}), -0.015f, 0.0f}});
    // The reckless look: one brow level, the other cocked high.
    BuildBrows(layout, -1.0f, {{Of({F::Reckless}), -0.01f, -12.0f}});
    // Reckless stays out of the mirrored table because its sides differ: this brow sits at 0.275
    // against 0.205 on the left, above the eye built with crazy set.
    BuildBrows(layout, 1.0f, {{Of({F::Reckless}), 0.06f, -14.0f}});
    BuildMouths(layout);
    BuildExtras(layout);

    // The handler comes after the animator because it looks for an Animator on its own node.
    FaceExpressionHandler& handler = face.AddComponent<FaceExpressionHandler>();
    handler.leftEye = &leftEye;
    handler.rightEye = &rightEye;
    return handler;
}

} // namespace clawline
