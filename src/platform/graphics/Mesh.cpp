#include "platform/graphics/Mesh.h"

#include "platform/core/Assert.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>

namespace clawline {

namespace {

std::atomic<std::uint64_t> g_nextMeshId{1};

// Collects vertices and triangles; every triangle is turned to face the way its vertex normals
// point, so the generators below only have to get the shape right, not the winding.
class MeshBuilder final {
public:
    std::uint32_t Add(Vec3 position, Vec3 normal, Vec2 uv) {
        _vertices.push_back({position, normal.Normalized(), uv});
        return static_cast<std::uint32_t>(_vertices.size() - 1);
    }

    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        Vec3 pa = _vertices[a].Position;
        Vec3 cross = Vec3::Cross(_vertices[b].Position - pa, _vertices[c].Position - pa);
        if (cross.SqrLength() < 1e-14f) return; // a pole's zero-area sliver
        Vec3 normal = _vertices[a].Normal + _vertices[b].Normal + _vertices[c].Normal;
        if (Vec3::Dot(cross, normal) < 0) std::swap(b, c);
        _indices.insert(_indices.end(), {a, b, c});
    }

    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }

    /// A flat rectangle centred on c facing n; v is its up direction, half-sizes hu and hv.
    void FlatQuad(Vec3 c, Vec3 n, Vec3 v, float hu, float hv) {
        Vec3 u = Vec3::Cross(n, v);
        std::uint32_t a = Add(c - u * hu - v * hv, n, {0, 0});
        std::uint32_t b = Add(c - u * hu + v * hv, n, {0, 1});
        std::uint32_t d = Add(c + u * hu + v * hv, n, {1, 1});
        std::uint32_t e = Add(c + u * hu - v * hv, n, {1, 0});
        Quad(a, b, d, e);
    }

    std::shared_ptr<Mesh> Build(std::string name) {
        return std::make_shared<Mesh>(std::move(name), std::move(_vertices), std::move(_indices));
    }

private:
    std::vector<MeshVertex> _vertices;
    std::vector<std::uint32_t> _indices;
};

// Rings of a sphere of the given radius from latitude lat0 to lat1 (degrees), the whole ring
// shifted up by yOffset. Returns the index of the first vertex; rings are segments + 1 wide.
void SphereBand(MeshBuilder& b, float radius, float lat0, float lat1, int rings, int segments,
                float yOffset, float v0, float v1) {
    std::vector<std::uint32_t> previous;
    for (int r = 0; r <= rings; ++r) {
        float t = static_cast<float>(r) / static_cast<float>(rings);
        float lat = Mathf::Lerp(lat0, lat1, t) * Mathf::DEG2RAD;
        std::vector<std::uint32_t> ring;
        for (int s = 0; s <= segments; ++s) {
            float u = static_cast<float>(s) / static_cast<float>(segments);
            float lon = u * 2.0f * Mathf::PI;
            Vec3 n{std::cos(lat) * std::sin(lon), std::sin(lat), std::cos(lat) * std::cos(lon)};
            ring.push_back(b.Add(n * radius + Vec3{0, yOffset, 0}, n, {u, Mathf::Lerp(v0, v1, t)}));
        }
        if (!previous.empty())
            for (int s = 0; s < segments; ++s)
                b.Quad(previous[s], ring[s], ring[s + 1], previous[s + 1]);
        previous = std::move(ring);
    }
}

// A flat disc facing n (up or down) at height y.
void Disc(MeshBuilder& b, float radius, float y, Vec3 n, int segments) {
    std::uint32_t centre = b.Add({0, y, 0}, n, {0.5f, 0.5f});
    std::vector<std::uint32_t> rim;
    for (int s = 0; s <= segments; ++s) {
        float a = static_cast<float>(s) / static_cast<float>(segments) * 2.0f * Mathf::PI;
        Vec3 p{std::sin(a) * radius, y, std::cos(a) * radius};
        rim.push_back(b.Add(p, n, {0.5f + std::sin(a) * 0.5f, 0.5f + std::cos(a) * 0.5f}));
    }
    for (int s = 0; s < segments; ++s)
        b.Triangle(centre, rim[s], rim[s + 1]);
}

