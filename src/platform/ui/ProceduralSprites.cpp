/*
 * Paints the interface's icons from simple shapes and finds them by name. Each maker builds a
 * ShapePainter, lays down fills, shades and cuts in order, and returns the finished texture under
 * the name it was given. A shape is a function of a point whose value is negative inside and
 * positive outside, so plain lambdas can stand in for the painter's own shapes. The ENTRIES table
 * ties names to makers; Names and Make both read it, while BorderOf compares names itself.
 * Coordinates are in pixels with y pointing up.
 */
#include "platform/ui/ProceduralSprites.h"

#include "platform/core/Vec2.h"
#include "platform/ui/ShapePainter.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>

namespace clawline {

namespace {

using Painter = ShapePainter;
using Shape = ShapePainter::Shape;
// Pointers to the painter's static functions, so the makers can call them without the class name.
// Default arguments do not carry through a pointer, so calls must pass each argument.
constexpr auto Circle = &ShapePainter::Circle;
constexpr auto Ring = &ShapePainter::Ring;
constexpr auto RoundBox = &ShapePainter::RoundBox;
constexpr auto Capsule = &ShapePainter::Capsule;
constexpr auto Polygon = &ShapePainter::Polygon;
constexpr auto Union = &ShapePainter::Union;
constexpr auto Intersect = &ShapePainter::Intersect;

constexpr int SIZE = 128;
// The centre of a SIZE x SIZE picture. The icon makers write their coordinates for a size of 128,
// so changing SIZE alone would move the shapes off centre.
constexpr Vec2 MID{64, 64};
constexpr float PANEL_RADIUS = 32;
// Wider than PANEL_RADIUS plus the panel's one-pixel margin, so the whole curve stays in the
// corner cells. Of the 96 pixels, 96 - 2 * 40 = 16 are left in the middle to stretch.
constexpr float PANEL_BORDER = 40;
constexpr int PANEL_SIZE = 96;
constexpr int TRACK_WIDTH = 64;
constexpr int TRACK_HEIGHT = 32;
// Half of TRACK_HEIGHT, so the rounded ends fill the border cells. Across the width 64 - 32 = 32
// pixels stretch; across the height no middle row is left.
constexpr float TRACK_BORDER = 16;
const ColorRGBA WHITE = ColorRGBA::White();

std::shared_ptr<UITexture> MakeWhite(std::string_view name) {
    auto texture = std::make_shared<UITexture>(std::string(name), 4, 4);
    texture->Fill(WHITE);
    return texture;
}

std::shared_ptr<UITexture> MakeCircle(std::string_view name) {
    Painter p(SIZE, SIZE);
    p.Fill(Circle(MID, 62), WHITE);
    return p.Finish(name);
}

std::shared_ptr<UITexture> MakeRoundedPanel(std::string_view name) {
    Painter p(PANEL_SIZE, PANEL_SIZE);
    // Half-sizes of 47 around 48 put the edges at 1 and 95, which leaves a pixel on each side for
    // the soft edge.
    p.Fill(RoundBox({48, 48}, {47, 47}, PANEL_RADIUS), WHITE);
    return p.Finish(name);
}

std::shared_ptr<UITexture> MakeCoin(std::string_view name) {
    Painter p(SIZE, SIZE);
    // The discs are stacked from large to small, so each one leaves a ring of the one beneath: 63
    // - 59 = 4 pixels of edge, then 59 - 50 = 9 of rim.
    p.Fill(Circle(MID, 63), ColorRGBA::FromBytes(120, 70, 5));   // dark edge, legible anywhere
    p.Fill(Circle(MID, 59), ColorRGBA::FromBytes(232, 150, 20)); // rim
    p.Shade(Circle(MID, 50), [](Vec2 q) {                        // face, lit from the top-left
        // Grows towards the top-left: 1 at (0, 128), 0.5 at the centre and 0 at (128, 0).
        float t = Mathf::Clamp01((q.y - q.x + 128) / 256.0f);
        return ColorRGBA::Lerp(ColorRGBA::FromBytes(245, 175, 30),
                               ColorRGBA::FromBytes(255, 222, 90), t);
    });
    p.Fill(Ring(MID, 42, 2.5f), ColorRGBA::FromBytes(225, 145, 25));
    p.Fill(RoundBox(MID, {10, 26}, 10), ColorRGBA::FromBytes(230, 150, 25)); // stamped slot
    p.Fill(Capsule({36, 84}, {50, 98}, 5), WHITE.WithAlpha(0.6f));           // shine
    return p.Finish(name);
}

std::shared_ptr<UITexture> MakeCrosshairRing(std::string_view name) {
    Painter p(SIZE, SIZE);
    // The wider dark ring goes down first, so it shows on both sides of the white one and keeps it
    // visible on bright backgrounds.
    p.Fill(Ring(MID, 50, 10), ColorRGBA::Black().WithAlpha(0.7f));
    p.Fill(Ring(MID, 50, 5.5f), WHITE);
    return p.Finish(name);
}

std::shared_ptr<UITexture> MakeGlow(std::string_view name) {
    Painter p(SIZE, SIZE);
    p.Shade(Circle(MID, 64), [](Vec2 q) {
        Vec2 d = q - MID;
        // Divided by 63 while the disc has radius 64, so the glow reaches zero just before the
        // disc's edge and leaves no visible rim.
        float r = Mathf::Clamp01(d.Length() / 63.0f);
        float fade = (1 - r) * (1 - r);
        float angle = std::atan2(d.y, d.x);
        // The cosine peaks 12 times per turn, and the cube narrows each peak into a ray. Halfway
        // out, fade is 0.25: alpha is about 0.14 between rays and 0.14 + 0.3 = 0.44 along one.
        float ray = std::pow(0.5f + 0.5f * std::cos(12.0f * angle), 3.0f);
        return WHITE.WithAlpha(Mathf::Clamp01(fade * 0.55f + ray * (1 - r) * 0.6f));
    });
    return p.Finish(name);
}

std::shared_ptr<UITexture> MakePlay(std::string_view name) {
    Painter p(SIZE, SIZE);
    p.Fill(Polygon({{38, 24}, {106, 64}, {38, 104}}, 6), WHITE);
    return p.Finish(name);
}

std::shared_ptr<UITexture> MakeVideo(std::string_view name) {
    Painter p(SIZE, SIZE);
    p.Fill(RoundBox(MID, {58, 42}, 14), WHITE);
    // A cut only removes what is already painted, so it has to follow the fill.
    p.Cut(Polygon({{52, 42}, {88, 64}, {52, 86}}, 3));
    return p.Finish(name);
}

std::shared_ptr<UITexture> MakeLock(std::string_view name) {
    Painter p(SIZE, SIZE);
    // The lambda is negative above y = 76 and so keeps the upper half of the ring. The two
    // capsules below stand at x = 64 - 26 and 64 + 26, where the half ring ends, and carry the
    // arch down into the body.
    Shape arch = Intersect(Ring({64, 76}, 26, 8), [](Vec2 q) { return 76.0f - q.y; });
    p.Fill(Union({arch, Capsule({38, 76}, {38, 60}, 8), Capsule({90, 76}, {90, 60}, 8)}), WHITE);
    p.Fill(RoundBox({64, 40}, {46, 34}, 12), WHITE);
    p.Cut(Union({Circle({64, 46}, 9), RoundBox({64, 32}, {4, 12}, 3)}));
    return p.Finish(name);
}

std::shared_ptr<UITexture> MakeArrow(std::string_view name) {
    Painter p(SIZE, SIZE);
    // The shaft reaches up to y = 74 and the head starts at 68; the overlap avoids a soft seam
    // between them.
    p.Fill(Union({RoundBox({64, 42}, {12, 32}, 6), Polygon({{20, 68}, {108, 68}, {64, 112}}, 4)}),
           WHITE);
    return p.Finish(name);
}

// Two strokes that meet at one point, shared by the icons that carry a tick. The scale moves the
// points about the centre but leaves the stroke radius r alone, so callers choose a thinner r for
// a smaller tick. At 0.75 the point (30, 66) lands on (38.5, 65.5).
Shape TickShape(float scale, float r) {
    auto at = [scale](float x, float y) { return MID + Vec2{x - 64, y - 64} * scale; };
    return Union({Capsule(at(30, 66), at(54, 40), r), Capsule(at(54, 40), at(100, 92), r)});
}

std::shared_ptr<UITexture> MakeTick(std::string_view name) {
    Painter p(SIZE, SIZE);
    p.Fill(TickShape(1.0f, 11), WHITE);
    return p.Finish(name);
}

std::shared_ptr<UITexture> MakeCheck(std::string_view name) {
    Painter p(SIZE, SIZE);
    p.Fill(Circle(MID, 62), WHITE);
    p.Cut(TickShape(0.75f, 8));
    return p.Finish(name);
}

std::shared_ptr<UITexture> MakeCross(std::string_view name) {
    Painter p(SIZE, SIZE);
    p.Fill(Union({Capsule({32, 32}, {96, 96}, 12), Capsule({32, 96}, {96, 32}, 12)}), WHITE);
    return p.Finish(name);
}

std::shared_ptr<UITexture> MakePause(std::string_view name) {
    Painter p(SIZE, SIZE);
    p.Fill(Union({RoundBox({42, 64}, {15, 46}, 7), RoundBox({86, 64}, {15, 46}, 7)}), WHITE);
    return p.Finish(name);
}

std::shared_ptr<UITexture> MakeGear(std::string_view name) {
    Painter p(SIZE, SIZE);
    p.Fill(
        [](Vec2 q) {
            Vec2 d = q - MID;
            float angle = std::atan2(d.y, d.x);
            // Eight teeth per turn. The gain of 2.5 and the clamp flatten the wave: a cosine above
            // 0.2 gives a full tooth, one below -0.2 a full gap, with a short slope between.
            float tooth = Mathf::Clamp01(std::cos(8.0f * angle) * 2.5f + 0.5f);
            // The radius is 46 in a gap and 60 on a tooth. The result is measured along the ray
            // from the centre, so on the teeth's flanks it only approximates the distance to the
            // outline.
            return d.Length() - (46.0f + 14.0f * tooth);
        },
        WHITE);
    p.Cut(Circle(MID, 20));
    return p.Finish(name);
}

std::shared_ptr<UITexture> MakeHand(std::string_view name) {
    Painter p(SIZE, SIZE);
    // A hand pointing up with its index finger, palm towards the viewer.
    p.Fill(Union({Capsule({56, 70}, {56, 114}, 11), // index finger
                  Capsule({74, 62}, {76, 80}, 10),  // folded fingers, knuckles up
                  Capsule({90, 58}, {92, 74}, 9), Capsule({42, 44}, {24, 66}, 10), // thumb
                  RoundBox({70, 38}, {28, 28}, 14)}),                              // palm
           WHITE);
    // Its top at y = 16 overlaps the palm, which starts at 10, so hand and cuff join.
    p.Fill(RoundBox({72, 8}, {22, 8}, 4), WHITE); // cuff
    return p.Finish(name);
}

std::shared_ptr<UITexture> MakeSkull(std::string_view name) {
    Painter p(SIZE, SIZE);
    p.Fill(Union({Circle({64, 72}, 44), RoundBox({64, 30}, {28, 20}, 8)}), WHITE);
    p.Cut(Union(
        {Circle({46, 70}, 13), Circle({82, 70}, 13), Polygon({{64, 56}, {56, 42}, {72, 42}}, 1)}));
    // The slots start at y = 9, one pixel below the jaw, so they open at its lower edge and
    // separate the teeth.
    p.Cut(Union({RoundBox({54, 18}, {2.5f, 9}, 1), RoundBox({64, 18}, {2.5f, 9}, 1),
                 RoundBox({74, 18}, {2.5f, 9}, 1)}));
    return p.Finish(name);
}

/// Skip to the end: two arrow heads against a bar.
std::shared_ptr<UITexture> MakeSkip(std::string_view name) {
    Painter p(SIZE, SIZE);
    p.Fill(Union({Polygon({{16, 28}, {58, 64}, {16, 100}}, 4),
                  Polygon({{54, 28}, {96, 64}, {54, 100}}, 4), RoundBox({106, 64}, {8, 36}, 4)}),
           WHITE);
    return p.Finish(name);
}

/// A loudspeaker facing right: its box and cone.
Shape SpeakerShape() {
    return Union(
        {RoundBox({30, 64}, {12, 16}, 3), Polygon({{30, 48}, {60, 22}, {60, 106}, {30, 80}}, 2)});
}

std::shared_ptr<UITexture> MakeSpeaker(std::string_view name) {
    Painter p(SIZE, SIZE);
    p.Fill(SpeakerShape(), WHITE);
    // Two waves, each an arc of a ring within 45 degrees of the speaker's axis.
    auto ahead = [](Vec2 q) {
        Vec2 d = q - Vec2{60, 64};
        // Negative where the point is further right than it is up or down, which is the 45-degree
        // wedge. The factor 0.7071 turns the difference into the distance from the diagonal: 20
        // pixels straight ahead gives about -14.
        return (std::fabs(d.y) - d.x) * 0.7071f;
    };
    p.Fill(
        Union({Intersect(Ring({60, 64}, 22, 6), ahead), Intersect(Ring({60, 64}, 44, 6), ahead)}),
        WHITE);
    return p.Finish(name);
}

/// The loudspeaker struck out: sound off.
std::shared_ptr<UITexture> MakeSpeakerOff(std::string_view name) {
    Painter p(SIZE, SIZE);
    p.Fill(SpeakerShape(), WHITE);
    // The cross takes the place of the waves, from x = 80 on, clear of the cone that ends at 60.
    p.Fill(Union({Capsule({80, 46}, {112, 82}, 7), Capsule({80, 82}, {112, 46}, 7)}), WHITE);
    return p.Finish(name);
}

/// A round bomb with its fuse cap and a spark, the fuse to the upper right.
std::shared_ptr<UITexture> MakeBomb(std::string_view name) {
    Painter p(SIZE, SIZE);
    p.Fill(Circle({56, 54}, 42), WHITE);
    p.Fill(Capsule({84, 82}, {94, 92}, 11), WHITE);
    p.Cut(Capsule({36, 66}, {44, 78}, 6)); // shine
    p.Fill(Union({Capsule({104, 92}, {116, 120}, 4), Capsule({96, 110}, {124, 102}, 4),
                  Circle({110, 106}, 8)}),
           WHITE);
    return p.Finish(name);
}

/// Two chevrons pointing up: more power.
std::shared_ptr<UITexture> MakeBoost(std::string_view name) {
    Painter p(SIZE, SIZE);
    // The lower chevron is the upper one moved down by 36 pixels; keep the two in step when
    // changing either.
    p.Fill(Union({Capsule({24, 62}, {64, 102}, 12), Capsule({64, 102}, {104, 62}, 12),
                  Capsule({24, 26}, {64, 66}, 12), Capsule({64, 66}, {104, 26}, 12)}),
           WHITE);
    return p.Finish(name);
}

/// A drop of paint, for the colour switch.
std::shared_ptr<UITexture> MakeDrop(std::string_view name) {
    Painter p(SIZE, SIZE);
    // The triangle's base corners lie just inside the circle: at y = 62 the circle reaches about
    // 37.5 to each side and the base 37. That lets the sides run into the round part without a
    // step.
    p.Fill(Union({Circle({64, 48}, 40), Polygon({{27, 62}, {101, 62}, {64, 122}}, 2)}), WHITE);
    p.Cut(Capsule({44, 40}, {42, 58}, 6)); // shine
    return p.Finish(name);
}

/// A die showing five, for a draw of luck.
std::shared_ptr<UITexture> MakeDice(std::string_view name) {
    Painter p(SIZE, SIZE);
    p.Fill(RoundBox(MID, {54, 54}, 18), WHITE);
    p.Cut(Union({Circle({36, 36}, 10), Circle({92, 36}, 10), Circle(MID, 10), Circle({36, 92}, 10),
                 Circle({92, 92}, 10)}));
    return p.Finish(name);
}

/// A switch's track: a pill in its state's colour, sliced so it stretches along its length.
std::shared_ptr<UITexture> MakeTrack(std::string_view name, ColorRGBA fill, ColorRGBA edge) {
    Painter p(TRACK_WIDTH, TRACK_HEIGHT);
    // The corner radius equals the half height, which makes both ends half circles.
    p.Fill(RoundBox({32, 16}, {31.5f, 15.5f}, 15.5f), edge);
    // Centred one pixel higher than the edge shape, so the edge shows 3.5 pixels thick below and
    // 1.5 above, like a slight shadow.
    p.Fill(RoundBox({32, 17}, {29, 13}, 13), fill);
    return p.Finish(name);
}

std::shared_ptr<UITexture> MakeToggleOn(std::string_view name) {
    return MakeTrack(name, ColorRGBA::FromBytes(69, 204, 82), ColorRGBA::FromBytes(31, 122, 43));
}

std::shared_ptr<UITexture> MakeToggleOff(std::string_view name) {
    return MakeTrack(name, ColorRGBA::FromBytes(92, 98, 122), ColorRGBA::FromBytes(44, 48, 66));
}

/// A switch's knob: a disc with a dark rim, so it reads on either track. On, it carries a
/// small tick; off, a bar, so the state shows without the colour.
std::shared_ptr<UITexture> MakeKnob(std::string_view name, bool on) {
    Painter p(SIZE, SIZE);
    // The translucent disc is larger and sits four pixels lower. Both discs end at y = 122 at the
    // top, so the shade shows at the sides and mostly below.
    p.Fill(Circle({64, 60}, 62), ColorRGBA::Black().WithAlpha(0.3f));
    p.Fill(Circle(MID, 58), WHITE);
    ColorRGBA mark = on ? ColorRGBA::FromBytes(45, 160, 60) : ColorRGBA::FromBytes(120, 126, 150);
    if (on)
        p.Fill(TickShape(0.45f, 6), mark);
    else
        p.Fill(RoundBox(MID, {18, 6}, 6), mark);
    return p.Finish(name);
}

// Table entries take a name and nothing else, so a maker with further parameters needs a small
// wrapper like this one for each variant.
std::shared_ptr<UITexture> MakeKnobOn(std::string_view name) {
    return MakeKnob(name, true);
}

std::shared_ptr<UITexture> MakeKnobOff(std::string_view name) {
    return MakeKnob(name, false);
}

/// A phone on its side, shaking: its body and two wave marks each side.
std::shared_ptr<UITexture> MakeVibrate(std::string_view name) {
    Painter p(SIZE, SIZE);
    p.Fill(RoundBox(MID, {24, 40}, 8), WHITE);
    p.Cut(RoundBox({64, 68}, {16, 26}, 3));
    // Mirrors the marks about x = 64: the inner pair stands at 28 and 100, the outer and shorter
    // pair at 12 and 116.
    for (float side : {-1.0f, 1.0f}) {
        p.Fill(Capsule({64 + side * 36, 44}, {64 + side * 36, 84}, 5), WHITE);
        p.Fill(Capsule({64 + side * 52, 52}, {64 + side * 52, 76}, 5), WHITE);
    }
    return p.Finish(name);
}

/// A shield with a tick: the privacy settings.
std::shared_ptr<UITexture> MakeShield(std::string_view name) {
    Painter p(SIZE, SIZE);
    // The triangle's base spans x = 24 to 104, the same as the box, so the straight sides run on
    // into the point.
    p.Fill(Union({RoundBox({64, 84}, {40, 28}, 10), Polygon({{24, 84}, {104, 84}, {64, 10}}, 6)}),
           WHITE);
    p.Cut(TickShape(0.5f, 7));
    return p.Finish(name);
}

/// The screen's edges, strongest at the border and gone a quarter of the way in; the corners are
/// rounded off like a phone's screen.
std::shared_ptr<UITexture> MakeVignette(std::string_view name) {
    Painter p(SIZE, SIZE);
    Shape screen = RoundBox(MID, {64, 64}, 14);
    p.Shade(screen, [&screen](Vec2 q) {
        // The negated shape value is the depth inside the screen's outline. The first three pixels
        // stay fully opaque, then the square eases the fade: at depth 20, inward is 17 / 34 = 0.5
        // and alpha 0.25.
        float inward = Mathf::Clamp01((-screen(q) - 3.0f) / 34.0f);
        float edge = (1 - inward) * (1 - inward);
        return WHITE.WithAlpha(edge);
    });
    return p.Finish(name);
}

struct Entry {
    std::string_view Name;
    std::shared_ptr<UITexture> (*Make)(std::string_view);
};

// The order here is the order of Names. Lookup takes the first match, so keep names unique. A
// picture that is to be sliced also needs its name in BorderOf.
const Entry ENTRIES[] = {
    {"White", MakeWhite},
    {"Circle", MakeCircle},
    {"RoundedPanel", MakeRoundedPanel},
    {"Coin", MakeCoin},
    {"CrosshairRing", MakeCrosshairRing},
    {"Glow", MakeGlow},
    {"Play", MakePlay},
    {"Video", MakeVideo},
    {"Lock", MakeLock},
    {"Arrow", MakeArrow},
    {"Tick", MakeTick},
    {"Check", MakeCheck},
    {"Cross", MakeCross},
    {"Pause", MakePause},
    {"Gear", MakeGear},
    {"Hand", MakeHand},
    {"Skull", MakeSkull},
    {"Skip", MakeSkip},
    {"Speaker", MakeSpeaker},
    {"SpeakerOff", MakeSpeakerOff},
    {"Vignette", MakeVignette},
    {"Bomb", MakeBomb},
    {"Boost", MakeBoost},
    {"Drop", MakeDrop},
    {"Dice", MakeDice},
    {"ToggleOn", MakeToggleOn},
    {"ToggleOff", MakeToggleOff},
    {"KnobOn", MakeKnobOn},
    {"KnobOff", MakeKnobOff},
    {"Vibrate", MakeVibrate},
    {"Shield", MakeShield},
};

} // namespace

const std::vector<std::string>& ProceduralSprites::Names() {
    // Built once, on the first call, and kept for the life of the program, so the returned
    // reference stays valid.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const Entry& e : ENTRIES)
            out.emplace_back(e.Name);
        return out;
    }();
    return names;
}

std::shared_ptr<UITexture> ProceduralSprites::Make(std::string_view name) {
    // The match is exact, including case. Each call paints a new texture, so a caller that needs a
    // picture repeatedly should keep the result.
    for (const Entry& e : ENTRIES)
        if (e.Name == name) return e.Make(name);
    return nullptr;
}

SpriteBorder ProceduralSprites::BorderOf(std::string_view name) {
    if (name == "RoundedPanel") return {PANEL_BORDER, PANEL_BORDER, PANEL_BORDER, PANEL_BORDER};
    if (name == "ToggleOn" || name == "ToggleOff")
        return {TRACK_BORDER, TRACK_BORDER, TRACK_BORDER, TRACK_BORDER};
    return {};
}

} // namespace clawline
