#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace clawline {

/// Where a font file was found, or every place it was looked for.
struct FontLookup {
    std::string FileName;
    std::optional<std::filesystem::path> Path;
    std::vector<std::filesystem::path> Tried;

    /// "cannot find X; looked for: a, b (install ...)"; empty when found.
    std::string Error() const;
};

/// Finds the interface's font files on this machine. No font is committed to the repository:
/// the game uses the DejaVu fonts the operating system's package installs, and the package
/// puts them in different folders on different systems.
class FontLocator final {
public:
    static constexpr std::string_view REGULAR = "DejaVuSans.ttf";
    static constexpr std::string_view BOLD = "DejaVuSans-Bold.ttf";
    /// A folder searched before the standard ones when set.
    static constexpr const char* FOLDER_VARIABLE = "CLAWLINE_FONT_DIR";

    explicit FontLocator(std::vector<std::filesystem::path> folders);
    /// CLAWLINE_FONT_DIR when set, then the folders Linux distributions install DejaVu in.
    static FontLocator Standard();

    const std::vector<std::filesystem::path>& Folders() const { return _folders; }
    /// The first folder (in order) holding a regular file of that name.
    FontLookup Find(std::string_view fileName) const;

private:
    std::vector<std::filesystem::path> _folders;
};

} // namespace clawline
