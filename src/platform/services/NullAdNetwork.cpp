/*
 * Turns each ad call into one entry in Calls, in call order and with its arguments; no event
 * follows from here. The only state that shapes an answer is _ready, one flag per format, which
 * SetReady writes and IsReady reads. Load and Show leave those flags alone, so a test has to
 * switch a format between ready and not ready itself.
 */
#include "platform/services/NullAdNetwork.h"

namespace clawline {

void NullAdNetwork::SetSdkKey(std::string_view key) {
    Calls.Record("SetSdkKey", key);
}
void NullAdNetwork::SetExtraParameter(std::string_view key, std::string_view value) {
    Calls.Record("SetExtraParameter", key, value);
}
void NullAdNetwork::SetHasUserConsent(bool consent) {
    Calls.Record("SetHasUserConsent", consent);
}
void NullAdNetwork::Initialize() {
    Calls.Record("Initialize");
}
void NullAdNetwork::Load(FullscreenAd format, std::string_view adUnitId) {
    Calls.Record("Load", ToString(format), adUnitId);
}
// The answer depends on the format alone: the unit id is recorded but not consulted, so two units
// of one format agree. The format's numeric value indexes a three-element array and must be 0, 1
// or 2. Recording from a const method works because Calls is mutable.
bool NullAdNetwork::IsReady(FullscreenAd format, std::string_view adUnitId) const {
    Calls.Record("IsReady", ToString(format), adUnitId);
    return _ready[static_cast<std::size_t>(format)];
}
void NullAdNetwork::Show(FullscreenAd format, std::string_view adUnitId,
                         std::string_view placement) {
    Calls.Record("Show", ToString(format), adUnitId, placement);
}
void NullAdNetwork::CreateBanner(std::string_view adUnitId, BannerPosition /*position*/) {
    Calls.Record("CreateBanner", adUnitId, "BottomCenter");
}
void NullAdNetwork::SetBannerExtraParameter(std::string_view adUnitId, std::string_view key,
                                            std::string_view value) {
    Calls.Record("SetBannerExtraParameter", adUnitId, key, value);
}
// The colour is recorded as four separate arguments in the order r, g, b, a.
void NullAdNetwork::SetBannerBackgroundColor(std::string_view adUnitId, ColorRGBA color) {
    Calls.Record("SetBannerBackgroundColor", adUnitId, color.r, color.g, color.b, color.a);
}
void NullAdNetwork::ShowBanner(std::string_view adUnitId) {
    Calls.Record("ShowBanner", adUnitId);
}
void NullAdNetwork::HideBanner(std::string_view adUnitId) {
    Calls.Record("HideBanner", adUnitId);
}
void NullAdNetwork::InitializeCrossPromo() {
    Calls.Record("InitializeCrossPromo");
}
void NullAdNetwork::ShowCrossPromo(float x, float y, float width, float height, float rotation) {
    Calls.Record("ShowCrossPromo", x, y, width, height, rotation);
}
void NullAdNetwork::HideCrossPromo() {
    Calls.Record("HideCrossPromo");
}
void NullAdNetwork::ShowMediationDebugger() {
    Calls.Record("ShowMediationDebugger");
}

} // namespace clawline
