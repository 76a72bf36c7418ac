// The dump line of tandrel-sim: one JSON object with the game's whole visible state, keys in
// this order:
//   t, frame, scene, quit, core, settings, log, analytics, ads, notifications, browser, perf,
//   objects
// "t" is game seconds; "perf" is the only part that depends on the machine (wall-clock frame
// times and resident memory), everything else is the same for the same script and seeds.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/sim/sim_targets.h"
#include "engine/math.h"

namespace tandrel {

class Engine;
class Object;
class HeadlessHost;
class SqliteSettingsStore;
class RecordingAds;
class RecordingAnalytics;
class RecordingNotifications;
class RecordingBrowser;

using DumpJson = nlohmann::ordered_json;

// Frames run since the previous dump, with their wall-clock cost.
struct PerfWindow {
    uint64_t Frames = 0;
    double FrameMsMax = 0;
    double FrameMsTotal = 0;

    void Add(double frameMs) {
        ++Frames;
        FrameMsTotal += frameMs;
        if (frameMs > FrameMsMax) FrameMsMax = frameMs;
    }
};

struct DumpInput {
    const Engine* Game = nullptr;  // null before launch
    const HeadlessHost* Host = nullptr;
    const SqliteSettingsStore* Settings = nullptr;
    const RecordingAnalytics* Analytics = nullptr;
    const RecordingAds* Ads = nullptr;
    const RecordingNotifications* Notifications = nullptr;
    const RecordingBrowser* Browser = nullptr;
    PerfWindow Perf;
    // Each TARGET as the script wrote it, with what it names.
    std::vector<std::pair<std::string, ResolvedTarget>> Objects;
};

DumpJson MakeDump(const DumpInput& input);
// The dump as one line (no newline); text that is not valid UTF-8 is replaced, never fatal.
std::string DumpLine(const DumpInput& input);

// Parts of the dump, for reuse and tests.
DumpJson CoreJson();
DumpJson ObjectJson(const Object& object);
// A float as the shortest decimal that reads back as the same float (0.2f dumps as 0.2).
double DumpNumber(float value);
DumpJson ColorJson(Color color);

// Resident memory of this process in kilobytes, 0 where the system does not say.
int64_t ResidentKilobytes();

}  // namespace tandrel
