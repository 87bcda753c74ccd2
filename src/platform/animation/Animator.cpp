/*
 * Keeps parameters in a list searched by id; the first set adds an entry and later ones overwrite
 * it. A parameter never set reads as 0, which is false for a bool or trigger.
 */
#include "platform/animation/Animator.h"

#include <cstdint>

namespace clawline {

int Animator::StringToHash(std::string_view name) {
    std::uint32_t hash = 2166136261u;
    for (char c : name) {
        // FNV-1a in unsigned arithmetic, where overflow wraps; the cast keeps characters above 127
        // from sign-extending.
        hash ^= static_cast<std::uint8_t>(c);
        hash *= 16777619u;
    }
    return static_cast<int>(hash);
}

Animator::Parameter* Animator::Lookup(int id) {
    for (Parameter& p : _parameters)
        if (p.Id == id) return &p;
    return nullptr;
}

const Animator::Parameter* Animator::Lookup(int id) const {
    for (const Parameter& p : _parameters)
        if (p.Id == id) return &p;
    return nullptr;
}

void Animator::SetFloat(int id, float value) {
    if (Parameter* p = Lookup(id)) {
        p->Value = value;
        return;
    }
    _parameters.push_back({id, value});
}

float Animator::GetFloat(int id) const {
    const Parameter* p = Lookup(id);
    return p ? p->Value : 0.0f;
}

} // namespace clawline
