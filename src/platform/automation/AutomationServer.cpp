/*
 * Turns a line of JSON text into a one-line JSON reply and runs the engine on the caller's behalf.
 * Handle parses the line, Answer looks its "cmd" up among the built-in handlers and then the
 * registered commands, and the handler's body is merged into a reply that already carries "ok" and
 * "id". Handlers refuse a request by throwing AutomationError, which Answer turns into an error
 * reply. Input and frames go through replaceable sinks and a frame runner, so an owner can put
 * itself between the protocol and the engine. Sending input only hands it over; frames run when a
 * "step" asks for them.
 */
#include "platform/automation/AutomationServer.h"

#include "platform/automation/AutomationError.h"
#include "platform/automation/InputRecording.h"
#include "platform/automation/StateHash.h"
#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/storage/JsonNesting.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace clawline {

namespace {

using Json = nlohmann::ordered_json;

// A float as the shortest decimal that reads back as the same float, so replies say 0.1 and not
// 0.10000000149011612.
double Number(float f) {
    // NaN and infinity have no JSON number form, so they are reported as 0 and the field stays
    // numeric.
    if (!std::isfinite(f)) return 0.0;
    char buffer[32];
    // One byte is held back for the terminator that strtod needs, since to_chars writes none. For
    // 0.1f the buffer holds "0.1", which strtod reads as the double 0.1.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer - 1, f);
    if (ec != std::errc{}) return f;
    *end = '\0';
    return std::strtod(buffer, nullptr);
}

Json Array(Vec3 v) {
    return Json::array({Number(v.x), Number(v.y), Number(v.z)});
}

// A missing field comes back as a shared null value, so callers see absence and an explicit null
// alike and need no lookup of their own. The reference points into the request and must not
// outlive it.
const Json& Field(const Json& request, const char* name) {
    static const Json MISSING;
    auto it = request.find(name);
    return it == request.end() ? MISSING : *it;
}

// Null is not a string, so a missing field is refused with the same message as one of the wrong
// type.
std::string StringField(const Json& request, const char* name) {
    const Json& value = Field(request, name);
    if (!value.is_string() || value.get_ref<const std::string&>().empty())
        throw AutomationError(fmt::format("\"{}\" must be a non-empty string", name));
    return value.get<std::string>();
}

// Only absence or null gives the fallback; a value of the wrong type or out of range is an error
// and is not clamped. 2.0 is refused too, because the parser stores it as a float.
int CountField(const Json& request, const char* name, int fallback, int max) {
    const Json& value = Field(request, name);
    if (value.is_null()) return fallback;
    // The range is tested at 64 bits before narrowing to int, so 4294967297 is refused instead of
    // wrapping to 1.
    if (!value.is_number_integer() || value.get<std::int64_t>() < 0 ||
        value.get<std::int64_t>() > max)
        throw AutomationError(fmt::format("\"{}\" must be a whole number from 0 to {}", name, max));
    return value.get<int>();
}

float CoordinateField(const Json& request, const char* name) {
    const Json& value = Field(request, name);
    if (!value.is_number()) throw AutomationError(fmt::format("\"{}\" must be a number", name));
    auto f = static_cast<float>(value.get<double>());
    // This has to follow the narrowing: 1e39 is a finite double but past the range of a float.
    if (!std::isfinite(f)) throw AutomationError(fmt::format("\"{}\" is out of range", name));
    return f;
}

// nlohmann prefixes its messages with "[json.exception.parse_error.101] ".
std::string ParseMessage(const std::exception& e) {
    std::string_view what = e.what();
    // Only a leading bracketed tag is cut, along with its "] "; a message without one is returned
    // whole.
    if (std::size_t close = what.find("] ");
        !what.empty() && what[0] == '[' && close != std::string_view::npos)
        what.remove_prefix(close + 2);
    return std::string(what);
}

/// The line with every number past a double's range (1e309) swapped for `standIn`, or nothing
/// when it holds none.
std::optional<std::string> WithOutOfRangeNumbers(std::string_view line, std::string_view standIn) {
    // Copies the line while tracking whether it is inside a string, because digits there are text:
    // "1e309" in quotes must stay as it is.
    std::string out;
    bool replaced = false, inString = false, escaped = false;
    for (std::size_t i = 0; i < line.size();) {
        char c = line[i];
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            out += c;
            ++i;
            continue;
        }
        if (c != '-' && !std::isdigit(static_cast<unsigned char>(c))) {
            inString = c == '"';
            out += c;
            ++i;
            continue;
        }
        // Takes the whole run of characters a number can contain, so 1e309 is judged and replaced
        // as one token. The run is at least one character long, which keeps the loop moving
        // forward.
        std::size_t end = line.find_first_not_of("0123456789+-.eE", i);
        if (end == std::string_view::npos) end = line.size();
        std::string_view token = line.substr(i, end - i);
        double value = 0;
        if (std::from_chars(token.data(), token.data() + token.size(), value).ec ==
            std::errc::result_out_of_range) {
            out += standIn;
            replaced = true;
        } else {
            out += token;
        }
        i = end;
    }
    // Nothing replaced means the line was refused for some other reason, and ReadableId then gives
    // up on the id.
    if (!replaced) return std::nullopt;
    return out;
}

