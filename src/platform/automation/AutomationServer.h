#pragma once

#include "platform/automation/AutomationContext.h"
#include "platform/core/Result.h"
#include "platform/input/KeyCode.h"
#include "platform/input/PointerEvent.h"
#include "platform/scene/Object.h"

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace clawline {

class Engine;
class SceneNode;

/// The automation protocol: one JSON request line in, one JSON reply line out, over the
/// running engine and whatever the context provides. It holds no transport, so tests and tools
/// call Handle directly; AutomationTransport carries lines over stdin and stdout.
///
/// Pointer and key input is queued for the next frame, never applied at once; a focus change
/// reaches the game at once, between frames, as the window's does. "step" is the only request that
/// runs frames, through the frame runner (by default one engine frame at the target rate).
class AutomationServer final {
public:
    /// Runs one frame of the program; false when no more frames can run (a replay that ended).
    using FrameRunner = std::function<bool()>;
    /// Takes pointer input for the next frame; returns why it was refused, or nothing.
    using PointerSink = std::function<std::optional<std::string>(const PointerEvent&)>;
    /// Takes a change of the app's focus (the window going to the background and back);
    /// returns why it was refused, or nothing.
    using FocusSink = std::function<std::optional<std::string>(bool focused)>;
    /// Takes a key pressed for the next frame; returns why it was refused, or nothing.
    using KeySink = std::function<std::optional<std::string>(KeyCode key)>;
    /// Answers a request of its own command with the reply's fields ("ok" is added); throws
    /// AutomationError to refuse it.
    using CommandHandler =
        std::function<nlohmann::ordered_json(const nlohmann::ordered_json& request)>;

    /// Frames one "step" may ask for: ten hours at 30 fps, and a typo cannot hang a tester.
    static constexpr int MAX_STEP_FRAMES = 1'000'000;
    static constexpr int DEFAULT_LOG_TAIL = 20;
    /// Deepest bracket nesting a request line may have. It is checked on the raw text, before
    /// parsing, so a hostile line cannot make the parser (or the copy of its "id") recurse.
    static constexpr int MAX_NESTING = 32;

    explicit AutomationServer(Engine& engine);

    AutomationContext& Context() { return _context; }
    const AutomationContext& Context() const { return _context; }
    /// Same as Context().AddStateField: a field of the "state" reply.
    void AddStateField(std::string name, AutomationContext::JsonProvider provider) {
        _context.AddStateField(std::move(name), std::move(provider));
    }

    void SetFrameRunner(FrameRunner runner);
    void SetPointerSink(PointerSink sink);
    void SetFocusSink(FocusSink sink);
    void SetKeySink(KeySink sink);
    /// A request of another layer's own ({"cmd":name,...}); the built-in names are taken.
    void AddCommand(std::string name, CommandHandler handler);

    /// The request object on one line, or why the line is not one (the reply's "error").
    static Result<nlohmann::ordered_json> ParseRequest(std::string_view line);

    /// Answers one request line (no line break in or out). Never throws: a malformed or failing
    /// request gets {"ok":false,"error":"..."} and the game goes on.
    std::string Handle(std::string_view line);
    /// Answers one parsed request, for a client in the same process (the autoplay bot): the
    /// reply Handle would write, as JSON. Never throws.
    nlohmann::ordered_json Answer(const nlohmann::ordered_json& request);

    /// A "quit" request has been answered; the program should end.
    bool QuitRequested() const { return _quitRequested; }

    /// The node as the protocol describes it (name, path, ref, activity, tag, layer, pose,
    /// screen position, component type names).
    nlohmann::ordered_json DescribeNode(const SceneNode& node) const;
    /// The node's handle in replies ("ref"): names one node for as long as it lives, where two
    /// nodes may share a path. Requests that name a node take it instead of a "path".
    static std::string NodeRef(const SceneNode& node);
    /// The object a ref names, or nothing when the text is not one.
    static std::optional<ObjectId> ParseNodeRef(std::string_view ref);

private:
    using Handler = nlohmann::ordered_json (AutomationServer::*)(const nlohmann::ordered_json&);

    nlohmann::ordered_json Step(const nlohmann::ordered_json& request);
    nlohmann::ordered_json Pointer(const nlohmann::ordered_json& request);
    nlohmann::ordered_json Focus(const nlohmann::ordered_json& request);
    nlohmann::ordered_json Key(const nlohmann::ordered_json& request);
    nlohmann::ordered_json Screen(const nlohmann::ordered_json& request);
    nlohmann::ordered_json NodeRequest(const nlohmann::ordered_json& request);
    nlohmann::ordered_json Find(const nlohmann::ordered_json& request);
    nlohmann::ordered_json Click(const nlohmann::ordered_json& request);
    nlohmann::ordered_json State(const nlohmann::ordered_json& request);
    nlohmann::ordered_json Player(const nlohmann::ordered_json& request);
    nlohmann::ordered_json LogTail(const nlohmann::ordered_json& request);
    nlohmann::ordered_json Screenshot(const nlohmann::ordered_json& request);
    nlohmann::ordered_json Hash(const nlohmann::ordered_json& request);
    nlohmann::ordered_json Quit(const nlohmann::ordered_json& request);

    SceneNode& NodeAt(const nlohmann::ordered_json& request) const;
    void SendPointer(const PointerEvent& event);
    nlohmann::ordered_json Clocks() const;

    Engine& _engine;
    AutomationContext _context;
    FrameRunner _frameRunner;
    PointerSink _pointerSink;
    FocusSink _focusSink;
    KeySink _keySink;
    std::map<std::string, Handler, std::less<>> _builtIn;
    std::map<std::string, CommandHandler, std::less<>> _commands;
    bool _quitRequested = false;
    bool _stepping = false;
};

} // namespace clawline
