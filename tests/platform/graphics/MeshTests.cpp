/*
 * Measures generated meshes instead of comparing them with stored data: bounds, winding against
 * normals, and volume summed from signed tetrahedra. Two tables feed the parameterised tests, one
 * of built-in shapes and one of outlines and strokes turned into slabs, and SignedVolume serves
 * both as well as the faceted copy. The remaining tests cover which way the flat shapes face, one
 * normal per triangle after Faceted, and the identity and version of a mesh. Triangles are read as
 * three consecutive indices into the vertex list.
 */
#include "GraphicsTestUtil.h"
#include "platform/graphics/Mesh.h"

#include <cmath>
#include <ostream>
#include <string>

namespace clawline {
namespace {

using test::Near;

// Every built-in shape: the documented size, front faces wound outward, and (for the closed
// ones) the enclosed volume, which only comes out positive if every face winds the same way.
struct ShapeCase {
    // Becomes part of the test's name through the lambda at the end of the table, so it must be
    // unique there and hold no spaces or punctuation.
    std::string name;
    PrimitiveType type;
    Vec3 boundsMin;
    Vec3 boundsMax;
    float volume; // of the ideal shape; 0 for open surfaces
};

// GoogleTest finds this by argument lookup and prints the name for a failing case; without it the
// struct would be shown as raw bytes.
void PrintTo(const ShapeCase& c, std::ostream* os) {
    *os << c.name;
}

class BuiltinShapes : public ::testing::TestWithParam<ShapeCase> {};

// Adds up the signed tetrahedra that the triangles form with the origin. Parts outside a closed
// mesh cancel, so the origin may lie anywhere, and faces wound the other way turn the result
// negative. For an open surface the sum is no volume at all.
float SignedVolume(const Mesh& mesh) {
    const auto& v = mesh.Vertices();
    const auto& idx = mesh.Indices();
    float sum = 0;
    // Written as i + 2 < size because size - 2 would wrap round to a huge number on an empty index
    // list.
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
        Vec3 a = v[idx[i]].Position;
        Vec3 b = v[idx[i + 1]].Position;
        Vec3 c = v[idx[i + 2]].Position;
        sum += Vec3::Dot(a, Vec3::Cross(b, c)) / 6.0f;
    }
    return sum;
}

TEST_P(BuiltinShapes, HaveTheirSizeOutwardFacesAndVolume) {
    const ShapeCase& c = GetParam();
    const Mesh& mesh = *Mesh::Builtin(c.type);
    ASSERT_GT(mesh.TriangleCount(), 0u);
    // The extremes must be reached by real vertices: a ring of segments that misses the x or z
    // axis would come out narrower than the ideal shape by more than this tolerance.
    EXPECT_TRUE(Near(mesh.BoundsMin(), c.boundsMin, 1e-3f));
    EXPECT_TRUE(Near(mesh.BoundsMax(), c.boundsMax, 1e-3f));

    const auto& v = mesh.Vertices();
    const auto& idx = mesh.Indices();
    int inward = 0;
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
        const MeshVertex& a = v[idx[i]];
        const MeshVertex& b = v[idx[i + 1]];
        const MeshVertex& d = v[idx[i + 2]];
        Vec3 face = Vec3::Cross(b.Position - a.Position, d.Position - a.Position);
        // The sum of the three normals stands for the surface's direction, so smooth shapes pass
        // though no corner normal equals the face's. A triangle without area has a zero cross
        // product and counts as inward too, so poles and tips must not produce any.
        if (Vec3::Dot(face, a.Normal + b.Normal + d.Normal) <= 0) ++inward;
    }
    EXPECT_EQ(inward, 0) << "triangles wound against their normals";
    for (const MeshVertex& vertex : v) {
        EXPECT_NEAR(vertex.Normal.Length(), 1.0f, 1e-4f);
        EXPECT_TRUE(vertex.Uv.x >= 0 && vertex.Uv.x <= 1 && vertex.Uv.y >= 0 && vertex.Uv.y <= 1);
    }
    if (c.volume > 0) {
        // Low-poly shapes are a little smaller than the ideal ones they stand for.
        float volume = SignedVolume(mesh);
        // For the sphere the ideal is pi / 6 = 0.524, which allows 0.393 to 0.534. The upper
        // margin is narrow because flat facets cut inside a curved surface.
        EXPECT_GT(volume, c.volume * 0.75f);
        EXPECT_LT(volume, c.volume * 1.02f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, BuiltinShapes,
    ::testing::Values(
        ShapeCase{"Box", PrimitiveType::Box, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, 1.0f},
        ShapeCase{"Sphere",
                  PrimitiveType::Sphere,
                  {-0.5f, -0.5f, -0.5f},
                  {0.5f, 0.5f, 0.5f},
                  Mathf::PI / 6.0f},
        ShapeCase{"Capsule",
                  PrimitiveType::Capsule,
                  {-0.5f, -1, -0.5f},
                  {0.5f, 1, 0.5f},
                  Mathf::PI * 0.25f + Mathf::PI / 6.0f},
        ShapeCase{"Cylinder",
                  PrimitiveType::Cylinder,
                  {-0.5f, -1, -0.5f},
                  {0.5f, 1, 0.5f},
                  Mathf::PI * 0.5f},
        ShapeCase{"Cone",
                  PrimitiveType::Cone,
                  {-0.5f, -0.5f, -0.5f},
                  {0.5f, 0.5f, 0.5f},
                  Mathf::PI * 0.25f / 3.0f},
        ShapeCase{"Plane", PrimitiveType::Plane, {-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, 0},
        ShapeCase{"Quad", PrimitiveType::Quad, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, 0},
        ShapeCase{"Torus",
                  PrimitiveType::Torus,
                  {-0.6f, -0.1f, -0.6f},
                  {0.6f, 0.1f, 0.6f},
                  2 * Mathf::PI* Mathf::PI * 0.5f * 0.01f},
        ShapeCase{"ChainLink",
                  PrimitiveType::ChainLink,
                  {-0.3f, -0.09f, -0.5f},
                  {0.3f, 0.09f, 0.5f},
                  Mathf::PI * 0.09f * 0.09f * (2 * Mathf::PI * 0.21f + 0.8f)}),
    [](const auto& info) { return info.param.name; });

// Flat shapes made from outlines and paths: closed slabs whatever way the outline winds, their
// faces wound with their normals, as thick as asked.
struct FlatCase {
    std::string name;
    // Built together with the table, before the test bodies run; copies of the case share the one
    // mesh.
    std::shared_ptr<Mesh> mesh;
    Vec3 boundsMin;
    Vec3 boundsMax;
    float volume;
};

void PrintTo(const FlatCase& c, std::ostream* os) {
    *os << c.name;
}

class FlatShapes : public ::testing::TestWithParam<FlatCase> {};

TEST_P(FlatShapes, AreClosedSlabsWoundOutward) {
    const FlatCase& c = GetParam();
    const Mesh& mesh = *c.mesh;
    EXPECT_TRUE(Near(mesh.BoundsMin(), c.boundsMin, 1e-4f));
    EXPECT_TRUE(Near(mesh.BoundsMax(), c.boundsMax, 1e-4f));
    const auto& v = mesh.Vertices();
    const auto& idx = mesh.Indices();
    int inward = 0;
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
        Vec3 face = Vec3::Cross(v[idx[i + 1]].Position - v[idx[i]].Position,
                                v[idx[i + 2]].Position - v[idx[i]].Position);
        if (Vec3::Dot(face, v[idx[i]].Normal) <= 0) ++inward;
    }
    EXPECT_EQ(inward, 0);
    // The sign catches a slab turned inside out, and the size catches a hole: without its back cap
    // the square would lose 4 x 0.1 / 3 = 0.13 of its 0.8, far beyond the one percent allowed.
    EXPECT_NEAR(SignedVolume(mesh), c.volume, c.volume * 0.01f);
}

// The two squares list the same corners in opposite order and expect the same result. The straight
// stroke ends flush with its end points, x from 0 to 1, and its middle point lies on the line,
// where a join has no angle to work with.
INSTANTIATE_TEST_SUITE_P(
    Table, FlatShapes,
    ::testing::Values(
        FlatCase{"SquareWoundOneWay",
                 Mesh::Extrusion("Square", {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}, 0.2f),
                 {-1, -1, -0.1f},
                 {1, 1, 0.1f},
                 0.8f},
        FlatCase{"SquareWoundTheOther",
                 Mesh::Extrusion("Square", {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}}, 0.2f),
                 {-1, -1, -0.1f},
                 {1, 1, 0.1f},
                 0.8f},
        FlatCase{"StraightStroke",
                 Mesh::Stroke("Line", {{0, 0}, {0.5f, 0}, {1, 0}}, 0.2f, 0.1f),
                 {0, -0.1f, -0.05f},
                 {1, 0.1f, 0.05f},
                 0.02f},
        FlatCase{"BentStroke",
                 Mesh::Stroke("Corner", {{0, 1}, {0, 0}, {1, 0}}, 0.2f, 0.1f),
                 {-0.1f, -0.1f, -0.05f},
                 {1, 1, 0.05f},
                 // Two arms a metre long, mitred at the corner: 2 x 1 x 0.2 x 0.1.
                 0.04f}),
    [](const auto& info) { return info.param.name; });

TEST(MeshTest, FlatFacesFaceTheWayTheirSurfaceDoes) {
    // The plane faces up and the quad faces a camera looking down +z.
    EXPECT_TRUE(Near(Mesh::Builtin(PrimitiveType::Plane)->Vertices()[0].Normal, Vec3::Up(), 1e-6f));
    // Bounds are the same for a flat shape and its flipped twin, so the normal decides.
    // BuiltinShapes ties the winding to the normals, and together they fix which side is the
    // front.
    EXPECT_TRUE(
        Near(Mesh::Builtin(PrimitiveType::Quad)->Vertices()[0].Normal, Vec3::Back(), 1e-6f));
}

TEST(MeshTest, FacetedCopyKeepsTheShapeWithOneNormalPerTriangle) {
    auto sphere = Mesh::Sphere(8, 5);
    auto faceted = sphere->Faceted();
    ASSERT_EQ(faceted->TriangleCount(), sphere->TriangleCount());
    // Equal volume with an equal triangle count shows that splitting the vertices neither moved a
    // corner nor reversed a triangle.
    EXPECT_NEAR(SignedVolume(*faceted), SignedVolume(*sphere), 1e-5f);
    const auto& v = faceted->Vertices();
    const auto& idx = faceted->Indices();
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
        Vec3 face = Vec3::Cross(v[idx[i + 1]].Position - v[idx[i]].Position,
                                v[idx[i + 2]].Position - v[idx[i]].Position)
                        .Normalized();
        // All three corners carry the face's own normal, so triangles that face different ways
        // cannot share a vertex.
        for (int k = 0; k < 3; ++k)
            EXPECT_TRUE(Near(v[idx[i + k]].Normal, face, 1e-5f));
    }
}

TEST(MeshTest, BuiltinsAreSharedAndEditsAreVersioned) {
    // Compares the pointers, not the geometry: both calls must hand out one object, so changing a
    // built-in mesh would change it for everyone who holds it.
    EXPECT_EQ(Mesh::Builtin(PrimitiveType::Box), Mesh::Builtin(PrimitiveType::Box));
    auto a = Mesh::Box();
    auto b = Mesh::Box();
    EXPECT_NE(a->Id(), b->Id());
    std::uint64_t before = a->Version();
    // The new data comes from another default box, yet the version must still rise: it counts
    // edits, not differences in content.
    a->SetData(b->Vertices(), b->Indices());
    EXPECT_GT(a->Version(), before);
}

} // namespace
} // namespace clawline
