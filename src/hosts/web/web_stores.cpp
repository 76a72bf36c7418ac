/*
 * Keeps settings, analytics events and reminders in key-value storage, paces game frames, and
 * sorts key names and wheel turns into game input. Each store's constructor passes the stored text
 * through ReadStored with its own check, and what passes becomes the state in memory that later
 * calls change. A change is stored by writing the store's whole value again through a storage held
 * by reference, which must outlive the store. FramePacer and WheelPinch touch no storage and read
 * no clock: the caller passes the time in seconds, asks Due before Advance, and calls EndEvents
 * after each frame's events.
 */
#include "hosts/web/web_stores.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <variant>

namespace tandrel {
namespace {

using nlohmann::json;

// Compact output on a single line, with newlines inside strings escaped, which the outbox's line
// format depends on. Bytes that are not valid UTF-8 become the replacement character; the
// library's default would throw on them.
std::string Dump(const json& value) { return value.dump(-1, ' ', false, json::error_handler_t::replace); }

// The stored value under `key`, or nothing: none stored, or one that does not read back (`read`
// says false), which is then reported and kept aside under key + ".damaged". `what` names the
// store in the lines.
std::optional<std::string> ReadStored(IWebStorage& storage, const WebLogFn& log, const std::string& key,
                                      const char* what, const std::function<bool(const std::string&)>& read) {
    Result<std::optional<std::string>> stored = storage.Get(key);
    if (!stored) {
        if (log)
            log(LogLevel::Error, std::string(what) + " in localStorage \"" + key +
                                     "\" cannot be read: " + stored.error() + "; starting with fresh ones");
        // A failed read looks like "none stored" to the caller, but nothing is set aside, since
        // there is no text to keep.
        return std::nullopt;
    }
    if (!stored->has_value()) return std::nullopt;
    const std::string& text = **stored;
    // The check may also fill the caller's variables while it parses, so they count only when this
    // returns a value.
    if (read(text)) return text;
    const std::string aside = key + ".damaged";
    if (log) {
        log(LogLevel::Error, std::string(what) + " in localStorage \"" + key + "\" are damaged: kept as \"" + aside +
                                 "\", starting with fresh ones");
    }
    // Copies the text and leaves the original under its key; the constructors then write a fresh
    // value over it.
    if (Result<void> kept = storage.Set(aside, text); !kept && log) {
        log(LogLevel::Error, "the damaged value could not be kept as \"" + aside + "\": " + kept.error());
    }
    return std::nullopt;
}

// The number as an int, or nothing when it is a fraction or out of range. The parser keeps 0 and
// above as unsigned and negatives as signed, so each is compared in its own type before the cast:
// 3000000000 is over 2147483647 and gives nothing, -5 passes through the signed branch.
std::optional<int> IntOf(const json& value) {
    if (!value.is_number_integer()) return std::nullopt;
    if (value.is_number_unsigned()) {
        const auto u = value.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
        return static_cast<int>(u);
    }
    const auto i = value.get<int64_t>();
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(i);
}

// Callers check with this before they use [] on a const object, where a missing name is undefined
// behaviour.
bool IsStringField(const json& object, const char* name) {
    const auto it = object.find(name);
    return it != object.end() && it->is_string();
}

}  // namespace

// ---------------------------------------------------------------------------------------------

WebSettingsStore::WebSettingsStore(IWebStorage& storage, WebLogFn log, std::string key)
    : storage_(storage), log_(std::move(log)), key_(std::move(key)) {
    // Filled by the check below and moved into the members only if the whole text passes, so a
    // half-read object leaves no settings behind.
    std::map<std::string, Value, std::less<>> read;
    const auto parse = [&](const std::string& text) {
        // With exceptions off, text that is not JSON gives a discarded value, which is no object
        // and so fails the next test.
        const json parsed = json::parse(text, nullptr, false);
        if (!parsed.is_object()) return false;
        for (const auto& [name, value] : parsed.items()) {
            if (const std::optional<int> i = IntOf(value)) {
                read[name] = {true, *i, {}};
            } else if (value.is_string()) {
                read[name] = {false, 0, value.get<std::string>()};
            } else {
                // One value of another kind fails the whole text: {"a":1,"b":true} is set aside
                // entire, and "a" is not kept.
                return false;
            }
        }
        return true;
    };
    // Nothing comes back in three cases: none stored, unreadable, or damaged. The second Get below
    // tells them apart, as only the damaged case still finds a value there, so only that one is
    // overwritten.
    const std::optional<std::string> stored = ReadStored(storage_, log_, key_, "the settings", parse);
    if (stored) {
        values_ = std::move(read);
    } else if (storage_.Get(key_).value_or(std::nullopt)) {
        Write();  // the damaged value is replaced by the fresh settings
    }
}

bool WebSettingsStore::Has(std::string_view key) const { return values_.find(key) != values_.end(); }

// A key that holds text gives the fallback here although Has says true; GetString does the same
// for a key that holds a number.
int WebSettingsStore::GetInt(std::string_view key, int fallback) const {
    const auto it = values_.find(key);
    return it != values_.end() && it->second.IsInt ? it->second.Int : fallback;
}

std::string WebSettingsStore::GetString(std::string_view key, std::string_view fallback) const {
    const auto it = values_.find(key);
    return it != values_.end() && !it->second.IsInt ? it->second.String : std::string(fallback);
}

void WebSettingsStore::SetInt(std::string_view key, int value) {
    // Replaces the old value whatever its kind. Memory changes before the write, so this store
    // reads the new value even when the storage refuses it.
    values_[std::string(key)] = {true, value, {}};
    Write();
}

void WebSettingsStore::SetString(std::string_view key, std::string_view value) {
    values_[std::string(key)] = {false, 0, std::string(value)};
    Write();
}

void WebSettingsStore::Delete(std::string_view key) {
    // A key that is not there is no error, and the write still runs, which gives an earlier
    // refused change another try.
    if (const auto it = values_.find(key); it != values_.end()) values_.erase(it);
    Write();
}

void WebSettingsStore::Clear() {
    values_.clear();
    // Stores an empty object and leaves the key in place; the next start reads it as valid
    // settings with no entries.
    Write();
}

// Builds the object from all of values_ each time. That is why a refused write needs no list of
// pending changes: the next successful one carries them too.
void WebSettingsStore::Write() {
    json all = json::object();
    for (const auto& [name, value] : values_) {
        if (value.IsInt) {
            all[name] = value.Int;
        } else {
            all[name] = value.String;
        }
    }
    if (Result<void> written = storage_.Set(key_, Dump(all)); !written && log_) {
        log_(LogLevel::Error, "the settings could not be stored in localStorage \"" + key_ + "\": " + written.error() +
                                  "; kept to be stored at the next change");
    }
}

// ---------------------------------------------------------------------------------------------

namespace {

// Accepts what LogEvent writes: a time that parses, a name, and params as triples of name, type
// and value. The type word must fit the value; a "double" may also be a whole number, or null,
// which stands for a number that is not finite.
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

// Empty text passes as an outbox with no events. One bad line, or a last line without its newline,
// fails the whole text, so LogEvent can append straight after what was read.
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
        // The text is kept as it was stored, not as parsed events, since later events are only
        // appended to it.
        lines_ = std::move(*stored);
    } else if (storage_.Get(key_).value_or(std::nullopt)) {
        if (Result<void> fresh = storage_.Set(key_, ""); !fresh && log_) {
            log_(LogLevel::Error,
                 "the analytics outbox \"" + key_ + "\" could not be started afresh: " + fresh.error());
        }
    }
}

