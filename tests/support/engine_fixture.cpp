/*
 * Provides temporary folders and an engine wired to a headless host and recording services, which
 * tests step frame by frame.
 */
#include "support/engine_fixture.h"

#include <unistd.h>
#include <atomic>
#include <cmath>
#include <fstream>
#include <random>

namespace tandrel::testing {

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    // The process id separates test programs running at once, the counter separates folders within
    // one. Ids get reused, so leftovers of that name are removed first.
    path_ = std::filesystem::temp_directory_path() /
            ("tandrel-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code form reports failure without throwing; an exception leaving a destructor
    // would end the program.
    std::filesystem::remove_all(path_, ec);
}

void TempDir::Write(const std::string& relative, std::string_view contents) const {
    const auto file = path_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
}

// Ads is built before E, so its clock looks E up at each call and reads 0 until the engine exists.
EngineFixture::EngineFixture(std::filesystem::path content) : Ads([this] { return E ? E->Time() : 0.0; }) {
    Platform p;
    p.Host = &Host;
    p.Settings = &Settings;
    p.Ads = &Ads;
    p.Analytics = &Analytics;
    p.Notifications = &Notifications;
    p.Browser = &Browser;
    E = std::make_unique<Engine>(p, std::move(content));
}

void EngineFixture::Run(double seconds) {
    // The tiny slack absorbs rounding: at 30 frames per second Run(0.2) means 6 frames, and a sum
    // just short of 0.2 would otherwise cost a seventh.
    const double until = E->Time() + seconds - 1e-9;
    while (E->Time() < until) E->RunFrame();
}

void EngineFixture::Frames(int n) {
    for (int i = 0; i < n; ++i) E->RunFrame();
}

bool EngineFixture::LogHas(std::string_view text) const {
    for (const auto& line : Host.LogLines()) {
        if (line.Text.find(text) != std::string::npos) return true;
    }
    return false;
}

}  // namespace tandrel::testing
