/*
 * Checks the meshes behind UI images in two stages. The first tests call ImageGeometry directly
 * with plain rectangles and compare bounds, area and UVs with figures worked out by hand, so they
 * need no scene. The ImageMeshTest cases then build a canvas with an image and call BuildMesh,
 * which adds screen scale, rotation, group alpha and outline copies to the result. Y grows upwards
 * throughout, so a rectangle's x and y are its bottom-left corner.
 */
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ImageGeometry.h"
#include "platform/ui/Outline.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/SpriteLibrary.h"
#include "platform/ui/UIFixture.h"

#include <gtest/gtest.h>

namespace clawline {
namespace {

constexpr RectF BOX{10, 20, 200, 200};
constexpr RectF UV{0, 0, 1, 1};
const ColorRGBA WHITE = ColorRGBA::White();

void ExpectRect(RectF actual, RectF expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.width, expected.width, 1e-3f) << what;
    EXPECT_NEAR(actual.height, expected.height, 1e-3f) << what;
}

/// UV of the vertex at a position (the mesh maps the box linearly onto the UV rectangle).
Vec2 UVAt(const UIMesh& mesh, Vec2 position) {
    for (const UIVertex& v : mesh.Vertices)
        if (Vec2::Distance(v.Position, position) < 1e-3f) return v.UV;
    // A missing vertex fails the test without stopping it. The zero UV returned here may make the
    // caller's own check fail too, so read this message first.
    ADD_FAILURE() << "no vertex at " << position.x << ", " << position.y;
    return {};
}

TEST(ImageGeometryTest, LinearFillsCutAStripFromTheirOrigin) {
    struct Case {
        ImageFillMethod Method;
        ImageFillOrigin Origin;
        RectF Expected;
    };
    const Case cases[] = {
        {ImageFillMethod::Horizontal, ImageFillOrigin::Left, {10, 20, 50, 200}},
        {ImageFillMethod::Horizontal, ImageFillOrigin::Bottom, {10, 20, 50, 200}}, // reads as left
        {ImageFillMethod::Horizontal, ImageFillOrigin::Right, {160, 20, 50, 200}},
        {ImageFillMethod::Vertical, ImageFillOrigin::Bottom, {10, 20, 200, 50}},
        {ImageFillMethod::Vertical, ImageFillOrigin::Top, {10, 170, 200, 50}},
    };
    for (const Case& c : cases) {
        UIMesh mesh;
        // The source UV is the right half of the picture, which catches code that assumes a full 0
        // to 1 range. A quarter fill from the left ends at x = 60, where u must be 0.5 + 0.5 * 50
        // / 200 = 0.625. From the right the strip ends at x = 210 and u is 1.
        ImageGeometry::FilledLinear(mesh, BOX, {0.5f, 0, 0.5f, 1}, 0.25f, c.Method, c.Origin,
                                    WHITE);
        ExpectRect(mesh.Bounds(), c.Expected, "fill bounds");
        // The picture is cut, not squeezed: UVs follow the same quarter.
        Vec2 uv = UVAt(mesh, c.Expected.Max());
        EXPECT_NEAR(uv.x, 0.5f + 0.5f * (c.Expected.XMax() - 10) / 200, 1e-5f);
        EXPECT_NEAR(uv.y, (c.Expected.YMax() - 20) / 200, 1e-5f);
    }
    UIMesh none;
    // A zero amount must add no geometry, not a strip of zero width.
    ImageGeometry::FilledLinear(none, BOX, UV, 0, ImageFillMethod::Horizontal,
                                ImageFillOrigin::Left, WHITE);
    EXPECT_TRUE(none.Empty());
}

TEST(ImageGeometryTest, RadialFillCoversItsShareOfTheBox) {
    // Around a square, every eighth of a turn sweeps an eighth of the area.
    for (float amount : {0.0f, 0.125f, 0.25f, 0.375f, 0.5f, 0.625f, 0.875f, 1.0f}) {
        for (bool clockwise : {true, false}) {
            UIMesh mesh;
            ImageGeometry::FilledRadial360(mesh, BOX, UV, amount, ImageFillOrigin::Bottom,
                                           clockwise, WHITE);
            // The tolerance of 0.1 is tiny beside the box's area of 40000. Area alone can't tell
            // which side was filled, so the quarter-turn cases below check the place.
            EXPECT_NEAR(mesh.Area(), BOX.Area() * amount, 1e-1f)
                << amount << (clockwise ? " cw" : " ccw");
        }
    }
    struct Case {
        ImageFillOrigin Origin;
        bool Clockwise;
        RectF Quarter; ///< what a quarter turn covers
    };
    // The box's centre is (110, 120), so each quarter is one 100 x 100 quadrant. Clockwise from
    // the bottom runs towards the left edge and gives the lower-left one; clockwise from the left
    // runs upwards and gives the upper-left one.
    const Case cases[] = {
        {ImageFillOrigin::Bottom, true, {10, 20, 100, 100}},   // bottom, turning to the left
        {ImageFillOrigin::Bottom, false, {110, 20, 100, 100}}, // bottom, turning to the right
        {ImageFillOrigin::Top, true, {110, 120, 100, 100}},
        {ImageFillOrigin::Left, true, {10, 120, 100, 100}},
        {ImageFillOrigin::Right, false, {110, 120, 100, 100}},
    };
    for (const Case& c : cases) {
        UIMesh mesh;
        ImageGeometry::FilledRadial360(mesh, BOX, UV, 0.25f, c.Origin, c.Clockwise, WHITE);
        ExpectRect(mesh.Bounds(), c.Quarter, "quarter turn from " + std::to_string(int(c.Origin)));
        for (std::size_t i = 0; i + 2 < mesh.Indices.size(); i += 3) {
            Vec2 a = mesh.Vertices[mesh.Indices[i]].Position;
            Vec2 b = mesh.Vertices[mesh.Indices[i + 1]].Position;
            Vec2 d = mesh.Vertices[mesh.Indices[i + 2]].Position;
            // The cross product of two triangle edges is positive for counter-clockwise order.
            // Zero is allowed, so a degenerate triangle passes. Both turning directions must keep
            // this winding.
            EXPECT_GE((b.x - a.x) * (d.y - a.y) - (d.x - a.x) * (b.y - a.y), 0)
                << "counter-clockwise";
        }
    }
    UIMesh wide; // a wide box: the first eighth from the bottom reaches the corner's angle
    // Half a turn clockwise from the bottom covers the left half, 200 x 100 = 20000, whatever the
    // box's shape.
    ImageGeometry::FilledRadial360(wide, {0, 0, 400, 100}, UV, 0.5f, ImageFillOrigin::Bottom, true,
                                   WHITE);
    EXPECT_NEAR(wide.Area(), 20000, 1e-1f);
    EXPECT_NEAR(UVAt(wide, {200, 50}).x, 0.5f, 1e-5f) << "the centre samples the picture's centre";
}

TEST(ImageGeometryTest, SlicedCornersKeepTheirSize) {
    UIMesh mesh;
    // Borders are 40 units on screen but 0.4 in UV, so the two scales must stay apart. The inner
    // grid lines fall at x = 40 and 260 and y = 40 and 60, where u is 0.4 and 1 - 0.4 = 0.6.
    ImageGeometry::Sliced(mesh, {0, 0, 300, 100}, UV, {40, 40, 40, 40}, {0.4f, 0.4f, 0.4f, 0.4f},
                          true, WHITE);
    EXPECT_EQ(mesh.Indices.size(), 9u * 6);
    EXPECT_NEAR(mesh.Area(), 300 * 100, 1e-2f);
    Vec2 uv = UVAt(mesh, {40, 40});
    EXPECT_NEAR(uv.x, 0.4f, 1e-6f);
    EXPECT_NEAR(UVAt(mesh, {260, 60}).x, 0.6f, 1e-6f);
    UIMesh frame;
    ImageGeometry::Sliced(frame, {0, 0, 300, 100}, UV, {40, 40, 40, 40}, {0.4f, 0.4f, 0.4f, 0.4f},
                          false, WHITE);
    // The middle cell is (300 - 80) x (100 - 80) = 220 x 20, which leaves 25600 for the frame.
    EXPECT_NEAR(frame.Area(), 300 * 100 - 220 * 20, 1e-2f) << "no middle";
}

// The picture shrinks to fit and the pivot shares out the space left over. A 200 x 100 picture in
// a 100 x 100 box becomes 100 x 50, and half of the spare 50 puts it at y = 25. For the tall
// picture, pivot 0 or 1 puts the spare width wholly on one side.
TEST(ImageGeometryTest, PreserveAspectFitsThePictureByThePivot) {
    ExpectRect(ImageGeometry::PreserveAspect({0, 0, 100, 100}, {200, 100}, {0.5f, 0.5f}),
               {0, 25, 100, 50}, "wide");
    ExpectRect(ImageGeometry::PreserveAspect({0, 0, 100, 100}, {50, 100}, {0, 0}), {0, 0, 50, 100},
               "tall, pivot left");
    ExpectRect(ImageGeometry::PreserveAspect({0, 0, 100, 100}, {50, 100}, {1, 1}), {50, 0, 50, 100},
               "tall, pivot right");
}

class ImageMeshTest : public test::UIFixture {
protected:
    Canvas& canvas = MakeCanvas("Canvas");
    // Members initialise in declaration order, so the canvas must stay above the image that is
    // parented to it.
    Image& image = MakeImage(canvas.Node(), "Image", {0, 0}, {200, 100});
};

TEST_F(ImageMeshTest, MeshesAreInScreenPixelsWithTheGroupsAlpha) {
    UIScreen::SetSize(540, 960);
    CanvasGroup& outer = canvas.Node().AddComponent<CanvasGroup>();
    outer.Alpha = 0.5f;
    CanvasGroup& own = image.Node().AddComponent<CanvasGroup>();
    own.Alpha = 0.5f;
    image.Color = {1, 0, 0, 0.8f};
    UIMesh mesh;
    image.BuildMesh(mesh);
    // The scale is 540 / 1080 = 0.5, so the 200 x 100 image becomes 100 x 50 pixels around the
    // screen centre (270, 480).
    ExpectRect(mesh.Bounds(), {220, 455, 100, 50}, "half-size screen");
    // Vertex alpha is the image's own alpha times both groups: 0.8 * 0.5 * 0.5 = 0.2.
    // EffectiveAlpha covers the groups alone, 0.25.
    EXPECT_NEAR(mesh.Vertices[0].Color.a, 0.2f, 1e-5f);
    EXPECT_NEAR(image.EffectiveAlpha(), 0.25f, 1e-6f);
    // Ignoring the parents drops the outer group but keeps this one: 0.8 * 0.5 = 0.4.
    own.IgnoreParentGroups = true;
    EXPECT_NEAR(image.DrawColor().a, 0.4f, 1e-6f);
    EXPECT_FALSE(image.MainTexture()) << "no sprite: plain white";
}

TEST_F(ImageMeshTest, SlicedPanelAndOutlineCopies) {
    image.SetSprite(SpriteLibrary::Get(SpriteLibrary::ROUNDED_PANEL));
    image.Type = ImageType::Sliced;
    image.PixelsPerUnitMultiplier = 2; // corners drawn 20 units wide
    UIMesh mesh;
    image.BuildMesh(mesh);
    EXPECT_EQ(mesh.Indices.size(), 9u * 6);
    // The image's left edge is at 540 - 100 = 440, so a vertex at 460 proves the 20 unit corner.
    EXPECT_TRUE(std::any_of(mesh.Vertices.begin(), mesh.Vertices.end(), [](const UIVertex& v) {
        return Mathf::Approximately(v.Position.x, 440 + 20);
    }));
    EXPECT_EQ(image.MainTexture(), image.GetSprite().Texture);

    Outline& outline = image.Node().AddComponent<Outline>();
    outline.EffectDistance = {3, -3};
    outline.EffectColor = {0, 0, 0, 1};
    image.Color.a = 0.5f;
    UIMesh outlined;
    image.BuildMesh(outlined);
    // Four shifted copies plus the image itself make five. This assertion stops the test on a
    // mismatch, before the vertices are read by position.
    ASSERT_EQ(outlined.Vertices.size(), mesh.Vertices.size() * 5);
    ExpectRect(outlined.Bounds(), {437, 907, 206, 106}, "the edge reaches 3 past every side");
    EXPECT_EQ(outlined.Vertices[0].Color, (ColorRGBA{0, 0, 0, 0.5f}))
        << "edges first, with the alpha";
    EXPECT_EQ(outlined.Vertices.back().Color, (ColorRGBA{1, 1, 1, 0.5f})) << "the image last";
    outline.SetEnabled(false);
    UIMesh plain;
    image.BuildMesh(plain);
    EXPECT_EQ(plain.Vertices.size(), mesh.Vertices.size());
}

TEST_F(ImageMeshTest, RotatedImagesAndRawImages) {
    image.Node().SetLocalEulerAngles({0, 0, 90});
    UIMesh mesh;
    image.BuildMesh(mesh);
    ExpectRect(mesh.Bounds(), {490, 860, 100, 200}, "turned a quarter");

    RectTransform& rawRect = RectTransform::Create(canvas.Node(), "Raw");
    RawImage& raw = rawRect.Node().AddComponent<RawImage>();
    raw.Texture = std::make_shared<UITexture>("T", 8, 8);
    raw.UVRect = {0.25f, 0, 0.5f, 1};
    UIMesh rawMesh;
    raw.BuildMesh(rawMesh);
    // The raw image keeps its default size, here 100 x 100 about the screen centre, so (590, 1010)
    // is its top-right corner. There u is 0.25 + 0.5 = 0.75.
    EXPECT_NEAR(UVAt(rawMesh, {590, 1010}).x, 0.75f, 1e-6f);
    EXPECT_EQ(raw.MainTexture(), raw.Texture);
}

} // namespace
} // namespace clawline
