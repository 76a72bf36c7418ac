/*
 * Turns the state of a run into one ordered JSON object and then into one line of text. MakeDump
 * takes a DumpInput of borrowed pointers, asks a small builder for each section and puts an empty
 * value where a source is null, so a dump works before launch too. ObjectJson describes one scene
 * object and is reached through TargetJson for the targets a script names. Floats from the game go
 * through DumpNumber, so that they print short and stay valid JSON. Key order is insertion order,
 * so moving an assignment changes the output.
 */
#include "app/sim/sim_dump.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string_view>

#include "engine/engine.h"
#include "engine/object.h"
#include "engine/widgets/audio_source.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/scroll_rect.h"
#include "engine/widgets/text.h"
#include "hosts/headless/headless_host.h"
#include "hosts/headless/recording_services.h"
#include "hosts/sqlite/settings_store_sqlite.h"
#include "state/core.h"

namespace tandrel {
namespace {

// Game seconds accumulate 1/30 per frame; a microsecond is finer than any timing the game
// has, and keeps "t" readable (1 instead of 0.9999999999999999).
double GameSeconds(double t) { return std::round(t * 1e6) / 1e6; }

DumpJson Vec3Json(Vec3 v) { return DumpJson::array({DumpNumber(v.X), DumpNumber(v.Y), DumpNumber(v.Z)}); }
DumpJson Vec2Json(Vec2 v) { return DumpJson::array({DumpNumber(v.X), DumpNumber(v.Y)}); }

// A null store gives an empty object, the same as a store with no keys. Values keep their stored
// kind: an integer is written as a JSON number, a string as a JSON string, so 1 and "1" stay
// distinct.
DumpJson SettingsJson(const SqliteSettingsStore* store) {
    DumpJson settings = DumpJson::object();
    if (store == nullptr) return settings;
    for (const auto& [key, value] : store->All()) {
        if (const int* i = std::get_if<int>(&value)) {
            settings[key] = *i;
        } else {
            settings[key] = std::get<std::string>(value);
        }
    }
    return settings;
}

// Each entry is a [level, text] pair in log order. A level other than Error is written as "info".
DumpJson LogJson(const HeadlessHost& host) {
    DumpJson log = DumpJson::array();
    for (const auto& line : host.LogLines()) {
        log.push_back(DumpJson::array({line.Level == LogLevel::Error ? "error" : "info", line.Text}));
    }
    return log;
}

// Each parameter becomes [name, type, value]. The type word keeps an integer apart from a double
// of the same value, and the array keeps the order of the parameters and any repeated names, which
// an object would lose.
DumpJson AnalyticsJson(const RecordingAnalytics& analytics) {
    DumpJson events = DumpJson::array();
    for (const auto& event : analytics.Events()) {
        DumpJson params = DumpJson::array();
        for (const auto& p : event.Parameters) {
            if (const auto* s = std::get_if<std::string>(&p.Value)) {
                params.push_back(DumpJson::array({p.Name, "string", *s}));
            } else if (const auto* i = std::get_if<int64_t>(&p.Value)) {
                params.push_back(DumpJson::array({p.Name, "int", *i}));
            } else {
                params.push_back(DumpJson::array({p.Name, "double", std::get<double>(p.Value)}));
            }
        }
        DumpJson e = DumpJson::object();
        e["name"] = event.Name;
        e["params"] = std::move(params);
        events.push_back(std::move(e));
    }
    return events;
}

// Calls keep their recorded order, and their times are rounded like the dump's own "t", so the two
// can be compared directly.
DumpJson AdsJson(const RecordingAds& ads) {
    DumpJson calls = DumpJson::array();
    for (const auto& call : ads.Calls()) {
        DumpJson c = DumpJson::object();
        c["t"] = GameSeconds(call.Time);
        c["call"] = call.What;
        calls.push_back(std::move(c));
    }
    return calls;
}

// Channels and scheduled notes go into two separate arrays; a note refers to its channel by the id
// in "channel". The fire time is written as formatted text, not as a number.
DumpJson NotificationsJson(const RecordingNotifications& notes) {
    DumpJson channels = DumpJson::array();
    for (const auto& ch : notes.Channels()) {
        DumpJson c = DumpJson::object();
        c["id"] = ch.Id;
        c["name"] = ch.Name;
        c["description"] = ch.Description;
        c["importance"] = ImportanceName(ch.Level);
        c["can_bypass_dnd"] = ch.CanBypassDnd;
        c["can_show_badge"] = ch.CanShowBadge;
        c["enable_lights"] = ch.EnableLights;
        c["enable_vibration"] = ch.EnableVibration;
        channels.push_back(std::move(c));
    }
    DumpJson scheduled = DumpJson::array();
    for (const auto& s : notes.ScheduledNotes()) {
        DumpJson n = DumpJson::object();
        n["channel"] = s.Channel;
        n["title"] = s.Note.Title;
        n["text"] = s.Note.Text;
        n["small_icon"] = s.Note.SmallIcon;
        n["large_icon"] = s.Note.LargeIcon;
        n["fire"] = s.Note.FireTime.Format();
        scheduled.push_back(std::move(n));
    }
    DumpJson out = DumpJson::object();
    out["channels"] = std::move(channels);
    out["scheduled"] = std::move(scheduled);
    return out;
}

DumpJson BrowserJson(const RecordingBrowser& browser) {
    DumpJson opened = DumpJson::array();
    for (const auto& address : browser.Opened()) opened.push_back(address);
    return opened;
}

// The frame figures cover the window that the caller collected, while the memory figure is read at
// this moment.
DumpJson PerfJson(const PerfWindow& perf) {
    DumpJson out = DumpJson::object();
    out["frames"] = perf.Frames;
    out["frame_ms_max"] = perf.FrameMsMax;
    out["frame_ms_total"] = perf.FrameMsTotal;
    out["rss_kb"] = ResidentKilobytes();
    return out;
}

// The shape depends on how the target was written, not on how many objects matched: a list target
// gives an array even for no match or one, and a single target gives an object or null.
DumpJson TargetJson(const ResolvedTarget& target) {
    if (target.List) {
        DumpJson list = DumpJson::array();
        for (const Object* o : target.Objects) list.push_back(ObjectJson(*o));
        return list;
    }
    const Object* o = target.First();
    return o != nullptr ? ObjectJson(*o) : DumpJson(nullptr);
}

}  // namespace

// Widening a float directly would show its binary error: 0.2f becomes 0.20000000298. Here to_chars
// writes the shortest text that identifies the float, "0.2", and strtod reads that as the double
// 0.2, which the JSON writer prints as 0.2.
double DumpNumber(float value) {
    if (!std::isfinite(value)) return 0;  // JSON has no NaN or infinity; the game never means them
    // The shortest form of a float, sign and exponent included, is well under 32 characters, so
    // the result's error code needs no test. to_chars adds no terminating zero, hence the string
    // built from the two pointers.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::strtod(std::string(buffer, result.ptr).c_str(), nullptr);
}

DumpJson ColorJson(Color c) {
    return DumpJson::array({DumpNumber(c.R), DumpNumber(c.G), DumpNumber(c.B), DumpNumber(c.A)});
}

// Core's fields are static, so this needs no engine and also reports the values in place before
// launch. The key spellings follow the field names exactly, odd ones included, and scripts that
// read the dump depend on them.
DumpJson CoreJson() {
    DumpJson core = DumpJson::object();
    core["StartApp"] = Core::StartApp;
    core["OS"] = Core::OS;
    core["AllLevelCount"] = Core::AllLevelCount;
    core["AllEmojiCount"] = Core::AllEmojiCount;
    core["NoAds"] = Core::NoAds;
    core["Win"] = Core::Win;
    core["SoundsEnable"] = Core::SoundsEnable;
    core["StartDiffCount"] = Core::StartDiffCount;
    core["DiffCount"] = Core::DiffCount;
    core["CurrentPictureNumber"] = Core::CurrentPictureNumber;
    core["LastPictureNumber"] = Core::LastPictureNumber;
    core["MusicPlayProgress"] = DumpNumber(Core::MusicPlayProgress);
    core["MusicVolume"] = DumpNumber(Core::MusicVolume);
    core["AdsPenaltyCounter"] = Core::AdsPenaltyCounter;
    core["TroubleCounter"] = Core::TroubleCounter;
    core["TroubleCounterSart"] = Core::TroubleCounterSart;
    core["MaxZoom"] = DumpNumber(Core::MaxZoom);
    core["MinZoom"] = DumpNumber(Core::MinZoom);
    core["BubblesCount"] = Core::BubblesCount;
    core["AchivesTimer"] = Core::AchivesTimer;
    core["AchivesTimerSumm"] = Core::AchivesTimerSumm;
    core["CurtainAdShow"] = Core::CurtainAdShow;
    core["CurtainInProgress"] = Core::CurtainInProgress;
    core["ZoomTimer"] = Core::ZoomTimer;
    core["ScreenWidth"] = Core::ScreenWidth;
    core["ScreenHeight"] = Core::ScreenHeight;
    core["BKG_color"] = ColorJson(Core::BKG_color);
    core["ICO_color"] = ColorJson(Core::ICO_color);
    core["BackgroundColor"] = ColorJson(Core::BackgroundColor);
    core["ButtonColor"] = ColorJson(Core::ButtonColor);
    core["ButtonIconColor"] = ColorJson(Core::ButtonIconColor);
    core["Text1"] = ColorJson(Core::Text1);
    return core;
}

// The common fields are present for any object, active or not. The component sections appear only
// when the object has that component, so a missing "button" key means no Button, while
// "interactable": false means one that is switched off.
DumpJson ObjectJson(const Object& o) {
    DumpJson out = DumpJson::object();
    out["path"] = o.PathFromRoot();
    out["tag"] = o.Tag();
    out["activeSelf"] = o.ActiveSelf();
    out["active"] = o.ActiveInHierarchy();
    out["pos"] = Vec3Json(o.LocalPosition);
    out["world"] = Vec3Json(o.WorldPosition());
    out["scale"] = Vec3Json(o.LocalScale);
    // Rotation is a single number, unlike the position and scale, which are three-element arrays.
    out["rot"] = DumpNumber(o.LocalRotation);
    const Rect r = o.ScreenRect();
    // The order is left, bottom, right, top.
    out["rect"] = DumpJson::array({DumpNumber(r.Left), DumpNumber(r.Bottom), DumpNumber(r.Right), DumpNumber(r.Top)});
    if (const auto* image = o.GetComponent<Image>()) {
        DumpJson i = DumpJson::object();
        i["color"] = ColorJson(image->Color);
        // An image without a picture is written as null, so the key is there whenever the image
        // is.
        i["picture"] = image->Picture ? DumpJson(image->Picture->Path()) : DumpJson(nullptr);
        i["enabled"] = image->Enabled();
        out["image"] = std::move(i);
    }
    if (const auto* text = o.GetComponent<Text>()) {
        // The raw value comes first. The "shown" key is added when Shown returns a reference to a
        // different string than Value; the test compares addresses, not contents, so it relies on
        // Shown returning a reference.
        out["text"] = text->Value;
        // What the player reads, where the language's catalogue changes it.
        if (const std::string& shown = o.GetEngine().Shown(text->Value); &shown != &text->Value) out["shown"] = shown;
        out["textColor"] = ColorJson(text->Color);
    }
    if (const auto* button = o.GetComponent<Button>()) {
        DumpJson b = DumpJson::object();
        b["interactable"] = button->Interactable;
        out["button"] = std::move(b);
    }
    if (const auto* scroll = o.GetComponent<ScrollRect>()) {
        DumpJson s = DumpJson::object();
        s["normalized"] = Vec2Json(scroll->NormalizedPosition());
        s["enabled"] = scroll->Enabled();
        out["scroll"] = std::move(s);
    }
    if (const auto* audio = o.GetComponent<AudioSource>()) {
        DumpJson a = DumpJson::object();
        a["playing"] = audio->IsPlaying();
        a["volume"] = DumpNumber(audio->Volume);
        a["pitch"] = DumpNumber(audio->Pitch);
        a["time"] = DumpNumber(audio->GetTime());
        // A count of plays catches a short sound that started and ended between two dumps, when
        // "playing" is false in both.
        a["plays"] = audio->Plays();
        out["audio"] = std::move(a);
    }
    return out;
}

// Null pointers in the input are allowed. Without a game the time and frame are 0 and the scene is
// empty; without notifications the section is an empty object, lacking the "channels" and
// "scheduled" keys it has otherwise.
DumpJson MakeDump(const DumpInput& in) {
    DumpJson dump = DumpJson::object();
    dump["t"] = in.Game != nullptr ? GameSeconds(in.Game->Time()) : 0.0;
    dump["frame"] = in.Game != nullptr ? in.Game->FrameCount() : 0;
    dump["scene"] = in.Game != nullptr ? in.Game->SceneName() : std::string();
    // The engine and the host each hold a quit request of their own, and either one counts.
    dump["quit"] = (in.Game != nullptr && in.Game->QuitRequested()) || (in.Host != nullptr && in.Host->QuitRequested());
    dump["core"] = CoreJson();
    dump["settings"] = SettingsJson(in.Settings);
    dump["log"] = in.Host != nullptr ? LogJson(*in.Host) : DumpJson::array();
    dump["analytics"] = in.Analytics != nullptr ? AnalyticsJson(*in.Analytics) : DumpJson::array();
    dump["ads"] = in.Ads != nullptr ? AdsJson(*in.Ads) : DumpJson::array();
    dump["notifications"] = in.Notifications != nullptr ? NotificationsJson(*in.Notifications) : DumpJson::object();
    dump["browser"] = in.Browser != nullptr ? BrowserJson(*in.Browser) : DumpJson::array();
    dump["perf"] = PerfJson(in.Perf);
    DumpJson objects = DumpJson::object();
    // The key is the target as the script wrote it, so a target named twice in one dump command
    // gives one entry, the later result replacing the earlier.
    for (const auto& [name, target] : in.Objects) objects[name] = TargetJson(target);
    dump["objects"] = std::move(objects);
    return dump;
}

// An indent of -1 keeps the JSON on one line; line breaks inside strings are escaped. The replace
// handler matters because the default one throws on text that is not valid UTF-8.
std::string DumpLine(const DumpInput& input) {
    return MakeDump(input).dump(-1, ' ', false, DumpJson::error_handler_t::replace);
}

// Reads the VmRSS entry of the Linux process status. The number starts after the six characters of
// the label; strtoll skips the blanks and stops at the unit, so "VmRSS:   51200 kB" gives 51200.
// If the file or the entry is missing, the loop ends and the result is 0.
int64_t ResidentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (!line.starts_with("VmRSS:")) continue;
        return std::strtoll(line.c_str() + 6, nullptr, 10);
    }
    return 0;
}

}  // namespace tandrel
