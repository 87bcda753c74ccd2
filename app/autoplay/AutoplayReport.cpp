#include "autoplay/AutoplayReport.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace clawline {

namespace {

const char* OutcomeName(LevelResult::Outcome outcome) {
    switch (outcome) {
    case LevelResult::Outcome::Playing:
        return "playing";
    case LevelResult::Outcome::Won:
        return "won";
    case LevelResult::Outcome::Failed:
        return "failed";
    }
    return "playing";
}

/// The nearest-rank percentile of frame times: the least time at least `share` of the frames
/// stayed within.
float Percentile(std::vector<float> sorted, double share) {
    if (sorted.empty()) return 0.0f;
    std::sort(sorted.begin(), sorted.end());
    auto rank = static_cast<std::size_t>(std::ceil(share * static_cast<double>(sorted.size())));
    return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

/// Microseconds to one decimal: enough to read, and the report stays short.
double Rounded(float microseconds) {
    return std::round(static_cast<double>(microseconds) * 10.0) / 10.0;
}

nlohmann::ordered_json FrameCostJson(const std::vector<float>& micros) {
    const float most = micros.empty() ? 0.0f : *std::max_element(micros.begin(), micros.end());
    return {{"p50", Rounded(Percentile(micros, 0.50))},
            {"p99", Rounded(Percentile(micros, 0.99))},
            {"max", Rounded(most)}};
}

} // namespace

std::string LevelResult::Name() const {
    return fmt::format("{}:{}:{}", World + 1, Stage + 1, Level + 1);
}

void AutoplayReport::Track(const BotSight& sight) {
    if (_lastCurrency && _payee && sight.Currency != *_lastCurrency)
        _levels[*_payee].Coins += sight.Currency - *_lastCurrency;
    _lastCurrency = sight.Currency;

    if (!sight.Level || sight.Scene != "Game") return;
    const SeenLevel& level = *sight.Level;
    // A new load of the scene (a retry, the stage again) starts with fresh health; nothing was
    // lost there.
    if (level.Ref != _lastScene) {
        _lastHealth.reset();
        _lastScene = level.Ref;
    }
    int key = level.Total;
    if (_current != key) {
        // The running level number moves on only when the level before was won (or skipped,
        // which keeps the outcome the bot gave it).
        if (_current && key > *_current) {
            LevelResult& previous = _levels[*_current];
            if (!previous.Closed()) previous.Result = LevelResult::Outcome::Won;
        }
        _current = key;
        _lastHealth.reset();
    }
    auto [it, added] = _levels.try_emplace(key);
    LevelResult& entry = it->second;
    if (added) {
        entry.World = level.World;
        entry.Stage = level.Stage;
        entry.Level = level.Level;
        entry.Total = key;
    }
    if (!entry.Closed()) {
        ++entry.Frames;
        // An attempt starts when play starts on the level: the enemies coming on. Just after a
        // win the running number has moved on while the old level's enemies are still on, which
        // is no start. The first level of a scene is woken twice (the press on the menu, then
        // the first drag), which is still one attempt.
        std::string attempt = level.Ref + "/" + std::to_string(key);
        bool woke = level.EnemiesActivated && !_wasActivated;
        if (woke && _attemptOn != attempt) {
            _attemptOn = attempt;
            ++entry.Attempts;
            entry.Kills = 0;
            _payee = key;
        }
        if (level.EnemiesActivated) entry.Kills = std::max(entry.Kills, level.Kills);
        if (_lastHealth && sight.Health < *_lastHealth)
            entry.DamageTaken += *_lastHealth - sight.Health;
    }
    _lastHealth = sight.Health;
    _wasActivated = level.EnemiesActivated;
}

void AutoplayReport::Fail(const std::string& reason) {
    LevelResult* entry = Current();
    if (!entry || entry->Closed()) return;
    entry->Result = LevelResult::Outcome::Failed;
    entry->Reason = reason;
}

void AutoplayReport::CountFrame(double microseconds, std::uint64_t allocations) {
    LevelResult* entry = Current();
    if (!entry) return;
    entry->FrameMicroseconds.push_back(static_cast<float>(microseconds));
    entry->Allocations += allocations;
    entry->AllocatingFrames += allocations > 0;
    entry->MostFrameAllocations = std::max(entry->MostFrameAllocations, allocations);
}

LevelResult* AutoplayReport::Current() {
    if (!_current) return nullptr;
    auto it = _levels.find(*_current);
    return it == _levels.end() ? nullptr : &it->second;
}

int AutoplayReport::Closed() const {
    return Won() + Failed();
}

int AutoplayReport::Won() const {
    int n = 0;
    for (const auto& [key, entry] : _levels)
        n += entry.Result == LevelResult::Outcome::Won;
    return n;
}

int AutoplayReport::Failed() const {
    int n = 0;
    for (const auto& [key, entry] : _levels)
        n += entry.Result == LevelResult::Outcome::Failed;
    return n;
}

nlohmann::ordered_json AutoplayReport::ToJson() const {
    auto levels = nlohmann::ordered_json::array();
    int frames = 0, attempts = 0, kills = 0, damage = 0, coins = 0, allocatingFrames = 0;
    std::uint64_t allocations = 0, mostAllocations = 0;
    std::vector<float> micros;
    for (const auto& [key, entry] : _levels) {
        // A level the run ended on before it was ever started says nothing.
        if (entry.Attempts == 0 && !entry.Closed()) continue;
        nlohmann::ordered_json j{
            {"level", entry.Name()},      {"world", entry.World + 1},
            {"stage", entry.Stage + 1},   {"index", entry.Level + 1},
            {"total", entry.Total},       {"result", OutcomeName(entry.Result)},
            {"attempts", entry.Attempts}, {"frames", entry.Frames},
            {"kills", entry.Kills},       {"damageTaken", entry.DamageTaken},
            {"coins", entry.Coins}};
        if (!entry.Reason.empty()) j["reason"] = entry.Reason;
        j["frameMicroseconds"] = FrameCostJson(entry.FrameMicroseconds);
        j["allocations"] = entry.Allocations;
        j["allocatingFrames"] = entry.AllocatingFrames;
        j["mostFrameAllocations"] = entry.MostFrameAllocations;
        levels.push_back(std::move(j));
        micros.insert(micros.end(), entry.FrameMicroseconds.begin(), entry.FrameMicroseconds.end());
        allocations += entry.Allocations;
        allocatingFrames += entry.AllocatingFrames;
        mostAllocations = std::max(mostAllocations, entry.MostFrameAllocations);
        frames += entry.Frames;
        attempts += entry.Attempts;
        kills += entry.Kills;
        damage += entry.DamageTaken;
        coins += entry.Coins;
    }
    return {{"levels", std::move(levels)},
            {"won", Won()},
            {"failed", Failed()},
            {"attempts", attempts},
            {"frames", frames},
            {"kills", kills},
            {"damageTaken", damage},
            {"coins", coins},
            {"frameMicroseconds", FrameCostJson(micros)},
            {"allocations", allocations},
            {"allocatingFrames", allocatingFrames},
            {"mostFrameAllocations", mostAllocations}};
}

std::string AutoplayReport::Summary() const {
    nlohmann::ordered_json all = ToJson();
    int closed = Closed();
    int frames = all["frames"].get<int>();
    std::string failed;
    for (const auto& [key, entry] : _levels)
        if (entry.Result == LevelResult::Outcome::Failed)
            failed += (failed.empty() ? " (" : ", ") + entry.Name();
    if (!failed.empty()) failed += ")";
    const nlohmann::ordered_json& cost = all["frameMicroseconds"];
    return fmt::format("autoplay: {} of {} levels won, {} failed{}; {} attempts, {} frames ({} a "
                       "level), {} kills, {} damage taken, {} coins; frame p50 {} us, p99 {} us, "
                       "max {} us; {} allocations in {} frames",
                       Won(), closed, Failed(), failed, all["attempts"].get<int>(), frames,
                       closed > 0 ? frames / closed : 0, all["kills"].get<int>(),
                       all["damageTaken"].get<int>(), all["coins"].get<int>(),
                       cost["p50"].get<double>(), cost["p99"].get<double>(),
                       cost["max"].get<double>(), all["allocations"].get<std::uint64_t>(),
                       all["allocatingFrames"].get<int>());
}

} // namespace clawline
