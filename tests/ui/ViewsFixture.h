#pragma once

#include "game/GameFixture.h"
#include "game/levels/WorldData.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/services/AdNetwork.h"

#include <functional>
#include <string>
#include <vector>

namespace clawline {
class GameManager;
class NullAdNetwork;
class UIViewMenu;
class UIViewShop;
} // namespace clawline

namespace clawline::test {

/// The whole game scene with the shipped texts in English on a 1080 x 1920 screen, over a
/// catalogue of the given shape or the shipped one, and an ad network that has a rewarded video
/// ready and pays only when a test says so.
class ViewsFixture : public GameFixture {
protected:
    ViewsFixture();
    ~ViewsFixture() override;

    /// Saves the record as `setUp` leaves it and loads the scene over worlds of this shape (per
    /// world, per stage, the levels). Frames have not run yet.
    void Load(const std::vector<std::vector<int>>& shape,
              const std::function<void(PlayerData&)>& setUp = {});
    /// The same over the shipped levels.
    void LoadShipped(const std::function<void(PlayerData&)>& setUp = {});
    /// Loads the scene again, as the end-of-level view does.
    void Reload();
    /// Runs until the menu state has settled, the boss introduction included.
    void RunToMenu();
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds * 60.0f + 0.5f)); }

    /// The worlds the scene is built over; a test may dress them before Load builds it.
    std::vector<WorldData>& Worlds() { return _worlds; }
    UIViewMenu& Menu();
    UIViewShop& Shop();
    GameManager& Manager();
    NullAdNetwork& Ads();
    /// The network pays the rewarded video being shown.
    void PayReward();
    /// The calls the network was asked to show, as "Show(format, unit, placement)".
    std::vector<std::string> Shown();
    /// "powerUpUsed" reports, as "missionName/missionId".
    std::vector<std::string> PowerUps();
    /// The record as the next process would read it.
    PlayerData Saved();

private:
    void LoadScene();

    PhysicsWorld _physics;
    std::vector<WorldData> _worlds;
    bool _shipped = false;
};

} // namespace clawline::test
