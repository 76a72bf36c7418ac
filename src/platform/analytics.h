// The analytics service: a dependency check at start-up, a collection switch, and events by
// name with typed parameters.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace tandrel {

// The service's standard event and parameter names. They are this project's own: the local
// outbox and the simulator's dump carry them exactly as written here, and nothing outside the
// game gives them a meaning.
namespace analytics_names {
// A level has been won. One parameter: kParameterLevel, the level as the player sees it (int).
inline constexpr const char* kEventLevelEnd = "level_end";
// An ad has been shown (interstitial or rewarded opened, banner presented). Parameters, in
// order: kParameterAdFormat, kParameterAdSource, kParameterCurrency, kParameterValue (only
// when the network disclosed its price), then "PriceAccuracy".
inline constexpr const char* kEventAdImpression = "ad_impression";
// The level number as the player sees it (1 to 748), a 64-bit integer.
inline constexpr const char* kParameterLevel = "level";
// The ad's format as the ad service names it: "Banner", "Interstitial", "Rewarded".
inline constexpr const char* kParameterAdFormat = "ad_format";
// The network that served the ad, as the ad service names it.
inline constexpr const char* kParameterAdSource = "ad_source";
// The currency of kParameterValue: always "USD".
inline constexpr const char* kParameterCurrency = "currency";
// The revenue of this one impression in US dollars (the price per thousand / 1000), a double.
inline constexpr const char* kParameterValue = "value";
}  // namespace analytics_names

struct AnalyticsParameter {
    std::string Name;
    std::variant<std::string, int64_t, double> Value;
};

enum class DependencyStatus { Available, UnavailableOther };

class IAnalyticsService {
public:
    virtual ~IAnalyticsService() = default;
    // Checks and, where it can, repairs what the service depends on; `done` may run on
    // another thread, later.
    virtual void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) = 0;
    virtual void SetCollectionEnabled(bool enabled) = 0;
    virtual void LogEvent(const std::string& name) = 0;
    virtual void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) = 0;
};

}  // namespace tandrel
