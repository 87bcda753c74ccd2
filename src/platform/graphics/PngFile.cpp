/*
 * Turns textures into PNG files and back, holding the whole file in memory both ways. Write
 * filters the rows, deflates them and wraps the result in chunks; Read checks the chunks, inflates
 * the joined image data and undoes the filters. Both rely on Predict, so files survive the round
 * trip only while it gives the same answer for the same bytes. Textures keep row 0 at the bottom
 * and PNG stores the top row first, so each side flips the rows.
 */
#include "platform/graphics/PngFile.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <vector>
#include <zlib.h>

namespace clawline {

namespace {

constexpr std::array<std::uint8_t, 8> SIGNATURE = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// The values are the bytes stored ahead of each scanline. PAETH has to stay the largest, since
// Read rejects a filter byte above it before casting.
enum Filter : std::uint8_t { NONE = 0, SUB = 1, UP = 2, AVERAGE = 3, PAETH = 4 };

// Most significant byte first, as PNG stores its integers: 258 goes out as 0, 0, 1, 2.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v >> 24));
    out.push_back(static_cast<std::uint8_t>(v >> 16));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

std::uint32_t GetU32(const std::uint8_t* p) {
    return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
           (static_cast<std::uint32_t>(p[2]) << 8) | static_cast<std::uint32_t>(p[3]);
}

// Lays out length, type, data and CRC. The length counts the data alone, while the CRC covers type
// and data, hence the 4 added to the size.
void PutChunk(std::vector<std::uint8_t>& out, const char type[4],
              const std::vector<std::uint8_t>& data) {
    PutU32(out, static_cast<std::uint32_t>(data.size()));
    // Kept as an offset, because the inserts below may reallocate the buffer and leave a pointer
    // dangling.
    std::size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutU32(out, PngFile::Crc32(out.data() + typeAt, data.size() + 4));
}

bool Fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return false;
}

// Picks the neighbour nearest to left + up - upLeft, with ties going to left, then up. For 50, 60
// and 50 the estimate is 60, the distances are 10, 0 and 10, and up wins. PNG fixes this tie
// order, so changing it garbles the rows.
std::uint8_t Paeth(int left, int up, int upLeft) {
    int p = left + up - upLeft;
    int pa = std::abs(p - left);
    int pb = std::abs(p - up);
    int pc = std::abs(p - upLeft);
    if (pa <= pb && pa <= pc) return static_cast<std::uint8_t>(left);
    if (pb <= pc) return static_cast<std::uint8_t>(up);
    return static_cast<std::uint8_t>(upLeft);
}

/// What a filter predicts for byte i of a row, from the bytes already known.
std::uint8_t Predict(Filter filter, const std::uint8_t* row, const std::uint8_t* above,
                     std::size_t i, std::size_t bpp) {
    // Left means the same channel one pixel back, so bpp bytes away. Neighbours outside the image
    // count as 0, which covers the first pixel and, with a null above, the top row.
    int left = i >= bpp ? row[i - bpp] : 0;
    int up = above ? above[i] : 0;
    int upLeft = above && i >= bpp ? above[i - bpp] : 0;
    switch (filter) {
    case NONE:
        return 0;
    case SUB:
        return static_cast<std::uint8_t>(left);
    case UP:
        return static_cast<std::uint8_t>(up);
    case AVERAGE:
        return static_cast<std::uint8_t>((left + up) / 2);
    case PAETH:
        return Paeth(left, up, upLeft);
    }
    return 0;
}

/// Filters one scanline the way that leaves the smallest residues, the usual guess at what
/// deflates best; flat screenshot areas become runs of zeros.
void FilterRow(const std::uint8_t* row, const std::uint8_t* above, std::size_t rowBytes,
               std::size_t bpp, std::vector<std::uint8_t>& out) {
    Filter best = NONE;
    std::uint64_t bestCost = UINT64_MAX;
    for (Filter filter : {NONE, SUB, UP, AVERAGE, PAETH}) {
        std::uint64_t cost = 0;
        for (std::size_t i = 0; i < rowBytes && cost < bestCost; ++i) {
            // Read as signed, so a residue of 255 costs 1, as little as +1 does. Two pixels of 10,
            // 10, 10, 255 in the top row cost 62 unfiltered but 31 with SUB, whose second pixel is
            // all zeros.
            auto residue = static_cast<std::int8_t>(row[i] - Predict(filter, row, above, i, bpp));
            cost += static_cast<std::uint64_t>(std::abs(static_cast<int>(residue)));
        }
        if (cost < bestCost) {
            bestCost = cost;
            best = filter;
        }
    }
    out.push_back(best);
    for (std::size_t i = 0; i < rowBytes; ++i)
        out.push_back(static_cast<std::uint8_t>(row[i] - Predict(best, row, above, i, bpp)));
}

/// Inflates the image data into exactly `expected` bytes; anything more or less is an error.
bool Inflate(const std::vector<std::uint8_t>& zlib, std::size_t expected,
             std::vector<std::uint8_t>& raw, std::string* error) {
    raw.assign(expected, 0);
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) return Fail(error, "cannot start the decompressor");
    stream.next_in = const_cast<Bytef*>(zlib.data());
    stream.avail_in = static_cast<uInt>(zlib.size());
    stream.next_out = raw.data();
    stream.avail_out = static_cast<uInt>(expected);
    // One Z_FINISH call does it all, as input and output are both in memory. A stream longer than
    // expected runs out of room before Z_STREAM_END; a shorter one gets there with produced too
    // small. Both end as a size error.
    int status = inflate(&stream, Z_FINISH);
    std::size_t produced = expected - stream.avail_out;
    inflateEnd(&stream);
    if (status == Z_STREAM_END && produced == expected) return true;
    if (status == Z_DATA_ERROR) return Fail(error, "corrupt image data");
    return Fail(error, "wrong image data size");
}

} // namespace

