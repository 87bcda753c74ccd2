#pragma once

#include "platform/services/SocialSdk.h"

#include <memory>

namespace clawline {

/// The one wiring point for outside services: the app installs the desktop implementations,
/// tests install recorders. Each getter makes a desktop implementation if none was installed.
class Services final {
public:
    static SocialSdk& Social();
    static void SetSocial(std::unique_ptr<SocialSdk> sdk);
    /// Drops every installed service (tests call it between cases).
    static void Reset();
};

} // namespace clawline