/// The "id" of a line the parser refused, where it can still be read. A number past a double's
/// range stops the parser, and with it the id; the id is looked for again with each such number
/// swapped for a stand-in. An id that itself held one reads differently under two stand-ins and
/// is left out rather than echoed altered.
std::optional<Json> ReadableId(std::string_view line) {
    // ParseRequest refuses lines nested too deeply before parsing them, and the same limit must
    // hold here because this function parses the line as well.
    if (JsonNestingDepth(line) > AutomationServer::MAX_NESTING) return std::nullopt;
    auto idWith = [&](std::string_view standIn) -> std::optional<Json> {
        std::optional<std::string> repaired = WithOutOfRangeNumbers(line, standIn);
        if (!repaired) return std::nullopt;
        // With exceptions turned off a failed parse yields a discarded value, which is not an
        // object, so a line that is broken in other ways also ends with no id.
        Json request = Json::parse(*repaired, nullptr, false);
        if (!request.is_object()) return std::nullopt;
        auto id = request.find("id");
        if (id == request.end()) return std::nullopt;
        return *id;
    };
    std::optional<Json> id = idWith("null");
    // For {"id":7,"x":1e309} both passes read 7, so 7 is returned. For {"id":1e309} they read null
    // and 0, which differ, so nothing is.
    if (!id || id != idWith("0")) return std::nullopt;
    return id;
}

// No indentation keeps the reply on one line, as line breaks inside strings are escaped. Invalid
// UTF-8, which a node name or log message might hold, is replaced instead of making the dump
// throw.
std::string Dump(const Json& j) {
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Walks depth first, with a parent ahead of its children, and appends matches in that order.
// Unless inactive nodes are wanted, reaching one skips its whole subtree.
template <typename Match>
void Collect(const SceneNode& node, bool includeInactive, const Match& match,
             std::vector<const SceneNode*>& out) {
    if (!includeInactive && !node.ActiveInHierarchy()) return;
    if (match(node)) out.push_back(&node);
    for (const SceneNode* child : node.Children())
        Collect(*child, includeInactive, match, out);
}

} // namespace

// Installs defaults that act directly on the engine, so the server works before any setter is
// called. A sink returns nothing when it accepts the input, or a message saying why it refuses.
// The lambdas capture this, so the server must stay at the same address while they are in use.
AutomationServer::AutomationServer(Engine& engine) : _engine(engine) {
    _frameRunner = [this] {
        _engine.RunFrames(1);
        return true;
    };
    _pointerSink = [this](const PointerEvent& e) -> std::optional<std::string> {
        _engine.GetInput().Queue(e);
        return std::nullopt;
    };
    _focusSink = [this](bool focused) -> std::optional<std::string> {
        _engine.NotifyFocus(focused);
        return std::nullopt;
    };
    _keySink = [this](KeyCode key) -> std::optional<std::string> {
        _engine.GetInput().QueueKey(key);
        return std::nullopt;
    };
    // Maps command names to member functions; AddCommand checks new names against this table, and
    // Answer searches it first.
    _builtIn = {
        {"step", &AutomationServer::Step},     {"pointer", &AutomationServer::Pointer},
        {"screen", &AutomationServer::Screen}, {"node", &AutomationServer::NodeRequest},
        {"find", &AutomationServer::Find},     {"click", &AutomationServer::Click},
        {"state", &AutomationServer::State},   {"player", &AutomationServer::Player},
        {"log", &AutomationServer::LogTail},   {"screenshot", &AutomationServer::Screenshot},
        {"hash", &AutomationServer::Hash},     {"quit", &AutomationServer::Quit},
        {"focus", &AutomationServer::Focus},   {"key", &AutomationServer::Key}};
}

