/*
 * Turns the JSON text of the settings file into checked values, keeps them in one cache and opens
 * the web pages they name. Current is the way in: on a miss it calls LoadFrom, which reads the
 * file and hands its text to Parse. Once the text proves to be a JSON object, problems no longer
 * stop the reading but gather in one string. Addresses are checked when read and again when
 * opened, which holds the built-in defaults to the same rule.
 */
#include "state/game_config.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <fstream>
#include <limits>
#include <sstream>
#include <vector>

#include "engine/engine.h"
#include "engine/resources.h"
#include "platform/browser.h"
#include "state/core.h"

namespace tandrel {
namespace {

using Json = nlohmann::json;

// What was read for which content folder; the single copy of this run's settings.
struct Loaded {
    // Needed beside ContentDir: a fresh Loaded holds an empty path, so comparing folders alone
    // could take unread defaults for settings already read.
    bool Valid = false;
    std::filesystem::path ContentDir;
    GameConfig Config;
};
Loaded& Cache() {
    static Loaded loaded;
    return loaded;
}

void Note(std::string& problems, const std::string& what) {
    if (!problems.empty()) problems += "; ";
    problems += what;
}

// Adds the sentence of a check that failed.
void Note(std::string& problems, const Result<void>& check) {
    if (!check) Note(problems, check.error());
}

// Takes the web address under `key` into `out`. A value that is no web address is left out and
// the Failure says why; an absent key is no problem.
Result<void> ReadAddress(const Json& doc, const char* key, std::string& out) {
    // operator[] on a const document needs the key to exist, so this test must come before the
    // lookup.
    if (!doc.contains(key)) return {};
    const Json& v = doc[key];
    if (!v.is_string()) return Failure{std::string("\"") + key + "\" is not a string"};
    const auto address = v.get<std::string>();
    if (!IsWebAddress(address)) return Failure{std::string("\"") + key + "\" is not an http or https address"};
    out = address;
    return {};
}

}  // namespace

// The opener's own rule: an address the settings take is one the game can open.
bool IsWebAddress(std::string_view address) { return IsBrowsableAddress(address); }

GameConfig::Reading GameConfig::Parse(std::string_view text) {
    // Starts as the defaults; a field is overwritten only after its value passes the check, so a
    // wrong value leaves the default in place.
    GameConfig config;
    const Json doc = Json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded()) return {config, Failure{"not valid JSON"}};
    if (!doc.is_object()) return {config, Failure{"expected an object"}};
    std::string problems;
    for (const auto& [key, value] : doc.items()) {
        if (key != "privacy_policy" && key != "store_android" && key != "store_ios" && key != "debug_panel_taps" &&
            key != "house_ads") {
            Note(problems, "unknown key \"" + key + "\"");
        }
    }
    Note(problems, ReadAddress(doc, "privacy_policy", config.PrivacyPolicyUrl));
    Note(problems, ReadAddress(doc, "store_android", config.StoreUrlAndroid));
    Note(problems, ReadAddress(doc, "store_ios", config.StoreUrlIOS));
    if (doc.contains("debug_panel_taps")) {
        const Json& v = doc["debug_panel_taps"];
        // The type test comes first because get throws on a string or an object. 1 and 1000 pass;
        // 0, 1001 and 7.0 do not, the last being a floating-point number to the parser.
        if (!v.is_number_integer() || v.get<int64_t>() < 1 || v.get<int64_t>() > 1000) {
            Note(problems, "\"debug_panel_taps\" is not a whole number from 1 to 1000");
        } else {
            config.DebugPanelTaps = static_cast<int>(v.get<int64_t>());
        }
    }
    if (doc.contains("house_ads")) {
        const Json& ads = doc["house_ads"];
        if (!ads.is_object()) {
            Note(problems, "\"house_ads\" is not an object");
        } else {
            for (const auto& [key, value] : ads.items()) {
                if (key != "cpm" && key != "price_accuracy") Note(problems, "unknown key \"house_ads." + key + "\"");
            }
            if (ads.contains("cpm")) {
                const Json& v = ads["cpm"];
                // Whole and fractional numbers both pass here: 0 and 2.5 are taken, -1 is not.
                if (!v.is_number() || v.get<double>() < 0 || v.get<double>() > 1e6) {
                    Note(problems, "\"house_ads.cpm\" is not a number from 0 to 1000000");
                } else {
                    config.HouseAdsCpm = v.get<double>();
                }
            }
            if (ads.contains("price_accuracy")) {
                const Json& v = ads["price_accuracy"];
                // get would throw on a value that is no string; this way such a value ends in the
                // last else, like an unknown name.
                const std::string name = v.is_string() ? v.get<std::string>() : std::string();
                if (name == "Bid")
                    config.HouseAdsPriceAccuracy = PriceAccuracy::Bid;
                else if (name == "Floor")
                    config.HouseAdsPriceAccuracy = PriceAccuracy::Floor;
                else if (name == "Undisclosed")
                    config.HouseAdsPriceAccuracy = PriceAccuracy::Undisclosed;
                else
                    Note(problems, "\"house_ads.price_accuracy\" is not \"Bid\", \"Floor\" or \"Undisclosed\"");
            }
        }
    }
    // The Failure travels with a usable config: given a bad cpm and a good tap count, the tap
    // count read is still in it.
    if (!problems.empty()) return {config, Failure{problems}};
    return {config, {}};
}

GameConfig::Reading GameConfig::LoadFrom(const std::filesystem::path& contentDir) {
    const std::filesystem::path file = contentDir / "config.json";
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return {GameConfig{},
                Failure{"config.json: not found in " + contentDir.string() + "; using the default settings"}};
    }
    std::ostringstream text;
    text << in.rdbuf();
    Reading read = Parse(text.str());
    if (!read.Status) {
        read.Status = Failure{file.string() + ": " + read.Status.error() + "; using the default for what is wrong"};
    }
    return read;
}

const GameConfig& GameConfig::Current(Engine& engine) {
    Loaded& loaded = Cache();
    const std::filesystem::path& dir = engine.Resources().ContentDir();
    // A failed read sets Valid too, so a missing or broken file is logged once, not at each call
    // for the same folder.
    if (!loaded.Valid || loaded.ContentDir != dir) {
        Reading read = LoadFrom(dir);
        loaded.Config = std::move(read.Config);
        loaded.ContentDir = dir;
        loaded.Valid = true;
        if (!read.Status) engine.LogError(read.Status.error());
    }
    // Refers to the cache itself: a folder change or ResetForNewRun alters the values behind a
    // reference already held.
    return loaded.Config;
}

void GameConfig::ResetForNewRun() { Cache() = Loaded{}; }

bool OpenWebPage(Engine& engine, const std::string& address) {
    if (!IsWebAddress(address)) {
        engine.LogError("refused to open \"" + address + "\": not an http or https address");
        return false;
    }
    IBrowser* browser = engine.GetPlatform().Browser;
    // No error line here: only the return value tells the caller that nothing was opened.
    if (browser == nullptr) return false;
    browser->Open(address);
    return true;
}

void RateOnStorePage(Engine& engine) {
    // Stored before the platform is looked at, so the mark stays even when no page opens.
    engine.Settings().SetString(keys::Rate, keys::RateValue);
    const GameConfig& config = GameConfig::Current(engine);
    if (Core::OS == "Android") {
        OpenWebPage(engine, config.StoreUrlAndroid);
    } else if (Core::OS == "IOS") {
        OpenWebPage(engine, config.StoreUrlIOS);
    }
}

}  // namespace tandrel
