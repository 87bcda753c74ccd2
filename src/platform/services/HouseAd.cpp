/*
 * Holds a fixed set of house ads and paints their posters in code from filled and shaded shapes.
 * Ads pairs each ad's texts and colours with a paint function; Catalogue exposes the ads alone,
 * and Poster finds the function again by title and keeps the finished texture. The painters work
 * from back to front, so the order of their calls decides what covers what.
 */
#include "platform/services/HouseAd.h"

#include "platform/core/Mathf.h"
#include "platform/ui/ShapePainter.h"

#include <cmath>
#include <map>

namespace clawline {

namespace {

using Shape = ShapePainter::Shape;
using P = ShapePainter;

constexpr float W = HouseAd::POSTER_WIDTH;
constexpr float H = HouseAd::POSTER_HEIGHT;

// A shape returns a signed distance, negative inside, as the road further down shows. A huge
// negative value at every point makes the shading cover the whole poster.
Shape Everything() {
    return [](Vec2) { return -1e6f; };
}

/// Top to bottom, y up.
void Sky(ShapePainter& p, ColorRGBA top, ColorRGBA bottom) {
    // The mix is 0 at the bottom edge and 1 at the top, so half-way up both colours count equally.
    p.Shade(Everything(), [=](Vec2 q) { return ColorRGBA::Lerp(bottom, top, q.y / H); });
}

// Every offset and radius is a multiple of `size`, so one number scales the cloud. The three
// circles all end at `size` below `at`, which gives a level base: -0.3 - 0.7 and -0.25 - 0.75 are
// both -1. Filling one union keeps the slight transparency even where the parts overlap.
void Cloud(ShapePainter& p, Vec2 at, float size) {
    p.Fill(P::Union({P::Circle(at, size), P::Circle(at + Vec2{-size, -size * 0.3f}, size * 0.7f),
                     P::Circle(at + Vec2{size, -size * 0.25f}, size * 0.75f),
                     P::RoundBox(at + Vec2{0, -size * 0.55f}, {size * 1.6f, size * 0.45f},
                                 size * 0.45f)}),
           ColorRGBA::White().WithAlpha(0.95f));
}

void PaintSkySheep(ShapePainter& p) {
    Sky(p, ColorRGBA::FromBytes(70, 150, 245), ColorRGBA::FromBytes(200, 232, 255));
    p.Fill(P::Circle({188, 332}, 40), ColorRGBA::FromBytes(255, 236, 150, 90));
    p.Fill(P::Circle({188, 332}, 26), ColorRGBA::FromBytes(255, 214, 80));
    Cloud(p, {62, 300}, 22);
    Cloud(p, {170, 246}, 16);
    Cloud(p, {40, 196}, 12);
    // Rolling hills to the horizon.
    p.Fill(P::Circle({210, -170}, 270), ColorRGBA::FromBytes(70, 160, 70));
    // The hills' centres lie below the poster and only their caps reach into it: -150 + 250 puts
    // this crest at height 100.
    p.Fill(P::Circle({20, -150}, 250), ColorRGBA::FromBytes(110, 200, 90));
    // The sheep, mid-bounce, with a shadow left on the grass.
    p.Fill(P::Ellipse({118, 72}, {34, 7}), ColorRGBA::Black().WithAlpha(0.18f));
    ColorRGBA dark = ColorRGBA::FromBytes(50, 45, 60);
    // The legs come before the wool, which then hides their upper ends at height 146.
    p.Fill(P::Capsule({104, 146}, {98, 124}, 5), dark);
    p.Fill(P::Capsule({134, 146}, {140, 124}, 5), dark);
    Shape wool =
        P::Union({P::Circle({120, 170}, 30), P::Circle({94, 166}, 20), P::Circle({146, 166}, 20),
                  P::Circle({106, 192}, 18), P::Circle({134, 192}, 18), P::Circle({120, 150}, 22)});
    p.Fill(wool, ColorRGBA::FromBytes(60, 60, 80, 70));
    p.Shade(wool, [](Vec2 q) {
        // Grey up to height 140, white from 200, and an even mix at 170.
        return ColorRGBA::Lerp(ColorRGBA::FromBytes(225, 225, 235), ColorRGBA::White(),
                               Mathf::Clamp01((q.y - 140) / 60));
    });
    p.Fill(P::Ellipse({156, 182}, {17, 14}), dark);
    p.Fill(P::Ellipse({146, 194}, {7, 4}), dark);
    p.Fill(P::Circle({160, 186}, 4.5f), ColorRGBA::White());
    p.Fill(P::Circle({161, 186}, 2.2f), ColorRGBA::Black());
    // Bounce lines.
    for (float x : {96.0f, 120.0f, 144.0f})
        p.Fill(P::Capsule({x, 100}, {x, 112}, 2.5f), ColorRGBA::White().WithAlpha(0.8f));
}

void PaintPebblePop(ShapePainter& p) {
    Sky(p, ColorRGBA::FromBytes(105, 55, 175), ColorRGBA::FromBytes(245, 130, 180));
    p.Fill(P::RoundBox({120, 190}, {102, 112}, 20), ColorRGBA::FromBytes(40, 20, 70, 150));
    const ColorRGBA colours[] = {
        ColorRGBA::FromBytes(240, 80, 90),  ColorRGBA::FromBytes(255, 205, 60),
        ColorRGBA::FromBytes(60, 200, 190), ColorRGBA::FromBytes(80, 130, 245),
        ColorRGBA::FromBytes(250, 140, 50),
    };
    for (int row = 0; row < 6; ++row)
        for (int col = 0; col < 5; ++col) {
            // Row 3, column 2 lies at 40 + 80 = 120 and 104 + 105 = 209, the point `pop` uses
            // below; move both together.
            if (row == 3 && col == 2) continue; // the one that just popped
            Vec2 at{40.0f + 40.0f * col, 104.0f + 35.0f * row};
            // A step sideways shifts the index by 3 and a step up by 2, modulo 5, so pebbles side
            // by side or directly above each other differ in colour. The bottom row runs 0, 3, 1,
            // 4, 2.
            ColorRGBA c = colours[(row * 2 + col * 3) % 5];
            p.Fill(P::Circle(at + Vec2{0, -2}, 16), ColorRGBA::Black().WithAlpha(0.25f));
            p.Fill(P::Circle(at, 16), c);
            p.Fill(P::Circle(at + Vec2{-5, 6}, 5), ColorRGBA::White().WithAlpha(0.55f));
        }
    // The pop: a burst of sparks where the pebble was.
    Vec2 pop{120, 209};
    p.Fill(P::Ring(pop, 14, 2.5f), ColorRGBA::White());
    for (int i = 0; i < 8; ++i) {
        // Eight sparks at 45-degree steps, each running from 20 to 30 units out, beyond the ring
        // of radius 14.
        float a = static_cast<float>(i) * Mathf::PI / 4;
        Vec2 dir{std::cos(a), std::sin(a)};
        p.Fill(P::Capsule(pop + dir * 20, pop + dir * 30, 2.5f),
               ColorRGBA::FromBytes(255, 240, 140));
    }
}

/// The road's centre line at a height.
float RoadX(float y) {
    // Swings between 64 and 176 around the middle at 120; a full wave takes about 364 units of
    // height. The road, its dashes and the car all use it, so they stay aligned when the curve
    // changes.
    return 120 + 56 * std::sin(y / 58);
}

void PaintMossRally(ShapePainter& p) {
    Sky(p, ColorRGBA::FromBytes(60, 170, 160), ColorRGBA::FromBytes(120, 175, 60));
    p.Fill(P::Circle({40, 360}, 60), ColorRGBA::FromBytes(255, 255, 255, 40));
    // Distance across the road, scaled by the curve's slope so the band keeps its width.
    auto road = [](float halfWidth) -> Shape {
        return [halfWidth](Vec2 q) {
            // This is the derivative of RoadX and must change with it. At y = 0 it is about 0.97,
            // so the sideways distance is divided by about 1.39, and the edge of a band with
            // half-width 25 lies about 35 units to the side.
            float slope = 56.0f / 58.0f * std::cos(q.y / 58);
            return Mathf::Abs(q.x - RoadX(q.y)) / std::sqrt(1 + slope * slope) - halfWidth;
        };
    };
    // Painted first and 5 units wider on each side, so a brown verge stays visible beside the grey
    // surface.
    p.Fill(road(30), ColorRGBA::FromBytes(90, 70, 45));
    p.Fill(road(25), ColorRGBA::FromBytes(75, 78, 86));
    // Dashes span 14 units of height and start every 34, which leaves gaps of 20. Both ends are
    // placed on the centre line, so each dash leans with the curve.
    for (float y = 10; y < H; y += 34)
        p.Fill(P::Capsule({RoadX(y), y}, {RoadX(y + 14), y + 14}, 2.2f), ColorRGBA::White());
    // Mossy trees beside the road.
    for (Vec2 at : {Vec2{30, 110}, Vec2{212, 60}, Vec2{206, 250}, Vec2{28, 300}, Vec2{190, 370}}) {
        p.Fill(P::Capsule(at + Vec2{0, -22}, at, 4), ColorRGBA::FromBytes(110, 70, 40));
        p.Fill(P::Circle(at + Vec2{0, 6}, 18), ColorRGBA::FromBytes(45, 120, 50));
        p.Fill(P::Circle(at + Vec2{-5, 11}, 9), ColorRGBA::FromBytes(90, 170, 70));
    }
    // The car, on the road, heading up.
    Vec2 car{RoadX(150), 150};
    ColorRGBA tyre = ColorRGBA::FromBytes(30, 30, 35);
    // The wheels go in before the body, which covers their inner edges.
    for (Vec2 d : {Vec2{-14, -14}, Vec2{14, -14}, Vec2{-14, 14}, Vec2{14, 14}})
        p.Fill(P::RoundBox(car + d, {5, 8}, 3), tyre);
    p.Fill(P::RoundBox(car, {13, 24}, 8), ColorRGBA::FromBytes(235, 60, 50));
    p.Fill(P::RoundBox(car + Vec2{0, 6}, {9, 7}, 3), ColorRGBA::FromBytes(170, 220, 250));
    p.Fill(P::Capsule(car + Vec2{0, -20}, car + Vec2{0, 16}, 1.5f), ColorRGBA::White());
}

// Ties an ad to its painter here, so HouseAd itself carries no function pointer.
struct Painted {
    HouseAd Ad;
    void (*Paint)(ShapePainter&);
};

const std::vector<Painted>& Ads() {
    static const std::vector<Painted> ads{
        {{"SKY SHEEP", "Bounce the flock home!", ColorRGBA::FromBytes(255, 150, 40),
          ColorRGBA::FromBytes(30, 60, 110)},
         PaintSkySheep},
        {{"PEBBLE POP", "Pop one, pop them all!", ColorRGBA::FromBytes(60, 200, 90),
          ColorRGBA::FromBytes(45, 20, 75)},
         PaintPebblePop},
        {{"MOSS RALLY", "Tiny cars, mossy tracks!", ColorRGBA::FromBytes(240, 70, 60),
          ColorRGBA::FromBytes(20, 55, 45)},
         PaintMossRally},
    };
    return ads;
}

} // namespace

const std::vector<HouseAd>& HouseAd::Catalogue() {
    // Built at the first call and kept for the rest of the run, so the returned reference stays
    // valid.
    static const std::vector<HouseAd> catalogue = [] {
        std::vector<HouseAd> out;
        for (const Painted& painted : Ads())
            out.push_back(painted.Ad);
        return out;
    }();
    return catalogue;
}

std::shared_ptr<const UITexture> HouseAd::Poster() const {
    // Keyed by title, so titles must be unique: two ads sharing one would be painted onto the same
    // canvas and get the same texture.
    static std::map<std::string, std::shared_ptr<const UITexture>> painted;
    if (auto it = painted.find(Title); it != painted.end()) return it->second;
    ShapePainter p(POSTER_WIDTH, POSTER_HEIGHT);
    // A title that matches no entry paints nothing, and the canvas is still finished and kept
    // under that title.
    for (const Painted& ad : Ads())
        if (ad.Ad.Title == Title) ad.Paint(p);
    std::shared_ptr<const UITexture> poster = p.Finish("HouseAd " + Title);
    painted.emplace(Title, poster);
    return poster;
}

} // namespace clawline