// The runner runs one frame per call and returns false when there are no more to run, which ends
// the step early. Step calls it without a check, so it may not be empty.
void AutomationServer::SetFrameRunner(FrameRunner runner) {
    CLAW_ASSERT(runner, "the automation server needs a frame runner");
    _frameRunner = std::move(runner);
}

// The sink replaces the default entirely, so the new one is responsible for getting the event to
// the engine. A message it returns becomes the request's error.
void AutomationServer::SetPointerSink(PointerSink sink) {
    CLAW_ASSERT(sink, "the automation server needs a pointer sink");
    _pointerSink = std::move(sink);
}

// Follows the same contract as the pointer sink: nothing for accepted, a message for refused.
void AutomationServer::SetFocusSink(FocusSink sink) {
    CLAW_ASSERT(sink, "the automation server needs a focus sink");
    _focusSink = std::move(sink);
}

// Receives only keys that the "key" request has already accepted.
void AutomationServer::SetKeySink(KeySink sink) {
    CLAW_ASSERT(sink, "the automation server needs a key sink");
    _keySink = std::move(sink);
}

// Names must be new to both tables. A command sharing a built-in's name would never run, because
// Answer tries the built-ins first. The handler receives the whole request, "cmd" and "id"
// included, and may throw AutomationError to refuse it.
void AutomationServer::AddCommand(std::string name, CommandHandler handler) {
    CLAW_ASSERT(handler, "an automation command needs a handler");
    CLAW_ASSERT(!_builtIn.contains(name), "that automation command is built in");
    CLAW_ASSERT(!_commands.contains(name), "automation commands need distinct names");
    _commands.emplace(std::move(name), std::move(handler));
}

// Checks run from cheapest to fullest: blank line, nesting depth, syntax, then that the top level
// is an object. Depth is measured on the raw text so an overly nested line never reaches the
// parser. Failures are returned as a Result, not thrown.
Result<Json> AutomationServer::ParseRequest(std::string_view line) {
    auto refuse = [](std::string message) {
        return Result<Json>(DataError("automation", "", std::move(message)));
    };
    if (line.find_first_not_of(" \t\r\n") == std::string_view::npos) return refuse("empty request");
    if (int depth = JsonNestingDepth(line); depth > MAX_NESTING)
        return refuse(fmt::format("malformed JSON: the request nests {} levels deep, more than {}",
                                  depth, MAX_NESTING));
    Json request;
    try {
        request = Json::parse(line);
    } catch (const Json::exception& e) {
        // Out-of-range numbers (1e309) come as out_of_range, not parse_error: the line is just
        // as malformed.
        return refuse("malformed JSON: " + ParseMessage(e));
    }
    if (!request.is_object()) return refuse("a request must be a JSON object");
    return request;
}

std::string AutomationServer::Handle(std::string_view line) {
    Result<Json> parsed = ParseRequest(line);
    if (!parsed) {
        Json reply = Json::object();
        reply["ok"] = false;
        const std::string& error = parsed.Errors().front().Message;
        // A refused line still gets its id back where it can be read, so the sender can match the
        // error to its request.
        if (std::optional<Json> id = ReadableId(line)) reply["id"] = std::move(*id);
        reply["error"] = error;
        Log::Debugf("automation request refused ({}): {}", error, line);
        return Dump(reply);
    }
    return Dump(Answer(parsed.Value()));
}

// Builds the reply for a parsed request. It starts as a failure and turns into a success only
// after the handler returns, so a refusal needs to add nothing but the error text.
Json AutomationServer::Answer(const Json& request) {
    Json reply = Json::object();
    reply["ok"] = false;
    try {
        // Copied before anything can be refused, so error replies carry the id too. It may be any
        // JSON value and is echoed unchanged.
        if (auto id = request.find("id"); id != request.end()) reply["id"] = *id;

        const Json& cmd = Field(request, "cmd");
        if (!cmd.is_string()) throw AutomationError("\"cmd\" must be a string");
        const std::string& name = cmd.get_ref<const std::string&>();

        Json body;
        if (auto builtIn = _builtIn.find(name); builtIn != _builtIn.end())
            body = (this->*builtIn->second)(request);
        else if (auto command = _commands.find(name); command != _commands.end())
            body = command->second(request);
        else
            throw AutomationError(fmt::format("unknown command \"{}\"", name));

        // Set before the body is merged, which is why the general catch below puts it back to
        // false.
        reply["ok"] = true;
        // A handler that returns null adds no fields. Its "ok" and "id" are dropped, so a command
        // cannot overwrite the outcome or the sender's id.
        if (body.is_object())
            for (auto& [key, value] : body.items())
                if (key != "ok" && key != "id") reply[key] = value;
    } catch (const AutomationError& e) {
        reply["error"] = e.what();
        Log::Debugf("automation request refused ({}): {}", e.what(), Dump(request));
    } catch (const std::exception& e) {
        // A handler that broke is a bug, but the tester still gets an answer and the game goes on.
        reply["ok"] = false;
        reply["error"] = fmt::format("internal error: {}", e.what());
        Log::Errorf("automation request failed: {}", e.what());
    }
    return reply;
}

