#pragma once

#include "autoplay/BotFinger.h"
#include "autoplay/BotPolicy.h"
#include "autoplay/BotSight.h"

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace clawline {

/// How the bot answers whatever covers the play field: full-screen ads (closed once their close
/// button shows, a rewarded video only once it has paid), the consent dialog, the retry and
/// offer views (a video or no thanks, as the policy says), the end-of-level view (the multiplier
/// video, then continue) and any view with a close button. Every answer is a tap where the
/// button shows, after a moment's reading.
class BotViews final {
public:
    using Ask = std::function<nlohmann::ordered_json(const nlohmann::ordered_json& request)>;

    BotViews(Ask ask, BotFinger& finger, BotPolicy& policy);

    /// Deals with what is on screen; false when nothing covers the play field.
    bool Handle(const BotSight& sight);
    /// Presses the top bar's skip button (a video skips the level); false when it is not there.
    bool PressSkip();

private:
    struct Opened {
        int Frame = 0;
        int ReadFor = 0;
        bool Watch = false;
        /// When the video button was pressed; the view is declined if no video comes.
        std::optional<int> AskedAt;
        int LastTap = -1000;
    };

    bool HandleView(const BotSight& sight, const std::string& view);
    /// The ref of an active node of that name whose path starts with, or holds, `within`.
    std::optional<std::string> FindButton(const std::string& name, const std::string& within);
    bool TapButton(const BotSight& sight, Opened& opened, const std::string& name,
                   const std::string& within);

    Ask _ask;
    BotFinger& _finger;
    BotPolicy& _policy;
    std::map<std::string, Opened> _open;
};

} // namespace clawline
