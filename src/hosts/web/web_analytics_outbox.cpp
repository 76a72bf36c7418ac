/*
 * Keeps analytics events in page storage as lines of JSON, through refused writes and damaged
 * values. The constructor checks what is stored and replaces what does not read back, so that
 * later calls can append. LogEvent renders an event into pending_ and calls Store, which reads the
 * open chunk anew, adds the pending lines, and either writes it back or files it as a numbered
 * chunk. Only a Store that succeeds empties pending_ and dropped_; after a refusal the next
 * LogEvent or Flush tries again.
 */
#include "hosts/web/web_analytics_outbox.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "hosts/web/stored_json.h"

namespace tandrel {

using stored_json::Dump;
using stored_json::IntOf;
using stored_json::IsStringField;
using stored_json::json;
using stored_json::ReadStored;

namespace {

// A line that did not parse arrives as a discarded value, is no object and fails here without a
// throw. Null is allowed under "double" because Line writes it for infinity and NaN.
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

bool AreChunkNumbers(const std::string& text) {
    const json list = json::parse(text, nullptr, false);
    if (!list.is_array()) return false;
    return std::all_of(list.begin(), list.end(), [](const json& n) { return IntOf(n).has_value(); });
}

size_t LineCount(const std::string& text) { return static_cast<size_t>(std::count(text.begin(), text.end(), '\n')); }

}  // namespace

WebAnalyticsOutbox::WebAnalyticsOutbox(IWebStorage& storage, LocalClockFn clock, WebLogFn log, std::string key)
    : storage_(storage), clock_(std::move(clock)), log_(std::move(log)), key_(std::move(key)) {
    // ReadStored gives nullopt both for no value and for a damaged one, so a second Get tells them
    // apart. Left in place, the damaged text would be kept aside again at the next start and push
    // the older copies out.
    if (!ReadStored(storage_, log_, key_, "the analytics events", AreEventLines) &&
        storage_.Get(key_).value_or(std::nullopt)) {
        if (Result<void> fresh = storage_.Set(key_, ""); !fresh && log_) {
            log_(LogLevel::Error,
                 "the analytics outbox \"" + key_ + "\" could not be started afresh: " + fresh.error());
        }
    }
    const std::string list = key_ + ".chunks";
    if (!ReadStored(storage_, log_, list, "the analytics chunk numbers", AreChunkNumbers) &&
        storage_.Get(list).value_or(std::nullopt)) {
        (void)storage_.Set(list, "[]");
    }
}

void WebAnalyticsOutbox::CheckAndFixDependencies(std::function<void(DependencyStatus)> done) {
    if (done) done(DependencyStatus::Available);
}

// Reads the list from storage on each call, so chunks filed by another tab count; a list that is
// missing or does not parse gives none.
std::vector<int> WebAnalyticsOutbox::Chunks() const {
    std::vector<int> out;
    const std::optional<std::string> text = storage_.Get(key_ + ".chunks").value_or(std::nullopt);
    if (!text) return out;
    const json list = json::parse(*text, nullptr, false);
    if (!list.is_array()) return out;
    for (const json& n : list) {
        if (const std::optional<int> i = IntOf(n)) out.push_back(*i);
    }
    return out;
}

std::string WebAnalyticsOutbox::Lines() const {
    std::string all;
    // The first value_or turns a failed read into no value, the second turns no value into empty
    // text, so the other chunks still come.
    for (const int n : Chunks()) all += storage_.Get(ChunkKey(n)).value_or(std::nullopt).value_or("");
    return all + storage_.Get(key_).value_or(std::nullopt).value_or("");
}

std::string WebAnalyticsOutbox::Line(const std::string& name, const std::vector<AnalyticsParameter>& parameters) const {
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
    return Dump({{"time", now.Format()}, {"name", name}, {"params", params}}) + "\n";
}

void WebAnalyticsOutbox::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
    if (!enabled_) return;
    // The line is made now, so an event that waits through refusals keeps the time it was logged
    // at.
    pending_.emplace_back(name, Line(name, parameters));
    // With 256 waiting, one more event pushes the oldest out; dropped_ counts it until Store can
    // write the number down.
    if (pending_.size() > kMaxPending) {
        pending_.erase(pending_.begin());
        ++dropped_;
    }
    if (Result<void> stored = Store(); !stored) {
        // Only the first refusal in a row is logged and told; a good write clears full_, and the
        // next refusal speaks again.
        if (!full_) {
            if (log_) {
                log_(LogLevel::Error, "the analytics outbox in localStorage \"" + key_ + "\" takes no more events (" +
                                          stored.error() + "): \"" + pending_.front().first +
                                          "\" and those after it are kept to be stored later");
            }
            if (onRefused_) onRefused_(stored.error());
        }
        full_ = true;
        return;
    }
    full_ = false;
}

