#include "autoplay/BotViews.h"

#include "platform/core/Log.h"

#include <array>

namespace clawline {

namespace {

/// Frames between two taps on one view: the game hears a tap over two frames, and a view may
/// take a moment to answer it.
constexpr int TAP_GAP = 30;
/// Frames to wait for a video after its button was pressed before giving up on it.
constexpr int VIDEO_WAIT = 120;
/// Frames a view's video button may take to show before the bot stops looking for it.
constexpr int BUTTON_WAIT = 300;
/// Views that stop play until answered, the one on top first.
constexpr std::array<const char*, 6> MODAL_VIEWS = {"UIViewUnlock", "UIViewSuperRv",  "UIViewRetry",
                                                    "UIViewEnd",    "UIViewSettings", "UIViewShop"};

/// The button that takes each offer's video, and the one that declines or leaves.
const char* VideoButton(const std::string& view) {
    if (view == "UIViewRetry") return "RetryButton";
    if (view == "UIViewEnd") return "CoinRVButton";
    if (view == "UIViewSuperRv" || view == "UIViewUnlock") return "ClaimButton";
    return nullptr;
}

const char* LeaveButton(const std::string& view) {
    return view == "UIViewEnd" ? "ContinueButton" : "CloseButton";
}

} // namespace

BotViews::BotViews(Ask ask, BotFinger& finger, BotPolicy& policy)
    : _ask(std::move(ask)), _finger(finger), _policy(policy) {}

std::optional<std::string> BotViews::FindButton(const std::string& name,
                                                const std::string& within) {
    nlohmann::ordered_json found = _ask({{"cmd", "find"}, {"name", name}});
    for (const nlohmann::ordered_json& node : found.value("nodes", nlohmann::ordered_json()))
        if (node.value("activeInHierarchy", false) &&
            node.value("path", std::string()).find(within) != std::string::npos)
            return node.value("ref", std::string());
    return std::nullopt;
}

bool BotViews::TapButton(const BotSight& sight, Opened& opened, const std::string& name,
                         const std::string& within) {
    if (sight.Frame - opened.LastTap < TAP_GAP) return false;
    std::optional<std::string> ref = FindButton(name, within);
    if (!ref || !_finger.Tap(*ref)) return false;
    opened.LastTap = sight.Frame;
    return true;
}

bool BotViews::Handle(const BotSight& sight) {
    // A view or an ad may come up under a finger that was aiming (a loss, an offer): the finger
    // comes off the screen first.
    auto liftFirst = [&] {
        if (!_finger.Down()) return false;
        _finger.Lift();
        return true;
    };
    if (!sight.Ads.Showing.empty()) {
        if (liftFirst()) return true;
        Opened& ad = _open["AdScreen"];
        if (ad.Frame == 0) ad.Frame = sight.Frame;
        // A rewarded video pays only when watched to its end.
        bool done = sight.Ads.Showing != "Rewarded" || sight.Ads.RewardGranted;
        if (sight.Ads.CloseButton && done) TapButton(sight, ad, "CloseButton", "AdScreen/");
        return true;
    }
    _open.erase("AdScreen");
    if (sight.Ads.ConsentDialog) {
        if (liftFirst()) return true;
        auto [it, added] = _open.try_emplace("TavrinGDPR");
        Opened& dialog = it->second;
        if (added) {
            dialog.Frame = sight.Frame;
            dialog.ReadFor = _policy.ReadingFrames();
            dialog.Watch = _policy.AcceptConsent();
        }
        if (sight.Frame - dialog.Frame >= dialog.ReadFor)
            TapButton(sight, dialog, dialog.Watch ? "AcceptButton" : "DeclineButton",
                      "TavrinGDPR/");
        return true;
    }
    _open.erase("TavrinGDPR");
    for (const char* view : MODAL_VIEWS)
        if (sight.ViewOpen(view)) {
            if (liftFirst()) return true;
            return HandleView(sight, view);
        }
    for (const char* view : MODAL_VIEWS)
        _open.erase(view);
    return false;
}

bool BotViews::HandleView(const BotSight& sight, const std::string& view) {
    auto [it, added] = _open.try_emplace(view);
    Opened& opened = it->second;
    if (added) {
        opened.Frame = sight.Frame;
        opened.ReadFor = _policy.ReadingFrames();
        opened.Watch = VideoButton(view) && _policy.WatchOffer(view);
        Log::Infof("[Autoplay] {} opened: {}", view, opened.Watch ? "watching the video" : "no");
    }
    if (sight.Frame - opened.Frame < opened.ReadFor) return true;
    const std::string within = "/" + view + "/";
    if (opened.Watch && !opened.AskedAt) {
        if (TapButton(sight, opened, VideoButton(view), within))
            opened.AskedAt = sight.Frame;
        else if (sight.Frame - opened.Frame > opened.ReadFor + BUTTON_WAIT)
            opened.Watch = false; // no video button on this opening (the end view of a loss)
        return true;
    }
    // The video never came (none was loaded): no thanks, then.
    if (opened.Watch && opened.AskedAt && sight.Frame - *opened.AskedAt > VIDEO_WAIT &&
        view != "UIViewEnd")
        opened.Watch = false;
    if (opened.Watch && view != "UIViewEnd") return true;
    TapButton(sight, opened, LeaveButton(view), within);
    return true;
}

bool BotViews::PressSkip() {
    std::optional<std::string> ref = FindButton("SkipButton", "/UIViewTop/");
    return ref && _finger.Tap(*ref);
}

} // namespace clawline
