/*
 * Tracks which members of one JSON object have been asked for, so that a last pass can name a key
 * nobody read. Finish belongs after all the Get, Require and Read calls, since a key still to be
 * read would count as unknown. Problems leave as LevelValue::Problem exceptions.
 */
#include "game/levels/LevelRecordReader.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace clawline {

LevelRecordReader::LevelRecordReader(const LevelValue& value) : _value(value) {
    if (!value.Raw().is_object())
        value.Fail(fmt::format("expected an object, found {}", value.Raw().type_name()));
}

std::optional<LevelValue> LevelRecordReader::Get(std::string_view key) {
    const LevelValue::Json& object = _value.Raw();
    auto it = object.find(key);
    if (it == object.end()) return std::nullopt;
    _read.insert(std::string(key));
    return LevelValue(*it, PathOf(key), _value.GroupDepth());
}

LevelValue LevelRecordReader::Require(std::string_view key) {
    std::optional<LevelValue> value = Get(key);
    if (!value) _value.Fail(fmt::format("missing \"{}\"", key));
    // Fail throws, so the value is present from here on.
    return *value;
}

void LevelRecordReader::Fail(std::string_view key, const std::string& message) const {
    throw LevelValue::Problem(PathOf(key), message);
}

void LevelRecordReader::Finish() const {
    const LevelValue::Json& object = _value.Raw();
    for (auto it = object.begin(); it != object.end(); ++it)
        if (!_read.count(it.key())) Fail(it.key(), "unknown key");
}

} // namespace clawline