void WebAnalyticsOutbox::CheckAndFixDependencies(std::function<void(DependencyStatus)> done) {
    // There is nothing to wait for, so the callback runs before this call returns.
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
                    // Three items whose first is a string make a JSON array. In a two-item list
                    // the library could take the name for an object's key.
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
    // Built apart from lines_, so a refused write leaves the events kept so far untouched and
    // drops just this one.
    std::string all = lines_ + Dump({{"time", now.Format()}, {"name", name}, {"params", params}}) + "\n";
    if (Result<void> written = storage_.Set(key_, all); !written) {
        if (!full_ && log_) {
            log_(LogLevel::Error, "the analytics outbox in localStorage \"" + key_ + "\" takes no more events (" +
                                      written.error() + "): \"" + name + "\" and those after it are not kept");
        }
        // Silences the error line for further refusals. Each later event is still tried, and the
        // first that is stored clears the flag, so a new refusal is reported again.
        full_ = true;
        return;
    }
    full_ = false;
    lines_ = std::move(all);
}

// ---------------------------------------------------------------------------------------------

namespace {

std::optional<Importance> ImportanceOf(const json& value) {
    if (!value.is_string()) return std::nullopt;
    return ImportanceFromName(value.get<std::string>());
}

// All eight fields must be there with the right kind, and the importance must be a known name;
// otherwise the channel is refused, and with it the whole stored schedule.
std::optional<NotificationChannel> ChannelOf(const json& c) {
    if (!c.is_object()) return std::nullopt;
    for (const char* field : {"id", "name", "description"}) {
        if (!IsStringField(c, field)) return std::nullopt;
    }
    const auto level = c.find("importance");
    const std::optional<Importance> importance = level != c.end() ? ImportanceOf(*level) : std::nullopt;
    if (!importance) return std::nullopt;
    NotificationChannel out{c["id"].get<std::string>(), c["name"].get<std::string>(),
                            c["description"].get<std::string>(), *importance};
    // Pairs each stored name with a pointer into the result, so the loop writes the flags in
    // place.
    for (auto [field, flag] : {std::pair{"bypass_dnd", &out.CanBypassDnd}, std::pair{"badge", &out.CanShowBadge},
                               std::pair{"lights", &out.EnableLights}, std::pair{"vibration", &out.EnableVibration}}) {
        const auto it = c.find(field);
        if (it == c.end() || !it->is_boolean()) return std::nullopt;
        *flag = it->get<bool>();
    }
    return out;
}

// The field names must match those ChannelOf reads: a name changed on one side alone makes the
// stored reminders read as damaged at the next start.
json ChannelJson(const NotificationChannel& c) {
    return {{"id", c.Id},
            {"name", c.Name},
            {"description", c.Description},
            {"importance", ImportanceName(c.Level)},
            {"bypass_dnd", c.CanBypassDnd},
            {"badge", c.CanShowBadge},
            {"lights", c.EnableLights},
            {"vibration", c.EnableVibration}};
}

}  // namespace

