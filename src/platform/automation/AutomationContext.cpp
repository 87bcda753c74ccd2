/*
 * Stores the callbacks that other layers register and turns a missing one into an empty result or
 * an error text, so a request handler can tell "not available" from a real answer. The setters
 * must run before the requests that need them, and state fields are computed again for each
 * "state" reply.
 */
#include "platform/automation/AutomationContext.h"

#include "platform/core/Assert.h"
#include "platform/scene/SceneNode.h"

#include <array>

namespace clawline {

namespace {

// The server's own fields of the "state" reply: a provider may not shadow them.
constexpr std::array<std::string_view, 8> RESERVED_STATE_FIELDS = {
    "ok", "id", "scene", "timeScale", "frame", "time", "realtime", "pointer"};

} // namespace

std::optional<ScreenSize> AutomationContext::GetScreenSize() const {
    // Calling an empty std::function would throw std::bad_function_call, so an unset provider
    // reads as no size.
    if (!_screenSize) return std::nullopt;
    return _screenSize();
}

void AutomationContext::AddScreenPositionResolver(ScreenPositionResolver resolver) {
    CLAW_ASSERT(resolver, "a screen position resolver needs a function");
    _resolvers.push_back(std::move(resolver));
}

std::optional<Vec3> AutomationContext::ScreenPositionOf(const SceneNode& node) const {
    for (const ScreenPositionResolver& resolve : _resolvers)
        if (std::optional<Vec3> p = resolve(node)) return p;
    // A resolver that answers ends the search, so the camera gets only nodes that none of them
    // claimed.
    if (_worldToScreen) return _worldToScreen(node.Position());
    return std::nullopt;
}

bool AutomationContext::Screenshot(const std::string& file, std::string& error) const {
    if (!_screenshot) {
        error = "screenshots need a window";
        return false;
    }
    return _screenshot(file, error);
}

void AutomationContext::AddStateField(std::string name, JsonProvider provider) {
    CLAW_ASSERT(provider, "a state field needs a function");
    for (std::string_view reserved : RESERVED_STATE_FIELDS)
        CLAW_ASSERT(name != reserved, "that state field is the server's own");
    CLAW_ASSERT(!HasStateField(name), "state fields need distinct names");
    _stateFields.push_back(Field{std::move(name), std::move(provider)});
}

bool AutomationContext::HasStateField(std::string_view name) const {
    for (const Field& f : _stateFields)
        if (f.Name == name) return true;
    return false;
}

void AutomationContext::FillState(nlohmann::ordered_json& reply) const {
    // Assigning to an existing key would replace its value, hence the name checks in
    // AddStateField.
    for (const Field& f : _stateFields)
        reply[f.Name] = f.Value();
}

} // namespace clawline
