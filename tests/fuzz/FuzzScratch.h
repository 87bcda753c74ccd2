#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace clawline {

/// A private folder for the fuzz targets whose reader only takes a file: each input is written
/// there and read back through the game's own path, size cap and regular-file check included.
class FuzzScratch final {
public:
    FuzzScratch() = delete;

    /// The folder, made on first use and kept for the whole run; it is also the storage folder.
    static const std::filesystem::path& Folder();
    /// Writes the input as `name` in the folder and returns its path.
    static std::filesystem::path Write(std::string_view name, const std::uint8_t* data,
                                       std::size_t size);
    /// Held for the length of one input. The game logs every problem it meets: thousands of
    /// lines a second would only slow the fuzzer, so the echo to stderr is off; and the console
    /// is emptied when the input is done, since memory kept past an input sets off a leak scan.
    class Input final {
    public:
        Input();
        ~Input();
        Input(const Input&) = delete;
        Input& operator=(const Input&) = delete;
    };
    /// A property every sound reader keeps (a value read back reads the same again); when it
    /// fails the input is a finding, so the run stops there with the input kept.
    static void Check(bool ok, std::string_view what);
};

} // namespace clawline