// Shared by "step" and "state", so both report time under the same field names.
Json AutomationServer::Clocks() const {
    const Clock& clock = _engine.GetClock();
    return Json{
        {"frame", clock.FrameCount}, {"time", clock.GameTime}, {"realtime", clock.RealTime}};
}

// Runs the requested frames before replying, then reports the clocks. "frames" defaults to 1, and
// 0 runs nothing and just reads the clocks. If the runner returns false on the third of ten calls,
// the other seven are not made and the reply has "ended".
Json AutomationServer::Step(const Json& request) {
    int frames = CountField(request, "frames", 1, MAX_STEP_FRAMES);
    // A frame runner may itself lead to another request being handled; a step inside a step is
    // refused here.
    if (_stepping) throw AutomationError("a step is already running");
    _stepping = true;
    bool ended = false;
    try {
        for (int i = 0; i < frames && !ended; ++i)
            ended = !_frameRunner();
    } catch (...) {
        // Without this reset, one frame that throws would make each later step be refused as
        // already running.
        _stepping = false;
        throw;
    }
    _stepping = false;
    Json body = Clocks();
    if (ended) body["ended"] = true;
    return body;
}

// Turns a sink's refusal into the AutomationError that Answer reports.
void AutomationServer::SendPointer(const PointerEvent& event) {
    if (std::optional<std::string> refused = _pointerSink(event)) throw AutomationError(*refused);
}

// A missing, non-string or unknown action leaves the optional empty, and all three get the same
// error. Coordinates only have to be finite; unlike "click", positions outside the screen are
// passed on.
Json AutomationServer::Pointer(const Json& request) {
    const Json& action = Field(request, "action");
    std::optional<PointerAction> parsed;
    if (action.is_string()) parsed = ParsePointerAction(action.get_ref<const std::string&>());
    if (!parsed) throw AutomationError("\"action\" must be \"down\", \"move\" or \"up\"");
    PointerEvent event{*parsed, {CoordinateField(request, "x"), CoordinateField(request, "y")}};
    SendPointer(event);
    return Json::object();
}

// Demands a real boolean, so 0, 1 and "true" are refused. The sink is called before the reply is
// built, so a reply with "focused" means the change was accepted.
Json AutomationServer::Focus(const Json& request) {
    const Json& focused = Field(request, "focused");
    if (!focused.is_boolean()) throw AutomationError("\"focused\" must be true or false");
    if (std::optional<std::string> refused = _focusSink(focused.get<bool>()))
        throw AutomationError(*refused);
    return Json{{"focused", focused}};
}

// The name is parsed first and then filtered, so a key that parses can still be refused here.
Json AutomationServer::Key(const Json& request) {
    const Json& name = Field(request, "key");
    std::optional<KeyCode> key;
    if (name.is_string()) key = ParseKeyName(name.get_ref<const std::string&>());
    // F1 is the desktop's own key: its debug panel is no part of a run.
    if (!key || *key == KeyCode::F1) throw AutomationError("\"key\" must be \"Escape\"");
    if (std::optional<std::string> refused = _keySink(*key)) throw AutomationError(*refused);
    return Json{{"key", name}};
}

Json AutomationServer::Screen(const Json&) {
    std::optional<ScreenSize> size = _context.GetScreenSize();
    if (!size) throw AutomationError("the screen size is not known");
    return Json{{"width", size->Width}, {"height", size->Height}};
}

