#pragma once

#include "game/levels/LevelValue.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace clawline {

/// One key of a level record: its name, whether a file must give it, and how its value is read
/// into the record's member. A record type's keys are a list of these, read in order, so adding
/// a key is one line:
///
///     LevelField<EnemyDef>::Float("MoveSpeed", &EnemyDef::MoveSpeed, 0, 20),
///
/// The member's default (in the Def struct, or in the kind's row) stands when the key is absent.
template <typename Def> struct LevelField final {
    std::string_view Key;
    bool IsRequired = false;
    std::function<void(const LevelValue&, Def&)> Read;
    /// Checked right after the read; when it fails, Invalid is the message at the key's path.
    std::function<bool(const Def&)> Valid;
    std::string Invalid;

    /// The same field, which a file must give.
    LevelField Required() const {
        LevelField field = *this;
        field.IsRequired = true;
        return field;
    }
    /// The same field with a check of what was read.
    LevelField Check(std::function<bool(const Def&)> valid, std::string message) const {
        LevelField field = *this;
        field.Valid = std::move(valid);
        field.Invalid = std::move(message);
        return field;
    }

    static LevelField Custom(std::string_view key,
                             std::function<void(const LevelValue&, Def&)> read) {
        return {key, false, std::move(read), {}, {}};
    }
    static LevelField Float(std::string_view key, float Def::*member, double min, double max) {
        return Custom(key, [=](const LevelValue& v, Def& d) { d.*member = v.Float(min, max); });
    }
    static LevelField Int(std::string_view key, int Def::*member, int min, int max) {
        return Custom(key, [=](const LevelValue& v, Def& d) { d.*member = v.Int(min, max); });
    }
    static LevelField Bool(std::string_view key, bool Def::*member) {
        return Custom(key, [=](const LevelValue& v, Def& d) { d.*member = v.Bool(); });
    }
    static LevelField Text(std::string_view key, std::string Def::*member) {
        return Custom(key, [=](const LevelValue& v, Def& d) { d.*member = v.Text(); });
    }
    static LevelField Vector3(std::string_view key, Vec3 Def::*member,
                              double min = -LevelValue::MAX_COORD,
                              double max = LevelValue::MAX_COORD) {
        return Custom(key, [=](const LevelValue& v, Def& d) { d.*member = v.Vector3(min, max); });
    }
    static LevelField Vector2(std::string_view key, Vec2 Def::*member) {
        return Custom(key, [=](const LevelValue& v, Def& d) { d.*member = v.Vector2(); });
    }
    static LevelField TextList(std::string_view key, std::vector<std::string> Def::*member,
                               std::size_t min, std::size_t max) {
        return Custom(key, [=](const LevelValue& v, Def& d) {
            d.*member = v.List<std::string>(min, max, [](const LevelValue& t) { return t.Text(); });
        });
    }
    template <typename E, std::size_t N>
    static LevelField Choice(std::string_view key, E Def::*member,
                             const std::pair<std::string_view, E> (&names)[N]) {
        std::vector<std::pair<std::string_view, E>> choices(names, names + N);
        return Custom(key, [=](const LevelValue& v, Def& d) { d.*member = v.Choice(choices); });
    }
};

} // namespace clawline
