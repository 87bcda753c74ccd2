#pragma once

#include "platform/core/Vec2.h"
#include "platform/core/Vec3.h"

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace clawline {

class SceneNode;

struct ScreenSize {
    int Width = 0;
    int Height = 0;
};

/// What the automation server needs from the program and from other layers, each registered
/// where it is known: the window or the headless screen gives the size and the screenshot, the
/// camera the world-to-screen conversion, the UI the screen position of its elements, and every
/// layer its fields of the "state" reply. Anything left unset makes the requests that need it
/// answer with an error rather than guess.
class AutomationContext final {
public:
    /// Screen pixels (origin bottom-left) and depth in front of the camera; nothing when the
    /// point is behind it.
    using WorldToScreen = std::function<std::optional<Vec3>(Vec3 world)>;
    /// A UI element's screen position (depth 0), or nothing when the node is not one.
    using ScreenPositionResolver = std::function<std::optional<Vec3>(const SceneNode& node)>;
    /// Writes a PNG; false with `error` set when it cannot.
    using ScreenshotWriter = std::function<bool(const std::string& file, std::string& error)>;
    using JsonProvider = std::function<nlohmann::ordered_json()>;

    void SetScreenSize(std::function<ScreenSize()> provider) { _screenSize = std::move(provider); }
    std::optional<ScreenSize> GetScreenSize() const;

    void SetWorldToScreen(WorldToScreen convert) { _worldToScreen = std::move(convert); }
    /// Resolvers are asked in the order added, before the camera conversion of the node's
    /// position.
    void AddScreenPositionResolver(ScreenPositionResolver resolver);
    /// Where the node shows on screen: a resolver's answer, else the camera's, else nothing.
    std::optional<Vec3> ScreenPositionOf(const SceneNode& node) const;

    void SetScreenshot(ScreenshotWriter writer) { _screenshot = std::move(writer); }
    bool CanScreenshot() const { return static_cast<bool>(_screenshot); }
    bool Screenshot(const std::string& file, std::string& error) const;

    /// A field of the "state" reply, computed at each request. Names are unique and may not be
    /// those the server itself answers with.
    void AddStateField(std::string name, JsonProvider provider);
    bool HasStateField(std::string_view name) const;
    /// Each field's name and current value, in the order added.
    void FillState(nlohmann::ordered_json& reply) const;

    /// The player record as saved; the "player" request answers with it.
    void SetPlayerRecord(JsonProvider provider) { _playerRecord = std::move(provider); }
    bool HasPlayerRecord() const { return static_cast<bool>(_playerRecord); }
    nlohmann::ordered_json PlayerRecord() const { return _playerRecord(); }

    /// The state hash of the run, for the "hash" request.
    void SetStateHash(std::function<std::uint64_t()> hash) { _stateHash = std::move(hash); }
    bool HasStateHash() const { return static_cast<bool>(_stateHash); }
    std::uint64_t StateHash() const { return _stateHash(); }

private:
    struct Field {
        std::string Name;
        JsonProvider Value;
    };

    std::function<ScreenSize()> _screenSize;
    WorldToScreen _worldToScreen;
    std::vector<ScreenPositionResolver> _resolvers;
    ScreenshotWriter _screenshot;
    std::vector<Field> _stateFields;
    JsonProvider _playerRecord;
    std::function<std::uint64_t()> _stateHash;
};

} // namespace clawline