WebNotificationSchedule::WebNotificationSchedule(IWebStorage& storage, WebLogFn log, std::string key)
    : storage_(storage), log_(std::move(log)), key_(std::move(key)) {
    // Both lists are filled during the check and taken over only if all of it passes, so a bad
    // last reminder also discards the channels read before it.
    std::vector<NotificationChannel> channels;
    std::vector<Scheduled> scheduled;
    const auto parse = [&](const std::string& text) {
        const json all = json::parse(text, nullptr, false);
        if (!all.is_object()) return false;
        const auto c = all.find("channels");
        const auto s = all.find("scheduled");
        if (c == all.end() || !c->is_array() || s == all.end() || !s->is_array()) return false;
        for (const json& one : *c) {
            std::optional<NotificationChannel> channel = ChannelOf(one);
            if (!channel) return false;
            channels.push_back(std::move(*channel));
        }
        for (const json& one : *s) {
            if (!one.is_object()) return false;
            for (const char* field : {"channel", "title", "text", "small_icon", "large_icon", "fire"}) {
                if (!IsStringField(one, field)) return false;
            }
            const std::optional<LocalDateTime> fire = LocalDateTime::Parse(one["fire"].get<std::string>());
            if (!fire) return false;
            scheduled.push_back({{one["title"].get<std::string>(), one["text"].get<std::string>(),
                                  one["small_icon"].get<std::string>(), one["large_icon"].get<std::string>(), *fire},
                                 one["channel"].get<std::string>()});
        }
        return true;
    };
    if (ReadStored(storage_, log_, key_, "the reminders", parse)) {
        channels_ = std::move(channels);
        scheduled_ = std::move(scheduled);
    } else if (storage_.Get(key_).value_or(std::nullopt)) {
        Write();
    }
}

void WebNotificationSchedule::RegisterChannel(const NotificationChannel& channel) {
    // Channels are matched by id alone; a match is overwritten where it stands, so the order of
    // first registration stays.
    const auto same = std::find_if(channels_.begin(), channels_.end(),
                                   [&](const NotificationChannel& c) { return c.Id == channel.Id; });
    if (same != channels_.end()) {
        *same = channel;
    } else {
        channels_.push_back(channel);
    }
    Write();
}

void WebNotificationSchedule::Send(const Notification& notification, const std::string& channelId) {
    // Neither the channel id nor the fire time is checked, and sending the same reminder twice
    // keeps two entries. An entry stays past its time until CancelAll.
    scheduled_.push_back({notification, channelId});
    Write();
}

void WebNotificationSchedule::CancelAll() {
    scheduled_.clear();
    Write();
}

// Writes both lists whole, so a change the storage refused goes out with the next write that
// succeeds.
void WebNotificationSchedule::Write() {
    json channels = json::array();
    for (const NotificationChannel& c : channels_) channels.push_back(ChannelJson(c));
    json scheduled = json::array();
    for (const Scheduled& s : scheduled_) {
        scheduled.push_back({{"channel", s.Channel},
                             {"title", s.Note.Title},
                             {"text", s.Note.Text},
                             {"small_icon", s.Note.SmallIcon},
                             {"large_icon", s.Note.LargeIcon},
                             {"fire", s.Note.FireTime.Format()}});
    }
    const json all = {{"channels", channels}, {"scheduled", scheduled}};
    if (Result<void> written = storage_.Set(key_, Dump(all)); !written && log_) {
        log_(LogLevel::Error, "the reminders could not be stored in localStorage \"" + key_ + "\": " + written.error() +
                                  "; kept to be stored at the next change");
    }
}