std::uint32_t PngFile::Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc) {
    uLong value = crc;
    // zlib takes the length as a uInt, so larger buffers go through in parts, each continuing from
    // the last value. An empty buffer returns crc unchanged.
    for (std::size_t at = 0; at < size;) {
        auto part = static_cast<uInt>(std::min<std::size_t>(size - at, UINT_MAX));
        value = crc32(value, data + at, part);
        at += part;
    }
    return static_cast<std::uint32_t>(value);
}

std::uint32_t PngFile::Adler32(const std::uint8_t* data, std::size_t size) {
    // A null buffer yields the checksum's starting value, 1, which is also the result for no data.
    uLong value = adler32(0, nullptr, 0);
    for (std::size_t at = 0; at < size;) {
        auto part = static_cast<uInt>(std::min<std::size_t>(size - at, UINT_MAX));
        value = adler32(value, data + at, part);
        at += part;
    }
    return static_cast<std::uint32_t>(value);
}

bool PngFile::Write(const std::filesystem::path& path, const Texture& image, std::string* error) {
    const auto width = static_cast<std::size_t>(image.Width());
    const auto height = static_cast<std::size_t>(image.Height());
    const std::size_t rowBytes = width * 4;

    // Scanlines top row first, each behind its filter byte.
    std::vector<std::uint8_t> raw;
    raw.reserve((rowBytes + 1) * height);
    const std::vector<std::uint8_t>& pixels = image.Pixels();
    const std::uint8_t* above = nullptr;
    for (std::size_t row = 0; row < height; ++row) {
        const std::uint8_t* src = pixels.data() + (height - 1 - row) * rowBytes;
        FilterRow(src, above, rowBytes, 4, raw);
        // The next row is predicted from these unfiltered pixels, the same bytes Read has once it
        // has restored this row.
        above = src;
    }

    // compressBound gives the worst-case size; compress2 then overwrites packedSize with the real
    // one, and the resize cuts off the unused tail.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> zlib(packedSize);
    if (compress2(zlib.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()),
                  Z_DEFAULT_COMPRESSION) != Z_OK)
        return Fail(error, "cannot compress the image for " + path.string());
    zlib.resize(packedSize);

    std::vector<std::uint8_t> header;
    PutU32(header, static_cast<std::uint32_t>(width));
    PutU32(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {8, 6, 0, 0, 0}); // 8 bits, RGBA, deflate, adaptive, no interlace

    std::vector<std::uint8_t> file(SIGNATURE.begin(), SIGNATURE.end());
    PutChunk(file, "IHDR", header);
    PutChunk(file, "IDAT", zlib);
    PutChunk(file, "IEND", {});

    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return Fail(error, "cannot open " + path.string() + " for writing");
    out.write(reinterpret_cast<const char*>(file.data()),
              static_cast<std::streamsize>(file.size()));
    if (!out) return Fail(error, "cannot write " + path.string());
    return true;
}

