/*
 * Keeps the preferences as one JSON object in memory, loaded from disk on first use and shared by
 * the whole process. Getters look a key up through Find and fall back to the caller's default when
 * it is absent or of the wrong kind. Setters and deletes change the object in memory, then write
 * the whole of it back through AtomicFile. A failed load or save is logged and never reported to
 * the caller.
 */
#include "platform/storage/Preferences.h"

#include "platform/core/Log.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/FileReader.h"
#include "platform/storage/JsonNesting.h"
#include "platform/storage/Storage.h"

#include <cmath>
#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <optional>

namespace clawline {

namespace {

using Json = nlohmann::ordered_json;

struct PrefsState {
    // Empty means not loaded yet, which differs from a loaded store that holds no keys.
    std::optional<Json> Values;
};

PrefsState& State() {
    static PrefsState state;
    return state;
}

std::filesystem::path FilePath() {
    return Storage::PersistentDataPath() / Preferences::FILE_NAME;
}

/// The stored values; an absent file is an empty store, not an error.
Result<Json> ReadValues(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return Json::object();
    Result<std::string> text = FileReader::Read(path, Preferences::MAX_FILE_BYTES);
    if (!text) return text.Errors();
    auto fail = [&](std::string message) {
        return Result<Json>(DataError(path.string(), "", std::move(message)));
    };
    if (int depth = JsonNestingDepth(text.Value()); depth > Preferences::MAX_NESTING)
        return fail(fmt::format("the file nests {} levels deep, more than {}", depth,
                                Preferences::MAX_NESTING));
    Json parsed = Json::parse(text.Value(), nullptr, false);
    if (parsed.is_discarded()) return fail("the file is not valid JSON");
    if (!parsed.is_object()) return fail(fmt::format("the file holds a {}", parsed.type_name()));
    // Keep only the kinds of value the store can hold; anything else is somebody's edit.
    Json values = Json::object();
    // Booleans, nulls, arrays and nested objects are dropped here without an error, so the next
    // write removes them from the file as well.
    for (auto& [key, value] : parsed.items())
        if (value.is_number() || value.is_string()) values[key] = value;
    return values;
}

// Every access goes through here, so the file is read at most once between reloads. After a failed
// read the empty object is kept, which stops later calls from reading and logging again.
Json& Values() {
    PrefsState& s = State();
    if (s.Values) return *s.Values;
    Result<Json> values = ReadValues(FilePath());
    if (values) {
        s.Values = std::move(values).Value();
        return *s.Values;
    }
    Log::Errorf("Preferences file {} is unreadable; starting with no preferences",
                FilePath().string());
    Log::Error(values.ErrorText());
    s.Values = Json::object();
    return *s.Values;
}

// Calling Values() here means a save right after Reload loads the file first instead of writing an
// empty store.
void WriteThrough() {
    std::string error;
    if (!AtomicFile::Write(FilePath(), Values().dump(), &error))
        Log::Errorf("Preferences could not be saved: {}", error);
}

// The pointer leads into the live store: use it before anything sets, deletes or reloads.
const Json* Find(std::string_view key) {
    Json& values = Values();
    auto it = values.find(std::string(key));
    return it == values.end() ? nullptr : &*it;
}

} // namespace

bool Preferences::HasKey(std::string_view key) {
    return Find(key) != nullptr;
}

// A number stored with a fraction part, such as 3.0, is not an integer here and gives the default.
// So does one outside 32 bits: 2147483648 is one past INT32_MAX and is refused rather than cut
// down.
int Preferences::GetInt(std::string_view key, int defaultValue) {
    const Json* v = Find(key);
    if (!v || !v->is_number_integer()) return defaultValue;
    auto wide = v->get<long long>();
    if (wide < INT32_MIN || wide > INT32_MAX) return defaultValue;
    return static_cast<int>(wide);
}

// Integers are accepted too, so a value set with SetInt(key, 3) reads back as 3.0f.
float Preferences::GetFloat(std::string_view key, float defaultValue) {
    const Json* v = Find(key);
    if (!v || !v->is_number()) return defaultValue;
    auto value = v->get<double>();
    return std::isfinite(value) ? static_cast<float>(value) : defaultValue;
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) {
    const Json* v = Find(key);
    if (!v || !v->is_string()) return std::string(defaultValue);
    return v->get<std::string>();
}

void Preferences::SetInt(std::string_view key, int value) {
    Values()[std::string(key)] = value;
    WriteThrough();
}

void Preferences::SetFloat(std::string_view key, float value) {
    Values()[std::string(key)] = static_cast<double>(value);
    WriteThrough();
}

void Preferences::SetString(std::string_view key, std::string_view value) {
    Values()[std::string(key)] = std::string(value);
    WriteThrough();
}

void Preferences::DeleteKey(std::string_view key) {
    Values().erase(std::string(key));
    WriteThrough();
}

void Preferences::DeleteAll() {
    Values() = Json::object();
    WriteThrough();
}

void Preferences::Save() {
    WriteThrough();
}

// Nothing is read here; the next access finds the store empty and loads it from the current path.
void Preferences::Reload() {
    State().Values.reset();
}

} // namespace clawline
