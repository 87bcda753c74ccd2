#pragma once

#include "platform/core/Result.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace clawline {

/// The one way the game reads a whole file of outside data (save, settings, levels, strings,
/// recordings). Nothing about the file is trusted: only a regular file is read, since a pipe
/// would block the game for ever and a device may never end, and never more than the reader's
/// cap, whatever size the file claims.
class FileReader final {
public:
    FileReader() = delete;

    static constexpr std::string_view CANNOT_OPEN = "the file is missing or cannot be read";

    /// The contents, or one error naming the file (whole-file path ""). `cannotOpen` is what the
    /// error says when the file is absent or cannot be opened, so each reader keeps its words.
    static Result<std::string> Read(const std::filesystem::path& path, std::size_t maxBytes,
                                    std::string_view cannotOpen = CANNOT_OPEN);
};

} // namespace clawline
