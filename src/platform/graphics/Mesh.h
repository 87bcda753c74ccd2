#pragma once

#include "platform/core/Vec2.h"
#include "platform/core/Vec3.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace clawline {

struct MeshVertex {
    Vec3 Position;
    Vec3 Normal;
    Vec2 Uv;
};

/// The shapes the renderer can make by itself. Sizes follow one rule: a unit across.
/// Box 1 x 1 x 1; Sphere 1 across; Capsule and Cylinder 1 across and 2 tall (y -1..1); Cone 1
/// across at its base (y -0.5) and 1 tall; Plane 1 x 1 in x/z facing up; Quad 1 x 1 in x/y
/// facing -z (toward a camera looking down +z); Torus a ring of radius 0.5 around y, tube 0.1;
/// ChainLink a stadium-shaped ring 1 long along z, 0.6 wide along x, flat in x/z.
enum class PrimitiveType { Box, Sphere, Capsule, Cylinder, Cone, Plane, Quad, Torus, ChainLink };

/// Triangles in object space. Front faces wind clockwise as seen from outside, which in our
/// left-handed world means Cross(b - a, c - a) points out of the surface. The renderer uploads a
/// mesh once and again whenever its version changes.
class Mesh final {
public:
    explicit Mesh(std::string name = "Mesh");
    Mesh(std::string name, std::vector<MeshVertex> vertices, std::vector<std::uint32_t> indices);

    /// The shared, never-changing mesh of a primitive.
    static const std::shared_ptr<const Mesh>& Builtin(PrimitiveType type);

    static std::shared_ptr<Mesh> Box();
    static std::shared_ptr<Mesh> Sphere(int segments = 16, int rings = 10);
    static std::shared_ptr<Mesh> Capsule(int segments = 16, int rings = 6);
    static std::shared_ptr<Mesh> Cylinder(int segments = 16);
    static std::shared_ptr<Mesh> Cone(int segments = 16);
    static std::shared_ptr<Mesh> Plane();
    static std::shared_ptr<Mesh> Quad();
    static std::shared_ptr<Mesh> Torus(float majorRadius = 0.5f, float minorRadius = 0.1f,
                                       int segments = 24, int sides = 8);
    static std::shared_ptr<Mesh> ChainLink();
    /// A flat slab: the outline (x/y, either winding, every point seen from its average) with
    /// `depth` of thickness along z, centred on z = 0. Faces, features, badges.
    static std::shared_ptr<Mesh> Extrusion(std::string name, const std::vector<Vec2>& outline,
                                           float depth);
    /// A flat band `width` wide along an open path in x/y, `depth` thick along z: a line drawn
    /// with a broad pen (a smile, a brow, a letter).
    static std::shared_ptr<Mesh> Stroke(std::string name, const std::vector<Vec2>& path,
                                        float width, float depth);
    /// A copy with one normal per triangle: the hard-edged low-poly look.
    std::shared_ptr<Mesh> Faceted() const;

    const std::string& Name() const { return _name; }
    const std::vector<MeshVertex>& Vertices() const { return _vertices; }
    const std::vector<std::uint32_t>& Indices() const { return _indices; }
    std::size_t TriangleCount() const { return _indices.size() / 3; }
    void SetData(std::vector<MeshVertex> vertices, std::vector<std::uint32_t> indices);
    Vec3 BoundsMin() const { return _boundsMin; }
    Vec3 BoundsMax() const { return _boundsMax; }

    std::uint64_t Id() const { return _id; }
    std::uint64_t Version() const { return _version; }

private:
    std::string _name;
    std::vector<MeshVertex> _vertices;
    std::vector<std::uint32_t> _indices;
    Vec3 _boundsMin;
    Vec3 _boundsMax;
    std::uint64_t _id;
    std::uint64_t _version = 1;
};

} // namespace clawline
