/*
 * Turns each analytics call into a report, a name with a set of keyed arguments, and passes it to
 * Send. ReportBuilder gathers the arguments and drops those the caller left empty, so a report
 * holds only what was really given. Level events share LevelReport and ad events with the common
 * four arguments share AdReport; events with other arguments build their report on their own. The
 * string literals are the names and keys that reach Send, so changing one changes the report
 * itself and not just this code.
 */
#include "platform/services/TavrinAnalytics.h"

namespace clawline {

namespace {

/// Gathers a report's arguments, leaving out the empty ones.
class ReportBuilder final {
public:
    // Copies the name into the report, so the caller's view need not outlive the call.
    explicit ReportBuilder(std::string_view name) { _report.Name = std::string(name); }

    // Empty text means not given, so a report cannot carry an empty string through here. Like its
    // siblings it returns the builder, which lets the calls be chained.
    ReportBuilder& Text(const char* key, std::string_view value) {
        if (!value.empty()) _report.Arguments[key] = std::string(value);
        return *this;
    }
    ReportBuilder& Number(const char* key, std::optional<int> value) {
        // Tests whether a number is present, not what it is: a score of 0 is reported, a missing
        // score is not.
        if (value) _report.Arguments[key] = *value;
        return *this;
    }
    ReportBuilder& Flag(const char* key, std::optional<bool> value) {
        // Asks only whether the flag was given. An explicit false is reported, so a level marked
        // as no tutorial differs from one where nothing was said.
        if (value) _report.Arguments[key] = *value;
        return *this;
    }
    // Stores the whole value under the one key and does not merge its fields into the report, so
    // its own keys cannot clash with names such as level or score.
    ReportBuilder& Data(const char* key, const ReportData& value) {
        if (!value.is_null() && !value.empty()) _report.Arguments[key] = value;
        return *this;
    }
    // An empty list is left out like a missing one, so a receiver cannot tell the two apart.
    ReportBuilder& List(const char* key, const std::vector<std::string>& value) {
        if (!value.empty()) _report.Arguments[key] = value;
        return *this;
    }
    // Refers to the builder's own member, so it is valid only while the builder lives. The callers
    // keep the builder in a local variable until Send has returned.
    const PublisherReport& Report() const { return _report; }

private:
    PublisherReport _report;
};

} // namespace

// The name, not the number, goes into the error report, so reordering the enum leaves reports
// unchanged while renaming a text here does not.
std::string_view ToString(ErrorType type) {
    switch (type) {
    case ErrorType::Undefined:
        return "Undefined";
    case ErrorType::Debug:
        return "Debug";
    case ErrorType::Info:
        return "Info";
    case ErrorType::Warning:
        return "Warning";
    case ErrorType::Error:
        return "Error";
    case ErrorType::Critical:
        return "Critical";
    }
    // A value outside the enum is reported just like Undefined.
    return "Undefined";
}

// The argument is ignored and the text is the same for every value. As it is not empty, the
// builder keeps it, and each failure report carries a reason.
std::string_view ToString(AdErrorType) {
    return "Undefined";
}

// The common body of the four level events. The level and the attempt are plain numbers and so are
// present in every such report; the rest appears only when given. The key for the level is a
// parameter because LevelStart files it under another name than the other three.
void TavrinAnalytics::LevelReport(std::string_view name, std::string_view levelKey, int level,
                                  int attemptNum, std::optional<int> score,
                                  std::optional<int> reward, std::string_view levelCollection1,
                                  std::string_view levelCollection2, std::string_view missionType,
                                  std::string_view missionName, const ReportData& additionalData,
                                  std::optional<bool> isTutorial) {
    // The builder takes a C string, and a string_view need not end in a null character, so the key
    // is copied into a string that lives until the report is sent.
    const std::string key(levelKey);
    ReportBuilder b(name);
    b.Number(key.c_str(), level)
        .Number("attemptNum", attemptNum)
        .Number("score", score)
        .Number("reward", reward)
        .Text("levelCollection1", levelCollection1)
        .Text("levelCollection2", levelCollection2)
        .Text("missionType", missionType)
        .Text("missionName", missionName)
        .Data("additionalData", additionalData)
        .Flag("isTutorial", isTutorial);
    Send(b.Report());
}

// The one level event whose level goes under levelNum instead of level. It takes no reward and
// passes nullopt, so that key is absent. Level 3 on attempt 1 with all else empty gives just
// levelNum 3 and attemptNum 1.
void TavrinAnalytics::LevelStart(int levelNum, int attemptNum, std::optional<int> score,
                                 std::string_view levelCollection1,
                                 std::string_view levelCollection2, std::string_view missionType,
                                 std::string_view missionName, const ReportData& additionalData,
                                 std::optional<bool> isTutorial) {
    LevelReport("LevelStart", "levelNum", levelNum, attemptNum, score, std::nullopt,
                levelCollection1, levelCollection2, missionType, missionName, additionalData,
                isTutorial);
}

// The only level event that can report a reward. Score and reward are separate optionals, so
// either may be sent without the other.
void TavrinAnalytics::LevelComplete(int level, int attemptNum, std::optional<int> score,
                                    std::optional<int> reward, std::string_view levelCollection1,
                                    std::string_view levelCollection2, std::string_view missionType,
                                    std::string_view missionName, const ReportData& additionalData,
                                    std::optional<bool> isTutorial) {
    LevelReport("LevelComplete", "level", level, attemptNum, score, reward, levelCollection1,
                levelCollection2, missionType, missionName, additionalData, isTutorial);
}

// Has no parameter for a reward or the tutorial flag; the two nullopt values keep both keys out of
// the report.
void TavrinAnalytics::LevelFail(int level, int attemptNum, std::optional<int> score,
                                std::string_view levelCollection1,
                                std::string_view levelCollection2, std::string_view missionType,
                                std::string_view missionName, const ReportData& additionalData) {
    LevelReport("LevelFail", "level", level, attemptNum, score, std::nullopt, levelCollection1,
                levelCollection2, missionType, missionName, additionalData, std::nullopt);
}

// Carries the same arguments as LevelFail, so only the report's name tells a restart from a
// failure.
void TavrinAnalytics::LevelRestart(int level, int attemptNum, std::optional<int> score,
                                   std::string_view levelCollection1,
                                   std::string_view levelCollection2, std::string_view missionType,
                                   std::string_view missionName, const ReportData& additionalData) {
    LevelReport("LevelRestart", "level", level, attemptNum, score, std::nullopt, levelCollection1,
                levelCollection2, missionType, missionName, additionalData, std::nullopt);
}

// The caller's event name travels as the argument evName, while the report itself is named
// LogEvent. A custom event called LevelStart therefore cannot be mistaken for the built-in report
// of that name.
void TavrinAnalytics::LogEvent(std::string_view evName, const ReportData& additionalData,
                               const std::vector<std::string>& exclusiveTo) {
    ReportBuilder b("LogEvent");
    b.Text("evName", evName)
        .Data("additionalData", additionalData)
        .List("exclusiveTo", exclusiveTo);
    Send(b.Report());
}

// The first data value is args here but additionalData in the shorter overload, so giving an
// existing call a second data value changes the key under which the first is filed. When args is
// empty the report equals that of the shorter overload.
void TavrinAnalytics::LogEvent(std::string_view evName, const ReportData& args,
                               const ReportData& additionalData,
                               const std::vector<std::string>& exclusiveTo) {
    ReportBuilder b("LogEvent");
    b.Text("evName", evName)
        .Data("args", args)
        .Data("additionalData", additionalData)
        .List("exclusiveTo", exclusiveTo);
    Send(b.Report());
}

// The type is present in each report, since ToString gives no empty text, even for Undefined. An
// empty message is dropped.
void TavrinAnalytics::ErrorEvent(ErrorType errorType, std::string_view message,
                                 const ReportData& additionalData) {
    ReportBuilder b("ErrorEvent");
    b.Text("errorType", ToString(errorType))
        .Text("message", message)
        .Data("additionalData", additionalData);
    Send(b.Report());
}

// Each of the three shop texts is optional in effect: an empty one leaves its key out, and the
// report is sent even if all are empty.
void TavrinAnalytics::ShopEntered(std::string_view shopName, std::string_view shopID,
                                  std::string_view shopType, const ReportData& additionalData) {
    ReportBuilder b("ShopEntered");
    b.Text("shopName", shopName)
        .Text("shopID", shopID)
        .Text("shopType", shopType)
        .Data("additionalData", additionalData);
    Send(b.Report());
}

// The common body for ad events that have just a placement, a network, a level and extra data. An
// event that needs one more argument, such as a reason, has to build its own report, as the
// failure events do.
void TavrinAnalytics::AdReport(std::string_view name, std::string_view placement,
                               std::string_view network, std::optional<int> level,
                               const ReportData& additionalData) {
    ReportBuilder b(name);
    b.Text("placement", placement)
        .Text("network", network)
        .Number("level", level)
        .Data("additionalData", additionalData);
    Send(b.Report());
}

// The five plain interstitial events differ only in the name they pass on. They are independent of
// each other: nothing here checks that a load came before a start or a show, so the order of
// reports is the caller's order.
void TavrinAnalytics::InterstitialLoad(std::string_view placement, std::string_view network,
                                       std::optional<int> level, const ReportData& data) {
    AdReport("InterstitialLoad", placement, network, level, data);
}
void TavrinAnalytics::InterstitialStart(std::string_view placement, std::string_view network,
                                        std::optional<int> level, const ReportData& data) {
    AdReport("InterstitialStart", placement, network, level, data);
}
void TavrinAnalytics::InterstitialShow(std::string_view placement, std::string_view network,
                                       std::optional<int> level, const ReportData& data) {
    AdReport("InterstitialShow", placement, network, level, data);
}
void TavrinAnalytics::InterstitialClick(std::string_view placement, std::string_view network,
                                        std::optional<int> level, const ReportData& data) {
    AdReport("InterstitialClick", placement, network, level, data);
}
// Tells that the ad ended and nothing more; a failed display has its own report in
// InterstitialShowFail.
void TavrinAnalytics::InterstitialEnd(std::string_view placement, std::string_view network,
                                      std::optional<int> level, const ReportData& data) {
    AdReport("InterstitialEnd", placement, network, level, data);
}

// Builds its report directly because AdReport has no place for the reason. The other keys are the
// same as there, so failures can be matched with the plain events by placement and network.
void TavrinAnalytics::InterstitialShowFail(std::string_view placement, std::string_view network,
                                           std::optional<int> level, AdErrorType reason,
                                           const ReportData& additionalData) {
    ReportBuilder b("InterstitialShowFail");
    b.Text("placement", placement)
        .Text("network", network)
        .Number("level", level)
        .Text("reason", ToString(reason))
        .Data("additionalData", additionalData);
    Send(b.Report());
}

// The plain rewarded video events mirror the interstitial ones, with the same four arguments under
// the same keys.
void TavrinAnalytics::RewardVideoLoad(std::string_view placement, std::string_view network,
                                      std::optional<int> level, const ReportData& data) {
    AdReport("RewardVideoLoad", placement, network, level, data);
}
void TavrinAnalytics::RewardVideoStart(std::string_view placement, std::string_view network,
                                       std::optional<int> level, const ReportData& data) {
    AdReport("RewardVideoStart", placement, network, level, data);
}
void TavrinAnalytics::RewardVideoShow(std::string_view placement, std::string_view network,
                                      std::optional<int> level, const ReportData& data) {
    AdReport("RewardVideoShow", placement, network, level, data);
}
void TavrinAnalytics::RewardVideoClick(std::string_view placement, std::string_view network,
                                       std::optional<int> level, const ReportData& data) {
    AdReport("RewardVideoClick", placement, network, level, data);
}
// Does not say whether the player was paid; a reward is reported separately through
// RewardVideoCollect.
void TavrinAnalytics::RewardVideoEnd(std::string_view placement, std::string_view network,
                                     std::optional<int> level, const ReportData& data) {
    AdReport("RewardVideoEnd", placement, network, level, data);
}

// The network comes first here and the placement only after the reason, unlike in the other ad
// calls. Both are string views, so swapping them still compiles and files each under the wrong
// key.
void TavrinAnalytics::RewardVideoLoadFail(std::string_view network, std::optional<int> level,
                                          AdErrorType reason, std::string_view placement,
                                          const ReportData& additionalData) {
    ReportBuilder b("RewardVideoLoadFail");
    b.Text("network", network)
        .Number("level", level)
        .Text("reason", ToString(reason))
        .Text("placement", placement)
        .Data("additionalData", additionalData);
    Send(b.Report());
}

// Takes the reason before the level, the reverse of InterstitialShowFail, so arguments cannot be
// copied over from one call to the other unchanged.
void TavrinAnalytics::RewardVideoShowFail(std::string_view placement, std::string_view network,
                                          AdErrorType reason, std::optional<int> level,
                                          const ReportData& additionalData) {
    ReportBuilder b("RewardVideoShowFail");
    b.Text("placement", placement)
        .Text("network", network)
        .Text("reason", ToString(reason))
        .Number("level", level)
        .Data("additionalData", additionalData);
    Send(b.Report());
}

// The reward is text here, while LevelComplete sends a number under the same key, so a reader of
// reports must look at the report's name first. No network is taken or sent.
void TavrinAnalytics::RewardVideoCollect(std::string_view placement, std::string_view reward,
                                         std::optional<int> level,
                                         const ReportData& additionalData) {
    ReportBuilder b("RewardVideoCollect");
    b.Text("placement", placement)
        .Text("reward", reward)
        .Number("level", level)
        .Data("additionalData", additionalData);
    Send(b.Report());
}

// Banner events take no level, and the nullopt passed to AdReport leaves that key out.
void TavrinAnalytics::BannerShow(std::string_view placement, std::string_view network,
                                 const ReportData& additionalData) {
    AdReport("BannerShow", placement, network, std::nullopt, additionalData);
}

// Has the same arguments as BannerShow. The two calls are not paired here, so a hide without an
// earlier show is reported as well.
void TavrinAnalytics::BannerHide(std::string_view placement, std::string_view network,
                                 const ReportData& additionalData) {
    AdReport("BannerHide", placement, network, std::nullopt, additionalData);
}

} // namespace clawline