// Finds the node by "ref" or by "path"; giving both is an error, so neither silently wins.
// Failures throw, so callers always get a live node.
SceneNode& AutomationServer::NodeAt(const Json& request) const {
    if (request.contains("ref")) {
        if (request.contains("path")) throw AutomationError("give \"path\" or \"ref\", not both");
        std::string ref = StringField(request, "ref");
        std::optional<ObjectId> id = ParseNodeRef(ref);
        if (!id) throw AutomationError(fmt::format("\"{}\" is not a node ref", ref));
        // Ids are shared by all Objects, so the cast also turns away an id that belongs to
        // something other than a node.
        auto* node = dynamic_cast<SceneNode*>(Object::Resolve(*id));
        if (!node) throw AutomationError(fmt::format("no node with ref \"{}\"", ref));
        return *node;
    }
    std::string path = StringField(request, "path");
    SceneNode* node = _engine.GetScene().FindNode(path);
    if (!node) throw AutomationError(fmt::format("no node at \"{}\"", path));
    return *node;
}

// Index 12 with generation 3 gives "12:3", the form ParseNodeRef reads back.
std::string AutomationServer::NodeRef(const SceneNode& node) {
    ObjectId id = node.Id();
    return fmt::format("{}:{}", id.Index, id.Generation);
}

// Both halves must be digits to their very end. "12:3x" fails on the leftover x, "1:2:3" on the
// second colon, "-1:3" on the sign, and a number past 32 bits on overflow. An id that tests as
// unset is refused as well.
std::optional<ObjectId> AutomationServer::ParseNodeRef(std::string_view ref) {
    std::size_t colon = ref.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    ObjectId id;
    auto read = [](std::string_view digits, std::uint32_t& out) {
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), out);
        return ec == std::errc{} && end == digits.data() + digits.size() && !digits.empty();
    };
    if (!read(ref.substr(0, colon), id.Index) || !read(ref.substr(colon + 1), id.Generation) || !id)
        return std::nullopt;
    return id;
}

// The common description used by "node" and "find", so a node looks the same in both replies.
Json AutomationServer::DescribeNode(const SceneNode& node) const {
    Json j;
    j["name"] = node.Name();
    j["path"] = node.Path();
    j["ref"] = NodeRef(node);
    j["active"] = node.ActiveSelf();
    j["activeInHierarchy"] = node.ActiveInHierarchy();
    j["tag"] = node.Tag();
    j["layer"] = node.Layer();
    j["position"] = Array(node.Position());
    j["forward"] = Array(node.Forward());
    std::optional<Vec3> screen = _context.ScreenPositionOf(node);
    // A node with no place on screen gets an explicit null, so the field is present either way.
    j["screen"] = screen ? Array(*screen) : Json();
    Json components = Json::array();
    for (const auto& component : node.Components())
        components.push_back(component->TypeName());
    j["components"] = std::move(components);
    return j;
}

Json AutomationServer::NodeRequest(const Json& request) {
    return DescribeNode(NodeAt(request));
}

// Searches the active scene's roots in order by one criterion, with exact, case-sensitive
// matching. Finding nothing is a success with an empty list.
Json AutomationServer::Find(const Json& request) {
    static constexpr const char* KEYS[] = {"tag", "component", "name"};
    const char* key = nullptr;
    // Goes through all the keys even after a hit, so that a second criterion is noticed and
    // refused.
    for (const char* k : KEYS)
        if (request.contains(k)) {
            if (key)
                throw AutomationError("\"find\" takes one of \"tag\", \"component\", \"name\"");
            key = k;
        }
    if (!key) throw AutomationError("\"find\" needs \"tag\", \"component\" or \"name\"");
    std::string wanted = StringField(request, key);
    const Json& inactive = Field(request, "includeInactive");
    if (!inactive.is_null() && !inactive.is_boolean())
        throw AutomationError("\"includeInactive\" must be true or false");
    bool includeInactive = inactive.is_boolean() && inactive.get<bool>();

    // As a string_view the key is compared by its text; comparing the raw pointers would compare
    // addresses.
    std::string_view which = key;
    auto match = [&](const SceneNode& node) {
        if (which == "tag") return node.Tag() == wanted;
        if (which == "name") return node.Name() == wanted;
        for (const auto& component : node.Components())
            if (component->TypeName() == wanted) return true;
        return false;
    };
    std::vector<const SceneNode*> found;
    for (const SceneNode* root : _engine.GetScene().Roots())
        Collect(*root, includeInactive, match, found);
    Json nodes = Json::array();
    for (const SceneNode* node : found)
        nodes.push_back(DescribeNode(*node));
    return Json{{"nodes", std::move(nodes)}};
}

