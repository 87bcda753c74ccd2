#pragma once

#include "game/levels/LevelField.h"
#include "game/levels/LevelValue.h"

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace clawline {

/// The members of one object in a level file, each read once; a key that nothing read is nearly
/// always a typo, and Finish reports it.
class LevelRecordReader final {
public:
    /// Fails unless the value is an object.
    explicit LevelRecordReader(const LevelValue& value);

    /// The member, marked as read; nothing when it is absent.
    std::optional<LevelValue> Get(std::string_view key);
    /// The member, marked as read; fails with "missing" when it is absent.
    LevelValue Require(std::string_view key);
    std::string PathOf(std::string_view key) const { return LevelValue::Child(Path(), key); }
    const std::string& Path() const { return _value.Path(); }

    /// Each field in order into the record; the first problem ends the reading.
    template <typename Def> void Read(const std::vector<LevelField<Def>>& fields, Def& def) {
        for (const LevelField<Def>& field : fields) {
            std::optional<LevelValue> value =
                field.IsRequired ? std::optional<LevelValue>(Require(field.Key)) : Get(field.Key);
            if (!value) continue;
            field.Read(*value, def);
            if (field.Valid && !field.Valid(def)) value->Fail(field.Invalid);
        }
    }

    /// A problem at the key's path, whether or not the record holds the key.
    [[noreturn]] void Fail(std::string_view key, const std::string& message) const;
    /// Reports the first key that nothing read.
    void Finish() const;

private:
    LevelValue _value;
    std::set<std::string, std::less<>> _read;
};

} // namespace clawline
