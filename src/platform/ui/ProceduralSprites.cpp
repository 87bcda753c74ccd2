#include "platform/ui/ProceduralSprites.h"

#include "platform/core/Vec2.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>

namespace clawline {

namespace {

// Shapes are signed distances in pixels (negative inside); coverage of a pixel is how far its
// centre lies inside, clamped to one pixel, which gives a cheap, even anti-aliasing.
using Shape = std::function<float(Vec2)>;

float Coverage(float distance) {
    return Mathf::Clamp01(0.5f - distance);
}

Shape Circle(Vec2 c, float r) {
    return [=](Vec2 p) { return (p - c).Length() - r; };
}

Shape Ring(Vec2 c, float r, float halfWidth) {
    return [=](Vec2 p) { return Mathf::Abs((p - c).Length() - r) - halfWidth; };
}

Shape RoundBox(Vec2 c, Vec2 half, float radius) {
    return [=](Vec2 p) {
        Vec2 q{Mathf::Abs(p.x - c.x) - half.x + radius, Mathf::Abs(p.y - c.y) - half.y + radius};
        Vec2 outside{Mathf::Max(q.x, 0.0f), Mathf::Max(q.y, 0.0f)};
        return outside.Length() + Mathf::Min(Mathf::Max(q.x, q.y), 0.0f) - radius;
    };
}

Shape Capsule(Vec2 a, Vec2 b, float r) {
    return [=](Vec2 p) {
        Vec2 ab = b - a;
        float t = Mathf::Clamp01(Vec2::Dot(p - a, ab) / Vec2::Dot(ab, ab));
        return (p - (a + ab * t)).Length() - r;
    };
}

/// A convex polygon, corners counter-clockwise, grown by `round` pixels for soft corners.
Shape Polygon(std::vector<Vec2> corners, float round = 0.0f) {
    return [corners = std::move(corners), round](Vec2 p) {
        float d = -1e30f;
        for (std::size_t i = 0; i < corners.size(); ++i) {
            Vec2 a = corners[i];
            Vec2 b = corners[(i + 1) % corners.size()];
            Vec2 edge = (b - a).Normalized();
            Vec2 outward{edge.y, -edge.x};
            d = Mathf::Max(d, Vec2::Dot(p - a, outward));
        }
        return d - round;
    };
}

Shape Union(std::initializer_list<Shape> shapes) {
    std::vector<Shape> all(shapes);
    return [all](Vec2 p) {
        float d = 1e30f;
        for (const Shape& s : all)
            d = Mathf::Min(d, s(p));
        return d;
    };
}

Shape Intersect(Shape a, Shape b) {
    return [a, b](Vec2 p) { return Mathf::Max(a(p), b(p)); };
}

class Painter {
public:
    Painter(int width, int height)
        : _w(width), _h(height), _px(static_cast<std::size_t>(width * height), ColorRGBA::Clear()) {
    }

    /// Paints colour over what is there, where the shape covers.
    void Fill(const Shape& shape, ColorRGBA color) {
        Each([&](Vec2 p, ColorRGBA& dst) {
            float cov = Coverage(shape(p));
            if (cov > 0) Over(dst, color.WithAlpha(color.a * cov));
        });
    }
    /// As Fill, with a colour that varies across the shape.
    void Shade(const Shape& shape, const std::function<ColorRGBA(Vec2)>& color) {
        Each([&](Vec2 p, ColorRGBA& dst) {
            float cov = Coverage(shape(p));
            if (cov <= 0) return;
            ColorRGBA c = color(p);
            Over(dst, c.WithAlpha(c.a * cov));
        });
    }
    /// Punches the shape out of what is there.
    void Cut(const Shape& shape) {
        Each([&](Vec2 p, ColorRGBA& dst) { dst.a *= 1.0f - Coverage(shape(p)); });
    }

    std::shared_ptr<UITexture> Finish(std::string_view name) const {
        auto texture = std::make_shared<UITexture>(std::string(name), _w, _h);
        for (int y = 0; y < _h; ++y)
            for (int x = 0; x < _w; ++x) {
                ColorRGBA c = _px[static_cast<std::size_t>(y * _w + x)];
                // Fully transparent pixels keep their colour white so that filtering at the
                // edges does not darken a tinted picture.
                if (c.a <= 0) c = ColorRGBA::White().WithAlpha(0);
                texture->SetPixel(x, y, c);
            }
        return texture;
    }

private:
    template <typename Fn> void Each(Fn fn) {
        for (int y = 0; y < _h; ++y)
            for (int x = 0; x < _w; ++x)
                fn(Vec2{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f},
                   _px[static_cast<std::size_t>(y * _w + x)]);
    }
    static void Over(ColorRGBA& dst, ColorRGBA src) {
        float a = src.a + dst.a * (1.0f - src.a);
        if (a <= 0) {
            dst = ColorRGBA::Clear();
            return;
        }
        auto mix = [&](float s, float d) { return (s * src.a + d * dst.a * (1.0f - src.a)) / a; };
        dst = {mix(src.r, dst.r), mix(src.g, dst.g), mix(src.b, dst.b), a};
    }

