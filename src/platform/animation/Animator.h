#pragma once

#include "platform/scene/Component.h"

#include <string>
#include <string_view>
#include <vector>

namespace clawline {

/// An animation controller: named bool, float and trigger parameters (addressed by name or by
/// the hash of the name), and the state last played. Rigs that pose themselves (the claw's)
/// derive from it; a body without a rig of its own keeps the values for whoever asks.
class Animator : public Component {
public:
    /// Room for the usual parameters at build time, so the first set of one during play does
    /// not grow the list.
    Animator() { _parameters.reserve(RESERVED_PARAMETERS); }
    static constexpr std::size_t RESERVED_PARAMETERS = 8;

    /// The id of a parameter name; the same name always gives the same id.
    static int StringToHash(std::string_view name);

    void SetFloat(int id, float value);
    float GetFloat(int id) const;
    void SetBool(int id, bool value) { SetFloat(id, value ? 1.0f : 0.0f); }
    bool GetBool(int id) const { return GetFloat(id) != 0.0f; }
    /// Stays set until a transition uses it or ResetTrigger clears it.
    void SetTrigger(int id) { SetFloat(id, 1.0f); }
    void ResetTrigger(int id) { SetFloat(id, 0.0f); }
    bool GetTrigger(int id) const { return GetBool(id); }

    void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
    bool GetTrigger(std::string_view name) const { return GetTrigger(StringToHash(name)); }

    /// Plays a state by name.
    virtual void Play(std::string_view stateName) { _currentState = std::string(stateName); }
    /// The state playing now.
    const std::string& CurrentState() const { return _currentState; }

    /// Keeps the playing state and the parameters while the component is disabled, instead of
    /// starting over from the default state when it is enabled again.
    bool KeepStateOnDisable = false;

protected:
    std::string _currentState;

private:
    struct Parameter {
        int Id = 0;
        float Value = 0.0f;
    };
    Parameter* Lookup(int id);
    const Parameter* Lookup(int id) const;

    std::vector<Parameter> _parameters; ///< a handful per controller: a list beats a map
};

} // namespace clawline
