/*
 * Gives each button in the row a click handler that opens the address at the same index, with the
 * addresses copied from the shipped debug settings at construction.
 */
#include "services/SocialMediaLinks.h"

#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/services/Services.h"
#include "platform/services/SystemShell.h"
#include "platform/ui/Button.h"

namespace clawline {

SocialMediaLinks::SocialMediaLinks() : Links(DebugSettings::Shipped().SocialLinks) {}

void SocialMediaLinks::OnFirstFrame() {
    CLAW_ASSERT(Buttons.size() <= Links.size(), "a social-media button without a link");
    for (std::size_t i = 0; i < Buttons.size() && i < Links.size(); ++i) {
        Button* button = Buttons[i].Get();
        // An empty slot is skipped without shifting the later pairs.
        if (!button) continue;
        // The handler owns this copy, so it needs nothing from the component when clicked.
        std::string link = Links[i];
        button->OnClick.Add([link] {
            // A link the settings file lost stays a button that does nothing.
            if (link.empty()) {
                Log::Warning("[Debug] that page has no address in the debug settings");
                return;
            }
            Services::Get<SystemShell>().OpenUrl(link);
        });
    }
}

} // namespace clawline
