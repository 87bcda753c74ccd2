#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "services/DebugSettings.h"

#include <array>
#include <string>
#include <vector>

namespace clawline {

class Button;

/// A row of buttons that open the publisher's pages: button i opens Links[i].
class SocialMediaLinks final : public Component {
public:
    /// No more than there are links; the scene holds one per link.
    std::vector<Ref<Button>> Buttons;
    /// Four social networks, then the web site, from the debug settings.
    std::array<std::string, DebugSettings::LINK_COUNT> Links;

    SocialMediaLinks();

protected:
    void OnFirstFrame() override;
};

} // namespace clawline
