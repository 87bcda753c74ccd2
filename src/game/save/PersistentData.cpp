/*
 * Keeps one live player record in memory and moves it to and from a JSON save file. The first
 * access loads it: the text passes size, nesting and syntax checks, then RecordReader takes it in
 * field by field and repairs what is out of bounds. Saving turns the record into text on the
 * calling thread and gives it to AtomicFile at once, or to the SaveWriter while background writing
 * is on. Failures of that writer are collected and logged by the next Save or Flush.
 */
#include "game/save/PersistentData.h"

#include "platform/core/Log.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/FileReader.h"
#include "platform/storage/JsonNesting.h"
#include "platform/storage/SaveWriter.h"
#include "platform/storage/Storage.h"

#include <cmath>
#include <exception>
#include <filesystem>
#include <fmt/format.h>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace clawline {

// Empty until Load fills it; Load and IsLoaded both go by that, so there is no separate loaded
// flag.
std::optional<clawline::PlayerData> PersistentData::_record;
// Null means saves are written on the calling thread: having a writer is itself the on state.
std::unique_ptr<SaveWriter> PersistentData::_writer;

namespace {

using Json = nlohmann::ordered_json;

// Empty until FilePath works the path out, and emptied again by ResetForTesting so that the next
// call works it out anew.
std::optional<std::string>& CachedPath() {
    static std::optional<std::string> path;
    return path;
}

/// Floats are written in their shortest exact form ("0.3", not "0.30000001192092896").
double ShortestDouble(float value) {
    // Widening 0.3f directly would carry its rounding error into the double and print it in full.
    // Going through the shortest text yields the double nearest to 0.3, which the JSON writer
    // prints as 0.3.
    return std::stod(fmt::format("{}", value));
}

/// Reads one record out of a parsed save file. Absent keys keep the record's defaults (older
/// files); a value of the wrong kind or out of its range is brought back to a sound value with a
/// problem naming the field, and everything else is kept.
class RecordReader final {
public:
    // Keeps references only, so the JSON object, the file name and the problem list must outlive
    // the reader.
    RecordReader(const Json& object, const std::string& file, std::vector<DataError>& problems)
        : _object(object), _file(file), _problems(problems) {}

    /// Whole number in min..max; past either end it is clamped.
    void Counter(const char* key, int& field, int min, int max) {
        // The nearest end keeps as much progress as the range allows: with 0..1000000000, a count
        // of 2000000000 becomes 1000000000 and -5 becomes 0.
        ReadInt(key, field, min, max, /*resetToDefault=*/false);
    }
    /// An index or a state in min..max; anything outside goes back to the default.
    void Index(const char* key, int& field, int min, int max) {
        // Clamping an index would pick an unrelated entry at the end of the range, so a
        // CurrentColor of 12 in 0..9 returns to 0 and not to 9.
        ReadInt(key, field, min, max, /*resetToDefault=*/true);
    }

    void Fraction(const char* key, float& field) {
        const Json* value = Find(key);
        if (!value) return;
        if (!value->is_number()) return WrongType(key, *value, fmt::format("{}", field));
        double d = value->get<double>();
        // Tested before the range, because NaN compares false with both ends and would slip
        // through the check below.
        if (!std::isfinite(d)) {
            Warn(key, "is not a finite number, using 0");
            field = 0;
            return;
        }
        if (d < 0 || d > 1) {
            double clamped = d < 0 ? 0.0 : 1.0;
            Warn(key, fmt::format("{} is outside 0..1, using {}", d, clamped));
            d = clamped;
        }
        field = static_cast<float>(d);
    }

    void Flag(const char* key, bool& field) {
        const Json* value = Find(key);
        if (!value) return;
        if (!value->is_boolean()) return WrongType(key, *value, field ? "true" : "false");
        field = value->get<bool>();
    }

    void Text(const char* key, std::string& field) {
        const Json* value = Find(key);
        if (!value) return;
        // A null is taken as an empty text without a problem, unlike a number or a list, which is
        // reported.
        if (value->is_null()) {
            field.clear();
            return;
        }
        if (!value->is_string()) return WrongType(key, *value, "an empty text");
        const auto& text = value->get_ref<const std::string&>();
        if (text.size() > PersistentData::MAX_TEXT) {
            Warn(key, fmt::format("is {} characters long, more than {}; using an empty text",
                                  text.size(), PersistentData::MAX_TEXT));
            field.clear();
            return;
        }
        field = text;
    }

