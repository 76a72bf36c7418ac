// `tandrel`: the game in an SDL2 window. Composes the engine, the desktop host and its
// services, the SQLite stores and the game's components, and runs the frame loop.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "app/desktop/desktop_options.h"
#include "app/desktop/zone_report.h"
#include "app/game_registration.h"
#include "engine/engine.h"
#include "hosts/desktop/desktop_host.h"
#include "hosts/desktop/desktop_input.h"
#include "hosts/desktop/house_ads.h"
#include "hosts/desktop/house_ads_view.h"
#include "hosts/desktop/mixer_audio.h"
#include "hosts/desktop/scene_renderer.h"
#include "hosts/desktop/text_renderer.h"
#include "hosts/desktop/xdg_browser.h"
#include "hosts/sqlite/analytics_outbox_sqlite.h"
#include "hosts/sqlite/notification_schedule_sqlite.h"
#include "hosts/sqlite/settings_store_sqlite.h"
#include "state/game_config.h"

namespace fs = std::filesystem;
using namespace tandrel;

namespace {

constexpr const char* kFirstScene = "Loader";

int Fail(const std::string& message) {
    std::cerr << "tandrel: " << message << '\n';
    return 1;
}

void LogLine(LogLevel level, std::string_view text) {
    std::cerr << (level == LogLevel::Error ? "error: " : "info: ") << text << '\n';
}

fs::path ExecutableDir() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path{} : self.parent_path();
}

// The installed content beside the binary (prefix/bin → prefix/share/tandrel/content), the
// install prefix the build was made for, the build's own content, then ./content.
fs::path DefaultContentDir() {
    std::vector<fs::path> candidates;
    if (const fs::path dir = ExecutableDir(); !dir.empty())
        candidates.push_back(dir.parent_path() / TANDREL_INSTALLED_CONTENT_RELATIVE);
    candidates.emplace_back(TANDREL_INSTALLED_CONTENT);
    candidates.emplace_back(TANDREL_BUILD_CONTENT);
    candidates.emplace_back("content");
    return FirstExistingDir(candidates);
}

std::optional<std::string> CheckContentDir(const fs::path& dir) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec))
        return "the content folder " + dir.string() + " does not exist (give one with --content DIR)";
    if (access(dir.c_str(), R_OK | X_OK) != 0) return "the content folder " + dir.string() + " cannot be read";
    const fs::path scene = dir / "scenes" / (std::string(kFirstScene) + ".json");
    if (!fs::is_regular_file(scene, ec) || access(scene.c_str(), R_OK) != 0) {
        return "the content folder " + dir.string() + " has no readable scenes/" + kFirstScene + ".json";
    }
    return std::nullopt;
}

std::optional<std::string> PrepareDataDir(const fs::path& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec || !fs::is_directory(dir)) return "cannot make the data folder " + dir.string() + ": " + ec.message();
    if (access(dir.c_str(), W_OK | X_OK) != 0) return "the data folder " + dir.string() + " cannot be written";
    return std::nullopt;
}

int ListAnalytics(const fs::path& dataDir) {
    const fs::path file = dataDir / SqliteAnalyticsOutbox::kFileName;
    if (!fs::exists(file)) return 0;  // nothing has been recorded yet
    auto outbox = SqliteAnalyticsOutbox::Open(file, LocalClockNow, LogLine);
    if (!outbox) return Fail("cannot read the analytics outbox " + file.string());
    outbox->ExportJsonLines(std::cout);
    return 0;
}

int ListReminders(const fs::path& dataDir) {
    const fs::path file = dataDir / SqliteNotificationSchedule::kFileName;
    if (!fs::exists(file)) {
        std::cout << "no reminder channel and no reminders scheduled\n";
        return 0;
    }
    auto schedule = SqliteNotificationSchedule::Open(file, LogLine);
    if (!schedule) return Fail("cannot read the reminder schedule " + file.string());
    schedule->List(std::cout);
    return 0;
}

// SDL's subsystems for the life of main.
struct SdlSession {
    bool Ok = false;
    SdlSession() {
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
        Ok = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
        if (Ok) IMG_Init(IMG_INIT_JPG | IMG_INIT_PNG);
    }
    ~SdlSession() {
        if (TTF_WasInit() != 0) TTF_Quit();
        IMG_Quit();
        SDL_Quit();
    }
    SdlSession(const SdlSession&) = delete;
    SdlSession& operator=(const SdlSession&) = delete;
};

