/*
 * Puts the shared static state back to its starting values, reads the player's progress from the
 * settings store, and builds content paths from picture numbers. The path functions all use one
 * number formatter and don't check that the content exists.
 */
#include "state/core.h"

#include <algorithm>
#include <cstdio>

namespace tandrel {

// These values repeat the initialisers in the class. A field added or changed there needs the same
// change here, or its value carries over from one run into the next.
void Core::ResetForNewRun() {
    StartApp = false;
    OS.clear();
    AllLevelCount = 747;
    AllEmojiCount = 49;
    NoAds = false;
    Win = false;
    SoundsEnable = false;
    StartDiffCount = 0;
    DiffCount = 0;
    CurrentPictureNumber = 0;
    LastPictureNumber = 0;
    MusicPlayProgress = 0;
    MusicVolume = 0.2f;
    AdsPenaltyCounter = 0;
    TroubleCounter = 0;
    TroubleCounterSart = 30;
    MaxZoom = 2.0f;
    MinZoom = 0;
    BubblesCount = 0;
    AchivesTimer = 0;
    AchivesTimerSumm = 0;
    CurtainAdShow = false;
    CurtainInProgress = false;
    ZoomTimer = 0;
    ScreenWidth = 0;
    ScreenHeight = 0;
    BKG_color = {0, 0, 0, 0};
    ICO_color = {0, 0, 0, 0};
    BackgroundColor = {0, 0, 0, 0};
    ButtonColor = {0, 0, 0, 0};
    ButtonIconColor = {0, 0, 0, 0};
    Text1 = {0, 0, 0, 0};
}

int StoredProgress(const ISettingsStore& settings) {
    // The upper end follows AllLevelCount as it is at the call: with 747 levels a stored 900 gives
    // 748, and a stored -3 gives 0.
    return std::clamp(settings.GetInt(keys::Progress, 0), 0, Core::AllLevelCount + 1);
}

bool StoredProgressOutOfRange(const ISettingsStore& settings) {
    return settings.Has(keys::Progress) && settings.GetInt(keys::Progress, 0) != StoredProgress(settings);
}

namespace paths {

std::string D4(int n) {
    char buf[24];
    // "D4" pads to four digits; a negative number keeps its sign before the digits.
    const long long value = n;
    // The value was widened first so that even the lowest int can be negated without overflow. 7
    // gives "0007", -7 gives "-0007", and 12345 keeps all five digits.
    if (value < 0) {
        std::snprintf(buf, sizeof buf, "-%04lld", -value);
    } else {
        std::snprintf(buf, sizeof buf, "%04lld", value);
    }
    return buf;
}

std::string LevelTemplate(int n) { return "Pictures/Picture_" + D4(n); }
std::string PhotoA(int n) { return "Photos/p_" + D4(n) + "a"; }
std::string PhotoB(int n) { return "Photos/p_" + D4(n) + "b"; }
std::string Thumbnail(int n) { return "Thumbs_128/p_" + D4(n) + "a"; }
std::string Emoji(int k) { return "Emoji/" + D4(k); }

}  // namespace paths
}  // namespace tandrel
