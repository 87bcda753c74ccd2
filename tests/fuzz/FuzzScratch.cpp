/*
 * Gives the fuzz targets one temporary folder per process and a way to stop on a broken property.
 * The first call to Folder creates it and points Storage at it, so Write and the game's own
 * readers use the same place.
 */
#include "FuzzScratch.h"

#include "platform/core/Log.h"
#include "platform/storage/Storage.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace clawline {

const std::filesystem::path& FuzzScratch::Folder() {
    static const std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "clawline-fuzz-XXXXXX");
        // mkdtemp replaces the trailing Xs in place, so pattern names the real folder only after
        // this call.
        if (!::mkdtemp(pattern.data())) {
            std::perror("mkdtemp");
            std::abort();
        }
        Storage::SetOverride(pattern);
        // Removed at exit, whichever way the run ends short of a crash.
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(Folder(), ec);
        });
        return std::filesystem::path(pattern);
    }();
    return folder;
}

std::filesystem::path FuzzScratch::Write(std::string_view name, const std::uint8_t* data,
                                         std::size_t size) {
    std::filesystem::path path = Folder() / std::string(name);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    // The stream closes on return, which flushes the bytes before the caller opens the path.
    return path;
}

FuzzScratch::Input::Input() {
    Log::SetEchoToStderr(false);
}

FuzzScratch::Input::~Input() {
    Log::Console().Clear();
}

void FuzzScratch::Check(bool ok, std::string_view what) {
    if (ok) return;
    // The explicit length is needed because a string_view need not end in a null.
    std::fprintf(stderr, "fuzz check failed: %.*s\n", static_cast<int>(what.size()), what.data());
    std::abort();
}

} // namespace clawline