int Play(const DesktopOptions& options, const fs::path& contentDir, const fs::path& dataDir) {
    LogLine(LogLevel::Info, std::string("tandrel ") + TANDREL_VERSION + ": content " + contentDir.string() + ", data " +
                                dataDir.string());
    auto settings = SqliteSettingsStore::Open(dataDir / SqliteSettingsStore::kFileName, LogLine);
    if (!settings) return Fail("cannot keep settings in the data folder " + dataDir.string());
    auto analytics = SqliteAnalyticsOutbox::Open(dataDir / SqliteAnalyticsOutbox::kFileName, LocalClockNow, LogLine);
    if (!analytics) return Fail("cannot keep analytics in the data folder " + dataDir.string());
    auto reminders = SqliteNotificationSchedule::Open(dataDir / SqliteNotificationSchedule::kFileName, LogLine);
    if (!reminders) return Fail("cannot keep reminders in the data folder " + dataDir.string());

    SdlSession sdl;
    if (!sdl.Ok) return Fail(std::string("cannot start SDL: ") + SDL_GetError());
    auto window = DesktopWindow::Open({options.Width, options.Height, options.FullScreen, false});
    if (!window) return Fail(window.error());
    // A content folder without the icon (a hand-made one, say) leaves the window's default.
    if (Result<void> icon = window->SetIcon((contentDir / "Icons" / "tandrel_64.png").string()); !icon) {
        LogLine(LogLevel::Info, icon.error());
    }
    const fs::path fontFile = options.FontFile.value_or(TANDREL_DEFAULT_FONT_FILE);
    auto opened = TextRenderer::Open(window->Renderer(), fontFile);
    if (!opened) return Fail(opened.error() + " (install fonts-dejavu-core, or give a font with --font FILE)");
    std::unique_ptr<TextRenderer> text = std::move(*opened);

    DesktopHost host(&*window);
    MixerAudioSink audio(LogLine);
    XdgBrowser browser(LogLine);

    const GameConfig::Reading configRead = GameConfig::LoadFrom(contentDir);
    if (!configRead.Status) LogLine(LogLevel::Error, configRead.Status.error());
    const GameConfig& config = configRead.Config;

    std::unique_ptr<Engine> engine;
    HouseAds ads({config.HouseAdsCpm, config.HouseAdsPriceAccuracy}, DesktopHost::MonotonicSeconds,
                 [&engine](bool gained) {
                     if (engine) engine->GetInput().QueueFocus(gained);
                 });

    Platform platform{&host, settings.get(), &ads, analytics.get(), reminders.get(), &browser};
    engine = std::make_unique<Engine>(platform, contentDir);
    RegisterGameComponents(engine->Types());
    engine->SetAudioSink(&audio);

    SceneRenderer renderer(window->Renderer(), *text, LogLine);
    DesktopInput input(*engine,
                       {.Quit = [&host] { host.Quit(); },
                        .ToggleFullScreen = [&window] { window->ToggleFullScreen(); },
                        .Overlay = [&](const PointerEvent& e) { return ads.HandlePointer(e, window->DrawableSize()); },
                        .OverlayBack = [&ads] { return ads.HandleBack(); }});
    host.SetEventPump([&] {
        input.SetScreen(window->DrawableSize(), window->PixelsPerPoint());
        input.Pump(DesktopHost::MonotonicSeconds());
    });
    std::optional<ZoneReport> report;
    if (options.PrintZones) report.emplace(std::cout, window->PixelsPerPoint());
    engine->SetDrawHook([&] {
        renderer.Draw(*engine);
        DrawHouseAds(window->Renderer(), *text, ads, window->DrawableSize());
        SDL_RenderPresent(window->Renderer());
    });
    SDL_StopTextInput();  // until an input field has the keyboard

    LogLine(LogLevel::Info, "renderer " + window->RendererName() + ", culture " + host.CultureName());
    if (!engine->LoadSceneNow(kFirstScene)) {
        return Fail("the content folder " + contentDir.string() + " has no usable scene \"" + kFirstScene + "\"");
    }
    while (!host.QuitRequested() && !engine->QuitRequested()) {
        engine->RunFrame();
        ads.Update();
        audio.Update();
        if (report) {
            report->SetPixelsPerPoint(window->PixelsPerPoint());
            report->Tick(*engine, window->DrawableSize().Height);
        }
    }
    // The engine first: its pictures and clips free their textures and sounds while the
    // renderer and the mixer are still there.
    engine.reset();
    return 0;
}

int Run(int argc, char** argv) {
    const Result<DesktopOptions> parsed = ParseDesktopOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed) {
        std::cerr << "tandrel: " << parsed.error() << "\nTry 'tandrel --help'.\n";
        return 2;
    }
    const DesktopOptions& options = *parsed;
    switch (options.What) {
        case DesktopOptions::Action::Help:
            std::cout << kDesktopUsage;
            return 0;
        case DesktopOptions::Action::Version:
            std::cout << "tandrel " << TANDREL_VERSION << '\n';
            return 0;
        default:
            break;
    }

    const std::optional<fs::path> dataDir = options.DataDir ? options.DataDir : DefaultDataDir(ProcessEnv);
    if (!dataDir) return Fail("no data folder: set HOME or XDG_DATA_HOME, or give one with --data DIR");
    if (options.What == DesktopOptions::Action::ListAnalytics) return ListAnalytics(*dataDir);
    if (options.What == DesktopOptions::Action::ListReminders) return ListReminders(*dataDir);

    const fs::path contentDir = options.ContentDir ? *options.ContentDir : DefaultContentDir();
    if (auto problem = CheckContentDir(contentDir)) return Fail(*problem);
    if (auto problem = PrepareDataDir(*dataDir)) return Fail(*problem);
    return Play(options, contentDir, *dataDir);
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        return Fail(std::string("stopped: ") + e.what());
    }
}
