#pragma once

namespace clawline {

/// Installs the desktop back end of every outside service. The program calls it once, before
/// anything can ask for a service; tests never do, so they keep their recorders.
void InstallDesktopServices();

} // namespace clawline
