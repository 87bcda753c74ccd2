/*
 * Checks that InstallDesktopServices puts the desktop class behind each service interface asked
 * for here. The test empties the registry, runs the installer and looks at the concrete type that
 * Services returns for each interface. It ends by installing the null back ends, so that later
 * tests in the same process do not reach the desktop ones.
 */
#include "ServiceWiring.h"
#include "platform/core/Log.h"
#include "platform/services/DesktopAdNetwork.h"
#include "platform/services/DesktopAnalyticsService.h"
#include "platform/services/DesktopAttributionService.h"
#include "platform/services/DesktopAudio.h"
#include "platform/services/DesktopDebugPanel.h"
#include "platform/services/DesktopHaptics.h"
#include "platform/services/DesktopRemoteVariables.h"
#include "platform/services/DesktopSocialSdk.h"
#include "platform/services/DesktopStoreReview.h"
#include "platform/services/DesktopSystemShell.h"
#include "platform/services/DesktopTavrinAnalytics.h"
#include "platform/services/DesktopTavrinGDPR.h"
#include "platform/services/Services.h"

#include <gtest/gtest.h>

namespace clawline {
namespace {

// Casts a pointer, not a reference, so a back end of another class gives null and a plain false
// instead of an exception.
template <typename Desktop, typename Interface> bool Wired() {
    return dynamic_cast<Desktop*>(&Services::Get<Interface>()) != nullptr;
}

TEST(ServiceWiringTest, TheProgramInstallsTheDesktopBackEndOfEveryService) {
    // The error count at the end covers the whole log, so lines from earlier tests must go first.
    Log::Console().Clear();
    Services::Reset();
    InstallDesktopServices();
    // The extra parentheses keep the preprocessor from splitting the macro argument at the comma
    // between the template arguments.
    EXPECT_TRUE((Wired<DesktopAdNetwork, AdNetwork>()));
    EXPECT_TRUE((Wired<DesktopAnalyticsService, AnalyticsService>()));
    EXPECT_TRUE((Wired<DesktopAttributionService, AttributionService>()));
    EXPECT_TRUE((Wired<DesktopAudio, Audio>()));
    EXPECT_TRUE((Wired<DesktopDebugPanel, DebugPanel>()));
    EXPECT_TRUE((Wired<DesktopHaptics, Haptics>()));
    EXPECT_TRUE((Wired<DesktopRemoteVariables, RemoteVariables>()));
    EXPECT_TRUE((Wired<DesktopSocialSdk, SocialSdk>()));
    EXPECT_TRUE((Wired<DesktopStoreReview, StoreReview>()));
    EXPECT_TRUE((Wired<DesktopSystemShell, SystemShell>()));
    EXPECT_TRUE((Wired<DesktopTavrinAnalytics, TavrinAnalytics>()));
    EXPECT_TRUE((Wired<DesktopTavrinGDPR, TavrinGDPR>()));
    EXPECT_EQ(Log::Console().CountStartingWith(LogType::Error, "[Services]"), 0);
    Services::InstallNullBackEnds();
}

} // namespace
} // namespace clawline
