#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace clawline {

/// SHA-256 (FIPS 180-4), for checking a code against its digest without keeping the code.
class Sha256 final {
public:
    using Digest = std::array<std::uint8_t, 32>;

    static Digest Of(std::string_view data);
    /// The digest in lower-case hex, 64 characters.
    static std::string HexOf(std::string_view data);
};

} // namespace clawline
