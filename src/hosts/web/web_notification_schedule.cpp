/*
 * Keeps the notification channels and the scheduled reminders in memory and mirrors both, as one
 * JSON object, under a single storage key. The constructor reads that object back whole or not at
 * all. Each change edits the lists first and then writes everything again, so a refused write
 * loses nothing in memory and the next change stores it too.
 */
#include "hosts/web/web_notification_schedule.h"

#include <utility>

#include "hosts/web/stored_json.h"

namespace tandrel {

using stored_json::Dump;
using stored_json::IsStringField;
using stored_json::json;
using stored_json::ReadStored;

namespace {

// The type is checked first because get would throw on a value that is not a string.
std::optional<Importance> ImportanceOf(const json& value) {
    if (!value.is_string()) return std::nullopt;
    return ImportanceFromName(value.get<std::string>());
}

// Reads one stored channel strictly: a field that is absent or of the wrong type gives nullopt,
// and the constructor then refuses the whole stored object. A "badge" of 1 instead of true is
// enough for that.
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
    // Each name is paired with a pointer into out, so one loop checks and fills the four flags.
    for (auto [field, flag] : {std::pair{"bypass_dnd", &out.CanBypassDnd}, std::pair{"badge", &out.CanShowBadge},
                               std::pair{"lights", &out.EnableLights}, std::pair{"vibration", &out.EnableVibration}}) {
        const auto it = c.find(field);
        if (it == c.end() || !it->is_boolean()) return std::nullopt;
        *flag = it->get<bool>();
    }
    return out;
}

// The field names and types must stay in step with ChannelOf, or what is written here is refused
// at the next start.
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
    // Filled by parse and moved into the members only when all of it was good. Two good channels
    // followed by a reminder with an unreadable time leave both members empty.
    std::vector<NotificationChannel> channels;
    std::vector<Scheduled> scheduled;
    const auto parse = [&](const std::string& text) {
        // With exceptions off, broken text gives a discarded value, which is not an object and so
        // fails the next check.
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
            // The time is stored as text made by Format in Write, so Parse has to accept whatever
            // Format produces.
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

// A channel with a known Id is replaced in its place, so registering the same channels at every
// start does not pile them up.
void WebNotificationSchedule::RegisterChannel(const NotificationChannel& channel) {
    const auto same = std::find_if(channels_.begin(), channels_.end(),
                                   [&](const NotificationChannel& c) { return c.Id == channel.Id; });
    if (same != channels_.end()) {
        *same = channel;
    } else {
        channels_.push_back(channel);
    }
    Write();
}

// Nothing is merged: the same reminder sent twice is kept twice until CancelAll.
void WebNotificationSchedule::Send(const Notification& notification, const std::string& channelId) {
    scheduled_.push_back({notification, channelId});
    Write();
}

// The channels stay registered; only the reminders go.
void WebNotificationSchedule::CancelAll() {
    scheduled_.clear();
    Write();
}

bool WebNotificationSchedule::Write() {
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
    if (Result<void> written = storage_.Set(key_, Dump(all)); !written) {
        // Only the first refusal in a row is logged and reported. Three refused writes give one
        // error line; a write that succeeds in between clears the flag, and the next refusal is
        // reported again.
        if (!unsaved_) {
            if (log_) {
                log_(LogLevel::Error, "the reminders could not be stored in localStorage \"" + key_ +
                                          "\": " + written.error() + "; kept to be stored at the next change");
            }
            if (onRefused_) onRefused_(written.error());
        }
        unsaved_ = true;
        return false;
    }
    unsaved_ = false;
    return true;
}

}  // namespace tandrel
