#pragma once

#include "platform/graphics/Texture.h"

#include <filesystem>
#include <memory>
#include <string>

namespace clawline {

/// Screenshots as PNG without an image library: written with uncompressed ("stored") deflate
/// blocks, which every PNG reader accepts. Read() understands exactly what Write() makes (8-bit
/// RGB or RGBA, stored blocks, no row filters), which is what the screenshot checks need.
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
