#include "platform/services/Services.h"

#include "platform/services/DesktopSocialSdk.h"

namespace clawline {

namespace {

struct Installed {
    std::unique_ptr<SocialSdk> Social;
};

Installed& Get() {
    static Installed installed;
    return installed;
}

} // namespace

SocialSdk& Services::Social() {
    if (!Get().Social) Get().Social = std::make_unique<DesktopSocialSdk>();
    return *Get().Social;
}

void Services::SetSocial(std::unique_ptr<SocialSdk> sdk) {
    Get().Social = std::move(sdk);
}

void Services::Reset() {
    Get() = Installed{};
}

} // namespace clawline
