#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace clawline {

/// The facial expressions an enemy can show; None shows nothing new.
enum class EFaceAnimName {
    Idle = 0,
    Fear = 1,
    Pain = 2,
    Unconscious = 3,
    Sleeping = 4,
    Angry = 5,
    Reckless = 6,
    Fever = 7,
    Tearful = 8,
    Scream = 9,
    Relaxed = 10,
    HearthEye = 11,
    None = 12,
};

inline constexpr std::array<std::string_view, 13> FACE_ANIM_NAMES = {
    "Idle",  "Fear",    "Pain",   "Unconscious", "Sleeping",  "Angry", "Reckless",
    "Fever", "Tearful", "Scream", "Relaxed",     "HearthEye", "None"};

/// The enumerator's name ("Angry").
inline std::string_view FaceAnimName(EFaceAnimName face) {
    auto index = static_cast<std::size_t>(face);
    return index < FACE_ANIM_NAMES.size() ? FACE_ANIM_NAMES[index] : std::string_view("None");
}

/// The expression of that name, or nothing for an unknown name.
inline std::optional<EFaceAnimName> ParseFaceAnimName(std::string_view name) {
    for (std::size_t i = 0; i < FACE_ANIM_NAMES.size(); ++i)
        if (FACE_ANIM_NAMES[i] == name) return static_cast<EFaceAnimName>(i);
    return std::nullopt;
}

} // namespace clawline