    void Skin(const char* key, SkinType& field) {
        // Goes through an int because ReadInt works on ints. It starts as the field's current
        // skin, which is what an unknown number falls back to.
        int value = static_cast<int>(field);
        Index(key, value, 0, SKIN_TYPE_COUNT - 1);
        field = static_cast<SkinType>(value);
    }

    /// Owned skins: unknown values and repeats are dropped, and Default is always owned.
    void SkinList(const char* key, std::vector<SkinType>& field) {
        const Json* value = Find(key);
        if (!value) return;
        if (!value->is_array()) return WrongType(key, *value, "[0]");
        std::vector<SkinType> skins;
        bool seen[SKIN_TYPE_COUNT] = {};
        int dropped = 0;
        for (const Json& entry : *value) {
            std::optional<long long> number = WholeNumber(entry);
            // The range tests must come before seen is indexed, or a bad number would read outside
            // the array. With three or more skins, [0, 2, 2, -1] keeps 0 and 2 and counts two
            // dropped.
            if (!number || *number < 0 || *number >= SKIN_TYPE_COUNT || seen[*number]) {
                ++dropped;
                continue;
            }
            seen[*number] = true;
            skins.push_back(static_cast<SkinType>(*number));
        }
        if (dropped > 0)
            Warn(key, fmt::format("dropped {} entries that are not distinct skins 0..{}", dropped,
                                  SKIN_TYPE_COUNT - 1));
        // Covers an empty list as well, which ends up holding just the default skin.
        if (!seen[static_cast<int>(SkinType::Default)]) {
            Warn(key, "does not hold the default skin, adding it");
            skins.insert(skins.begin(), SkinType::Default);
        }
        field = std::move(skins);
    }

private:
    const Json* Find(const char* key) const {
        // Null tells the callers that the key is absent. The pointer leads into the parsed JSON
        // and is good only as long as that is.
        auto it = _object.find(key);
        return it == _object.end() ? nullptr : &*it;
    }

    void Warn(std::string_view field, std::string problem) {
        // LoadJson strips the first character of this path for its log line, so the leading slash
        // has to stay.
        _problems.emplace_back(_file, "/" + std::string(field), std::move(problem));
    }

    // Only reports: usedInstead goes into the message and the field itself is left alone, so
    // callers must pass what the field really ends up with.
    void WrongType(const char* key, const Json& value, std::string_view usedInstead) {
        Warn(key, fmt::format("holds a {} where a {} belongs, using {}", value.type_name(),
                              ExpectedType(key), usedInstead));
    }

    // A new field that is not a whole number needs its key here, or its message would ask for the
    // wrong kind.
    static std::string_view ExpectedType(std::string_view key) {
        if (key == "UnlockProgress") return "number";
        if (key == "UnlockedSkins") return "list of skins";
        if (key == "Vibrate") return "true or false";
        if (key == "LastLogin" || key == "InstallTime") return "text";
        return "whole number";
    }

    /// The value as a whole number, when it is one (integral floats included).
    static std::optional<long long> WholeNumber(const Json& value) {
        // The parser stores a number without a minus sign as unsigned, and is_number_integer is
        // true for those too. So -5 is taken here and 5 by the next test.
        if (value.is_number_integer() && !value.is_number_unsigned()) return value.get<long long>();
        if (value.is_number_unsigned()) {
            auto u = value.get<unsigned long long>();
            // Pinned to the largest signed value, since a plain cast would turn it negative and a
            // counter would then be clamped to its lower end.
            return u > static_cast<unsigned long long>(std::numeric_limits<long long>::max())
                       ? std::numeric_limits<long long>::max()
                       : static_cast<long long>(u);
        }
        if (value.is_number_float()) {
            double d = value.get<double>();
            // 3.0 passes as 3, while 3.5 gives no number at all.
            if (!std::isfinite(d) || std::trunc(d) != d) return std::nullopt;
            // Converting a double outside the range of long long is undefined, so anything this
            // near the limits is pinned before the cast.
            if (d >= 9.2e18) return std::numeric_limits<long long>::max();
            if (d <= -9.2e18) return std::numeric_limits<long long>::min();
            return static_cast<long long>(d);
        }
        return std::nullopt;
    }

