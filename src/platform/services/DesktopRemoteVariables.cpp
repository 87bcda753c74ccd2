/*
 * Answers string lookups from a JSON file that is loaded at most once. GetString asks Answer for
 * the values, and Answer returns null until the engine is running and the delay has passed, then
 * loads the file through Load and Parse and keeps the outcome. Every later lookup uses that kept
 * outcome, even when it is empty because loading failed.
 */
#include "platform/services/DesktopRemoteVariables.h"

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/storage/FileReader.h"
#include "platform/storage/JsonNesting.h"
#include "platform/storage/Storage.h"
#include "platform/time/Time.h"

#include <nlohmann/json.hpp>

namespace clawline {

Result<DesktopRemoteVariables::Values> DesktopRemoteVariables::Parse(std::string_view text,
                                                                     std::string_view source) {
    auto fail = [&](std::string message) {
        return Result<Values>(DataError(std::string(source), "", std::move(message)));
    };
    // Measured on the raw text, so a file that nests too deeply is turned away before the parser
    // builds anything from it.
    if (int depth = JsonNestingDepth(text); depth > MAX_NESTING)
        return fail(fmt::format("the file nests {} levels deep, more than {}", depth, MAX_NESTING));
    // With exceptions turned off, a syntax error comes back as a discarded value, which the next
    // line tests.
    auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded()) return fail("the file is not valid JSON");
    if (!json.is_object()) return fail(fmt::format("the file holds a {}", json.type_name()));
    Values values;
    std::vector<DataError> problems;
    for (auto& [key, value] : json.items()) {
        // A server sends text and the game parses what it needs; a number here would be a
        // guess at how the server writes it.
        if (!value.is_string()) {
            // The JSON pointer escapes the key, so a key "a/b" is reported as "/a~1b".
            problems.emplace_back(
                std::string(source), (nlohmann::json::json_pointer() / key).to_string(),
                fmt::format("the value is a {}, not a string", value.type_name()));
            continue;
        }
        values.emplace(key, value.get<std::string>());
    }
    return Result<Values>(std::move(values), std::move(problems));
}

Result<DesktopRemoteVariables::Values>
DesktopRemoteVariables::Load(const std::filesystem::path& file) {
    Result<std::string> text = FileReader::Read(file, MAX_FILE_BYTES);
    if (!text) return text.Errors();
    return Parse(text.Value(), file.string());
}

const DesktopRemoteVariables::Values* DesktopRemoteVariables::Answer() {
    if (_answer) return &*_answer;
    if (!Engine::HasCurrent() || Time::RealTimeSinceStart() < AnswerDelay) return nullptr;
    // Set to an empty answer before the file is touched, so each early return below is final and a
    // failure is neither retried nor logged again.
    _answer.emplace();
    std::filesystem::path file = File;
    if (file.empty()) {
        file = Storage::PersistentDataPath() / FILE_NAME;
        std::error_code ec;
        // Only the default file gets this check; a path set in File goes straight to Load, where a
        // failure is logged as an error.
        if (!std::filesystem::exists(file, ec)) {
            Log::Debugf("[Remote] no {}: the server sends nothing", file.string());
            return &*_answer;
        }
    }
    Result<Values> loaded = Load(file);
    if (!loaded) {
        Log::Error(
            fmt::format("The remote configuration {} cannot be used; it answers nothing:\n{}",
                        file.string(), loaded.ErrorText()));
        return &*_answer;
    }
    if (!loaded.IsOk())
        Log::Error(fmt::format("The remote configuration {} has values that are left out:\n{}",
                               file.string(), loaded.ErrorText()));
    _answer = std::move(loaded).Value();
    return &*_answer;
}

std::string DesktopRemoteVariables::GetString(std::string_view key, std::string_view defaultValue) {
    const Values* answer = Answer();
    // Without an answer the iterator is only a placeholder; the test of answer on the next line
    // keeps it from being compared.
    auto it = answer ? answer->find(key) : Values::const_iterator();
    bool found = answer && it != answer->end();
    std::string value = found ? it->second : std::string(defaultValue);
    Log::Debugf("[Remote] {} = \"{}\"{}", key, value,
                answer ? (found ? "" : " (default)") : " (no answer yet)");
    return value;
}

} // namespace clawline
