/*
 * Works out the data folder afresh on each call to Folder(), which stops at the first source that
 * gives a non-empty path.
 */
#include "game/Assets.h"

#include <cstdlib>
#include <system_error>

namespace clawline {

namespace {

std::filesystem::path& Override() {
    static std::filesystem::path folder;
    return folder;
}

std::filesystem::path BesideExecutable() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // An unreadable link gives an empty path, which sends Folder() on to the compiled-in folder.
    if (ec) return {};
    std::filesystem::path candidate = exe.parent_path() / "assets";
    return std::filesystem::is_directory(candidate, ec) ? candidate : std::filesystem::path{};
}

} // namespace

void Assets::SetOverride(std::filesystem::path folder) {
    Override() = std::move(folder);
}

std::filesystem::path Assets::Folder() {
    if (!Override().empty()) return Override();
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("CLAWLINE_ASSETS"); env && *env) return env;
    if (std::filesystem::path beside = BesideExecutable(); !beside.empty()) return beside;
    return CLAWLINE_SOURCE_ASSETS;
}

} // namespace clawline
