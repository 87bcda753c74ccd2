/*
 * Checks the type and range of one JSON value before converting it, and throws a Problem with the
 * value's path when a check fails. Vectors and lists reach their entries through Item, which adds
 * the index to the path, so an error names the exact entry. The JSON is held by pointer, so the
 * parsed document must outlive the LevelValues that refer to it.
 */
#include "game/levels/LevelValue.h"

#include <cctype>
#include <cmath>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace clawline {

LevelValue::LevelValue(const Json& json, std::string path, int groupDepth)
    : _json(&json), _path(std::move(path)), _groupDepth(groupDepth) {}

void LevelValue::Fail(const std::string& message) const {
    throw Problem(_path, message);
}

std::string LevelValue::Child(const std::string& path, std::string_view key) {
    std::string out = path + "/";
    // "/" separates the steps of a pointer and "~" starts an escape, so key "a/b~c" below "/x"
    // gives "/x/a~1b~0c". Going character by character keeps an escape just written from being
    // escaped again.
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

std::string LevelValue::Child(const std::string& path, std::size_t index) {
    return path + "/" + std::to_string(index);
}

double LevelValue::Number(double min, double max) const {
    const Json& v = *_json;
    if (!v.is_number()) Fail(fmt::format("expected a number, found {}", v.type_name()));
    double d = v.get<double>();
    // NaN compares false with both bounds and would slip through them, hence the separate finite
    // test.
    if (!std::isfinite(d) || d < min || d > max)
        Fail(fmt::format("{} is outside {}..{}", v.dump(), min, max));
    return d;
}

float LevelValue::Float(double min, double max) const {
    return static_cast<float>(Number(min, max));
}

int LevelValue::Int(int min, int max) const {
    double d = Number(min, max);
    // 3.0 passes and 3.5 fails. The range is already checked against int bounds, so the cast below
    // cannot overflow.
    if (std::trunc(d) != d) Fail(fmt::format("{} is not a whole number", _json->dump()));
    return static_cast<int>(d);
}

bool LevelValue::Bool() const {
    if (!_json->is_boolean())
        Fail(fmt::format("expected true or false, found {}", _json->type_name()));
    return _json->get<bool>();
}

std::string LevelValue::Text() const {
    if (!_json->is_string()) Fail(fmt::format("expected a text, found {}", _json->type_name()));
    // Taken by reference, so an overlong text is refused before it is copied.
    const auto& s = _json->get_ref<const std::string&>();
    if (s.size() > MAX_TEXT) Fail(fmt::format("text longer than {} characters", MAX_TEXT));
    return s;
}

Vec3 LevelValue::Vector3(double min, double max) const {
    const Json& v = *_json;
    if (!v.is_array() || v.size() != 3)
        Fail(fmt::format("expected [x, y, z], found {}", v.is_array()
                                                             ? fmt::format("{} numbers", v.size())
                                                             : std::string(v.type_name())));
    // Braces evaluate left to right, so with several bad components the first one is reported.
    return {Item(0).Float(min, max), Item(1).Float(min, max), Item(2).Float(min, max)};
}

Vec2 LevelValue::Vector2() const {
    if (!_json->is_array() || _json->size() != 2) Fail("expected [x, y]");
    return {Item(0).Float(-100, 100), Item(1).Float(-100, 100)};
}

ColorRGBA LevelValue::Colour() const {
    std::string s = Text();
    bool ok = s.size() == 7 || s.size() == 9;
    // The length test comes first, so s[0] exists; the loop then stops at the first character that
    // is not a hex digit.
    ok = ok && s[0] == '#';
    for (std::size_t i = 1; ok && i < s.size(); ++i)
        ok = std::isxdigit(static_cast<unsigned char>(s[i]));
    if (!ok) Fail(fmt::format("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found \"{}\"", s));
    // The digits are verified by now, so stoi cannot throw. "#FF8000" gives 255, 128 and 0, with
    // alpha 255 because it has no fourth pair.
    auto byte = [&](std::size_t at) {
        return static_cast<std::uint8_t>(std::stoi(s.substr(at, 2), nullptr, 16));
    };
    return ColorRGBA::FromBytes(byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 255);
}

LevelValue LevelValue::Item(std::size_t index) const {
    // Indexing a const array does no bounds check, so the size must be tested beforehand, as
    // Vector2, Vector3 and List do.
    return LevelValue((*_json)[index], Child(_path, index), _groupDepth);
}

std::size_t LevelValue::ListSize(std::size_t min, std::size_t max) const {
    if (!_json->is_array()) Fail(fmt::format("expected a list, found {}", _json->type_name()));
    std::size_t size = _json->size();
    if (size < min || size > max)
        Fail(fmt::format("holds {} entries; {}..{} are allowed", size, min, max));
    return size;
}

void LevelValue::FailUnknown(const std::string& text,
                             const std::vector<std::string_view>& known) const {
    std::string names;
    for (std::string_view name : known)
        names += (names.empty() ? "" : ", ") + std::string(name);
    Fail(fmt::format("unknown value \"{}\" (known: {})", text, names));
}

} // namespace clawline
