#pragma once

#include "platform/core/ColorRGBA.h"
#include "platform/core/Vec2.h"
#include "platform/core/Vec3.h"

#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace clawline {

/// A value in a level file with the JSON pointer it stands at, read as what a record needs. Every
/// read checks type and range; the first wrong value ends the reading of the unit it is in (a
/// stage, or a world's own fields) and the loader reports it with its file and this path.
class LevelValue final {
public:
    using Json = nlohmann::ordered_json;

    /// What a read found wrong, and where. Thrown by the reads and caught by the loader at the end
    /// of each unit: it never leaves the level loader.
    class Problem final : public std::runtime_error {
    public:
        Problem(std::string path, const std::string& message)
            : std::runtime_error(message), Path(std::move(path)) {}
        std::string Path;
    };

    /// Coordinates stay within a few kilometres: far enough for any stage, near enough for floats.
    static constexpr double MAX_COORD = 5000;
    static constexpr std::size_t MAX_TEXT = 200;

    /// `groupDepth`: how many prop groups hold the record this value belongs to.
    LevelValue(const Json& json, std::string path, int groupDepth = 0);

    const Json& Raw() const { return *_json; }
    const std::string& Path() const { return _path; }
    int GroupDepth() const { return _groupDepth; }
    /// The same value, read as part of a record one group deeper.
    LevelValue InGroup() const { return LevelValue(*_json, _path, _groupDepth + 1); }

    [[noreturn]] void Fail(const std::string& message) const;

    double Number(double min, double max) const;
    float Float(double min, double max) const;
    int Int(int min, int max) const;
    bool Bool() const;
    std::string Text() const;
    Vec3 Vector3(double min = -MAX_COORD, double max = MAX_COORD) const;
    Vec2 Vector2() const;
    /// "#RRGGBB" or "#RRGGBBAA".
    ColorRGBA Colour() const;

    /// One of the names, as its value; any other text is reported with the names known.
    template <typename E, std::size_t N>
    E Choice(const std::pair<std::string_view, E> (&names)[N]) const {
        return Choice(std::vector<std::pair<std::string_view, E>>(names, names + N));
    }
    template <typename E> E Choice(const std::vector<std::pair<std::string_view, E>>& names) const {
        std::string text = Text();
        for (const auto& [name, value] : names)
            if (name == text) return value;
        std::vector<std::string_view> known;
        for (const auto& [name, value] : names)
            known.push_back(name);
        FailUnknown(text, known);
    }

    /// A list of min..max entries, each read by `read(const LevelValue&)`.
    template <typename T, typename Read>
    std::vector<T> List(std::size_t min, std::size_t max, Read read) const {
        std::size_t count = ListSize(min, max);
        std::vector<T> out;
        out.reserve(count);
        for (std::size_t i = 0; i < count; ++i)
            out.push_back(read(Item(i)));
        return out;
    }

    /// The entry at index of a list.
    LevelValue Item(std::size_t index) const;

    /// A JSON pointer one step below path: the member key, escaped as pointers need.
    static std::string Child(const std::string& path, std::string_view key);
    static std::string Child(const std::string& path, std::size_t index);

private:
    std::size_t ListSize(std::size_t min, std::size_t max) const;
    [[noreturn]] void FailUnknown(const std::string& text,
                                  const std::vector<std::string_view>& known) const;

    const Json* _json;
    std::string _path;
    int _groupDepth;
};

} // namespace clawline
