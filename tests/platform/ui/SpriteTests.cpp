/*
 * Generates the built-in pictures and checks what the sprite library makes of them: each name is
 * drawn once and then served from a cache, the same name gives the same pixels, and an unknown
 * name falls back to plain white with a warning. The library and the console log are static state
 * shared by the whole process, so the fixture resets both, and an empty log counts as proof that
 * no lookup fell back. The last test needs neither and works out UV and size on a bare sprite.
 */
#include "platform/core/Log.h"
#include "platform/ui/ProceduralSprites.h"
#include "platform/ui/SpriteLibrary.h"

#include <gtest/gtest.h>

namespace clawline {
namespace {

class SpriteLibraryTest : public ::testing::Test {
protected:
    SpriteLibraryTest() {
        // A sprite registered by an earlier test would hide the generated picture of the same
        // name, and an old log entry would fail the check for an empty log.
        SpriteLibrary::Clear();
        Log::Console().Clear();
    }
    ~SpriteLibraryTest() override { SpriteLibrary::Clear(); }
};

TEST_F(SpriteLibraryTest, EveryPictureIsMadeOnceAndHasShape) {
    for (const std::string& name : ProceduralSprites::Names()) {
        Sprite sprite = SpriteLibrary::Get(name);
        ASSERT_TRUE(sprite.Texture) << name;
        EXPECT_EQ(sprite.Name, name);
        EXPECT_EQ(sprite.Size(),
                  (Vec2{float(sprite.Texture->Width()), float(sprite.Texture->Height())}));
        EXPECT_EQ(SpriteLibrary::Get(name).Texture, sprite.Texture) << name << " is cached";
        // Pixels on a soft edge, with alpha between 0.01 and 0.99, fall in neither count.
        int opaque = 0;
        int clear = 0;
        const UITexture& t = *sprite.Texture;
        for (int y = 0; y < t.Height(); ++y)
            for (int x = 0; x < t.Width(); ++x) {
                float a = t.GetPixel(x, y).a;
                opaque += a > 0.99f;
                clear += a < 0.01f;
            }
        EXPECT_GT(opaque, 0) << name;
        if (name != SpriteLibrary::WHITE) {
            EXPECT_GT(clear, 0) << name << " has a transparent surround";
            EXPECT_EQ(t.GetPixel(0, 0).a, 0) << name << " corner";
        }
    }
    EXPECT_TRUE(Log::Console().Entries().empty());
}

TEST_F(SpriteLibraryTest, PicturesAreDeterministicAndCarryTheirLook) {
    auto a = ProceduralSprites::Make(SpriteLibrary::COIN);
    auto b = ProceduralSprites::Make(SpriteLibrary::COIN);
    EXPECT_EQ(a->Pixels(), b->Pixels());
    ColorRGBA centre = a->GetPixel(a->Width() / 2 + 20, a->Height() / 2);
    EXPECT_FLOAT_EQ(centre.a, 1);
    EXPECT_GT(centre.r, centre.g);
    EXPECT_GT(centre.g, centre.b) << "gold";

    Sprite panel = SpriteLibrary::Get(SpriteLibrary::ROUNDED_PANEL);
    EXPECT_EQ(panel.Border, (SpriteBorder{40, 40, 40, 40}));
    // Pixel 48 lies past the 40 pixel border on both axes, so this samples the fill and not the
    // frame.
    EXPECT_EQ(panel.Texture->GetPixel(48, 48), ColorRGBA::White());

    auto ring = ProceduralSprites::Make(SpriteLibrary::CROSSHAIR_RING);
    EXPECT_EQ(ring->GetPixel(64, 64).a, 0) << "the ring is hollow";
    EXPECT_EQ(ring->GetPixel(64 + 50, 64), ColorRGBA::White()) << "white on its radius";
    ColorRGBA edge = ring->GetPixel(64 + 58, 64);
    EXPECT_LT(edge.r, 0.1f) << "dark outside edge";
    EXPECT_GT(edge.a, 0.5f);
}

TEST_F(SpriteLibraryTest, UnknownNamesWarnAndRegisteredOnesWin) {
    Sprite missing = SpriteLibrary::Get("Nope");
    EXPECT_EQ(missing.Name, SpriteLibrary::WHITE);
    EXPECT_TRUE(
        Log::Console().Contains(LogType::Warning, "Unknown sprite 'Nope': drawing it plain white"));
    EXPECT_FALSE(SpriteLibrary::Has("Nope"));

    auto texture = std::make_shared<UITexture>("SkinIcon", 16, 16);
    SpriteLibrary::Register(Sprite::FromTexture("Skin3", texture));
    EXPECT_TRUE(SpriteLibrary::Has("Skin3"));
    EXPECT_EQ(SpriteLibrary::Get("Skin3").Texture, texture);
    // Registering under a built-in name replaces that picture, and inline index 0 follows because
    // it resolves to the coin.
    SpriteLibrary::Register(Sprite::FromTexture(std::string(SpriteLibrary::COIN), texture));
    EXPECT_EQ(SpriteLibrary::InlineSprite(0).Texture, texture) << "the coin can be replaced";
    EXPECT_TRUE(SpriteLibrary::InlineSprite(1).IsEmpty());
}

TEST(SpriteTest, UVIsThePictureShareOfItsTexture) {
    Sprite s;
    EXPECT_EQ(s.UV(), (RectF{0, 0, 1, 1})) << "no texture: the unit square";
    s.Texture = std::make_shared<UITexture>("Atlas", 256, 128);
    // 64 / 256 and 32 / 128 are both 0.25, for the offset and for the extent alike.
    s.Rect = {64, 32, 64, 32};
    EXPECT_EQ(s.UV(), (RectF{0.25f, 0.25f, 0.25f, 0.25f}));
    EXPECT_EQ(s.Size(), (Vec2{64, 32}));
}

} // namespace
} // namespace clawline
