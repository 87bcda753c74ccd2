/*
 * Searches an ordered list of folders for a font file and stops at the first that holds it. Find
 * notes every path it probes, and FontLookup::Error turns those notes into a message, so a failure
 * can be explained without searching again.
 */
#include "platform/render/FontLocator.h"

#include <cstdlib>
#include <system_error>

namespace clawline {

namespace {

// Debian and Ubuntu (fonts-dejavu-core), Fedora, Arch, then hand installs.
constexpr const char* STANDARD_FOLDERS[] = {
    "/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/dejavu-sans-fonts",
    "/usr/share/fonts/dejavu",          "/usr/share/fonts/TTF",
    "/usr/local/share/fonts",
};

} // namespace

std::string FontLookup::Error() const {
    if (Path) return {};
    std::string text = "cannot find " + FileName + "; looked for:";
    for (std::size_t i = 0; i < Tried.size(); ++i)
        text += (i == 0 ? " " : ", ") + Tried[i].string();
    if (Tried.empty()) text += " nowhere (no folders to search)";
    text += " (install fonts-dejavu-core, or set CLAWLINE_FONT_DIR to a folder holding it)";
    return text;
}

FontLocator::FontLocator(std::vector<std::filesystem::path> folders)
    : _folders(std::move(folders)) {}

FontLocator FontLocator::Standard() {
    std::vector<std::filesystem::path> folders;
    // A variable that is set but empty is skipped; as a folder it would make the search look in
    // the working directory.
    if (const char* env = std::getenv(FOLDER_VARIABLE); env && *env) folders.emplace_back(env);
    for (const char* folder : STANDARD_FOLDERS)
        folders.emplace_back(folder);
    return FontLocator(std::move(folders));
}

FontLookup FontLocator::Find(std::string_view fileName) const {
    FontLookup lookup;
    lookup.FileName = std::string(fileName);
    for (const std::filesystem::path& folder : _folders) {
        std::filesystem::path candidate = folder / fileName;
        // Noted before the test, so a path that is found is also the last one in Tried.
        lookup.Tried.push_back(candidate);
        std::error_code ec;
        // With the error code, a folder that cannot be read counts as a miss instead of throwing.
        if (std::filesystem::is_regular_file(candidate, ec)) {
            lookup.Path = std::move(candidate);
            return lookup;
        }
    }
    return lookup;
}

} // namespace clawline
