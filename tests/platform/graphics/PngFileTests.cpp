/*
 * Writes textures to PNG files in a temporary folder and reads them back, and also feeds the
 * reader files that the writer did not make. The round trips compare pixels exactly, the checksums
 * are held against known values, and damaged or missing files must give a null image with a
 * reason. A small chunk builder and zlib assemble an RGB file by hand, so that the reader is
 * tested apart from the writer.
 */
#include "platform/graphics/PngFile.h"
#include "support/EngineFixture.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <zlib.h>

namespace clawline {
namespace {

TEST(PngFileTest, ChecksumsMatchTheirPublishedValues) {
    // PngFile takes bytes and a separate length, so the terminating zero of the text is not part
    // of the sum.
    auto bytes = [](const char* s) { return reinterpret_cast<const std::uint8_t*>(s); };
    EXPECT_EQ(PngFile::Crc32(bytes("123456789"), 9), 0xCBF43926u);
    // A chunk's CRC covers its type and data but not its length. IEND has no data, so this value
    // ends every well-formed PNG file.
    EXPECT_EQ(PngFile::Crc32(bytes("IEND"), 4), 0xAE426082u);
    // Adler-32 is the checksum that closes a zlib stream, inside the CRC of the chunk around it.
    EXPECT_EQ(PngFile::Adler32(bytes("Wikipedia"), 9), 0x11E60398u);
}

// Varied enough that the writer picks different row filters down the picture.
TEST(PngFileTest, RoundTripsEveryPixelTheRightWayUp) {
    test::TempFolder folder;
    // Wider than 256 so that the red channel wraps within a row: pixel (299, 100) becomes 43, 100,
    // 79.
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
    // The signature's first byte is 0x89, so the letters start at position 1.
    EXPECT_EQ(head.substr(1, 3), "PNG");

    auto back = PngFile::Read(path, &error);
    ASSERT_NE(back, nullptr) << error;
    ASSERT_EQ(back->Width(), 300);
    ASSERT_EQ(back->Height(), 120);
    // If Write and Read both turned the picture over, the two flips would cancel here; the RGB
    // test further down ties file rows to texture rows.
    EXPECT_EQ(back->Pixels(), image.Pixels());
}

TEST(PngFileTest, RefusesWhatItCannotReadWithAReason) {
    test::TempFolder folder;
    std::string error;
    EXPECT_EQ(PngFile::Read(folder.Path() / "missing.png", &error), nullptr);
    // Looks for a part of the text only, which leaves room for details such as the path.
    EXPECT_NE(error.find("cannot open"), std::string::npos);

    auto junk = folder.Path() / "junk.png";
    // The temporary stream closes at the end of the statement, so the text is on disk before Read
    // opens the file.
    std::ofstream(junk) << "not an image at all";
    EXPECT_EQ(PngFile::Read(junk, &error), nullptr);
    EXPECT_EQ(error, "not a PNG file");

    // One flipped byte inside the image data fails its checksum. The signature (8) and the
    // header chunk (25) come first; the image data chunk's bytes start after its length and type.
    Texture tiny(4, 4);
    auto path = folder.Path() / "tiny.png";
    ASSERT_TRUE(PngFile::Write(path, tiny));
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    // 8 + 25 = 33 is where the chunk starts; 4 bytes of length put its type at 37. The check below
    // makes sure that the byte changed next really belongs to the image data.
    f.seekg(33 + 4);
    std::string type(4, '\0');
    f.read(type.data(), 4);
    ASSERT_EQ(type, "IDAT");
    // Byte 43 is the third of the chunk's data, just past the two-byte zlib header. The seek is
    // also what lets the stream change from reading to writing.
    f.seekp(33 + 8 + 2);
    f.put('\x42');
    // Flushes the changed byte; Read would otherwise still find the intact file.
    f.close();
    EXPECT_EQ(PngFile::Read(path, &error), nullptr);
    EXPECT_EQ(error, "bad CRC in IDAT");

    // Write does not create missing folders, it reports failure.
    EXPECT_FALSE(PngFile::Write(folder.Path() / "no" / "such" / "dir.png", tiny, &error));
}

// A window-sized picture of flat areas, as screenshots are: stored raw it was 2 MB.
TEST(PngFileTest, AScreenshotIsCompressed) {
    test::TempFolder folder;
    Texture image(540, 960, "Shot");
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            image.SetPixel(x, y,
                           y < 480   ? ColorRGBA::FromBytes(40, 90, 160, 255)
                           : x < 270 ? ColorRGBA::FromBytes(200, 60, 60, 255)
                                     : ColorRGBA::FromBytes(static_cast<std::uint8_t>(x),
                                                            static_cast<std::uint8_t>(y), 90, 255));
    auto path = folder.Path() / "shot.png";
    ASSERT_TRUE(PngFile::Write(path, image));
    // 540 x 960 pixels of four bytes are 2,073,600 bytes, so the limit asks for about a fiftieth
    // of that, with a gradient in a quarter of the picture.
    EXPECT_LT(std::filesystem::file_size(path), 40u * 1024u);
    auto back = PngFile::Read(path);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Pixels(), image.Pixels());
}

// Builds one PNG chunk: length, four-letter type, data, then the CRC. The length counts the data
// alone.
std::vector<std::uint8_t> Chunk(const char* type, const std::vector<std::uint8_t>& data) {
    std::vector<std::uint8_t> out;
    auto put = [&](std::uint32_t v) {
        // Highest byte first, as PNG stores its numbers: 13 becomes 0, 0, 0, 13.
        for (int shift = 24; shift >= 0; shift -= 8)
            out.push_back(static_cast<std::uint8_t>(v >> shift));
    };
    put(static_cast<std::uint32_t>(data.size()));
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    // Starts after the length field and so covers type and data. The sum is finished before put
    // appends to the same vector.
    put(PngFile::Crc32(out.data() + 4, data.size() + 4));
    return out;
}

// Other tools filter rows as they like and often save RGB: one row per filter type, 3 channels.
TEST(PngFileTest, ReadsEveryRowFilterOfAnRgbFile) {
    // clang-format off
    const std::vector<std::uint8_t> raw = {
        0, 10, 20, 30,   40, 50, 60,    // none
        1, 10, 20, 30,   5, 5, 5,       // sub: 15 25 35
        2, 1, 1, 1,      250, 250, 250, // up: 11 21 31, 9 19 29 (wrapping)
        3, 2, 2, 2,      3, 3, 3,       // average: 7 12 17, 11 18 26
        4, 1, 1, 1,      1, 1, 1,       // paeth: 8 13 18, 12 19 27
    };
    // Filters work on bytes already restored, three back for the left pixel. Average: left 7 and
    // up 9 give 8, plus 3 is 11. Paeth: left 8, up 11 and upper left 7 predict 12; up is nearest,
    // so 11 + 1 = 12.
    const std::vector<std::uint8_t> expected = {
        10, 20, 30, 40, 50, 60,
        10, 20, 30, 15, 25, 35,
        11, 21, 31, 9, 19, 29,
        7, 12, 17, 11, 18, 26,
        8, 13, 18, 12, 19, 27,
    };
    // clang-format on
    std::vector<std::uint8_t> packed(compressBound(raw.size()));
    // Goes in as the room available and comes back as the bytes used; the unused tail is then cut
    // off so that it does not end up in the chunk.
    uLongf packedSize = packed.size();
    ASSERT_EQ(compress(packed.data(), &packedSize, raw.data(), raw.size()), Z_OK);
    packed.resize(packedSize);

    std::vector<std::uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The header says width 2, height 5, 8 bits a channel and colour type 2, which is RGB; the
    // last three zeros are the standard compression and filter methods and no interlacing.
    for (const auto& chunk : {Chunk("IHDR", {0, 0, 0, 2, 0, 0, 0, 5, 8, 2, 0, 0, 0}),
                              Chunk("IDAT", packed), Chunk("IEND", {})})
        file.insert(file.end(), chunk.begin(), chunk.end());
    test::TempFolder folder;
    auto path = folder.Path() / "filters.png";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()),
               static_cast<std::streamsize>(file.size()));

    std::string error;
    auto image = PngFile::Read(path, &error);
    ASSERT_NE(image, nullptr) << error;
    ASSERT_EQ(image->Width(), 2);
    ASSERT_EQ(image->Height(), 5);
    for (int row = 0; row < 5; ++row)
        for (int x = 0; x < 2; ++x) {
            // The file's first row is the picture's top, row 4 of the texture.
            ColorRGBA c = image->GetPixel(x, 4 - row);
            // Two pixels of three channels make six values a row: row 2, pixel 1 starts at 15, the
            // 9, 19, 29 of the wrapping row. The file has no alpha, so the reader must fill in
            // 255.
            const std::uint8_t* want = &expected[static_cast<std::size_t>(row * 6 + x * 3)];
            EXPECT_EQ(ColorRGBA::FromBytes(want[0], want[1], want[2], 255), c)
                << "row " << row << " pixel " << x;
        }
}

} // namespace
} // namespace clawline
