/*
 * Turns frame-by-frame sightings into a ledger per level and, at the end, into JSON and one
 * summary line. Track picks the current level and updates its figures; CountFrame and Fail act on
 * the level Track last picked, so they do nothing until it has seen one. Entries sit in a map
 * ordered by running level number, which lets Settle condense old levels from the front. ToJson
 * merges settled and unsettled frame times into the run's figures, and Summary formats what ToJson
 * returns, so both give the same totals.
 */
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
    // Reached only by a value outside the enumerators; with no default case, a compiler can warn
    // when a new outcome has no name here.
    return "playing";
}

nlohmann::ordered_json FrameCostJson(double p50, double p99, double most) {
    return {{"p50", p50}, {"p99", p99}, {"max", most}};
}

nlohmann::ordered_json FrameCostJson(const FrameTimes& times) {
    return FrameCostJson(times.Percentile(0.50), times.Percentile(0.99), times.Max());
}

FrameTimes TimesOf(const std::vector<float>& micros) {
    FrameTimes times;
    times.Add(micros);
    return times;
}

} // namespace

// World 0, Stage 2, Level 4 reads "1:3:5".
std::string LevelResult::Name() const {
    return fmt::format("{}:{}:{}", World + 1, Stage + 1, Level + 1);
}

void AutoplayReport::Track(const BotSight& sight) {
    // Compared before the scene check below, so changes outside play count too. Spending counts as
    // negative: going from 100 to 70 adds -30. Nothing is credited until there is both an earlier
    // reading and a started level.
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
    // A number that falls closes nothing: going from 5 to 6 marks 5 won, going from 5 to 3 leaves
    // 5 open to be played again.
    if (_current != key) {
        // The running level number moves on only when the level before was won (or skipped,
        // which keeps the outcome the bot gave it).
        if (_current && key > *_current) {
            LevelResult& previous = _levels[*_current];
            if (!previous.Closed()) previous.Result = LevelResult::Outcome::Won;
        }
        _current = key;
        // Health read on the level before is no baseline for this one; a drop across the change
        // would be charged to the new level.
        _lastHealth.reset();
        Settle(key);
    }
    // An entry from an earlier visit is kept, so a level played again adds to its old figures.
    auto [it, added] = _levels.try_emplace(key);
    LevelResult& entry = it->second;
    if (added) {
        entry.World = level.World;
        entry.Stage = level.Stage;
        entry.Level = level.Level;
        entry.Total = key;
    }
    // Once closed, a level gains no more frames, attempts, kills or damage, even if play returns
    // to it.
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
            // Starting from 0 also drops any count read before play began. Damage is not reset, so
            // it adds up over all attempts.
            entry.Kills = 0;
            _payee = key;
        }
        if (level.EnemiesActivated) entry.Kills = std::max(entry.Kills, level.Kills);
        // Only falls count: readings of 5, 3, 4, 2 give 2 + 2 = 4 damage, and the rise to 4 is
        // ignored.
        if (_lastHealth && sight.Health < *_lastHealth)
            entry.DamageTaken += *_lastHealth - sight.Health;
    }
    // Kept up to date for closed levels too, so the next comparison is with the frame just read.
    _lastHealth = sight.Health;
    _wasActivated = level.EnemiesActivated;
}

void AutoplayReport::Fail(const std::string& reason) {
    LevelResult* entry = Current();
    // A won level cannot turn into a failed one, and the first reason given stands.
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

void AutoplayReport::Settle(int current) {
    for (auto& [key, entry] : _levels) {
        // Keys ascend, so the first level still within reach ends the walk. With current at 12,
        // level 3 is settled (3 + 8 = 11) and level 4 is not (4 + 8 = 12).
        if (key + LevelResult::REVISIT_SPAN >= current) break;
        // A settled level's list is empty by now; summing it again would overwrite its Cost.
        if (entry.Cost) continue;
        FrameTimes times = TimesOf(entry.FrameMicroseconds);
        entry.Cost = {times.Percentile(0.50), times.Percentile(0.99), times.Max()};
        _settledTimes.Add(times);
        // Swapping with an empty vector gives the memory back, which clear() need not do.
        std::vector<float>().swap(entry.FrameMicroseconds);
    }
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
    // Percentiles of single levels cannot be combined into one for the run, so the times
    // themselves are merged: settled levels are already in this copy, and the loop adds the
    // others.
    FrameTimes micros = _settledTimes;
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
        if (entry.Cost) {
            j["frameMicroseconds"] =
                FrameCostJson(entry.Cost->P50, entry.Cost->P99, entry.Cost->Max);
        } else {
            FrameTimes times = TimesOf(entry.FrameMicroseconds);
            j["frameMicroseconds"] = FrameCostJson(times);
            micros.Add(times);
        }
        j["allocations"] = entry.Allocations;
        j["allocatingFrames"] = entry.AllocatingFrames;
        j["mostFrameAllocations"] = entry.MostFrameAllocations;
        levels.push_back(std::move(j));
        allocations += entry.Allocations;
        allocatingFrames += entry.AllocatingFrames;
        mostAllocations = std::max(mostAllocations, entry.MostFrameAllocations);
        frames += entry.Frames;
        attempts += entry.Attempts;
        kills += entry.Kills;
        damage += entry.DamageTaken;
        coins += entry.Coins;
    }
    // Won and Failed count over the whole map, yet agree with the array, since the levels skipped
    // above are all unclosed.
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
    // Builds a list such as " (1:1:2, 1:1:4)"; with no failures it stays empty and gets no closing
    // bracket.
    for (const auto& [key, entry] : _levels)
        if (entry.Result == LevelResult::Outcome::Failed)
            failed += (failed.empty() ? " (" : ", ") + entry.Name();
    if (!failed.empty()) failed += ")";
    const nlohmann::ordered_json& cost = all["frameMicroseconds"];
    // The average divides all reported frames, those of a still open level included, by the closed
    // levels: 1000 frames over 3 gives 333, and 0 is printed when none is closed.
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
