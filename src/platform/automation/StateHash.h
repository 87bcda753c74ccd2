#pragma once

#include "platform/automation/Fnv1a.h"

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace clawline {

class Engine;

/// A fingerprint of the simulation: every node's place in the hierarchy, name, tag, layer,
/// activity and local transform, its components' type names and enabled flags, the clocks,
/// the pointer and the random generator's state, plus whatever other layers register (physics
/// bodies, the player record). Two runs that hash the same are, for the game, the same run.
///
/// Computing it only reads: providers must not change what they describe, because a recording
/// hashes at checkpoints that a plain run does not.
class StateHash final {
public:
    using Provider = std::function<void(Fnv1a&)>;
    using JsonProvider = std::function<nlohmann::ordered_json()>;

    explicit StateHash(Engine& engine) : _engine(engine) {}

    /// Adds state the scene graph cannot see; providers run in the order they were added.
    void AddProvider(std::string name, Provider provider);
    /// State that already serialises itself to JSON (the player record): its text is hashed.
    void AddJsonProvider(std::string name, JsonProvider provider);
    bool HasProvider(std::string_view name) const;
    /// Brings state that is worked out lazily up to date before each hash (the interface's
    /// layout, which a window's drawing asks for every frame and a headless run may not), so a
    /// run hashes the same with and without a window. It must only settle what is derived.
    void SetSettle(std::function<void()> settle) { _settle = std::move(settle); }

    std::uint64_t Compute() const;

    /// 16 lower-case hex digits, the form recordings and the command line print.
    static std::string ToHex(std::uint64_t hash);
    static std::optional<std::uint64_t> FromHex(std::string_view text);

private:
    struct Entry {
        std::string Name;
        Provider Hash;
    };

    Engine& _engine;
    std::vector<Entry> _providers;
    std::function<void()> _settle;
};

} // namespace clawline