// A tube of radius r swept around a closed loop in the x/z plane; each loop point carries its
// outward direction in that plane.
std::shared_ptr<Mesh> SweptRing(std::string name, const std::vector<Vec3>& path,
                                const std::vector<Vec3>& outward, float r, int sides) {
    MeshBuilder b;
    std::size_t count = path.size();
    std::vector<std::vector<std::uint32_t>> loops;
    for (std::size_t i = 0; i <= count; ++i) {
        std::size_t k = i % count;
        std::vector<std::uint32_t> loop;
        for (int s = 0; s <= sides; ++s) {
            float v = static_cast<float>(s) / static_cast<float>(sides) * 2.0f * Mathf::PI;
            Vec3 n = outward[k] * std::cos(v) + Vec3::Up() * std::sin(v);
            loop.push_back(b.Add(path[k] + n * r, n,
                                 {static_cast<float>(i) / static_cast<float>(count),
                                  static_cast<float>(s) / static_cast<float>(sides)}));
        }
        loops.push_back(std::move(loop));
    }
    for (std::size_t i = 0; i < count; ++i)
        for (int s = 0; s < sides; ++s)
            b.Quad(loops[i][s], loops[i + 1][s], loops[i + 1][s + 1], loops[i][s + 1]);
    return b.Build(std::move(name));
}

/// The straight side of a cylinder about y, from yBottom to yTop, with outward normals and v
/// running from vBottom to vTop.
void Tube(MeshBuilder& b, float radius, float yBottom, float yTop, float vBottom, float vTop,
          int segments) {
    std::vector<std::uint32_t> lower;
    std::vector<std::uint32_t> upper;
    for (int s = 0; s <= segments; ++s) {
        float u = static_cast<float>(s) / static_cast<float>(segments);
        float a = u * 2.0f * Mathf::PI;
        Vec3 n{std::sin(a), 0, std::cos(a)};
        lower.push_back(b.Add(n * radius + Vec3{0, yBottom, 0}, n, {u, vBottom}));
        upper.push_back(b.Add(n * radius + Vec3{0, yTop, 0}, n, {u, vTop}));
    }
    for (int s = 0; s < segments; ++s)
        b.Quad(lower[s], upper[s], upper[s + 1], lower[s + 1]);
}

} // namespace

Mesh::Mesh(std::string name) : _name(std::move(name)), _id(g_nextMeshId++) {}

Mesh::Mesh(std::string name, std::vector<MeshVertex> vertices, std::vector<std::uint32_t> indices)
    : Mesh(std::move(name)) {
    SetData(std::move(vertices), std::move(indices));
}

void Mesh::SetData(std::vector<MeshVertex> vertices, std::vector<std::uint32_t> indices) {
    CLAW_ASSERT(indices.size() % 3 == 0, "a mesh is a list of whole triangles");
    for (std::uint32_t i : indices)
        CLAW_ASSERT(i < vertices.size(), "a mesh index points past its vertices");
    _vertices = std::move(vertices);
    _indices = std::move(indices);
    _boundsMin = _boundsMax = _vertices.empty() ? Vec3::Zero() : _vertices.front().Position;
    for (const MeshVertex& v : _vertices) {
        _boundsMin = Vec3::Min(_boundsMin, v.Position);
        _boundsMax = Vec3::Max(_boundsMax, v.Position);
    }
    ++_version;
}

const std::shared_ptr<const Mesh>& Mesh::Builtin(PrimitiveType type) {
    static const std::array<std::shared_ptr<const Mesh>, 9> meshes = {
        Box(), Sphere(), Capsule(), Cylinder(), Cone(), Plane(), Quad(), Torus(), ChainLink()};
    return meshes[static_cast<std::size_t>(type)];
}

std::shared_ptr<Mesh> Mesh::Box() {
    MeshBuilder b;
    const Vec3 up = Vec3::Up();
    const Vec3 fwd = Vec3::Forward();
    b.FlatQuad({0, 0, -0.5f}, Vec3::Back(), up, 0.5f, 0.5f);
    b.FlatQuad({0, 0, 0.5f}, Vec3::Forward(), up, 0.5f, 0.5f);
    b.FlatQuad({-0.5f, 0, 0}, Vec3::Left(), up, 0.5f, 0.5f);
    b.FlatQuad({0.5f, 0, 0}, Vec3::Right(), up, 0.5f, 0.5f);
    b.FlatQuad({0, 0.5f, 0}, Vec3::Up(), fwd, 0.5f, 0.5f);
    b.FlatQuad({0, -0.5f, 0}, Vec3::Down(), fwd, 0.5f, 0.5f);
    return b.Build("Box");
}

