#include "hosts/web/web_analytics_outbox.h"

#include <utility>

#include "hosts/web/stored_json.h"

namespace tandrel {

using stored_json::Dump;
using stored_json::IsStringField;
using stored_json::json;
using stored_json::ReadStored;

namespace {

bool IsEventLine(const json& line) {
    if (!line.is_object() || !IsStringField(line, "time") || !IsStringField(line, "name")) return false;
    if (!LocalDateTime::Parse(line["time"].get<std::string>())) return false;
    const auto params = line.find("params");
    if (params == line.end() || !params->is_array()) return false;
    for (const json& p : *params) {
        if (!p.is_array() || p.size() != 3 || !p[0].is_string() || !p[1].is_string()) return false;
        const std::string type = p[1].get<std::string>();
        const json& value = p[2];
        const bool fits = (type == "int" && value.is_number_integer()) ||
                          (type == "double" && (value.is_number() || value.is_null())) ||
                          (type == "string" && value.is_string());
        if (!fits) return false;
    }
    return true;
}

bool AreEventLines(const std::string& text) {
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        if (end == std::string::npos) return false;  // every line ends with its newline
        if (!IsEventLine(json::parse(text.substr(start, end - start), nullptr, false))) return false;
        start = end + 1;
    }
    return true;
}

}  // namespace

WebAnalyticsOutbox::WebAnalyticsOutbox(IWebStorage& storage, LocalClockFn clock, WebLogFn log, std::string key)
    : storage_(storage), clock_(std::move(clock)), log_(std::move(log)), key_(std::move(key)) {
    if (std::optional<std::string> stored = ReadStored(storage_, log_, key_, "the analytics events", AreEventLines)) {
        lines_ = std::move(*stored);
    } else if (storage_.Get(key_).value_or(std::nullopt)) {
        if (Result<void> fresh = storage_.Set(key_, ""); !fresh && log_) {
            log_(LogLevel::Error,
                 "the analytics outbox \"" + key_ + "\" could not be started afresh: " + fresh.error());
        }
    }
}

void WebAnalyticsOutbox::CheckAndFixDependencies(std::function<void(DependencyStatus)> done) {
    if (done) done(DependencyStatus::Available);
}

void WebAnalyticsOutbox::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
    if (!enabled_) return;
    json params = json::array();
    for (const AnalyticsParameter& p : parameters) {
        std::visit(
            [&](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, std::string>) {
                    params.push_back({p.Name, "string", v});
                } else if constexpr (std::is_same_v<V, int64_t>) {
                    params.push_back({p.Name, "int", v});
                } else if (std::isfinite(v)) {
                    params.push_back({p.Name, "double", v});
                } else {
                    params.push_back({p.Name, "double", nullptr});  // JSON has no such numbers
                }
            },
            p.Value);
    }
    const LocalDateTime now = clock_ ? clock_() : LocalDateTime{};
    std::string all = lines_ + Dump({{"time", now.Format()}, {"name", name}, {"params", params}}) + "\n";
    if (Result<void> written = storage_.Set(key_, all); !written) {
        if (!full_ && log_) {
            log_(LogLevel::Error, "the analytics outbox in localStorage \"" + key_ + "\" takes no more events (" +
                                      written.error() + "): \"" + name + "\" and those after it are not kept");
        }
        full_ = true;
        return;
    }
    full_ = false;
    lines_ = std::move(all);
}

}  // namespace tandrel