    int _w;
    int _h;
    std::vector<ColorRGBA> _px;
};

constexpr int SIZE = 128;
constexpr Vec2 MID{64, 64};
constexpr float PANEL_RADIUS = 32;
constexpr float PANEL_BORDER = 40;
constexpr int PANEL_SIZE = 96;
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
    p.Fill(RoundBox({48, 48}, {47, 47}, PANEL_RADIUS), WHITE);
    return p.Finish(name);
}

std::shared_ptr<UITexture> MakeCoin(std::string_view name) {
    Painter p(SIZE, SIZE);
    p.Fill(Circle(MID, 63), ColorRGBA::FromBytes(120, 70, 5));   // dark edge, legible anywhere
    p.Fill(Circle(MID, 59), ColorRGBA::FromBytes(232, 150, 20)); // rim
    p.Shade(Circle(MID, 50), [](Vec2 q) {                        // face, lit from the top-left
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
    p.Fill(Ring(MID, 50, 10), ColorRGBA::Black().WithAlpha(0.7f));
    p.Fill(Ring(MID, 50, 5.5f), WHITE);
    return p.Finish(name);
}

std::shared_ptr<UITexture> MakeGlow(std::string_view name) {
    Painter p(SIZE, SIZE);
    p.Shade(Circle(MID, 64), [](Vec2 q) {
        Vec2 d = q - MID;
        float r = Mathf::Clamp01(d.Length() / 63.0f);
        float fade = (1 - r) * (1 - r);
        float angle = std::atan2(d.y, d.x);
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
    p.Cut(Polygon({{52, 42}, {88, 64}, {52, 86}}, 3));
    return p.Finish(name);
}

std::shared_ptr<UITexture> MakeLock(std::string_view name) {
    Painter p(SIZE, SIZE);
    Shape arch = Intersect(Ring({64, 76}, 26, 8), [](Vec2 q) { return 76.0f - q.y; });
    p.Fill(Union({arch, Capsule({38, 76}, {38, 60}, 8), Capsule({90, 76}, {90, 60}, 8)}), WHITE);
    p.Fill(RoundBox({64, 40}, {46, 34}, 12), WHITE);
    p.Cut(Union({Circle({64, 46}, 9), RoundBox({64, 32}, {4, 12}, 3)}));
    return p.Finish(name);
}

std::shared_ptr<UITexture> MakeArrow(std::string_view name) {
    Painter p(SIZE, SIZE);
    p.Fill(Union({RoundBox({64, 42}, {12, 32}, 6), Polygon({{20, 68}, {108, 68}, {64, 112}}, 4)}),
           WHITE);
    return p.Finish(name);
}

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
            float tooth = Mathf::Clamp01(std::cos(8.0f * angle) * 2.5f + 0.5f);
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
    p.Fill(RoundBox({72, 8}, {22, 8}, 4), WHITE); // cuff
    return p.Finish(name);
}

std::shared_ptr<UITexture> MakeSkull(std::string_view name) {
    Painter p(SIZE, SIZE);
    p.Fill(Union({Circle({64, 72}, 44), RoundBox({64, 30}, {28, 20}, 8)}), WHITE);
    p.Cut(Union(
        {Circle({46, 70}, 13), Circle({82, 70}, 13), Polygon({{64, 56}, {56, 42}, {72, 42}}, 1)}));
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

/// The screen's edges, strongest at the border and gone a quarter of the way in; the corners are
/// rounded off like a phone's screen.
std::shared_ptr<UITexture> MakeVignette(std::string_view name) {
    Painter p(SIZE, SIZE);
    Shape screen = RoundBox(MID, {64, 64}, 14);
    p.Shade(screen, [&screen](Vec2 q) {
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
    {"Vignette", MakeVignette},
};

} // namespace

const std::vector<std::string>& ProceduralSprites::Names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const Entry& e : ENTRIES)
            out.emplace_back(e.Name);
        return out;
    }();
    return names;
}

std::shared_ptr<UITexture> ProceduralSprites::Make(std::string_view name) {
    for (const Entry& e : ENTRIES)
        if (e.Name == name) return e.Make(name);
    return nullptr;
}

SpriteBorder ProceduralSprites::BorderOf(std::string_view name) {
    if (name == "RoundedPanel") return {PANEL_BORDER, PANEL_BORDER, PANEL_BORDER, PANEL_BORDER};
    return {};
}

} // namespace clawline
