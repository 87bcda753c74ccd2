#pragma once

#include "platform/graphics/Texture.h"

#include <filesystem>
#include <memory>
#include <string>

namespace clawline {

/// Screenshots as PNG, deflated by zlib behind per-row filters. Read() takes 8-bit RGB or RGBA
/// without interlacing, any row filter: what Write() makes and what most tools save.
class PngFile final {
public:
    PngFile() = delete;

    /// Writes the texture (row 0 at the bottom) as an RGBA PNG, top row first. False on an I/O
    /// failure, with the reason in error.
    static bool Write(const std::filesystem::path& path, const Texture& image,
                      std::string* error = nullptr);
    /// Null when the file is missing or not in the form Write() produces.
    static std::shared_ptr<Texture> Read(const std::filesystem::path& path,
                                         std::string* error = nullptr);

    static std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0);
    static std::uint32_t Adler32(const std::uint8_t* data, std::size_t size);
};

} // namespace clawline