bool WebAnalyticsOutbox::Flush() {
    if (pending_.empty() && dropped_ == 0) return true;
    if (!Store()) return false;
    full_ = false;
    return true;
}

Result<void> WebAnalyticsOutbox::Store() {
    Result<std::optional<std::string>> open = storage_.Get(key_);
    if (!open) return Failure{open.error()};
    std::string text = open->value_or("");
    if (!text.empty() && text.back() != '\n') {
        // Cut off since this page read it (by another tab): kept aside, not appended to.
        const std::string aside = stored_json::KeepAside(storage_, log_, key_, text);
        if (log_)
            log_(LogLevel::Error,
                 "the analytics events in localStorage \"" + key_ + "\" are damaged: kept as \"" + aside + "\"");
        text.clear();
    }
    // Goes before the pending lines, as the events it counts are older than they are.
    if (dropped_ > 0) text += Line(kDroppedEvent, {{"events", static_cast<int64_t>(dropped_)}});
    for (const auto& [name, line] : pending_) text += line;
    // With 63 lines stored, one more event makes 64 and files the chunk; with 62 it is written
    // back under key_.
    if (LineCount(text) < kChunkLines) {
        if (Result<void> written = storage_.Set(key_, text); !written) return written;
    } else {
        // The open chunk is full: it goes whole under its number, the oldest past the cap go.
        std::vector<int> chunks = Chunks();
        const int number = chunks.empty() ? 1 : chunks.back() + 1;
        // The chunk is stored before the list names it, so a refusal here leaves the list, the
        // open chunk and pending_ as they were.
        if (Result<void> written = storage_.Set(ChunkKey(number), text); !written) return written;
        chunks.push_back(number);
        size_t droppedNow = 0;
        std::vector<int> gone;
        // With 15 chunks listed, the new one makes 16 and the first goes; its lines are counted
        // while it can still be read, and 64 of them become one kDroppedEvent with "events" 64.
        while (chunks.size() > kMaxChunks) {
            droppedNow += LineCount(storage_.Get(ChunkKey(chunks.front())).value_or(std::nullopt).value_or(""));
            gone.push_back(chunks.front());
            chunks.erase(chunks.begin());
        }
        json list = json::array();
        for (const int n : chunks) list.push_back(n);
        // Once this list is written, the new chunk counts and the oldest no longer does. If it is
        // refused, the new chunk is taken back, as its lines are still in the open chunk and
        // pending_.
        if (Result<void> listed = storage_.Set(key_ + ".chunks", Dump(list)); !listed) {
            (void)storage_.Remove(ChunkKey(number));
            return listed;
        }
        for (const int n : gone) (void)storage_.Remove(ChunkKey(n));
        const std::string rest =
            droppedNow > 0 ? Line(kDroppedEvent, {{"events", static_cast<int64_t>(droppedNow)}}) : "";
        if (Result<void> emptied = storage_.Set(key_, rest); !emptied && log_) {
            log_(LogLevel::Error,
                 "the analytics outbox \"" + key_ + "\" could not start its next chunk: " + emptied.error());
        }
    }
    pending_.clear();
    dropped_ = 0;
    return {};
}

}  // namespace tandrel