std::shared_ptr<Mesh> Mesh::Sphere(int segments, int rings) {
    MeshBuilder b;
    SphereBand(b, 0.5f, -90.0f, 90.0f, std::max(2, rings), std::max(3, segments), 0.0f, 0.0f, 1.0f);
    return b.Build("Sphere");
}

std::shared_ptr<Mesh> Mesh::Capsule(int segments, int rings) {
    MeshBuilder b;
    segments = std::max(3, segments);
    rings = std::max(1, rings);
    // Two half-spheres whose equators are joined by the straight side.
    SphereBand(b, 0.5f, -90.0f, 0.0f, rings, segments, -0.5f, 0.0f, 0.25f);
    SphereBand(b, 0.5f, 0.0f, 90.0f, rings, segments, 0.5f, 0.75f, 1.0f);
    Tube(b, 0.5f, -0.5f, 0.5f, 0.25f, 0.75f, segments);
    return b.Build("Capsule");
}

std::shared_ptr<Mesh> Mesh::Cylinder(int segments) {
    MeshBuilder b;
    segments = std::max(3, segments);
    Tube(b, 0.5f, -1.0f, 1.0f, 0.0f, 1.0f, segments);
    Disc(b, 0.5f, 1.0f, Vec3::Up(), segments);
    Disc(b, 0.5f, -1.0f, Vec3::Down(), segments);
    return b.Build("Cylinder");
}

std::shared_ptr<Mesh> Mesh::Cone(int segments) {
    MeshBuilder b;
    segments = std::max(3, segments);
    // The side leans in by atan(0.5 / 1); its normal tips up by the same angle.
    const float slope = std::atan2(0.5f, 1.0f);
    for (int s = 0; s < segments; ++s) {
        float u0 = static_cast<float>(s) / static_cast<float>(segments);
        float u1 = static_cast<float>(s + 1) / static_cast<float>(segments);
        float a0 = u0 * 2.0f * Mathf::PI;
        float a1 = u1 * 2.0f * Mathf::PI;
        float am = (a0 + a1) * 0.5f;
        auto normal = [&](float a) {
            return Vec3{std::sin(a) * std::cos(slope), std::sin(slope),
                        std::cos(a) * std::cos(slope)};
        };
        std::uint32_t p0 =
            b.Add({std::sin(a0) * 0.5f, -0.5f, std::cos(a0) * 0.5f}, normal(a0), {u0, 0});
        std::uint32_t p1 =
            b.Add({std::sin(a1) * 0.5f, -0.5f, std::cos(a1) * 0.5f}, normal(a1), {u1, 0});
        std::uint32_t apex = b.Add({0, 0.5f, 0}, normal(am), {(u0 + u1) * 0.5f, 1});
        b.Triangle(p0, apex, p1);
    }
    Disc(b, 0.5f, -0.5f, Vec3::Down(), segments);
    return b.Build("Cone");
}

std::shared_ptr<Mesh> Mesh::Plane() {
    MeshBuilder b;
    b.FlatQuad({0, 0, 0}, Vec3::Up(), Vec3::Forward(), 0.5f, 0.5f);
    return b.Build("Plane");
}

std::shared_ptr<Mesh> Mesh::Quad() {
    MeshBuilder b;
    b.FlatQuad({0, 0, 0}, Vec3::Back(), Vec3::Up(), 0.5f, 0.5f);
    return b.Build("Quad");
}

std::shared_ptr<Mesh> Mesh::Torus(float majorRadius, float minorRadius, int segments, int sides) {
    segments = std::max(3, segments);
    std::vector<Vec3> path;
    std::vector<Vec3> outward;
    for (int i = 0; i < segments; ++i) {
        float a = static_cast<float>(i) / static_cast<float>(segments) * 2.0f * Mathf::PI;
        Vec3 dir{std::cos(a), 0, std::sin(a)};
        path.push_back(dir * majorRadius);
        outward.push_back(dir);
    }
    return SweptRing("Torus", path, outward, minorRadius, std::max(3, sides));
}

