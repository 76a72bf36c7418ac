// A headless engine for tests: virtual clock at 30 frames per second, recording services, an
// in-memory settings store, and a content folder the test may fill.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "engine/engine.h"
#include "hosts/headless/headless_host.h"
#include "hosts/headless/recording_services.h"
#include "platform/content_fetcher.h"
#include "platform/settings_store.h"

namespace tandrel::testing {

// A plain map-backed store for engine tests that do not exercise SQLite.
class MapSettingsStore : public ISettingsStore {
public:
    [[nodiscard]] bool Has(std::string_view key) const override { return values_.count(std::string(key)) > 0; }
    [[nodiscard]] int GetInt(std::string_view key, int fallback) const override {
        auto it = values_.find(std::string(key));
        if (it == values_.end()) return fallback;
        const int* v = std::get_if<int>(&it->second);
        return v ? *v : fallback;
    }
    [[nodiscard]] std::string GetString(std::string_view key, std::string_view fallback) const override {
        auto it = values_.find(std::string(key));
        if (it == values_.end()) return std::string(fallback);
        const std::string* v = std::get_if<std::string>(&it->second);
        return v ? *v : std::string(fallback);
    }
    void SetInt(std::string_view key, int value) override { values_[std::string(key)] = value; }
    void SetString(std::string_view key, std::string_view value) override {
        values_[std::string(key)] = std::string(value);
    }
    void Delete(std::string_view key) override { values_.erase(std::string(key)); }
    void Clear() override { values_.clear(); }

private:
    std::map<std::string, std::variant<int, std::string>> values_;
};

// Content that arrives later, as a browser page's does: the paths in Held are on their way
// (a test lets one arrive by taking it out); every ask is noted.
class ScriptedContent : public IContentFetcher {
public:
    bool Settled(std::string_view path) override {
        Asked.emplace_back(path);
        return Held.find(path) == Held.end();
    }
    std::set<std::string, std::less<>> Held;
    std::vector<std::string> Asked;
};

// A fresh temporary folder, removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    [[nodiscard]] const std::filesystem::path& Path() const { return path_; }
    // Writes a file below the folder, making its parent folders.
    void Write(const std::string& relative, std::string_view contents) const;

private:
    std::filesystem::path path_;
};

class EngineFixture {
public:
    explicit EngineFixture(std::filesystem::path content = {});

    HeadlessHost Host;
    RecordingAds Ads;
    RecordingAnalytics Analytics;
    RecordingNotifications Notifications;
    RecordingBrowser Browser;
    MapSettingsStore Settings;
    std::unique_ptr<Engine> E;

    // Runs whole frames until `seconds` of game time have passed.
    void Run(double seconds);
    void Frames(int n);
    [[nodiscard]] bool LogHas(std::string_view text) const;
};

}  // namespace tandrel::testing