    void ReadInt(const char* key, int& field, int min, int max, bool resetToDefault) {
        const Json* value = Find(key);
        if (!value) return;
        std::optional<long long> number = WholeNumber(*value);
        if (!number) {
            if (value->is_number())
                Warn(key, fmt::format("{} is not a whole number, using {}", value->dump(), field));
            else
                WrongType(key, *value, fmt::format("{}", field));
            return;
        }
        if (*number < min || *number > max) {
            // The field still holds its default here, because ParseRecord reads each key once into
            // a fresh record.
            int sound = resetToDefault ? field : (*number < min ? min : max);
            Warn(key, fmt::format("{} is outside {}..{}, using {}", *number, min, max, sound));
            field = sound;
            return;
        }
        // Both bounds are ints and the range test has passed, so the narrowing loses nothing.
        field = static_cast<int>(*number);
    }

    const Json& _object;
    const std::string& _file;
    std::vector<DataError>& _problems;
};

// Gives a lone error when the text holds no record, otherwise the record together with the
// problems repaired in it. Having problems therefore does not mean having no record.
Result<clawline::PlayerData> ParseRecord(const std::string& text, const std::string& file) {
    auto fail = [&](std::string message) {
        return Result<clawline::PlayerData>(DataError(file, "", std::move(message)));
    };
    // Size and depth are judged on the raw text, so an outsized or deeply nested file is refused
    // before a tree is built from it.
    if (text.size() > PersistentData::MAX_FILE_BYTES)
        return fail(fmt::format("the file is {} bytes long, more than {}", text.size(),
                                PersistentData::MAX_FILE_BYTES));
    if (int depth = JsonNestingDepth(text); depth > PersistentData::MAX_NESTING)
        return fail(fmt::format("the file nests {} levels deep, more than {}", depth,
                                PersistentData::MAX_NESTING));
    Json json;
    try {
        json = Json::parse(text);
    } catch (const Json::exception& e) {
        return fail(e.what());
    }
    // A bare number or list is valid JSON too, but has no keys to look up.
    if (!json.is_object())
        return fail(fmt::format("the file holds a {}, not a record", json.type_name()));

    clawline::PlayerData data;
    const int maxCount = PersistentData::MAX_COUNTER;
    std::vector<DataError> problems;
    RecordReader r(json, file, problems);
    r.Counter("LaunchCount", data.LaunchCount, 0, maxCount);
    r.Fraction("UnlockProgress", data.UnlockProgress);
    r.Skin("CurrentSkin", data.CurrentSkin);
    r.SkinList("UnlockedSkins", data.UnlockedSkins);
    r.Counter("ColorsSwitched", data.ColorsSwitched, 0, maxCount);
    r.Index("CurrentColor", data.CurrentColor, 0, clawline::PlayerData::COLOR_COUNT - 1);
    // The range begins at 1, so a saved 0 goes back to the full health of a fresh record and is
    // not raised to 1.
    r.Index("CurrentHealth", data.CurrentHealth, 1, clawline::PlayerData::MAX_HEALTH);
    r.Counter("CurrentKills", data.CurrentKills, 0, maxCount);
    r.Index("CurrentWorld", data.CurrentWorld, 0, maxCount);
    r.Counter("TotalLevel", data.TotalLevel, 0, maxCount);
    r.Counter("TotalStage", data.TotalStage, 0, maxCount);
    r.Index("CurrentLevel", data.CurrentLevel, 0, maxCount);
    r.Index("CurrentStage", data.CurrentStage, 0, maxCount);
    r.Counter("LevelAttempt", data.LevelAttempt, 0, maxCount);
    r.Counter("Currency", data.Currency, 0, PersistentData::MAX_CURRENCY);
    r.Counter("LaunchPower", data.LaunchPower, 0, maxCount);
    r.Flag("Vibrate", data.Vibrate);
    r.Text("LastLogin", data.LastLogin);
    r.Text("InstallTime", data.InstallTime);
    r.Counter("RewardedWatched", data.RewardedWatched, 0, maxCount);
    return {std::move(data), std::move(problems)};
}

} // namespace

const std::string& PersistentData::FilePath() {
    std::optional<std::string>& path = CachedPath();
    if (!path) path = Storage::PersistentDataPath().string() + "/" + std::string(FILE_NAME);
    return *path;
}

void PersistentData::ResetForTesting() {
    // First, so that saves still queued land before the record and the path are forgotten.
    WriteInBackground(false);
    _record.reset();
    _keepFile = false;
    CachedPath().reset();
}

clawline::PlayerData& PersistentData::PlayerData() {
    // Guarantees that the optional below is filled. The reference returned stays good until
    // ResetForTesting clears the record.
    Load();
    return *_record;
}

void PersistentData::Load() {
    if (_record) return;
    std::error_code ec;
    if (std::filesystem::exists(FilePath(), ec)) LoadJson();
    if (!_record) {
        // The record has to exist before Save, which logs a failure when there is none.
        _record.emplace();
        Save();
    }
}

