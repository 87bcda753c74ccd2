/*
 * Turns a recorded run into text and back, one JSON object per line: a header, then frames with
 * optional state hashes between them, then an end line. The line writers serve both a live
 * recorder and Write, and Parse accepts what they produce. Parse tells the kinds of line apart by
 * their keys and by what it has already read, so the order of lines carries meaning. Apart from a
 * cut-off last line, the first problem found refuses the whole recording.
 */
#include "platform/automation/InputRecording.h"

#include "platform/automation/StateHash.h"
#include "platform/storage/FileReader.h"
#include "platform/storage/JsonNesting.h"

#include <cmath>
#include <fmt/format.h>
#include <map>
#include <ostream>

namespace clawline {

namespace {

// Frames hold floats, and a double in between could round a value to a neighbouring float on
// the way back; with float as the number type the text is read straight into a float.
using FloatJson = nlohmann::basic_json<std::map, std::vector, std::string, bool, std::int64_t,
                                       std::uint64_t, float>;

// An indent of -1 keeps the object on one line, which the line-based format depends on. Text that
// is not valid UTF-8 gets replacement characters, where the default handler would throw.
template <typename Json> std::string Dump(const Json& j) {
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Whole numbers count as well, so both 10 and 10.0 are read as a coordinate.
bool ReadFloat(const FloatJson& j, float& out) {
    if (!j.is_number()) return false;
    out = j.get<float>();
    return std::isfinite(out);
}

// Returns the problem with the line, or an empty string when it parsed.
std::string ReadFrame(const FloatJson& line, RecordedFrame& frame) {
    // "d" is the one required key. The lists may be missing, which leaves them empty, and keys not
    // looked up here are ignored.
    auto d = line.find("d");
    if (d == line.end() || !ReadFloat(*d, frame.Delta) || frame.Delta < 0)
        return "\"d\" must be a frame length in seconds, 0 or more";
    if (auto p = line.find("p"); p != line.end()) {
        if (!p->is_array()) return "\"p\" must be a list of pointer events";
        for (const FloatJson& e : *p) {
            // The size is checked before the elements are indexed, since indexing a const JSON
            // array past its end is undefined.
            if (!e.is_array() || e.size() != 3 || !e[0].is_string())
                return "a pointer event must be [\"down\"|\"move\"|\"up\", x, y]";
            std::optional<PointerAction> action = ParsePointerAction(e[0].get<std::string>());
            if (!action)
                return fmt::format("unknown pointer action \"{}\"", e[0].get<std::string>());
            PointerEvent event{*action, {}};
            if (!ReadFloat(e[1], event.Position.x) || !ReadFloat(e[2], event.Position.y))
                return "a pointer event's x and y must be numbers";
            // Appending keeps the file's order inside each list. How pointer, focus and key
            // entries were interleaved within a frame is not recorded.
            frame.Pointer.push_back(event);
        }
    }
    if (auto f = line.find("focus"); f != line.end()) {
        if (!f->is_array()) return "\"focus\" must be a list of true/false";
        for (const FloatJson& v : *f) {
            if (!v.is_boolean()) return "\"focus\" must be a list of true/false";
            frame.Focus.push_back(v.get<bool>());
        }
    }
    if (auto k = line.find("k"); k != line.end()) {
        if (!k->is_array()) return "\"k\" must be a list of key names";
        for (const FloatJson& v : *k) {
            std::optional<KeyCode> key =
                v.is_string() ? ParseKeyName(v.get<std::string>()) : std::nullopt;
            if (!key) return "\"k\" must be a list of key names (\"Escape\")";
            frame.Keys.push_back(*key);
        }
    }
    return {};
}

// Gives nothing both for a value that is not a string and for text FromHex rejects, so callers
// need a single check.
std::optional<std::uint64_t> ReadHash(const FloatJson& j) {
    if (!j.is_string()) return std::nullopt;
    return StateHash::FromHex(j.get<std::string>());
}

} // namespace

std::string_view PointerActionName(PointerAction action) {
    switch (action) {
    case PointerAction::Down:
        return "down";
    case PointerAction::Move:
        return "move";
    case PointerAction::Up:
        return "up";
    }
    // Reached only by a value outside the enumerators; it still yields a name that
    // ParsePointerAction accepts.
    return "move";
}

// The inverse of PointerActionName, matching case exactly: "Down" is refused. A name added to one
// must be added to the other, or written recordings stop loading.
std::optional<PointerAction> ParsePointerAction(std::string_view name) {
    if (name == "down") return PointerAction::Down;
    if (name == "move") return PointerAction::Move;
    if (name == "up") return PointerAction::Up;
    return std::nullopt;
}

std::string InputRecording::HeaderLine(const RecordingHeader& header) {
    nlohmann::ordered_json j;
    j["format"] = FORMAT;
    j["version"] = VERSION;
    j["seed"] = header.Seed;
    // Anything but an object is written as {}, since Parse takes over "meta" only when it is an
    // object.
    j["meta"] = header.Meta.is_object() ? header.Meta : nlohmann::ordered_json::object();
    return Dump(j);
}

// Empty lists are left out, so a quiet half-second frame is just {"d":0.5}, while one with a press
// at 10, 20 adds "p":[["down",10.0,20.0]].
std::string InputRecording::FrameLine(const RecordedFrame& frame) {
    FloatJson j;
    j["d"] = frame.Delta;
    if (!frame.Pointer.empty()) {
        FloatJson events = FloatJson::array();
        for (const PointerEvent& e : frame.Pointer)
            events.push_back(
                {std::string(PointerActionName(e.Action)), e.Position.x, e.Position.y});
        j["p"] = std::move(events);
    }
    if (!frame.Focus.empty()) {
        FloatJson focus = FloatJson::array();
        for (bool f : frame.Focus)
            focus.push_back(f);
        j["focus"] = std::move(focus);
    }
    if (!frame.Keys.empty()) {
        FloatJson keys = FloatJson::array();
        for (KeyCode key : frame.Keys)
            keys.push_back(std::string(KeyName(key)));
        j["k"] = std::move(keys);
    }
    return Dump(j);
}

std::string InputRecording::CheckpointLine(std::uint64_t hash) {
    // Doubled braces are fmt's escape for a literal brace, so the line comes out as {"h":"..."}.
    return fmt::format("{{\"h\":\"{}\"}}", StateHash::ToHex(hash));
}

// Without a hash "h" is left out altogether, and Parse then leaves FinalHash empty.
std::string InputRecording::EndLine(std::uint64_t frames, std::optional<std::uint64_t> hash) {
    if (!hash) return fmt::format("{{\"end\":true,\"frames\":{}}}", frames);
    return fmt::format("{{\"end\":true,\"frames\":{},\"h\":\"{}\"}}", frames,
                       StateHash::ToHex(*hash));
}

void InputRecording::Write(std::ostream& out) const {
    out << HeaderLine(Header) << '\n';
    for (const RecordedFrame& frame : Frames) {
        out << FrameLine(frame) << '\n';
        // Has to follow its own frame directly, because Parse gives a hash to the last frame it
        // has read.
        if (frame.Hash) out << CheckpointLine(*frame.Hash) << '\n';
    }
    // An incomplete recording gets no end line, so reading it back leaves it incomplete too.
    if (Complete) out << EndLine(Frames.size(), FinalHash) << '\n';
}

Result<InputRecording> InputRecording::Parse(std::string_view text, std::string_view sourceName) {
    InputRecording recording;
    std::vector<DataError> problems;
    int lineNumber = 0;
    bool sawHeader = false;
    // Captures the line number by reference, so an error names the line being read at that moment,
    // such as "run:3".
    auto fail = [&](std::string why) {
        return Result<InputRecording>(
            DataError(fmt::format("{}:{}", sourceName, lineNumber), "", std::move(why)));
    };

    for (std::size_t next = 0; next < text.size();) {
        std::size_t lineEnd = text.find('\n', next);
        const bool unterminated = lineEnd == std::string_view::npos;
        if (unterminated) lineEnd = text.size();
        std::string_view row = text.substr(next, lineEnd - next);
        // For an unterminated last line this steps one past the text and ends the loop: in "a\nb"
        // the second row ends at 3 and next becomes 4.
        next = lineEnd + 1;
        ++lineNumber;
        if (!row.empty() && row.back() == '\r') row.remove_suffix(1);
        // Blank lines are skipped but already counted, so reported numbers match the file. They
        // may even stand before the header or after the end line.
        if (row.find_first_not_of(" \t") == std::string_view::npos) continue;

        // Measured on the raw text, so a line nested too deeply is refused before a JSON tree is
        // built from it.
        if (int depth = JsonNestingDepth(row); depth > MAX_NESTING)
            return fail(
                fmt::format("the line nests {} levels deep, more than {}", depth, MAX_NESTING));
        // With exceptions turned off, bad text comes back as a discarded value.
        FloatJson line = FloatJson::parse(row, nullptr, false);
        if (line.is_discarded() || !line.is_object()) {
            // An object cut short lacks its closing brace and cannot parse, so a half-written
            // frame is never taken for a whole one. A last line that merely lacks its line break
            // parses and counts as usual.
            if (unterminated && sawHeader) {
                // A run that crashed mid-write leaves half a line; everything before it stands.
                problems.emplace_back(fmt::format("{}:{}", sourceName, lineNumber), "",
                                      "ignoring the cut-off last line");
                break;
            }
            return fail("not a JSON object");
        }

        if (!sawHeader) {
            // Parsed a second time as ordered_json, which keeps the key order of "meta" and reads
            // its decimals as doubles. Indexing a missing key adds a null, so the type checks
            // below fail cleanly where a const lookup would not.
            auto header = nlohmann::ordered_json::parse(row, nullptr, false);
            if (!header["format"].is_string() || header["format"].get<std::string>() != FORMAT)
                return fail("not a Clawline input recording");
            if (!header["version"].is_number_integer()) return fail("\"version\" is missing");
            std::int64_t version = header["version"].get<std::int64_t>();
            if (version > VERSION)
                return fail(fmt::format("version {} is newer than this build reads ({})", version,
                                        VERSION));
            if (version < 1) return fail(fmt::format("version {} is not a valid version", version));
            // The parser marks only non-negative whole numbers as unsigned: 7 passes, while -1 and
            // 7.0 are refused.
            if (!header["seed"].is_number_unsigned())
                return fail("\"seed\" must be a whole number, 0 or more");
            recording.Header.Seed = header["seed"].get<std::uint64_t>();
            if (auto meta = header.find("meta"); meta != header.end() && meta->is_object())
                recording.Header.Meta = *meta;
            sawHeader = true;
            continue;
        }
        if (recording.Complete) return fail("nothing may follow the end line");

        // Tested before the checkpoint case, because an end line may carry "h" as well.
        if (line.contains("end")) {
            // The count is optional, but when present it must match: an end line saying 3 after
            // two frames means a line was lost, and the file is refused.
            if (auto frames = line.find("frames"); frames != line.end()) {
                if (!frames->is_number_unsigned() ||
                    frames->get<std::uint64_t>() != recording.Frames.size())
                    return fail(fmt::format("the end line counts {} frames, the file holds {}",
                                            Dump(*frames), recording.Frames.size()));
            }
            if (line.contains("h")) {
                recording.FinalHash = ReadHash(line["h"]);
                if (!recording.FinalHash) return fail("\"h\" must be 16 hex digits");
            }
            recording.Complete = true;
            continue;
        }
        // A checkpoint belongs to the frame just before it: after two frames, the hash goes to
        // Frames[1].
        if (line.contains("h") && !line.contains("d")) {
            if (recording.Frames.empty()) return fail("a state hash before the first frame");
            recording.Frames.back().Hash = ReadHash(line["h"]);
            if (!recording.Frames.back().Hash) return fail("\"h\" must be 16 hex digits");
            continue;
        }
        RecordedFrame frame;
        if (std::string why = ReadFrame(line, frame); !why.empty()) return fail(why);
        recording.Frames.push_back(std::move(frame));
    }
    // Reached when the text is empty or holds only blank lines; other content without a header has
    // already failed above.
    if (!sawHeader)
        return Result<InputRecording>(
            DataError(std::string(sourceName), "", "empty, not a Clawline input recording"));
    // The cut-off warning travels with the usable recording, so a caller can have a value and
    // problems at once.
    return {std::move(recording), std::move(problems)};
}

Result<InputRecording> InputRecording::Load(const std::filesystem::path& file) {
    Result<std::string> text = FileReader::Read(file, MAX_FILE_BYTES, "cannot be opened");
    // A file that cannot be read passes on the reader's own errors, and nothing is parsed.
    if (!text) return text.Errors();
    return Parse(text.Value(), file.string());
}

std::string InputRecording::Describe(const DataError& error) {
    return error.File + ": " + error.Message;
}

} // namespace clawline
