// The analytics service: a dependency check at start-up, a collection switch, and events by
// name with typed parameters.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace tandrel {

// The service's standard event and parameter names, as this project defines them.
namespace analytics_names {
inline constexpr const char* kEventLevelEnd = "level_end";
inline constexpr const char* kEventAdImpression = "ad_impression";
inline constexpr const char* kParameterLevel = "level";
inline constexpr const char* kParameterAdFormat = "ad_format";
inline constexpr const char* kParameterAdSource = "ad_source";
inline constexpr const char* kParameterCurrency = "currency";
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