// Clicks at the node's screen position and does not check what lies on top there. An inactive
// node, or one that is off screen, is refused before any input is sent. The reply tells where the
// click went.
Json AutomationServer::Click(const Json& request) {
    SceneNode& node = NodeAt(request);
    std::string path = node.Path();
    if (!node.ActiveInHierarchy())
        throw AutomationError(fmt::format("\"{}\" is not active, so it cannot be clicked", path));
    std::optional<Vec3> screen = _context.ScreenPositionOf(node);
    if (!screen) throw AutomationError(fmt::format("\"{}\" has no place on screen", path));
    // When the size is unknown the bounds check is skipped. The edges count as on screen: at a
    // width of 800, x = 800 passes and 800.5 does not.
    if (std::optional<ScreenSize> size = _context.GetScreenSize()) {
        if (screen->x < 0 || screen->y < 0 || screen->x > static_cast<float>(size->Width) ||
            screen->y > static_cast<float>(size->Height))
            throw AutomationError(fmt::format("\"{}\" is off screen at ({}, {})", path,
                                              Number(screen->x), Number(screen->y)));
    }
    Vec2 at{screen->x, screen->y};
    // The press lands on the next frame and the release on the one after, as a real tap would.
    SendPointer({PointerAction::Down, at});
    SendPointer({PointerAction::Up, at});
    return Json{{"path", path}, {"x", Number(at.x)}, {"y", Number(at.y)}};
}

// Reports the server's own fields first and then those registered with the context, each computed
// now.
Json AutomationServer::State(const Json&) {
    Json body;
    body["scene"] = _engine.Scenes().ActiveSceneName();
    body["timeScale"] = Number(_engine.GetClock().TimeScale);
    Json clocks = Clocks();
    // Copied one by one so the clock fields sit at the top level of the reply, not in a nested
    // object.
    for (auto& [key, value] : clocks.items())
        body[key] = value;
    const InputState& input = _engine.GetInput();
    body["pointer"] = Json{{"held", input.PointerHeld()},
                           {"x", Number(input.PointerPosition().x)},
                           {"y", Number(input.PointerPosition().y)}};
    _context.FillState(body);
    return body;
}

// The check comes first because the context calls its provider directly, and calling an empty
// std::function throws, which would be answered as an internal error.
Json AutomationServer::Player(const Json&) {
    if (!_context.HasPlayerRecord()) throw AutomationError("there is no player record");
    return Json{{"data", _context.PlayerRecord()}};
}

// Returns the newest entries, oldest first. "tail" may not exceed the console's capacity.
Json AutomationServer::LogTail(const Json& request) {
    const auto& entries = Log::Console().Entries();
    auto tail = static_cast<std::size_t>(
        CountField(request, "tail", DEFAULT_LOG_TAIL, static_cast<int>(LogConsole::CAPACITY)));
    // With 100 entries and a tail of 20 the list starts at 80. With 10 entries the comparison
    // gives 0, where the unsigned subtraction would wrap round.
    std::size_t first = entries.size() > tail ? entries.size() - tail : 0;
    Json list = Json::array();
    for (std::size_t i = first; i < entries.size(); ++i) {
        const LogEntry& e = entries[i];
        list.push_back(
            Json{{"type", LogTypeName(e.Type)}, {"message", e.Message}, {"count", e.RepeatCount}});
    }
    return Json{{"entries", std::move(list)}};
}

// The file name is handed on as given, and a writer that fails without a message gets a general
// one.
Json AutomationServer::Screenshot(const Json& request) {
    std::string file = StringField(request, "file");
    std::string error;
    if (!_context.Screenshot(file, error))
        throw AutomationError(error.empty() ? "the screenshot failed" : error);
    return Json{{"file", file}};
}

// The hash is sent as hex text, so JSON readers that keep numbers as doubles do not lose its low
// bits.
Json AutomationServer::Hash(const Json&) {
    if (!_context.HasStateHash()) throw AutomationError("no state hash is available");
    return Json{{"hash", StateHash::ToHex(_context.StateHash())}};
}

// Only sets a flag, so this request is still answered; ending the run is left to whoever reads it.
Json AutomationServer::Quit(const Json&) {
    _quitRequested = true;
    return Json::object();
}

} // namespace clawline
