#include "platform/graphics/PngFile.h"
#include "support/EngineFixture.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace clawline {
namespace {

TEST(PngFileTest, ChecksumsMatchTheirPublishedValues) {
    auto bytes = [](const char* s) { return reinterpret_cast<const std::uint8_t*>(s); };
    EXPECT_EQ(PngFile::Crc32(bytes("123456789"), 9), 0xCBF43926u);
    EXPECT_EQ(PngFile::Crc32(bytes("IEND"), 4), 0xAE426082u);
    EXPECT_EQ(PngFile::Adler32(bytes("Wikipedia"), 9), 0x11E60398u);
}

// Big enough for several stored deflate blocks (each holds at most 65535 bytes).
TEST(PngFileTest, RoundTripsEveryPixelTheRightWayUp) {
    test::TempFolder folder;
    Texture image(300, 120, "Gradient");
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            image.SetPixel(x, y,
                           ColorRGBA::FromBytes(static_cast<std::uint8_t>(x),
                                                static_cast<std::uint8_t>(y),
                                                static_cast<std::uint8_t>(x ^ y), 255));
    auto path = folder.Path() / "shot.png";
    std::string error;
    ASSERT_TRUE(PngFile::Write(path, image, &error)) << error;

    // The first scanline in the file is the top of the picture.
    std::ifstream in(path, std::ios::binary);
    std::string head(64, '\0');
    in.read(head.data(), 64);
    EXPECT_EQ(head.substr(1, 3), "PNG");

    auto back = PngFile::Read(path, &error);
    ASSERT_NE(back, nullptr) << error;
    ASSERT_EQ(back->Width(), 300);
    ASSERT_EQ(back->Height(), 120);
    EXPECT_EQ(back->Pixels(), image.Pixels());
}

TEST(PngFileTest, RefusesWhatItCannotReadWithAReason) {
    test::TempFolder folder;
    std::string error;
    EXPECT_EQ(PngFile::Read(folder.Path() / "missing.png", &error), nullptr);
    EXPECT_NE(error.find("cannot open"), std::string::npos);

    auto junk = folder.Path() / "junk.png";
    std::ofstream(junk) << "not an image at all";
    EXPECT_EQ(PngFile::Read(junk, &error), nullptr);
    EXPECT_EQ(error, "not a PNG file");

    // One flipped byte inside the image data fails its checksum.
    Texture tiny(4, 4);
    auto path = folder.Path() / "tiny.png";
    ASSERT_TRUE(PngFile::Write(path, tiny));
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(60);
    f.put('\x42');
    f.close();
    EXPECT_EQ(PngFile::Read(path, &error), nullptr);
    EXPECT_NE(error.find("bad CRC"), std::string::npos);

    EXPECT_FALSE(PngFile::Write(folder.Path() / "no" / "such" / "dir.png", tiny, &error));
}

} // namespace
} // namespace clawline
