#pragma once

#include "economy/ConfigVariables.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace clawline {

/// Reads the remote configuration into Configs. Every value the server sends is kept in the
/// preference store under "max" + its key, so that a later start without an answer from the
/// server uses the last value received; without either, the compiled-in default stays.
class ConfigManager final {
public:
    ConfigManager() = delete;

    /// Holds the defaults until the first Init, and is never reset during a run.
    static inline ConfigVariables Configs;
    /// Every value read so far, one line each; it grows with every Init and is never cleared.
    static inline std::string Debug;

    /// Reads every remote value and logs "Remote Config:" with Debug. The ad manager calls it
    /// each time the ad mediation service reports that it has initialised, which may be more
    /// than once per start.
    static void Init();

    /// The server's value for sourceString into targetVariable, else the cached one, else what
    /// targetVariable already holds. A number that does not parse (or does not fit) is 0.
    static void Mapvalue(std::string_view sourceString, std::string& targetVariable);
    static void Mapvalue(std::string_view sourceString, std::int32_t& targetVariable);
    static void Mapvalue(std::string_view sourceString, float& targetVariable);

    /// The preference store's entry that caches a remote value.
    static std::string CacheKey(std::string_view sourceString);
};

} // namespace clawline
