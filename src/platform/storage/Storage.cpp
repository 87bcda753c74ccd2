/*
 * Resolves the folder for persistent data and caches the answer. The first request picks the
 * override, then the environment, then the per-user default, creates the folder and keeps the
 * tidied path. Setting an override or resetting drops the cache, so the next request resolves
 * again.
 */
#include "platform/storage/Storage.h"

#include "platform/core/Log.h"

#include <cstdlib>
#include <system_error>

namespace clawline {

namespace {

struct StorageState {
    std::filesystem::path Override;
    std::optional<std::filesystem::path> Resolved;
};

StorageState& State() {
    static StorageState state;
    return state;
}

} // namespace

void Storage::SetOverride(std::filesystem::path folder) {
    State().Override = std::move(folder);
    State().Resolved.reset();
}

void Storage::Reset() {
    State().Resolved.reset();
}

std::filesystem::path Storage::DefaultUserFolder() {
    std::filesystem::path base;
    // A variable that is set but empty counts as unset; with only HOME=/home/p the result is
    // /home/p/.local/share/Clawline/Clawline.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = std::filesystem::path(home) / ".local" / "share";
    else
        base = std::filesystem::temp_directory_path();
    return base / "Clawline" / "Clawline";
}

// The reference points into the cached value, so it must not be held across SetOverride or Reset.
const std::filesystem::path& Storage::PersistentDataPath() {
    StorageState& s = State();
    if (s.Resolved) return *s.Resolved;
    std::filesystem::path folder;
    if (!s.Override.empty())
        folder = s.Override;
    else if (const char* env = std::getenv("CLAWLINE_DATA_DIR"); env && *env)
        folder = env;
    else
        folder = DefaultUserFolder();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) Log::Errorf("Cannot create the storage folder {}: {}", folder.string(), ec.message());
    s.Resolved = folder.lexically_normal();
    // lexically_normal keeps a trailing separator; callers append "/Name" themselves.
    std::string text = s.Resolved->string();
    // The size check keeps the root folder as "/", while "/data/" becomes "/data".
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    s.Resolved = text;
    return *s.Resolved;
}

} // namespace clawline
