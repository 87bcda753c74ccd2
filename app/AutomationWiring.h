#pragma once

#include "platform/automation/AutomationContext.h"
#include "platform/core/Vec3.h"

#include <functional>
#include <optional>

namespace clawline {

class SceneNode;

/// Where an interface element shows for "click" and "node": the centre of its rectangle's
/// screen bounds (depth 0), whatever its pivot; nothing for a node outside every canvas.
std::optional<Vec3> UiScreenPosition(const SceneNode& node);

/// What the automation server asks of the program with or without a window: the screen size,
/// the main camera's world-to-screen conversion and the screen place of interface elements.
void ConnectAutomationContext(AutomationContext& context, std::function<ScreenSize()> screenSize);

/// The game's fields of the "state" reply (appState, levelState, playerState, raycastState,
/// health, openViews with each open view's readable texts, currency, the newest haptics, ads)
/// and the "player" record.
void ConnectGameState(AutomationContext& context);

class AutomationServer;
class StateHash;
/// What the state hash adds for the game: body velocities and the live player record.
void ConnectGameHash(StateHash& hash);

/// The game's own requests: "skin" (wear skin N), "adComplete" and "adClose" (finish or skip
/// the ad on screen).
void ConnectGameCommands(AutomationServer& server);

} // namespace clawline
