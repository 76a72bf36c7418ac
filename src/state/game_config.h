// The game's own settings, read once per run from "config.json" at the top of the content
// folder: the privacy-policy page, the store pages, the number of taps that opens the debug
// panel, and what the desktop host's house ads report as their price. A missing or broken
// file gives the defaults below and one error line; a bad value gives that value's default.
//
//   { "privacy_policy": "https://...", "store_android": "https://...", "store_ios": "https://...",
//     "debug_panel_taps": 7, "house_ads": { "cpm": 1.0, "price_accuracy": "Floor" } }
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ads.h"
#include "platform/result.h"

namespace tandrel {

class Engine;

struct GameConfig {
    std::string PrivacyPolicyUrl = "https://tandrel.app/privacy";
    std::string StoreUrlAndroid = "https://play.google.com/store/apps/details?id=app.tandrel";
    std::string StoreUrlIOS = "https://apps.apple.com/app/tandrel";
    int DebugPanelTaps = 7;  // K: the K-th tap on the hidden target opens the debug panel
    double HouseAdsCpm = 1.0;
    PriceAccuracy HouseAdsPriceAccuracy = PriceAccuracy::Floor;

    // What reading a config gives: the settings, with the default for each value that is
    // wrong, and a Failure that says what was wrong, if anything was.
    struct Reading;
    // Reads a config file's text; the Failure describes each problem in one sentence, the
    // sentences joined by "; ".
    static Reading Parse(std::string_view text);
    // Reads `contentDir`/config.json; the Failure is the single error line to log.
    static Reading LoadFrom(const std::filesystem::path& contentDir);

    // The settings of this run, read on first use from the engine's content folder (an error
    // line goes to the engine's log then). Read again only when the content folder changes.
    static const GameConfig& Current(Engine& engine);
    // Forgets what was read: a new process, for tests and the simulator.
    static void ResetForNewRun();
};

struct GameConfig::Reading {
    GameConfig Config;
    Result<void> Status;
};

// Whether an address may be handed to the browser: http or https, a host, no blanks or
// control characters.
bool IsWebAddress(std::string_view address);

// Opens a web page in the browser; anything but an http or https address is refused with an
// error line. Returns whether the browser was asked.
bool OpenWebPage(Engine& engine, const std::string& address);

// The player goes to the store page to rate the game: stores "Rate" and opens the store page
// of the platform in `Core::OS` ("Android" or "IOS"; any other platform opens nothing).
void RateOnStorePage(Engine& engine);

}  // namespace tandrel