Result<clawline::PlayerData> PersistentData::ReadFile(const std::string& path) {
    Result<std::string> text = FileReader::Read(path, MAX_FILE_BYTES, "the file cannot be read");
    if (!text) return text.Errors();
    return ParseRecord(text.Value(), path);
}

// Fills _record only on success; after a failure it stays empty, and Load sees that.
void PersistentData::LoadJson() {
    Result<clawline::PlayerData> record = ReadFile(FilePath());
    if (!record) {
        Log::Error("Failed to read JSON at filePath: " + FilePath());
        for (const DataError& error : record.Errors())
            Log::Error(error.Message);
        return;
    }
    // Each problem is a field brought back to a sound value; the record itself is usable.
    for (const DataError& problem : record.Errors())
        Log::Warning(
            fmt::format("[PersistentData] {}: {}", problem.Path.substr(1), problem.Message));
    // Moved out last, because the loop above still reads the problems of the same Result.
    _record = std::move(record).Value();
}

std::string PersistentData::ToJsonText(const clawline::PlayerData& data) {
    // This JSON type keeps the order of insertion, so the assignments below fix the key order.
    // Each name must match the one ParseRecord reads, or the field is saved but comes back as its
    // default.
    Json json;
    json["LaunchCount"] = data.LaunchCount;
    json["UnlockProgress"] = ShortestDouble(data.UnlockProgress);
    // Skins are stored by number, so renumbering SkinType would change what existing saves mean.
    json["CurrentSkin"] = static_cast<int>(data.CurrentSkin);
    Json skins = Json::array();
    for (SkinType skin : data.UnlockedSkins)
        skins.push_back(static_cast<int>(skin));
    json["UnlockedSkins"] = std::move(skins);
    json["ColorsSwitched"] = data.ColorsSwitched;
    json["CurrentColor"] = data.CurrentColor;
    json["CurrentHealth"] = data.CurrentHealth;
    json["CurrentKills"] = data.CurrentKills;
    json["CurrentWorld"] = data.CurrentWorld;
    json["TotalLevel"] = data.TotalLevel;
    json["TotalStage"] = data.TotalStage;
    json["CurrentLevel"] = data.CurrentLevel;
    json["CurrentStage"] = data.CurrentStage;
    json["LevelAttempt"] = data.LevelAttempt;
    json["Currency"] = data.Currency;
    json["LaunchPower"] = data.LaunchPower;
    json["Vibrate"] = data.Vibrate;
    json["LastLogin"] = data.LastLogin;
    json["InstallTime"] = data.InstallTime;
    json["RewardedWatched"] = data.RewardedWatched;
    return json.dump();
}

void PersistentData::Save() {
    if (_writer) ReportWriterFailures();
    try {
        if (!_record) throw std::runtime_error("no player record has been loaded");
        // Comes before any text is made or handed over, so neither way of writing touches the
        // file.
        if (_keepFile) return;
        std::string text = ToJsonText(*_record);
        // The writer gets finished text and not the record, so play may go on changing the record
        // meanwhile.
        if (_writer) {
            _writer->Write(FilePath(), std::move(text));
            return;
        }
        std::string error;
        if (!AtomicFile::Write(FilePath(), text, &error)) throw std::runtime_error(error);
    } catch (const std::exception& e) {
        // The failure ends as a log line; callers get no result to check.
        ReportFailure(e.what());
    }
}

void PersistentData::WriteInBackground(bool on) {
    // Asking for the state already in force does nothing, so a second call with true keeps the
    // writer and its queue.
    if (on == (_writer != nullptr)) return;
    if (on) {
        _writer = std::make_unique<SaveWriter>();
        return;
    }
    // Needs the writer still alive: it waits for the queue and logs the failures that the writer
    // holds.
    Flush();
    _writer.reset();
}

void PersistentData::Flush() {
    if (!_writer) return;
    // Waiting comes before collecting, or a failure of the last save would be missed.
    _writer->Flush();
    ReportWriterFailures();
}

void PersistentData::ReportFailure(const std::string& reason) {
    Log::Error(std::string("Unable to save data!\nException: ") + reason);
}

// The writer's thread only keeps its failures; they are logged here, on the main thread, where
// the log's listeners (the on-screen console among them) may run.
void PersistentData::ReportWriterFailures() {
    // Needs a writer; Save and Flush both test for one before calling.
    for (const std::string& reason : _writer->TakeErrors())
        ReportFailure(reason);
}

} // namespace clawline
