#include "platform/graphics/PngFile.h"

#include <array>
#include <fstream>
#include <vector>

namespace clawline {

namespace {

constexpr std::array<std::uint8_t, 8> SIGNATURE = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::size_t MAX_STORED_BLOCK = 65535;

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

void PutChunk(std::vector<std::uint8_t>& out, const char type[4],
              const std::vector<std::uint8_t>& data) {
    PutU32(out, static_cast<std::uint32_t>(data.size()));
    std::size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutU32(out, PngFile::Crc32(out.data() + typeAt, data.size() + 4));
}

bool Fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return false;
}

} // namespace

std::uint32_t PngFile::Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i)
        crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

std::uint32_t PngFile::Adler32(const std::uint8_t* data, std::size_t size) {
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (std::size_t i = 0; i < size; ++i) {
        a = (a + data[i]) % 65521u;
        b = (b + a) % 65521u;
    }
    return (b << 16) | a;
}

bool PngFile::Write(const std::filesystem::path& path, const Texture& image, std::string* error) {
    const auto width = static_cast<std::size_t>(image.Width());
    const auto height = static_cast<std::size_t>(image.Height());
    const std::size_t rowBytes = width * 4;

    // Scanlines top row first, each behind a filter byte of 0 (none).
    std::vector<std::uint8_t> raw;
    raw.reserve((rowBytes + 1) * height);
    const std::vector<std::uint8_t>& pixels = image.Pixels();
    for (std::size_t row = 0; row < height; ++row) {
        raw.push_back(0);
        const std::uint8_t* src = pixels.data() + (height - 1 - row) * rowBytes;
        raw.insert(raw.end(), src, src + rowBytes);
    }

    std::vector<std::uint8_t> zlib = {0x78, 0x01};
    for (std::size_t at = 0; at < raw.size() || at == 0; at += MAX_STORED_BLOCK) {
        std::size_t len = std::min(MAX_STORED_BLOCK, raw.size() - at);
        bool last = at + len >= raw.size();
        zlib.push_back(last ? 1 : 0);
        zlib.push_back(static_cast<std::uint8_t>(len));
        zlib.push_back(static_cast<std::uint8_t>(len >> 8));
        zlib.push_back(static_cast<std::uint8_t>(~len));
        zlib.push_back(static_cast<std::uint8_t>(~len >> 8));
        zlib.insert(zlib.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                    raw.begin() + static_cast<std::ptrdiff_t>(at + len));
        if (last) break;
    }
    PutU32(zlib, Adler32(raw.data(), raw.size()));

    std::vector<std::uint8_t> header;
    PutU32(header, static_cast<std::uint32_t>(width));
    PutU32(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {8, 6, 0, 0, 0}); // 8 bits, RGBA, deflate, no filter, no interlace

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
    for (std::size_t at = SIGNATURE.size(); at + 12 <= file.size();) {
        std::uint32_t len = GetU32(&file[at]);
        if (at + 12 + len > file.size()) return Fail(error, "truncated chunk"), nullptr;
        std::string type(reinterpret_cast<const char*>(&file[at + 4]), 4);
        const std::uint8_t* data = &file[at + 8];
        if (Crc32(&file[at + 4], len + 4) != GetU32(data + len))
            return Fail(error, "bad CRC in " + type), nullptr;
        if (type == "IHDR" && len >= 13) {
            width = GetU32(data);
            height = GetU32(data + 4);
            if (data[8] != 8 || (data[9] != 6 && data[9] != 2) || data[12] != 0)
                return Fail(error, "only 8-bit RGB/RGBA, non-interlaced"), nullptr;
            channels = data[9] == 6 ? 4 : 3;
        } else if (type == "IDAT") {
            zlib.insert(zlib.end(), data, data + len);
        } else if (type == "IEND") {
            break;
        }
        at += 12 + len;
    }
    if (width == 0 || height == 0 || channels == 0) return Fail(error, "no image header"), nullptr;

    std::vector<std::uint8_t> raw;
    std::size_t at = 2;
    for (bool last = false; !last;) {
        if (at + 5 > zlib.size()) return Fail(error, "truncated image data"), nullptr;
        std::uint8_t flags = zlib[at];
        last = (flags & 1) != 0;
        if ((flags >> 1) != 0) return Fail(error, "compressed blocks are not supported"), nullptr;
        std::size_t len = zlib[at + 1] | (zlib[at + 2] << 8);
        at += 5;
        if (at + len > zlib.size()) return Fail(error, "truncated image data"), nullptr;
        raw.insert(raw.end(), zlib.begin() + static_cast<std::ptrdiff_t>(at),
                   zlib.begin() + static_cast<std::ptrdiff_t>(at + len));
        at += len;
    }
    const std::size_t rowBytes =
        static_cast<std::size_t>(width) * static_cast<std::size_t>(channels);
    if (raw.size() != (rowBytes + 1) * height) return Fail(error, "wrong image data size"), nullptr;

    auto image = std::make_shared<Texture>(static_cast<int>(width), static_cast<int>(height),
                                           path.filename().string());
    std::vector<std::uint8_t>& pixels = image->MutablePixels();
    for (std::size_t row = 0; row < height; ++row) {
        const std::uint8_t* src = raw.data() + row * (rowBytes + 1);
        if (src[0] != 0) return Fail(error, "row filters are not supported"), nullptr;
        std::uint8_t* dst =
            pixels.data() + (height - 1 - row) * static_cast<std::size_t>(width) * 4;
        for (std::size_t x = 0; x < width; ++x)
            for (int c = 0; c < 4; ++c)
                dst[x * 4 + static_cast<std::size_t>(c)] =
                    c < channels ? src[1 + x * static_cast<std::size_t>(channels) +
                                       static_cast<std::size_t>(c)]
                                 : 255;
    }
    image->Apply();
    return image;
}

} // namespace clawline
