#pragma once

#include "platform/core/Assert.h"
#include "platform/core/DataError.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace clawline {

/// What a reader of outside data returns: a value, a list of errors, or both (a usable value
/// read past some problems, e.g. a catalogue with one broken stage skipped). Readers never throw
/// across a module boundary; they return this and the caller logs and falls back.
template <typename T> class Result final {
public:
    /// Success.
    Result(T value) : _value(std::move(value)) {}
    /// Failure with one error.
    Result(DataError error) { _errors.push_back(std::move(error)); }
    /// Failure with every error found.
    Result(std::vector<DataError> errors) : _errors(std::move(errors)) {
        CLAW_ASSERT(!_errors.empty(), "a failed result needs at least one error");
    }
    /// A value read past problems: usable, but the problems must still be reported.
    Result(T value, std::vector<DataError> problems)
        : _value(std::move(value)), _errors(std::move(problems)) {}

    /// True with a value and no problems at all.
    bool IsOk() const { return _value.has_value() && _errors.empty(); }
    bool HasValue() const { return _value.has_value(); }
    explicit operator bool() const { return HasValue(); }

    T& Value() & {
        CLAW_ASSERT(_value.has_value(), "Value() of a failed result");
        return *_value;
    }
    const T& Value() const& {
        CLAW_ASSERT(_value.has_value(), "Value() of a failed result");
        return *_value;
    }
    T&& Value() && {
        CLAW_ASSERT(_value.has_value(), "Value() of a failed result");
        return std::move(*_value);
    }
    /// The value, or fallback when there is none.
    T ValueOr(T fallback) const& { return _value ? *_value : std::move(fallback); }

    const std::vector<DataError>& Errors() const { return _errors; }
    /// Every error as its "file: path: message" line, joined by newlines.
    std::string ErrorText() const {
        std::string text;
        for (const DataError& error : _errors) {
            if (!text.empty()) text += '\n';
            text += error.ToString();
        }
        return text;
    }

private:
    std::optional<T> _value;
    std::vector<DataError> _errors;
};

/// A Result for operations that produce no value, only success or errors.
struct Success {};
using Status = Result<Success>;

} // namespace clawline
