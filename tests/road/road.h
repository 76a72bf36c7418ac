// The road's helpers: a game on the road's content folder, driven by tandrel-sim script lines
// in-process (SimHarness), and small readers of its dumps.
//
//   Road road;                         // fixture content, settings in memory
//   ROAD(road, kToMenuFresh);          // script lines; a failing line fails the test
//   const auto dump = road.Dump("ButtonPlay");
//
// One Road at a time: each is one run of the app and resets the game state when made and when
// it goes. A second run of the same installation is a second Road on the same data folder.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "sim/sim_harness.h"

namespace tandrel::road {

using Json = nlohmann::json;

// The road's content folder: content/ with the fixture laid over it (tests/road/CMakeLists.txt).
inline std::filesystem::path FixtureContent() { return TANDREL_ROAD_CONTENT; }

// Whether the content tool's full folder exists in this build.
inline bool HaveBuiltContent() {
    const auto dir = testing::BuiltContentDir();
    return std::filesystem::exists(dir / "scenes" / "Menu.json") &&
           std::filesystem::exists(dir / "Pictures" / "Picture_0000.json") &&
           std::filesystem::exists(dir / "Pictures" / "Picture_0747.json");
}

class Road {
public:
    explicit Road(std::optional<std::filesystem::path> data = {}, std::filesystem::path content = FixtureContent())
        : sim_(Options(std::move(data), std::move(content))) {}

    int Run(std::string_view script) { return sim_.Run(script); }
    Json Dump(std::string_view targets = {}) { return sim_.Dump(targets); }
    [[nodiscard]] const std::string& Errors() const { return sim_.Errors(); }
    testing::SimHarness& Sim() { return sim_; }

private:
    static testing::SimHarness::Options Options(std::optional<std::filesystem::path> data,
                                                std::filesystem::path content) {
        testing::SimHarness::Options options;
        options.Content = std::move(content);
        options.Data = std::move(data);
        return options;
    }
    testing::SimHarness sim_;
};

// Runs script lines on a road; a line that fails ends the test with the runner's message.
#define ROAD(road, script) ASSERT_EQ((road).Run(script), 0) << (road).Errors()

// A fresh install: the consent panel is accepted and the menu has opened its curtain.
inline constexpr const char* kToMenuFresh = "launch\nrun 0.5\ntap ButtonAccepted\nrun 2\n";
// A returning player (consent stored) with the menu open.
inline constexpr const char* kToMenuReturning = "settings int CCPAStatus 1\nlaunch\nrun 2.5\n";
// Play from the menu, through the curtain, until the level's curtain has opened.
inline constexpr const char* kPlay = "tap ButtonPlay\nrun 2.5\n";

// A folder for one installation's settings, removed with the test.
class DataFolder {
public:
    DataFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        path_ = std::filesystem::path(::testing::TempDir()) /
                (std::string("road_") + info->test_suite_name() + "_" + info->name());
        std::filesystem::remove_all(path_);
    }
    ~DataFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;
    [[nodiscard]] const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Names a case of a parameterised test by its `Name`.
template <class Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& param) {
    return param.param.Name;
}

// ---------------------------------------------------------------------------------------------
// Reading dumps

inline const Json& Obj(const Json& dump, const std::string& target) { return dump.at("objects").at(target); }
inline bool Active(const Json& dump, const std::string& target) {
    const Json& o = Obj(dump, target);
    return !o.is_null() && o.at("active").get<bool>();
}

// How many log lines of this level ("info" or "error") are exactly `text`.
inline int LogCount(const Json& dump, std::string_view level, std::string_view text) {
    int n = 0;
    for (const Json& line : dump.at("log")) {
        if (line.at(0) == level && line.at(1) == text) ++n;
    }
    return n;
}
// Every log line of this level, in order.
inline std::vector<std::string> LogLines(const Json& dump, std::string_view level) {
    std::vector<std::string> out;
    for (const Json& line : dump.at("log")) {
        if (line.at(0) == level) out.push_back(line.at(1).get<std::string>());
    }
    return out;
}

inline std::vector<std::string> EventNames(const Json& dump) {
    std::vector<std::string> out;
    for (const Json& e : dump.at("analytics")) out.push_back(e.at("name").get<std::string>());
    return out;
}
inline int EventCount(const Json& dump, std::string_view name) {
    const auto names = EventNames(dump);
    return static_cast<int>(std::count(names.begin(), names.end(), name));
}

// The ad requests of one kind ("interstitial", "rewarded", "banner", ...), by game time.
inline std::vector<double> AdTimes(const Json& dump, std::string_view call) {
    std::vector<double> out;
    for (const Json& a : dump.at("ads")) {
        if (a.at("call") == call) out.push_back(a.at("t").get<double>());
    }
    return out;
}

// The curtain's state from a dump of "cL cR": closed when its halves meet over the screen, open
// when both lie beyond its edges.
inline bool CurtainClosed(const Json& dump) {
    return Obj(dump, "cL")["rect"][2].get<double>() >= Obj(dump, "cR")["rect"][0].get<double>();
}
inline bool CurtainOpen(const Json& dump) {
    return Obj(dump, "cL")["rect"][2].get<double>() <= 0 &&
           Obj(dump, "cR")["rect"][0].get<double>() >= dump["core"]["ScreenWidth"].get<double>();
}

inline Json Color(float r, float g, float b, float a) { return Json::array({r, g, b, a}); }

// Colours in a dump are the shortest decimals of floats: compare them within float precision.
inline bool SameColor(const Json& got, const Json& want) {
    if (!got.is_array() || got.size() != 4 || !want.is_array() || want.size() != 4) return false;
    for (size_t i = 0; i < 4; ++i) {
        if (std::abs(got[i].get<double>() - want[i].get<double>()) > 1e-5) return false;
    }
    return true;
}

}  // namespace tandrel::road
