/*
 * Exercises the browser-side stores for settings, analytics events and reminders, along with the
 * storage notice, the frame pacer, the wheel pinch and the typed-key check. The store tests share
 * one pattern: fill or limit a MapStorage, open a store on it with a Log, act, then compare the
 * raw stored text and the collected error lines. A second store opened on the same MapStorage
 * stands for a reloaded page or another tab, since the two can share state only through that map.
 * The storage and the log are declared before the stores that refer to them, so they outlive them.
 * The pacer and pinch tests use no storage and pass in their own times, so nothing here waits on a
 * real clock.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "hosts/web/animation_frame_pacer.h"
#include "hosts/web/stored_json.h"
#include "hosts/web/typed_character.h"
#include "hosts/web/web_analytics_outbox.h"
#include "hosts/web/web_notification_schedule.h"
#include "hosts/web/web_settings_store.h"
#include "hosts/web/web_storage.h"
#include "hosts/web/web_storage_notice.h"
#include "hosts/web/wheel_pinch.h"

namespace tandrel {
namespace {

// localStorage as a map: a quota on the bytes of all keys and values, and a switch that makes
// every read fail, as a browser with storage switched off does.
class MapStorage : public IWebStorage {
public:
    // A missing key is a success holding an empty optional, while unreadable storage is a Failure.
    // The stores must tell the two apart: the first is a new player, the second an error to
    // report.
    Result<std::optional<std::string>> Get(const std::string& key) override {
        if (Unreadable) return Failure{"SecurityError: storage is switched off"};
        const auto it = Values.find(key);
        if (it == Values.end()) return std::optional<std::string>{};
        return std::optional<std::string>{it->second};
    }
    // Adds up what the map would hold after the write. The old value under the same key is left
    // out of the sum because it is being replaced, and a total equal to Quota still fits. A
    // refused write returns before the map is touched, so the older value survives, which the
    // refusal tests rely on.
    Result<void> Set(const std::string& key, const std::string& value) override {
        size_t used = key.size() + value.size();
        for (const auto& [k, v] : Values) {
            if (k != key) used += k.size() + v.size();
        }
        if (used > Quota) return Failure{"QuotaExceededError: the quota has been exceeded"};
        Values[key] = value;
        ++Writes;
        Largest = std::max(Largest, value.size());
        return {};
    }
    // Removing a key that is not there succeeds, and neither Quota nor Unreadable affects it. It
    // does not count as a write.
    Result<void> Remove(const std::string& key) override {
        Values.erase(key);
        return {};
    }
    // Tests read and edit this directly, past the quota and the switch. Indexing with a missing
    // key inserts it with an empty value, so a check that a key is absent has to use count() or
    // size() before any such indexing.
    std::map<std::string, std::string> Values;
    size_t Quota = std::numeric_limits<size_t>::max();
    bool Unreadable = false;
    int Writes = 0;
    size_t Largest = 0;  // the longest value written
};

// Collects error lines only. Lower levels are dropped, so an empty Errors does not mean that
// nothing was logged. Fn() captures this, so the Log must stay in place for as long as a store may
// call the function.
struct Log {
    std::vector<std::string> Errors;
    WebLogFn Fn() {
        return [this](LogLevel level, std::string_view text) {
            if (level == LogLevel::Error) Errors.emplace_back(text);
        };
    }
    // Counts the lines that contain the text, not its occurrences: a line that has it twice still
    // adds 1.
    [[nodiscard]] int Count(std::string_view part) const {
        int n = 0;
        for (const std::string& e : Errors) n += e.find(part) != std::string::npos ? 1 : 0;
        return n;
    }
};

using nlohmann::json;

// A fixed moment in which only the second varies, so that stored times can be compared as exact
// text and told apart by their last two digits.
LocalDateTime At(int second) { return {2026, 12, 24, 5, 0, second}; }

// What each store keeps when its stored value is damaged: reported once, the value kept aside
// untouched, and a fresh one stored in its place.
template <class Store>
void ExpectDamagedValueGoesAside(const std::string& key, const std::string& stored, const std::string& fresh,
                                 const std::function<std::unique_ptr<Store>(MapStorage&, Log&)>& open) {
    SCOPED_TRACE(stored);
    MapStorage storage;
    storage.Values[key] = stored;
    Log log;
    // Opening is the only call made on the store, so the report, the copy set aside and the fresh
    // value must all come from construction.
    const auto store = open(storage, log);
    EXPECT_EQ(log.Count("are damaged"), 1);
    // The message has to name the key that holds the copy. One error line may satisfy both counts.
    EXPECT_EQ(log.Count(key + ".damaged"), 1);
    EXPECT_EQ(storage.Values[key + ".damaged"], stored);
    // Indexing gives an empty string for a missing key, so this cannot tell a removed key from one
    // stored empty.
    EXPECT_EQ(storage.Values[key], fresh);
}

// ---------------------------------------------------------------------------------------------

TEST(WebSettings, ReadBackWhatTheyStoredAndReportAValueThatDoesNot) {
    struct Case {
        const char* Stored;
        bool Damaged;
    };
    const Case cases[] = {
        {R"({"Progress":7,"Name":"Ann"})", false},
        {R"({"low":-2147483648,"high":2147483647})", false},
        {R"({})", false},
        {R"({"Progress": 7, "Music)", true},  // cut off mid-write
        {R"([1,2])", true},
        {R"("text")", true},
        {"", true},
    };
    for (const Case& k : cases) {
        // Damaged cases go through the shared helper, which expects an empty object in place of
        // the damaged value. The good cases below must cause neither a report nor a rewrite.
        if (k.Damaged) {
            ExpectDamagedValueGoesAside<WebSettingsStore>(WebSettingsStore::kKey, k.Stored, "{}", [](auto& s, auto& l) {
                return std::make_unique<WebSettingsStore>(s, l.Fn());
            });
            continue;
        }
        SCOPED_TRACE(k.Stored);
        MapStorage storage;
        storage.Values[WebSettingsStore::kKey] = k.Stored;
        Log log;
        WebSettingsStore settings(storage, log.Fn());
        EXPECT_TRUE(log.Errors.empty());
        EXPECT_EQ(storage.Values[WebSettingsStore::kKey], k.Stored) << "a good value is left as it is";
        // Uses count() because indexing would create the very key whose absence is checked.
        EXPECT_EQ(storage.Values.count(std::string(WebSettingsStore::kKey) + ".damaged"), 0u);
    }
    MapStorage storage;
    storage.Values[WebSettingsStore::kKey] = R"({"Progress":7,"Name":"Ann","low":-2147483648})";
    Log log;
    const WebSettingsStore settings(storage, log.Fn());
    EXPECT_EQ(settings.GetInt("Progress", 0), 7);
    EXPECT_EQ(settings.GetString("Name", ""), "Ann");
    EXPECT_EQ(settings.GetInt("low", 0), std::numeric_limits<int>::min());
    // Name holds "Ann", which does not read as a number, so the caller's default 3 comes back
    // instead of an error or 0.
    EXPECT_EQ(settings.GetInt("Name", 3), 3) << "a string is no int";
}

TEST(WebSettings, EveryChangeIsStoredWholeAndARefusedOneIsKeptForTheNext) {
    MapStorage storage;
    Log log;
    WebSettingsStore settings(storage, log.Fn());
    settings.SetInt("Progress", 3);
    settings.SetString("Name", "Ann");
    // Progress was set first but Name is stored first: the JSON object keeps its keys sorted.
    // Exact text comparisons in these tests depend on that order.
    EXPECT_EQ(storage.Values[WebSettingsStore::kKey], R"({"Name":"Ann","Progress":3})");

    // The quota is exactly what is in use now. The stored text is 27 bytes, and turning "Ann" into
    // "Annabel" makes it 31, so the next write is 4 bytes over and is refused.
    storage.Quota = storage.Values[WebSettingsStore::kKey].size() + std::string(WebSettingsStore::kKey).size();
    settings.SetString("Name", "Annabel");
    EXPECT_EQ(log.Count("could not be stored"), 1);
    EXPECT_EQ(storage.Values[WebSettingsStore::kKey], R"({"Name":"Ann","Progress":3})") << "the older value stays";
    // The store answers from memory, so the page sees the new name even though storage still holds
    // the old one.
    EXPECT_EQ(settings.GetString("Name", ""), "Annabel");

    storage.Quota = std::numeric_limits<size_t>::max();
    // Only Progress is set here, yet the refused name is stored too, because each write carries
    // the whole set of settings.
    settings.SetInt("Progress", 4);
    EXPECT_EQ(storage.Values[WebSettingsStore::kKey], R"({"Name":"Annabel","Progress":4})");
    const WebSettingsStore again(storage, log.Fn());
    EXPECT_EQ(again.GetString("Name", ""), "Annabel");
}

// A failed read says nothing about the value behind it, so it must not be handled as damage.
// MapStorage still accepts writes while reads fail, so a store that wrote a fresh value or a copy
// aside would be caught by the last two checks.
TEST(WebSettings, StorageThatCannotBeReadIsReportedAndNothingIsMovedAside) {
    MapStorage storage;
    storage.Values[WebSettingsStore::kKey] = R"({"Progress":7})";
    storage.Unreadable = true;
    Log log;
    const WebSettingsStore settings(storage, log.Fn());
    EXPECT_EQ(log.Count("cannot be read: SecurityError"), 1);
    EXPECT_FALSE(settings.Has("Progress"));
    // Checked before the map is indexed below, since indexing could add a key and change the size.
    EXPECT_EQ(storage.Values.size(), 1u);
    EXPECT_EQ(storage.Values[WebSettingsStore::kKey], R"({"Progress":7})");
}

// Damage inside a readable object costs only the key concerned, unlike text that does not parse,
// which is set aside whole. The odd values include fractions and exponents, the first integers
// outside the int range on both sides, 2 to the power 64, and types other than int and string. An
// unknown key such as "later" is held to the same rule as Progress.
TEST(WebSettings, AnOddValueAmongGoodKeysIsSetAsideAloneAndEveryGoodKeyIsKept) {
    // The good keys a player has after some play, and one odd value among them, under a key of
    // the game or one it does not know.
    const std::string good = R"("Music":0,"Sound":1,"CCPAStatus":1,"Rate":"He liked my game, I'm happy!")";
    struct Case {
        const char* Key;
        const char* Odd;
    };
    const Case cases[] = {
        {"Progress", "1.5"},
        {"Progress", "7.0"},
        {"Progress", "1e3"},
        {"Progress", "-0.5"},
        {"Progress", "true"},
        {"Progress", "false"},
        {"Progress", "null"},
        {"Progress", "2147483648"},
        {"Progress", "-2147483649"},
        {"Progress", "18446744073709551616"},
        {"Progress", "[50]"},
        {"Progress", R"({"level":50})"},
        {"later", R"({"a":{"b":[1,2,{}]}})"},
        {"later", "[]"},
    };
    for (const Case& k : cases) {
        const std::string odd = std::string("\"") + k.Key + "\":" + k.Odd;
        SCOPED_TRACE(odd);
        MapStorage storage;
        storage.Values[WebSettingsStore::kKey] = "{" + good + "," + odd + "}";
        Log log;
        const WebSettingsStore settings(storage, log.Fn());
        EXPECT_EQ(settings.GetInt("Music", 9), 0);
        EXPECT_EQ(settings.GetInt("Sound", 9), 1);
        EXPECT_TRUE(settings.Has("CCPAStatus")) << "the consent stays: no new player";
        EXPECT_EQ(settings.GetString("Rate", ""), "He liked my game, I'm happy!");
        EXPECT_FALSE(settings.Has(k.Key));
        // ASSERT rather than EXPECT, because the following lines index Errors[0].
        ASSERT_EQ(log.Errors.size(), 1u);
        EXPECT_NE(log.Errors[0].find(std::string("\"") + k.Key + "\""), std::string::npos) << log.Errors[0];
        EXPECT_NE(log.Errors[0].find("every other key kept"), std::string::npos) << log.Errors[0];
        // The odd value alone is kept aside, as it was; the stored settings keep the good keys.
        const json aside = json::parse(storage.Values[std::string(WebSettingsStore::kKey) + ".damaged"]);
        // Parsed values are compared, not text, so spacing and key order in the stored copies do
        // not matter.
        EXPECT_EQ(aside, json::parse("{" + odd + "}"));
        EXPECT_EQ(json::parse(storage.Values[WebSettingsStore::kKey]), json::parse("{" + good + "}"));
        // Opening again must find nothing odd, which shows that the cleaned settings were written
        // back. The log still holds the first error, so the expected count stays 1 rather than
        // dropping to 0.
        const WebSettingsStore again(storage, log.Fn());
        EXPECT_EQ(log.Errors.size(), 1u) << "set aside once";
        EXPECT_TRUE(again.Has("CCPAStatus"));
    }
}

// Text under a number key is converted when read, if it is a whole number that fits an int; spaces
// around it and one sign are allowed. The -1 entries are the default passed to GetInt and mean
// that the text was not accepted: "2147483648" is one past the largest int, and "- 5" has a space
// after its sign. No accepted case has the value -1, so the two cannot be confused.
TEST(WebSettings, AWholeNumberStoredAsTextReadsAsThatNumber) {
    const std::pair<const char*, int> cases[] = {
        {R"("50")", 50},
        {R"("0")", 0},
        {R"("-3")", -3},
        {R"(" 50 ")", 50},
        {R"("+7")", 7},
        {R"("2147483647")", 2147483647},
        {R"("-2147483648")", -2147483648},
        {R"("2147483648")", -1},
        {R"("5.0")", -1},
        {R"("1e3")", -1},
        {R"("5 0")", -1},
        {R"("+-5")", -1},
        {R"("- 5")", -1},
        {R"("")", -1},
        {R"(" ")", -1},
        {R"("0x10")", -1},
        {R"("fifty")", -1},
    };
    for (const auto& [stored, reads] : cases) {
        SCOPED_TRACE(stored);
        MapStorage storage;
        storage.Values[WebSettingsStore::kKey] = std::string(R"({"Progress":)") + stored + "}";
        Log log;
        WebSettingsStore settings(storage, log.Fn());
        // Text is a valid kind of setting, so even "fifty" under Progress is no damage: the key
        // stays, and only reading it as an int falls back to the default.
        EXPECT_TRUE(log.Errors.empty());
        EXPECT_TRUE(settings.Has("Progress"));
        EXPECT_EQ(settings.GetInt("Progress", -1), reads);
        EXPECT_EQ(settings.GetString("Progress", "?"), json::parse(stored).get<std::string>()) << "and its text";
    }
}

// Damages the value two times more than there are copies kept, so the two oldest must fall off the
// end.
TEST(WebSettings, EveryDamageKeepsItsOwnCopyUpToABound) {
    MapStorage storage;
    Log log;
    const std::string key = WebSettingsStore::kKey;
    std::vector<std::string> damages;
    for (int i = 0; i < stored_json::kDamagedCopies + 2; ++i) {
        damages.push_back(R"({"Progress": )" + std::to_string(i) + ", cut");
        // Each round overwrites the fresh "{}" left by the previous store with text that is cut
        // off. The number in it tells the copies apart.
        storage.Values[key] = damages.back();
        const WebSettingsStore settings(storage, log.Fn());
        EXPECT_EQ(storage.Values[key], "{}");
    }
    // The newest under key.damaged, the older ones after it; the oldest past the bound gone.
    for (int n = 1; n <= stored_json::kDamagedCopies; ++n) {
        // Copy 1 is the newest. With a bound of 3, for example, there would be damages 0 to 4:
        // copy 1 is damage 4, copy 2 is 3, copy 3 is 2, and 0 and 1 are gone.
        EXPECT_EQ(storage.Values[stored_json::DamagedKey(key, n)], damages[damages.size() - n]) << n;
    }
    // The live key plus the kept copies and nothing more, so no copy past the bound is left behind
    // in storage.
    EXPECT_EQ(storage.Values.size(), 1u + stored_json::kDamagedCopies);
}

// Both stores work on one map, so a write must take in what the other tab stored instead of
// replacing it with its own older picture. Progress has a further rule: a tab may not lower a
// value that another tab stored.
TEST(WebSettings, TwoTabsKeepEachOthersChangesAndNeverLowerTheProgress) {
    MapStorage storage;
    Log log;
    WebSettingsStore first(storage, log.Fn());
    first.SetInt("Progress", 0);
    // The order matters: opened before the first tab's wins, this store starts with progress 0 and
    // is out of date when it writes.
    WebSettingsStore second(storage, log.Fn());  // opened now: reads 0
    for (int p = 1; p <= 4; ++p) first.SetInt("Progress", p);
    first.SetInt("Music", 1);
    // The second tab, which never heard of the first one's wins, wins its level 0.
    second.SetInt("Progress", 1);
    second.SetInt("Sound", 0);
    EXPECT_EQ(json::parse(storage.Values[WebSettingsStore::kKey]),
              json::parse(R"({"Progress":4,"Music":1,"Sound":0})"));
    // The second tab asked for 1 while storage held 4 from the first tab, so 4 stays and also
    // replaces the 1 in this tab's memory.
    EXPECT_EQ(second.GetInt("Progress", 0), 4) << "the stored progress is what the tab reads after its write";
    first.SetInt("Progress", 5);
    EXPECT_EQ(first.GetInt("Sound", 1), 0) << "the other tab's change is read with the next write";
    EXPECT_EQ(WebSettingsStore(storage, log.Fn()).GetInt("Progress", 0), 5);

    // Shown the stored progress (the page heard of the other tab's write), the tab whose game
    // still holds its own lower one wins a level: the progress stays.
    second.Refresh();
    EXPECT_EQ(second.GetInt("Progress", 0), 5);
    // Having read 5 through Refresh does not make it this tab's own value: 2 is lower than a
    // progress stored by the other tab, so 5 stays.
    second.SetInt("Progress", 2);
    EXPECT_EQ(WebSettingsStore(storage, log.Fn()).GetInt("Progress", 0), 5);
    // A tab may lower the progress it stored itself (the debug panel's level), and a clear (the
    // debug panel's reset) clears it.
    first.SetInt("Progress", 3);
    // Here the lower value wins, because the first tab itself stored the 5 that it replaces with
    // 3.
    EXPECT_EQ(WebSettingsStore(storage, log.Fn()).GetInt("Progress", 0), 3);
    first.Clear();
    EXPECT_EQ(storage.Values[WebSettingsStore::kKey], "{}");
    EXPECT_TRUE(log.Errors.empty());
}

// Follows a refused change through to its later storage. The callback and the error line mark the
// start of a run of refusals, not each refusal, and a write that goes through ends the run.
TEST(WebSettings, ARefusedChangeStaysPendingIsToldOnceAndIsStoredAtFlush) {
    MapStorage storage;
    Log log;
    WebSettingsStore settings(storage, log.Fn());
    std::vector<std::string> told;
    settings.OnRefused([&](const std::string& reason) { told.push_back(reason); });
    settings.SetInt("Progress", 3);
    // Even the key's own bytes exceed a quota of 0, so any Set fails from here on, whatever its
    // value.
    storage.Quota = 0;
    settings.SetInt("Progress", 4);
    settings.SetInt("Music", 1);
    EXPECT_TRUE(settings.Unsaved());
    // Flush reports the failure through its return value. It is the third call under the zero
    // quota, yet the callback count below is still 1.
    EXPECT_FALSE(settings.Flush());
    ASSERT_EQ(told.size(), 1u) << "told once while the writes keep being refused";
    EXPECT_NE(told[0].find("QuotaExceededError"), std::string::npos);
    EXPECT_EQ(log.Count("could not be stored"), 1);
    EXPECT_EQ(storage.Values[WebSettingsStore::kKey], R"({"Progress":3})");
    EXPECT_EQ(settings.GetInt("Progress", 0), 4) << "read back as written";

    storage.Quota = std::numeric_limits<size_t>::max();
    EXPECT_TRUE(settings.Flush());
    EXPECT_FALSE(settings.Unsaved());
    // One flush stores both pending changes, Progress 4 and Music 1.
    EXPECT_EQ(storage.Values[WebSettingsStore::kKey], R"({"Music":1,"Progress":4})");
    storage.Quota = 0;
    settings.SetInt("Progress", 5);
    EXPECT_EQ(told.size(), 2u) << "refused again after a write went through: told again";
}

// Repeated refusals give one line, but leaving the page unsaved gives a line each time, since each
// time something may be lost. Two refusals and two hides therefore make 1 + 2 = 3 lines, and
// Shown() is the latest of them.
TEST(WebStorageNotice, AFullStorageIsToldOnceAndAPageLeftUnsavedEachTime) {
    std::vector<std::string> lines;
    WebStorageNotice notice([&](const std::string& line) { lines.push_back(line); });
    notice.Refused("QuotaExceededError: full");
    notice.Refused("QuotaExceededError: full");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("QuotaExceededError: full"), std::string::npos);
    notice.NotSavedAtHide("your progress and settings");
    notice.NotSavedAtHide("your progress and settings");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[2].find("could not save your progress and settings"), std::string::npos);
    EXPECT_EQ(notice.Shown(), lines[2]);
}

// ---------------------------------------------------------------------------------------------

TEST(WebOutbox, EachEventIsOneLineAsTheDesktopExportsThem) {
    MapStorage storage;
    Log log;
    // The clock moves on by one second each time it is asked. The times 00 and 01 in the expected
    // text show that it is asked once per stored event, in order.
    int second = 0;
    WebAnalyticsOutbox outbox(
        storage, [&] { return At(second++); }, log.Fn());
    outbox.LogEvent("start");
    // Parameters are stored as name, type and value triples, so their order and the difference
    // between int and double survive. JSON has no NaN, so that value becomes null while its type
    // stays "double".
    outbox.LogEvent("level_end", {{"level", int64_t{7}},
                                  {"pace", 2.5},
                                  {"bad", std::numeric_limits<double>::quiet_NaN()},
                                  {"group", std::string("b")}});
    // Events logged while collection is off are discarded, not held back: "dropped" appears
    // nowhere in the stored text.
    outbox.SetCollectionEnabled(false);
    outbox.LogEvent("dropped");
    EXPECT_EQ(storage.Values[WebAnalyticsOutbox::kKey],
              "{\"name\":\"start\",\"params\":[],\"time\":\"2026-12-24T05:00:00\"}\n"
              "{\"name\":\"level_end\",\"params\":[[\"level\",\"int\",7],[\"pace\",\"double\",2.5],"
              "[\"bad\",\"double\",null],[\"group\",\"string\",\"b\"]],\"time\":\"2026-12-24T05:00:01\"}\n");
    EXPECT_TRUE(log.Errors.empty());

    // Read back by a new page: the lines are good, and new events follow them.
    WebAnalyticsOutbox again(
        storage, [] { return At(9); }, log.Fn());
    EXPECT_EQ(again.Lines(), storage.Values[WebAnalyticsOutbox::kKey]);
    // Collection is on in a newly opened outbox, although the first one had it switched off: the
    // switch is not part of what is stored.
    again.LogEvent("next");
    EXPECT_TRUE(log.Errors.empty());
    // Position 0 means that the older lines still come first and the new event was added after
    // them.
    EXPECT_EQ(storage.Values[WebAnalyticsOutbox::kKey].find("{\"name\":\"start\""), 0u);
    EXPECT_NE(storage.Values[WebAnalyticsOutbox::kKey].find("\"next\""), std::string::npos);
}

// The stored text is accepted or set aside as a whole: in the second and third cases a good first
// line goes aside together with the bad one after it. Besides broken JSON, the cases cover a time
// that is no time, a value that does not match its type, an unknown type, a triple without its
// value, a name that is no string, missing params and an empty line.
TEST(WebOutbox, LinesThatDoNotReadBackGoAside) {
    const std::string good = R"({"name":"start","params":[],"time":"2026-12-24T05:00:00"})";
    const std::string cases[] = {
        good,  // no newline: cut off
        good + "\n" + R"({"name":"start","params":[],"ti)" + "\n",
        good + "\n" + "[]\n",
        std::string(R"({"name":"x","params":[],"time":"yesterday"})") + "\n",
        std::string(R"({"name":"x","params":[["level","int","7"]],"time":"2026-12-24T05:00:00"})") + "\n",
        std::string(R"({"name":"x","params":[["level","long",7]],"time":"2026-12-24T05:00:00"})") + "\n",
        std::string(R"({"name":"x","params":[["level","int"]],"time":"2026-12-24T05:00:00"})") + "\n",
        std::string(R"({"name":7,"params":[],"time":"2026-12-24T05:00:00"})") + "\n",
        std::string(R"({"name":"x","time":"2026-12-24T05:00:00"})") + "\n",
        "\n",
    };
    for (const std::string& stored : cases) {
        ExpectDamagedValueGoesAside<WebAnalyticsOutbox>(WebAnalyticsOutbox::kKey, stored, "", [](auto& s, auto& l) {
            return std::make_unique<WebAnalyticsOutbox>(
                s, [] { return At(0); }, l.Fn());
        });
    }
    MapStorage storage;
    // Two identical lines are two events; reading back must not merge them.
    storage.Values[WebAnalyticsOutbox::kKey] = good + "\n" + good + "\n";
    Log log;
    const WebAnalyticsOutbox outbox(
        storage, [] { return At(0); }, log.Fn());
    EXPECT_TRUE(log.Errors.empty());
    EXPECT_EQ(outbox.Lines(), good + "\n" + good + "\n");
}

// A refused event must not disturb what is stored, and a run of refusals gives one error line,
// which names the event that began it.
TEST(WebOutbox, AnEventTheQuotaRefusesIsAnErrorLineAndTheOlderOnesStay) {
    MapStorage storage;
    Log log;
    WebAnalyticsOutbox outbox(
        storage, [] { return At(0); }, log.Fn());
    outbox.LogEvent("first");
    const std::string before = storage.Values[WebAnalyticsOutbox::kKey];
    // Leaves room for 10 more bytes, fewer than an event line takes, so the next append is refused
    // while the stored text still fits.
    storage.Quota = before.size() + std::string(WebAnalyticsOutbox::kKey).size() + 10;
    outbox.LogEvent("second");
    outbox.LogEvent("third");
    EXPECT_EQ(storage.Values[WebAnalyticsOutbox::kKey], before);
    // Lines() gives only what is in storage; the refused events are not among them.
    EXPECT_EQ(outbox.Lines(), before);
    ASSERT_EQ(log.Errors.size(), 1u) << "one line while the writes keep being refused";
    EXPECT_NE(log.Errors[0].find("\"second\""), std::string::npos);
    EXPECT_NE(log.Errors[0].find("QuotaExceededError"), std::string::npos);

    storage.Quota = std::numeric_limits<size_t>::max();
    outbox.LogEvent("fourth");
    EXPECT_EQ(storage.Values[WebAnalyticsOutbox::kKey].find(before), 0u);
    EXPECT_NE(storage.Values[WebAnalyticsOutbox::kKey].find("fourth"), std::string::npos);
    storage.Quota = 0;
    outbox.LogEvent("fifth");
    EXPECT_EQ(log.Errors.size(), 2u) << "refused again after a write went through: said again";
}

// Both outboxes are opened on empty storage and then take turns, so each append happens after the
// other tab has changed the stored text. An outbox that wrote back its own remembered copy would
// lose the other's events.
TEST(WebOutbox, TwoTabsAppendTheirEventsAndNoneIsWrittenOver) {
    MapStorage storage;
    Log log;
    WebAnalyticsOutbox first(
        storage, [] { return At(1); }, log.Fn());
    WebAnalyticsOutbox second(
        storage, [] { return At(2); }, log.Fn());
    first.LogEvent("a1");
    second.LogEvent("b1");
    first.LogEvent("a2");
    second.LogEvent("b2");
    // The first outbox must show "b2", which was written after its own last event, so Lines() has
    // to read storage rather than memory.
    const std::string lines = first.Lines();
    EXPECT_EQ(lines, second.Lines());
    size_t at = 0;
    for (const char* name : {"\"a1\"", "\"b1\"", "\"a2\"", "\"b2\""}) {
        // Each search starts where the previous name was found, so a name that is present but out
        // of order is not found.
        at = lines.find(name, at);
        EXPECT_NE(at, std::string::npos) << name << " in the order they came:\n" << lines;
    }
    // Four newlines for four events: none was stored twice.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 4);
    EXPECT_TRUE(log.Errors.empty());
}

// Fills the outbox three chunks past its cap, then checks three things: no single write grew with
// the whole outbox, what is left is an unbroken run of the newest events, and the events that went
// are counted exactly.
TEST(WebOutbox, EachWriteCostsAChunkAtMostAndTheOldestGoPastTheCapCounted) {
    MapStorage storage;
    Log log;
    WebAnalyticsOutbox outbox(
        storage, [] { return At(0); }, log.Fn());
    // The full chunks plus the one being filled. The surplus below is whole chunks, so the
    // dropping of old events has to happen several times.
    const size_t cap = (WebAnalyticsOutbox::kMaxChunks + 1) * WebAnalyticsOutbox::kChunkLines;
    const size_t total = cap + 3 * WebAnalyticsOutbox::kChunkLines;
    for (size_t i = 0; i < total; ++i) outbox.LogEvent("level_end", {{"level", static_cast<int64_t>(i)}});
    EXPECT_TRUE(log.Errors.empty());
    // A sample line with a four-digit level, used as an upper length for the lines written, most
    // of which have a level of no more digits.
    const std::string one = R"({"name":"level_end","params":[["level","int",1000]],"time":"2026-12-24T05:00:00"})";
    // A chunk holds its lines and, after a drop, the line that counts it.
    EXPECT_LE(storage.Largest, (one.size() + 1) * (WebAnalyticsOutbox::kChunkLines + 1))
        << "no write of the whole outbox";

    const std::string lines = outbox.Lines();
    std::vector<json> events;
    // Cuts the text at its newlines. The next start is one past the newline found, so the loop
    // depends on each line ending in one, the last included.
    for (size_t start = 0; start < lines.size();) {
        const size_t end = lines.find('\n', start);
        events.push_back(json::parse(lines.substr(start, end - start)));
        start = end + 1;
    }
    // The 3 leaves room for lines that count drops, which come on top of the events kept.
    EXPECT_LE(events.size(), cap + 3) << "bounded";
    // What is kept is the newest, oldest first, and the drops are counted in events.
    int64_t dropped = 0;
    std::vector<int64_t> levels;
    for (const json& e : events) {
        if (e["name"] == WebAnalyticsOutbox::kDroppedEvent) {
            EXPECT_EQ(e["params"][0][0], "events");
            // The first parameter is a triple, so index 2 is its value: the number of events
            // dropped. Several such lines may remain, so they are added up.
            dropped += e["params"][0][2].get<int64_t>();
        } else {
            levels.push_back(e["params"][0][2].get<int64_t>());
        }
    }
    ASSERT_FALSE(levels.empty());
    EXPECT_EQ(levels.back(), static_cast<int64_t>(total - 1));
    // Each level is one more than the last, so there is no gap or repeat where one chunk meets the
    // next.
    for (size_t i = 1; i < levels.size(); ++i) EXPECT_EQ(levels[i], levels[i - 1] + 1);
    // Levels start at 0, so the first one kept equals the number lost: if the oldest left is 40,
    // then 0 to 39 went, which is 40 events.
    EXPECT_EQ(dropped, levels.front()) << "every event dropped is counted";
    EXPECT_EQ(static_cast<size_t>(dropped) + levels.size(), total);

    // A new page reads the chunks back.
    const WebAnalyticsOutbox again(
        storage, [] { return At(0); }, log.Fn());
    EXPECT_EQ(again.Lines(), lines);
    EXPECT_TRUE(log.Errors.empty());
}

// Refused events wait in memory up to kMaxPending; past that the oldest go and are counted. Five
// events too many are logged, so e0 to e4 are lost and e5 is the oldest that reaches storage.
TEST(WebOutbox, RefusedEventsArePendingAndStoredAtTheNextWriteOrAtFlush) {
    MapStorage storage;
    Log log;
    WebAnalyticsOutbox outbox(
        storage, [] { return At(0); }, log.Fn());
    std::vector<std::string> told;
    outbox.OnRefused([&](const std::string& reason) { told.push_back(reason); });
    storage.Quota = 0;
    for (size_t i = 0; i < WebAnalyticsOutbox::kMaxPending + 5; ++i) outbox.LogEvent("e" + std::to_string(i));
    EXPECT_EQ(outbox.Pending(), WebAnalyticsOutbox::kMaxPending) << "bounded in memory too";
    EXPECT_FALSE(outbox.Flush());
    EXPECT_EQ(told.size(), 1u);
    storage.Quota = std::numeric_limits<size_t>::max();
    EXPECT_TRUE(outbox.Flush());
    EXPECT_EQ(outbox.Pending(), 0u);
    const std::string lines = outbox.Lines();
    // The loss in memory is reported in the same form as a drop of stored chunks, so a reader of
    // the lines sees one kind of count.
    EXPECT_NE(lines.find(R"("name":"outbox_dropped","params":[["events","int",5]])"), std::string::npos) << lines;
    // The quotes are part of the search; without them "e4" would also match "e40".
    EXPECT_EQ(lines.find("\"e4\""), std::string::npos) << "the oldest went";
    EXPECT_NE(lines.find("\"e5\""), std::string::npos);
    // This name is tied to kMaxPending: with 256 pending, 261 events are logged and e260 is the
    // last. A smaller bound would make this check fail.
    EXPECT_NE(lines.find("\"e260\""), std::string::npos);
}

// ---------------------------------------------------------------------------------------------

TEST(WebReminders, TheScheduleIsKeptAsTheDesktopKeepsIt) {
    MapStorage storage;
    Log log;
    {
        // The block ends the first schedule before the second is opened, so what is read back can
        // come only from storage.
        WebNotificationSchedule schedule(storage, log.Fn());
        schedule.RegisterChannel({"daily", "Daily", "a reminder a day", Importance::High, false, true, false, true});
        schedule.RegisterChannel({"other", "Other", "", Importance::Low});
        // Same id as the first channel: its name and level are replaced in place, so three
        // registrations leave two channels.
        schedule.RegisterChannel({"daily", "Every day", "renamed", Importance::Default});
        schedule.Send({"Come back", "748 pictures", "icon_s", "icon_l", At(30)}, "daily");
        schedule.CancelAll();
        schedule.Send({"Tandrel", "Five differences", "", "", At(45)}, "daily");
        // A note for a channel that was never registered is kept with its channel name, not
        // rejected.
        schedule.Send({"Later", "", "", "", At(50)}, "unknown");
    }
    const WebNotificationSchedule read(storage, log.Fn());
    EXPECT_TRUE(log.Errors.empty());
    ASSERT_EQ(read.Channels().size(), 2u);
    EXPECT_EQ(read.Channels()[0].Id, "daily") << "a channel registered again keeps its place";
    EXPECT_EQ(read.Channels()[0].Name, "Every day");
    EXPECT_EQ(read.Channels()[0].Level, Importance::Default);
    EXPECT_EQ(read.Channels()[1].Level, Importance::Low);
    ASSERT_EQ(read.ScheduledNotes().size(), 2u) << "the cancel emptied the schedule, the channels stayed";
    EXPECT_EQ(read.ScheduledNotes()[0].Note.Title, "Tandrel");
    EXPECT_EQ(read.ScheduledNotes()[0].Note.FireTime, At(45));
    EXPECT_EQ(read.ScheduledNotes()[1].Channel, "unknown");
}

// The schedule is read as a whole: one bad channel or note, or a missing list, sends the entire
// text aside, and an empty schedule takes its place.
TEST(WebReminders, AScheduleThatDoesNotReadBackGoesAside) {
    const std::string fresh = R"({"channels":[],"scheduled":[]})";
    // A complete, valid channel. One case cuts off its closing brace and appends a second
    // "importance"; the JSON parser keeps the last of two equal keys, so "urgent" replaces "high"
    // and is the only thing wrong with it.
    const std::string channel =
        R"({"id":"d","name":"D","description":"","importance":"high","bypass_dnd":false,"badge":true,"lights":false,"vibration":true})";
    const std::string cases[] = {
        R"({"channels":[],"sched)",
        R"([])",
        R"({"channels":[]})",
        R"({"channels":{},"scheduled":[]})",
        R"({"channels":[{"id":"d"}],"scheduled":[]})",
        R"({"channels":[)" + channel.substr(0, channel.size() - 1) + R"(,"importance":"urgent"}],"scheduled":[]})",
        R"({"channels":[],"scheduled":[{"channel":"d","title":"t","text":"","small_icon":"","large_icon":"","fire":"soon"}]})",
        R"({"channels":[],"scheduled":[{"channel":"d","title":"t","text":"","fire":"2026-12-24T05:00:00"}]})",
        // The form the schedule had before: one JSON line per call.
        std::string(R"({"channel":"daily","name":"Daily"})") + "\n",
    };
    for (const std::string& stored : cases) {
        ExpectDamagedValueGoesAside<WebNotificationSchedule>(
            WebNotificationSchedule::kKey, stored, fresh,
            [](auto& s, auto& l) { return std::make_unique<WebNotificationSchedule>(s, l.Fn()); });
    }
    MapStorage storage;
    // The same channel unaltered must be accepted, which shows that the "urgent" case fails
    // because of its importance and not for some other field.
    storage.Values[WebNotificationSchedule::kKey] = R"({"channels":[)" + channel + R"(],"scheduled":[]})";
    Log log;
    const WebNotificationSchedule schedule(storage, log.Fn());
    EXPECT_TRUE(log.Errors.empty());
    ASSERT_EQ(schedule.Channels().size(), 1u);
    // Badge and vibration are the two flags set to true in the stored channel.
    EXPECT_TRUE(schedule.Channels()[0].CanShowBadge);
    EXPECT_TRUE(schedule.Channels()[0].EnableVibration);
}

// A refused note stays in the schedule in memory, so the next write stores the schedule with both
// notes.
TEST(WebReminders, ARefusedWriteLeavesTheStoredScheduleAndTheNextWriteCarriesTheChange) {
    MapStorage storage;
    Log log;
    WebNotificationSchedule schedule(storage, log.Fn());
    schedule.RegisterChannel({"daily", "Daily", "", Importance::High});
    const std::string before = storage.Values[WebNotificationSchedule::kKey];
    storage.Quota = 0;
    schedule.Send({"Come back", "", "", "", At(1)}, "daily");
    EXPECT_EQ(log.Count("could not be stored"), 1);
    EXPECT_EQ(storage.Values[WebNotificationSchedule::kKey], before);
    storage.Quota = std::numeric_limits<size_t>::max();
    schedule.Send({"Again", "", "", "", At(2)}, "daily");
    const WebNotificationSchedule read(storage, log.Fn());
    // "Come back", refused under the zero quota, and "Again".
    EXPECT_EQ(read.ScheduledNotes().size(), 2u);
}

// The reminders follow the same refusal rule as the settings: two refused changes and a failed
// Flush give one callback and one error line, and a Flush with room stores both the channel and
// the note.
TEST(WebReminders, ARefusedChangeIsPendingToldOnceAndStoredAtFlush) {
    MapStorage storage;
    Log log;
    WebNotificationSchedule schedule(storage, log.Fn());
    std::vector<std::string> told;
    schedule.OnRefused([&](const std::string& reason) { told.push_back(reason); });
    storage.Quota = 0;
    schedule.RegisterChannel({"daily", "Daily", "", Importance::High});
    schedule.Send({"Come back", "", "", "", At(1)}, "daily");
    EXPECT_TRUE(schedule.Unsaved());
    EXPECT_FALSE(schedule.Flush());
    EXPECT_EQ(told.size(), 1u);
    EXPECT_EQ(log.Count("could not be stored"), 1);
    storage.Quota = std::numeric_limits<size_t>::max();
    EXPECT_TRUE(schedule.Flush());
    EXPECT_FALSE(schedule.Unsaved());
    const WebNotificationSchedule read(storage, log.Fn());
    EXPECT_EQ(read.Channels().size(), 1u);
    EXPECT_EQ(read.ScheduledNotes().size(), 1u);
}

// ---------------------------------------------------------------------------------------------

TEST(WebFramePacing, GameFramesRunAtTheGamesRateOnTheDisplaysFrames) {
    // Animation frames at 60 Hz, the game at 30: every other frame runs, each advancing the
    // clock by the time since the last.
    AnimationFramePacer pacer;
    std::vector<bool> ran;
    std::vector<double> steps;
    for (int i = 0; i < 8; ++i) {
        // Frames are 1/60 s apart and the game's period is 1/30 s. Frame 0 runs, frame 1 is half a
        // period later and does not, frame 2 is a whole period later and does.
        const double now = 10 + i / 60.0;
        const bool due = pacer.Due(now, 30);
        ran.push_back(due);
        // Advance is called only for frames that run, because it sets the time from which the next
        // gap is measured.
        if (due) steps.push_back(pacer.Advance(now, 30));
    }
    EXPECT_EQ(ran, (std::vector<bool>{true, false, true, false, true, false, true, false}));
    ASSERT_EQ(steps.size(), 4u);
    EXPECT_NEAR(steps[0], 1.0 / 30, 1e-9) << "the first frame advances by one period";
    for (size_t i = 1; i < steps.size(); ++i) EXPECT_NEAR(steps[i], 2.0 / 60, 1e-9);

    struct Case {
        const char* Name;
        int Rate;
        // Together the gaps place the limit between half a period, which is too early, and three
        // quarters, which counts as due. The slack lets a frame that arrives slightly early still
        // run instead of waiting for the next one.
        double Gap;  // seconds after the last game frame
        bool Due;
    };
    const Case cases[] = {
        {"a whole period later", 30, 1.0 / 30, true},
        {"a little early (a quarter period)", 30, 0.75 / 30, true},
        {"half a period", 30, 0.5 / 30, false},
        {"no cap: every animation frame", 0, 0.001, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Name);
        AnimationFramePacer p;
        // Makes 5 the time of the last game frame, so that Due measures exactly Gap from it.
        p.Advance(5, k.Rate);
        EXPECT_EQ(p.Due(5 + k.Gap, k.Rate), k.Due);
    }
    // A page that was in the background comes back a third of a second on, not minutes.
    AnimationFramePacer back;
    back.Advance(1, 30);
    // 199 seconds have passed, but the step is held to a third of a second, so the game does not
    // jump ahead by the whole absence.
    EXPECT_NEAR(back.Advance(200, 30), 1.0 / 3, 1e-9);
    EXPECT_TRUE(back.Due(200 + 1.0 / 30, 30));
}

// ---------------------------------------------------------------------------------------------

TEST(WebWheelPinch, CtrlWheelPutsTwoFingersDownSpreadsThemAndLiftsThemAtRest) {
    WheelPinch pinch;
    const Vec2 at{500, 400};
    // The first turn puts the fingers down at once, 100 to each side of the pointer and so 200
    // apart. The spreading it asks for is held back for a later frame.
    const std::vector<PointerEvent> down = pinch.Turn(at, 1, 0.0);
    ASSERT_EQ(down.size(), 2u);
    EXPECT_EQ(down[0].What, PointerEvent::Kind::Down);
    EXPECT_EQ(down[0].PointerId, WheelPinch::kFingerA);
    EXPECT_EQ(down[1].PointerId, WheelPinch::kFingerB);
    EXPECT_EQ(down[0].Position, (Vec2{400, 400}));
    EXPECT_EQ(down[1].Position, (Vec2{600, 400}));

    EXPECT_TRUE(pinch.EndEvents(0.02).empty()) << "the fingers rest where they went down for a frame";
    // The second frame carries out the held turn: one step is a factor of 1.15, so the distance
    // goes from 200 to 230.
    const std::vector<PointerEvent> spread = pinch.EndEvents(0.04);
    ASSERT_EQ(spread.size(), 2u);
    EXPECT_EQ(spread[0].What, PointerEvent::Kind::Move);
    EXPECT_NEAR(spread[1].Position.X - spread[0].Position.X, 200 * 1.15f, 1e-3);

    // Turns while down add up into the next frame's move; down turns close the fingers.
    EXPECT_TRUE(pinch.Turn({0, 0}, -1, 0.05).empty()) << "a pinch under way keeps its centre";
    EXPECT_TRUE(pinch.Turn({0, 0}, -1, 0.06).empty());
    // Both turns of -1 arrive as a single move per finger.
    const std::vector<PointerEvent> closed = pinch.EndEvents(0.07);
    ASSERT_EQ(closed.size(), 2u);
    // 230 divided by 1.15 twice is about 173.9.
    EXPECT_NEAR(pinch.Distance(), 200 * 1.15f / (1.15f * 1.15f), 1e-3);
    // The centre is still 500, although the last two turns were made at {0, 0}.
    EXPECT_NEAR((closed[0].Position.X + closed[1].Position.X) / 2, 500, 1e-3);

    // Rest is counted from the last turn at 0.06, not from the move sent at 0.07. The small 1e-6
    // in the next call keeps rounding from landing just short of the limit.
    EXPECT_TRUE(pinch.EndEvents(0.06 + WheelPinch::kRestSeconds - 0.01).empty()) << "not yet at rest";
    const std::vector<PointerEvent> up = pinch.EndEvents(0.06 + WheelPinch::kRestSeconds + 1e-6);
    ASSERT_EQ(up.size(), 2u);
    EXPECT_EQ(up[0].What, PointerEvent::Kind::Up);
    EXPECT_FALSE(pinch.Active());
    EXPECT_TRUE(pinch.EndEvents(1).empty());

    // The spread is bounded however far the wheel turns.
    WheelPinch far;
    (void)far.Turn(at, 200, 0);
    (void)far.EndEvents(0.01);
    (void)far.EndEvents(0.02);
    // 200 steps of 1.15 would be a factor of more than a million million, so the distance stops at
    // its upper bound. Two frames are needed because the first after the fingers go down sends no
    // move. The comparison is exact because the result is the bound itself.
    EXPECT_EQ(far.Distance(), 4000);
    // The same in the other direction: the fingers close to 10 and no further, so they never meet
    // or cross.
    WheelPinch near;
    (void)near.Turn(at, -200, 0);
    (void)near.EndEvents(0.01);
    (void)near.EndEvents(0.02);
    EXPECT_EQ(near.Distance(), 10);
}

// Named keys such as "Shift" are told from typed ones by being more than one character long.
// Length is counted in UTF-8 characters, not bytes: the euro sign is three bytes and types, while
// "ab" is two and does not. Control characters are refused even when they are a single character,
// and so is a lead byte without the byte that should follow it.
TEST(WebTyping, OnlyKeysThatAreOneCharacterType) {
    const std::pair<const char*, bool> cases[] = {
        {"a", true},
        {"Z", true},
        {" ", true},
        {"@", true},
        {"\xD0\x96", true},          // Ж
        {"\xE2\x82\xAC", true},      // €
        {"\xF0\x9F\x98\x80", true},  // an emoji beyond the basic plane
        {"Shift", false},
        {"ArrowLeft", false},
        {"Backspace", false},
        {"Dead", false},
        {"Enter", false},
        {"", false},
        {"\t", false},
        {"\x7F", false},
        {"\xC2\x85", false},  // a C1 control
        {"\xD0", false},      // half a character
        {"ab", false},
    };
    for (const auto& [key, types] : cases) EXPECT_EQ(IsTypedCharacter(key), types) << '"' << key << '"';
}

}  // namespace
}  // namespace tandrel
