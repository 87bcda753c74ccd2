#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace clawline {

/// How bad a reported error is, in the publisher's terms.
enum class ErrorType { Undefined = 0, Debug = 1, Info = 2, Warning = 3, Error = 4, Critical = 5 };
std::string_view ToString(ErrorType type);

/// Why an ad failed, in the publisher's terms; the game has no finer reason to give.
enum class AdErrorType { Undefined = 0 };
std::string_view ToString(AdErrorType reason);

/// Extra values of a report: a JSON object, keys in the order given; null or empty for none.
using ReportData = nlohmann::ordered_json;

/// One report as the publisher's service takes it in: the operation and the arguments it was
/// given, under the service's argument names, in its order, with every empty one left out.
struct PublisherReport {
    std::string Name;
    nlohmann::ordered_json Arguments = nlohmann::ordered_json::object();
};

/// The publisher's analytics service: level, ad, shop, error and custom reports. Every operation
/// returns at once; arguments left at their defaults are passed empty. A back end receives each
/// report whole through Send and decides where it goes.
class TavrinAnalytics {
public:
    static constexpr std::string_view SERVICE_NAME = "publisher analytics";

    virtual ~TavrinAnalytics() = default;

    void LevelStart(int levelNum, int attemptNum, std::optional<int> score = {},
                    std::string_view levelCollection1 = {}, std::string_view levelCollection2 = {},
                    std::string_view missionType = {}, std::string_view missionName = {},
                    const ReportData& additionalData = {}, std::optional<bool> isTutorial = {});
    void LevelComplete(int level, int attemptNum, std::optional<int> score = {},
                       std::optional<int> reward = {}, std::string_view levelCollection1 = {},
                       std::string_view levelCollection2 = {}, std::string_view missionType = {},
                       std::string_view missionName = {}, const ReportData& additionalData = {},
                       std::optional<bool> isTutorial = {});
    void LevelFail(int level, int attemptNum, std::optional<int> score = {},
                   std::string_view levelCollection1 = {}, std::string_view levelCollection2 = {},
                   std::string_view missionType = {}, std::string_view missionName = {},
                   const ReportData& additionalData = {});
    void LevelRestart(int level, int attemptNum, std::optional<int> score = {},
                      std::string_view levelCollection1 = {},
                      std::string_view levelCollection2 = {}, std::string_view missionType = {},
                      std::string_view missionName = {}, const ReportData& additionalData = {});

    /// A custom event; `exclusiveTo` names the only back ends it is for, empty for all.
    void LogEvent(std::string_view evName, const ReportData& additionalData,
                  const std::vector<std::string>& exclusiveTo = {});
    /// A custom event with its own arguments beside the extra data.
    void LogEvent(std::string_view evName, const ReportData& args, const ReportData& additionalData,
                  const std::vector<std::string>& exclusiveTo);
    void ErrorEvent(ErrorType errorType, std::string_view message,
                    const ReportData& additionalData = {});
    void ShopEntered(std::string_view shopName, std::string_view shopID = {},
                     std::string_view shopType = {}, const ReportData& additionalData = {});

    void InterstitialLoad(std::string_view placement, std::string_view network,
                          std::optional<int> level = {}, const ReportData& additionalData = {});
    void InterstitialStart(std::string_view placement, std::string_view network,
                           std::optional<int> level = {}, const ReportData& additionalData = {});
    void InterstitialShow(std::string_view placement, std::string_view network,
                          std::optional<int> level = {}, const ReportData& additionalData = {});
    void InterstitialClick(std::string_view placement, std::string_view network,
                           std::optional<int> level = {}, const ReportData& additionalData = {});
    void InterstitialEnd(std::string_view placement, std::string_view network,
                         std::optional<int> level = {}, const ReportData& additionalData = {});
    void InterstitialShowFail(std::string_view placement, std::string_view network,
                              std::optional<int> level = {},
                              AdErrorType reason = AdErrorType::Undefined,
                              const ReportData& additionalData = {});

    void RewardVideoLoad(std::string_view placement, std::string_view network,
                         std::optional<int> level = {}, const ReportData& additionalData = {});
    void RewardVideoStart(std::string_view placement, std::string_view network,
                          std::optional<int> level = {}, const ReportData& additionalData = {});
    void RewardVideoShow(std::string_view placement, std::string_view network,
                         std::optional<int> level = {}, const ReportData& additionalData = {});
    void RewardVideoClick(std::string_view placement, std::string_view network,
                          std::optional<int> level = {}, const ReportData& additionalData = {});
    void RewardVideoEnd(std::string_view placement, std::string_view network,
                        std::optional<int> level = {}, const ReportData& additionalData = {});
    /// The network comes first here, and the placement after the reason.
    void RewardVideoLoadFail(std::string_view network, std::optional<int> level, AdErrorType reason,
                             std::string_view placement, const ReportData& additionalData = {});
    void RewardVideoShowFail(std::string_view placement, std::string_view network,
                             AdErrorType reason = AdErrorType::Undefined,
                             std::optional<int> level = {}, const ReportData& additionalData = {});
    void RewardVideoCollect(std::string_view placement, std::string_view reward = {},
                            std::optional<int> level = {}, const ReportData& additionalData = {});

    void BannerShow(std::string_view placement, std::string_view network = {},
                    const ReportData& additionalData = {});
    void BannerHide(std::string_view placement, std::string_view network = {},
                    const ReportData& additionalData = {});

protected:
    virtual void Send(const PublisherReport& report) = 0;

private:
    void AdReport(std::string_view name, std::string_view placement, std::string_view network,
                  std::optional<int> level, const ReportData& additionalData);
    void LevelReport(std::string_view name, std::string_view levelKey, int level, int attemptNum,
                     std::optional<int> score, std::optional<int> reward,
                     std::string_view levelCollection1, std::string_view levelCollection2,
                     std::string_view missionType, std::string_view missionName,
                     const ReportData& additionalData, std::optional<bool> isTutorial);
};

} // namespace clawline
