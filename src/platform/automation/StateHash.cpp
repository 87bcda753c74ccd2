/*
 * Folds the engine's state into one 64-bit number. Compute settles lazy state, then feeds clocks,
 * random state, pointer, scenes and the node tree to a single hasher, and lets the registered
 * providers add theirs last. The order of the values is part of the result, so moving, adding or
 * removing one changes the hash and stored recordings no longer match.
 */
#include "platform/automation/StateHash.h"

#include "platform/core/Assert.h"
#include "platform/core/Random.h"
#include "platform/engine/Engine.h"

#include <charconv>
#include <fmt/format.h>

namespace clawline {

namespace {

void HashVec3(Fnv1a& h, Vec3 v) {
    h.AddFloat(v.x);
    h.AddFloat(v.y);
    h.AddFloat(v.z);
}

// Local values only: the world pose follows from them, and reading it would refresh caches.
void HashNode(Fnv1a& h, const SceneNode& node) {
    h.AddString(node.Name());
    h.AddString(node.Tag());
    h.AddI64(node.Layer());
    h.AddBool(node.ActiveSelf());
    h.AddBool(node.SurvivesLoad());
    HashVec3(h, node.LocalPosition());
    Quat q = node.LocalRotation();
    h.AddFloat(q.x);
    h.AddFloat(q.y);
    h.AddFloat(q.z);
    h.AddFloat(q.w);
    HashVec3(h, node.LocalScale());
    // Counts go in ahead of the lists to keep different shapes apart: a chain of three nodes gives
    // child counts 1, 1, 0, while a parent with two children gives 2, 0, 0.
    h.AddU64(node.Components().size());
    for (const auto& component : node.Components()) {
        h.AddString(component->TypeName());
        h.AddBool(component->Enabled());
    }
    h.AddU64(node.ChildCount());
    for (const SceneNode* child : node.Children())
        HashNode(h, *child);
}

} // namespace

void StateHash::AddProvider(std::string name, Provider provider) {
    // Both checks are compiled out under NDEBUG, so callers must keep to these rules themselves.
    CLAW_ASSERT(provider, "a state hash provider needs a function");
    CLAW_ASSERT(!HasProvider(name), "state hash providers need distinct names");
    _providers.push_back(Entry{std::move(name), std::move(provider)});
}

void StateHash::AddJsonProvider(std::string name, JsonProvider provider) {
    // Checked here because the lambda below is never empty, so AddProvider could not notice a
    // missing function inside it.
    CLAW_ASSERT(provider, "a state hash provider needs a function");
    AddProvider(std::move(name), [provider = std::move(provider)](Fnv1a& h) {
        // Bytes that are not valid UTF-8 are replaced instead of making dump throw. The JSON type
        // keeps insertion order, so the order in which members are added affects the hash.
        h.AddString(
            provider().dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
    });
}

bool StateHash::HasProvider(std::string_view name) const {
    for (const Entry& e : _providers)
        if (e.Name == name) return true;
    return false;
}

std::uint64_t StateHash::Compute() const {
    // Must come before the first read, or values worked out late would depend on whether something
    // else had asked for them.
    if (_settle) _settle();
    Fnv1a h;
    const Clock& clock = _engine.GetClock();
    h.AddU64(clock.FrameCount);
    h.AddDouble(clock.GameTime);
    h.AddDouble(clock.RealTime);
    h.AddDouble(clock.FixedTime);
    h.AddFloat(clock.TimeScale);
    h.AddU64(Random::State());

    const InputState& input = _engine.GetInput();
    h.AddBool(input.PointerHeld());
    h.AddFloat(input.PointerPosition().x);
    h.AddFloat(input.PointerPosition().y);

    h.AddString(_engine.Scenes().ActiveSceneName());
    h.AddBool(_engine.Scenes().Loading());

    const auto& roots = _engine.GetScene().Roots();
    h.AddU64(roots.size());
    for (const SceneNode* root : roots)
        HashNode(h, *root);

    for (const Entry& e : _providers) {
        // The name is hashed too, so renaming a provider changes the result even when its data is
        // the same.
        h.AddString(e.Name);
        e.Hash(h);
    }
    return h.Value();
}

std::string StateHash::ToHex(std::uint64_t hash) {
    // Padded with zeros to the full width FromHex insists on: 255 becomes 00000000000000ff.
    return fmt::format("{:016x}", hash);
}

std::optional<std::uint64_t> StateHash::FromHex(std::string_view text) {
    if (text.size() != 16) return std::nullopt;
    std::uint64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    // Parsing stops at the first character that is not a hex digit, so the end is compared to
    // reject text that is only partly a number. Upper-case digits are accepted.
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

} // namespace clawline