// ---------------------------------------------------------------------------------------------

bool FramePacer::Due(double now, int framesPerSecond) const {
    // Without a positive rate, or before the first Advance, every animation frame is due.
    // Otherwise a quarter period of slack applies: at 30 frames a second that is about 0.0083 s,
    // so a frame due at 1.000 may run at 0.992.
    if (framesPerSecond <= 0 || due_ < 0) return true;
    // A little early counts as on time: animation frames come at the display's rate.
    return now >= due_ - 0.25 / framesPerSecond;
}

double FramePacer::Advance(double now, int framesPerSecond) {
    const double period = framesPerSecond > 0 ? 1.0 / framesPerSecond : 0.0;
    // The first frame has no earlier one to measure from and advances by one period, or 1/60 s
    // without a rate. After that, a 5 s gap counts as a third of a second, and a clock that went
    // back counts as 0.
    const double step = last_ >= 0 ? std::clamp(now - last_, 0.0, 1.0 / 3.0) : (period > 0 ? period : 1.0 / 60);
    last_ = now;
    // Counting from the old due time keeps small delays from adding up: at 30 a second, due at
    // 1.000 and run at 1.010, the next is due at 1.033. A full period late, say at 1.050, the
    // count starts again from now, so missed frames are not made up in a burst.
    due_ = (due_ < 0 || now - due_ >= period) ? now + period : due_ + period;
    return step;
}

// ---------------------------------------------------------------------------------------------

bool IsTypedCharacter(std::string_view key) {
    if (key.empty()) return false;
    const auto lead = static_cast<unsigned char>(key[0]);
    // The first byte of a UTF-8 character tells its length: "Ж" is D0 96, and D0 means 2 bytes. A
    // byte that cannot start a character gives 0.
    const size_t length = lead < 0x80             ? 1
                          : (lead & 0xE0) == 0xC0 ? 2
                          : (lead & 0xF0) == 0xE0 ? 3
                          : (lead & 0xF8) == 0xF0 ? 4
                                                  : 0;
    // This is what rejects named keys: "Shift" starts with a one-byte character but has 5 bytes.
    if (length == 0 || key.size() != length) return false;
    for (size_t i = 1; i < length; ++i) {
        if ((static_cast<unsigned char>(key[i]) & 0xC0) != 0x80) return false;
    }
    if (length == 1) return lead >= 0x20 && lead != 0x7F;
    // C1 controls (U+0080 to U+009F) type nothing either.
    return !(length == 2 && lead == 0xC2 && static_cast<unsigned char>(key[1]) < 0xA0);
}

// ---------------------------------------------------------------------------------------------

std::vector<PointerEvent> WheelPinch::Fingers(PointerEvent::Kind kind) const {
    // The fingers lie level with the centre, half the distance to each side: at the start, 100 to
    // the left and 100 to the right.
    const Vec2 half{distance_ / 2, 0};
    return {PointerEvent{kind, kFingerA, centre_ - half}, PointerEvent{kind, kFingerB, centre_ + half}};
}

std::vector<PointerEvent> WheelPinch::Turn(Vec2 at, float notches, double now) {
    lastTurn_ = now;
    if (active_) {
        // Only adds up the notches; EndEvents turns them into one move a frame. The centre stays
        // where the first turn was, even if the cursor has moved since.
        pendingSteps_ += notches;
        return {};
    }
    active_ = true;
    wentDown_ = true;
    centre_ = at;
    distance_ = kStartDistance;
    // The first turn's notches wait too, because the fingers must go down at the start distance
    // before they can move.
    pendingSteps_ = notches;
    return Fingers(PointerEvent::Kind::Down);
}

std::vector<PointerEvent> WheelPinch::EndEvents(double now) {
    if (!active_) return {};
    if (wentDown_) {
        wentDown_ = false;  // the fingers stay where they went down for one frame
        return {};
    }
    // Turns that cancel out within a frame, +1 and -1, send no move.
    if (pendingSteps_ != 0) {
        // The factor applies once per notch: from 200, two notches up give 200 * 1.15 * 1.15 =
        // 264.5, and one down gives about 173.9. The lower limit keeps the fingers from meeting.
        distance_ = std::clamp(distance_ * std::pow(kStepFactor, pendingSteps_), 10.0f, 4000.0f);
        pendingSteps_ = 0;
        return Fingers(PointerEvent::Kind::Move);
    }
    // Reached only with no steps pending, so the last move goes out at least a frame before the
    // lift. Each turn restarts the wait.
    if (now - lastTurn_ >= kRestSeconds) {
        active_ = false;
        return Fingers(PointerEvent::Kind::Up);
    }
    return {};
}

}  // namespace tandrel
