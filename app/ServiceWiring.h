#pragma once

#include "platform/services/DesktopHaptics.h"

#include <string>

namespace clawline {

/// Installs the desktop back end of every outside service. The program calls it once, before
/// anything can ask for a service; tests never do, so they keep their recorders.
void InstallDesktopServices();

/// Lends the desktop haptics a motor to buzz (the window's game-controller rumble), or takes it
/// back with null; nothing when another haptics back end is installed.
void ConnectHapticMotor(HapticMotor motor);

/// Points the installed desktop remote variables at `file` (empty: the data folder's) and sets
/// when they answer (`delaySeconds`; negative keeps the default); nothing when another back end
/// is installed.
void ConfigureDesktopRemoteVariables(const std::string& file, float delaySeconds);

} // namespace clawline