std::shared_ptr<Mesh> Mesh::ChainLink() {
    // Outer size 1 long and 0.6 wide: two half-circles of radius 0.21 whose centres sit 0.2 either
    // side of the middle, swept by a wire 0.09 thick.
    constexpr float WIRE = 0.09f;
    constexpr float BEND = 0.21f;
    constexpr float HALF_STRAIGHT = 0.2f;
    constexpr int ARC_STEPS = 6;
    std::vector<Vec3> path;
    std::vector<Vec3> outward;
    for (int end = 0; end < 2; ++end) {
        float zCentre = end == 0 ? HALF_STRAIGHT : -HALF_STRAIGHT;
        for (int i = 0; i <= ARC_STEPS; ++i) {
            float a = (static_cast<float>(end) + static_cast<float>(i) / ARC_STEPS) * Mathf::PI;
            Vec3 dir{std::cos(a), 0, std::sin(a)};
            path.push_back(Vec3{0, 0, zCentre} + dir * BEND);
            outward.push_back(dir);
        }
    }
    return SweptRing("ChainLink", path, outward, WIRE, 8);
}

namespace {

/// The uv of a point of a flat shape: its place in the shape's bounds.
Vec2 FlatUv(Vec2 p, Vec2 lo, Vec2 hi) {
    Vec2 size{std::max(hi.x - lo.x, 1e-6f), std::max(hi.y - lo.y, 1e-6f)};
    return {(p.x - lo.x) / size.x, (p.y - lo.y) / size.y};
}

/// A flat shape with thickness: the front (+z) and back faces are the triangles `faces` over
/// `points`, whose first `rimCount` make the closed outline that the rim runs round.
void Slab(MeshBuilder& b, const std::vector<Vec2>& points, std::size_t rimCount,
          const std::vector<std::array<std::uint32_t, 3>>& faces, float depth) {
    Vec2 lo = points[0];
    Vec2 hi = points[0];
    for (Vec2 p : points) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    float half = depth * 0.5f;
    for (float side : {1.0f, -1.0f}) {
        Vec3 n{0, 0, side};
        std::uint32_t first = 0;
        for (std::size_t i = 0; i < points.size(); ++i) {
            std::uint32_t index =
                b.Add({points[i].x, points[i].y, half * side}, n, FlatUv(points[i], lo, hi));
            if (i == 0) first = index;
        }
        for (const auto& f : faces)
            b.Triangle(first + f[0], first + f[1], first + f[2]);
    }
    // Whichever way the outline winds, each side of the rim faces away from the shape: the
    // side's normal is the edge turned a quarter, flipped when the front triangle on that edge
    // lies on the normal's side.
    for (std::size_t i = 0; i < rimCount; ++i) {
        Vec2 a = points[i];
        Vec2 c = points[(i + 1) % rimCount];
        Vec3 n = Vec3{c.y - a.y, -(c.x - a.x), 0}.Normalized();
        Vec2 inside{};
        bool found = false;
        auto ia = static_cast<std::uint32_t>(i);
        auto ic = static_cast<std::uint32_t>((i + 1) % rimCount);
        for (const auto& f : faces) {
            bool hasA = f[0] == ia || f[1] == ia || f[2] == ia;
            bool hasC = f[0] == ic || f[1] == ic || f[2] == ic;
            if (!hasA || !hasC) continue;
            for (std::uint32_t k : f)
                if (k != ia && k != ic) inside = points[k];
            found = true;
            break;
        }
        if (found && n.x * (inside.x - a.x) + n.y * (inside.y - a.y) > 0) n = -n;
        float u0 = static_cast<float>(i) / static_cast<float>(rimCount);
        float u1 = static_cast<float>(i + 1) / static_cast<float>(rimCount);
        std::uint32_t p0 = b.Add({a.x, a.y, half}, n, {u0, 1});
        std::uint32_t p1 = b.Add({c.x, c.y, half}, n, {u1, 1});
        std::uint32_t p2 = b.Add({c.x, c.y, -half}, n, {u1, 0});
        std::uint32_t p3 = b.Add({a.x, a.y, -half}, n, {u0, 0});
        b.Quad(p0, p1, p2, p3);
    }
}

} // namespace