std::shared_ptr<Texture> PngFile::Read(const std::filesystem::path& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Fail(error, "cannot open " + path.string()), nullptr;
    std::vector<std::uint8_t> file((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
    if (file.size() < SIGNATURE.size() ||
        !std::equal(SIGNATURE.begin(), SIGNATURE.end(), file.begin()))
        return Fail(error, "not a PNG file"), nullptr;

    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int channels = 0;
    std::vector<std::uint8_t> zlib;
    // A chunk takes at least 12 bytes: length, type and CRC at 4 each. The loop condition
    // guarantees them, so the subtraction in the length check cannot go below zero.
    for (std::size_t at = SIGNATURE.size(); at + 12 <= file.size();) {
        std::uint32_t len = GetU32(&file[at]);
        if (len > file.size() - at - 12) return Fail(error, "truncated chunk"), nullptr;
        std::string type(reinterpret_cast<const char*>(&file[at + 4]), 4);
        const std::uint8_t* data = &file[at + 8];
        if (Crc32(&file[at + 4], len + 4) != GetU32(data + len))
            return Fail(error, "bad CRC in " + type), nullptr;
        if (type == "IHDR" && len >= 13) {
            width = GetU32(data);
            height = GetU32(data + 4);
            if (data[8] != 8 || (data[9] != 6 && data[9] != 2) || data[10] != 0 || data[11] != 0 ||
                data[12] != 0)
                return Fail(error, "only 8-bit RGB/RGBA, non-interlaced"), nullptr;
            channels = data[9] == 6 ? 4 : 3;
        } else if (type == "IDAT") {
            // The compressed stream may be split across several IDAT chunks at arbitrary places,
            // so the pieces are joined before inflating.
            zlib.insert(zlib.end(), data, data + len);
        } else if (type == "IEND") {
            break;
        }
        at += 12 + len;
    }
    if (width == 0 || height == 0 || channels == 0) return Fail(error, "no image header"), nullptr;
    // The largest size a texture can have; a header claiming more is not worth the allocation.
    if (width > INT_MAX / 4 / height) return Fail(error, "image too large"), nullptr;

    const auto bpp = static_cast<std::size_t>(channels);
    const std::size_t rowBytes = static_cast<std::size_t>(width) * bpp;
    std::vector<std::uint8_t> raw;
    // Each row is a filter byte and its pixels: 2 by 2 in RGB gives (6 + 1) * 2 = 14 bytes. The
    // size check above also keeps this total within zlib's 32-bit count.
    if (!Inflate(zlib, (rowBytes + 1) * height, raw, error)) return nullptr;

    auto image = std::make_shared<Texture>(static_cast<int>(width), static_cast<int>(height),
                                           path.filename().string());
    std::vector<std::uint8_t>& pixels = image->MutablePixels();
    const std::uint8_t* above = nullptr;
    for (std::size_t row = 0; row < height; ++row) {
        std::uint8_t* line = raw.data() + row * (rowBytes + 1);
        std::uint8_t filter = line[0];
        std::uint8_t* src = line + 1;
        if (filter > PAETH) return Fail(error, "unknown row filter"), nullptr;
        // Left to right, so each byte's prediction reads bytes already restored.
        for (std::size_t i = 0; i < rowBytes; ++i)
            src[i] = static_cast<std::uint8_t>(
                src[i] + Predict(static_cast<Filter>(filter), src, above, i, bpp));
        above = src;
        // With height 3, row 0 of the file lands in row 2 of the texture. The texture takes 4
        // bytes a pixel whatever bpp is, so RGB files get alpha 255.
        std::uint8_t* dst =
            pixels.data() + (height - 1 - row) * static_cast<std::size_t>(width) * 4;
        for (std::size_t x = 0; x < width; ++x)
            for (std::size_t c = 0; c < 4; ++c)
                dst[x * 4 + c] = c < bpp ? src[x * bpp + c] : 255;
    }
    image->Apply();
    return image;
}

} // namespace clawline