std::shared_ptr<Mesh> Mesh::Extrusion(std::string name, const std::vector<Vec2>& outline,
                                      float depth) {
    MeshBuilder b;
    if (outline.size() < 3) return b.Build(std::move(name));
    Vec2 centre{};
    for (Vec2 p : outline)
        centre = {centre.x + p.x, centre.y + p.y};
    float count = static_cast<float>(outline.size());
    std::vector<Vec2> points = outline;
    points.push_back({centre.x / count, centre.y / count});
    auto hub = static_cast<std::uint32_t>(outline.size());
    std::vector<std::array<std::uint32_t, 3>> faces;
    for (std::uint32_t i = 0; i < hub; ++i)
        faces.push_back({hub, i, (i + 1) % hub});
    Slab(b, points, outline.size(), faces, depth);
    return b.Build(std::move(name));
}

std::shared_ptr<Mesh> Mesh::Stroke(std::string name, const std::vector<Vec2>& path, float width,
                                   float depth) {
    MeshBuilder b;
    if (path.size() < 2) return b.Build(std::move(name));
    // Each point of the path is pushed out either way along the mean of its segments' sides,
    // far enough that the band keeps its width at a bend (but no farther than twice it).
    auto side = [](Vec2 a, Vec2 c) {
        Vec2 d{c.x - a.x, c.y - a.y};
        float length = std::sqrt(d.x * d.x + d.y * d.y);
        return length > 1e-6f ? Vec2{-d.y / length, d.x / length} : Vec2{0, 0};
    };
    std::vector<Vec2> left;
    std::vector<Vec2> right;
    for (std::size_t i = 0; i < path.size(); ++i) {
        Vec2 before = i > 0 ? side(path[i - 1], path[i]) : side(path[i], path[i + 1]);
        Vec2 after = i + 1 < path.size() ? side(path[i], path[i + 1]) : before;
        Vec2 mean{before.x + after.x, before.y + after.y};
        float length = std::sqrt(mean.x * mean.x + mean.y * mean.y);
        mean = length > 1e-6f ? Vec2{mean.x / length, mean.y / length} : before;
        float cosine = std::max(mean.x * after.x + mean.y * after.y, 0.5f);
        float reach = width * 0.5f / cosine;
        left.push_back({path[i].x + mean.x * reach, path[i].y + mean.y * reach});
        right.push_back({path[i].x - mean.x * reach, path[i].y - mean.y * reach});
    }
    // The band's outline runs down the left edge and back up the right; its faces are the
    // quads between the two edges.
    std::vector<Vec2> points = left;
    points.insert(points.end(), right.rbegin(), right.rend());
    auto n = static_cast<std::uint32_t>(path.size());
    std::vector<std::array<std::uint32_t, 3>> faces;
    for (std::uint32_t i = 0; i + 1 < n; ++i) {
        std::uint32_t l0 = i;
        std::uint32_t l1 = i + 1;
        std::uint32_t r0 = 2 * n - 1 - i;
        std::uint32_t r1 = 2 * n - 2 - i;
        faces.push_back({l0, l1, r1});
        faces.push_back({l0, r1, r0});
    }
    Slab(b, points, points.size(), faces, depth);
    return b.Build(std::move(name));
}

std::shared_ptr<Mesh> Mesh::Faceted() const {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    vertices.reserve(_indices.size());
    indices.reserve(_indices.size());
    for (std::size_t i = 0; i + 2 < _indices.size(); i += 3) {
        MeshVertex a = _vertices[_indices[i]];
        MeshVertex b = _vertices[_indices[i + 1]];
        MeshVertex c = _vertices[_indices[i + 2]];
        Vec3 n = Vec3::Cross(b.Position - a.Position, c.Position - a.Position).Normalized();
        for (MeshVertex v : {a, b, c}) {
            v.Normal = n;
            indices.push_back(static_cast<std::uint32_t>(vertices.size()));
            vertices.push_back(v);
        }
    }
    return std::make_shared<Mesh>(_name + " (Faceted)", std::move(vertices), std::move(indices));
}

} // namespace clawline
