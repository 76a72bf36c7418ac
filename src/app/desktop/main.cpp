// `tandrel`: the game in an SDL2 window. Composes the engine, the desktop host and its
// services, the SQLite stores and the game's components, and runs the frame loop.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <filesystem>
#include <future>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <system_error>
#include <vector>

#include "app/desktop/desktop_options.h"
#include "app/desktop/zone_report.h"
#include "app/game_registration.h"
#include "engine/engine.h"
#include "hosts/desktop/desktop_host.h"
#include "hosts/desktop/desktop_input.h"
#include "hosts/desktop/frame_presenter.h"
#include "hosts/desktop/house_ads.h"
#include "hosts/desktop/house_ads_view.h"
#include "hosts/desktop/mixer_audio.h"
#include "hosts/desktop/scene_renderer.h"
#include "hosts/desktop/text_renderer.h"
#include "hosts/desktop/xdg_browser.h"
#include "hosts/sqlite/analytics_outbox_sqlite.h"
#include "hosts/sqlite/notification_schedule_sqlite.h"
#include "hosts/sqlite/settings_store_sqlite.h"
#include "platform/result.h"
#include "state/game_config.h"

namespace fs = std::filesystem;
using namespace tandrel;

namespace {

constexpr const char* kFirstScene = "Loader";

int Fail(const std::string& message) {
    std::cerr << "tandrel: " << message << '\n';
    return 1;
}

// Whole lines, from any thread: the stores open on one of their own while the window opens.
void LogLine(LogLevel level, std::string_view text) {
    std::string line = level == LogLevel::Error ? "error: " : "info: ";
    line.append(text);
    line += '\n';
    static std::mutex writing;
    const std::lock_guard<std::mutex> lock(writing);
    std::cerr << line << std::flush;
}

// A message box for the player, who may have started the game from the desktop's menu and sees
// no terminal. Without a display (or on SDL's dummy driver) the log line is all there is.
void TellPlayer(Uint32 kind, const std::string& text, SDL_Window* window = nullptr) {
    if (SDL_ShowSimpleMessageBox(kind, "Tandrel", text.c_str(), window) != 0) {
        LogLine(LogLevel::Info, std::string("cannot show a message box: ") + SDL_GetError());
    } else {
        LogLine(LogLevel::Info, "told the player in a message box");
    }
}

// A start the game refuses: the reason on standard error and in a message box, exit 1.
int Refuse(const std::string& message, SDL_Window* window = nullptr) {
    const int status = Fail(message);
    TellPlayer(SDL_MESSAGEBOX_ERROR, "Tandrel cannot start:\n\n" + message, window);
    return status;
}

// One game at a time on a data folder: two copies would each store the progress they know,
// and a win in one could undo a win in the other. The lock is an flock on a file of the
// folder, held until the process ends (the system lets go of it at any exit, a kill too).
class DataFolderLock {
public:
    static constexpr const char* kFileName = "tandrel.lock";
    enum class State { Held, TakenByAnother, Unavailable };

    explicit DataFolderLock(const fs::path& dataDir) : file_(dataDir / kFileName) {
        fd_ = ::open(file_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd_ < 0) {
            reason_ = std::strerror(errno);
            return;
        }
        if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
            state_ = State::Held;
        } else if (errno == EWOULDBLOCK) {
            state_ = State::TakenByAnother;
        } else {
            reason_ = std::strerror(errno);
        }
    }
    ~DataFolderLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    [[nodiscard]] State Now() const { return state_; }
    [[nodiscard]] const fs::path& File() const { return file_; }
    [[nodiscard]] const std::string& Reason() const { return reason_; }

private:
    fs::path file_;
    int fd_ = -1;
    State state_ = State::Unavailable;
    std::string reason_;
};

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

Result<void> CheckContentDir(const fs::path& dir) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec))
        return Failure{"the content folder " + dir.string() + " does not exist (give one with --content DIR)"};
    if (access(dir.c_str(), R_OK | X_OK) != 0) return Failure{"the content folder " + dir.string() + " cannot be read"};
    const fs::path scene = dir / "scenes" / (std::string(kFirstScene) + ".json");
    if (!fs::is_regular_file(scene, ec) || access(scene.c_str(), R_OK) != 0) {
        return Failure{"the content folder " + dir.string() + " has no readable scenes/" + kFirstScene + ".json"};
    }
    return {};
}

Result<void> PrepareDataDir(const fs::path& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec || !fs::is_directory(dir))
        return Failure{"cannot make the data folder " + dir.string() + ": " + ec.message()};
    if (access(dir.c_str(), W_OK | X_OK) != 0) return Failure{"the data folder " + dir.string() + " cannot be written"};
    return {};
}

// Whether a store file holds nothing yet: not there, or never written (zero bytes).
bool NothingStored(const fs::path& file) {
    std::error_code ec;
    if (!fs::exists(file, ec)) return !ec;
    return fs::is_regular_file(file, ec) && fs::file_size(file, ec) == 0 && !ec;
}

// The listings read their store and change nothing: no store is created, a damaged one stays
// where it is, and a store that cannot be read is one message and a failed exit.
int ListAnalytics(const fs::path& dataDir) {
    const fs::path file = dataDir / SqliteAnalyticsOutbox::kFileName;
    if (NothingStored(file)) return 0;  // nothing has been recorded yet
    std::string problem;
    auto outbox = SqliteAnalyticsOutbox::Open(
        file, LocalClockNow, [&problem](LogLevel, std::string_view text) { problem = text; }, sqlite::Access::ReadOnly);
    if (!outbox) return Fail(problem.empty() ? "cannot read the analytics outbox " + file.string() : problem);
    outbox->ExportJsonLines(std::cout);
    return std::cout.good() ? 0 : Fail("cannot write the listing");
}

int ListReminders(const fs::path& dataDir) {
    const fs::path file = dataDir / SqliteNotificationSchedule::kFileName;
    if (NothingStored(file)) {
        std::cout << "no reminder channel and no reminders scheduled\n";
        return 0;
    }
    std::string problem;
    auto schedule = SqliteNotificationSchedule::Open(
        file, [&problem](LogLevel, std::string_view text) { problem = text; }, sqlite::Access::ReadOnly);
    if (!schedule) return Fail(problem.empty() ? "cannot read the reminder schedule " + file.string() : problem);
    schedule->List(std::cout);
    return std::cout.good() ? 0 : Fail("cannot write the listing");
}

// Opens one of the game's stores; when it cannot be kept, the store's own error line (the
// file and the reason) is the one message the player gets.
template <class Store, class OpenFn>
std::unique_ptr<Store> OpenStore(const char* what, const fs::path& dataDir, std::string& failure, OpenFn open) {
    // The store keeps the log function for its life: what it shares outlives this call.
    struct Opening {
        bool Now = true;
        std::vector<std::string> Errors;
    };
    auto state = std::make_shared<Opening>();
    auto store = open([state](LogLevel level, std::string_view text) {
        if (state->Now && level == LogLevel::Error) {
            state->Errors.emplace_back(text);
        } else {
            LogLine(level, text);
        }
    });
    state->Now = false;
    const std::vector<std::string>& errors = state->Errors;
    if (!store) {
        failure = errors.empty() ? std::string("cannot keep ") + what + " in " + dataDir.string() : errors.back();
        return store;
    }
    for (const std::string& line : errors) LogLine(LogLevel::Error, line);  // a damaged file moved aside
    return store;
}

// Tells the player, once a run, that progress is not being saved. The game goes on.
class SaveFailureNotice {
public:
    void Show(SDL_Window* window, const std::string& reason) {
        reason_ = reason;
        if (shown_) return;
        shown_ = true;
        const std::string text = "Tandrel cannot save your progress:\n" + Plain(reason_) +
                                 ".\n\nYou can go on playing: the game tries again at every save\n"
                                 "and when you leave it. Free some space, or let the game\n"
                                 "write to its data folder, to keep your progress.";
        TellPlayer(SDL_MESSAGEBOX_WARNING, text, window);
    }

    // The last try at quitting failed too: what this session won is lost, and the player is told
    // so before the window goes, whether or not the box above was shown earlier in the run.
    void AtQuit(SDL_Window* window, const std::string& fallbackReason) {
        if (reason_.empty()) reason_ = fallbackReason;
        LogLine(LogLevel::Error, "the progress of this session could not be saved: " + reason_);
        const std::string text = "Tandrel could not save your progress before closing:\n" + Plain(reason_) +
                                 ".\n\nThe levels won since the last save are lost. Free some space,\n"
                                 "or let the game write to its data folder, before playing again.";
        TellPlayer(SDL_MESSAGEBOX_ERROR, text, window);
    }

private:
    // The plain words only: SQLite's own text, in brackets after them, is for the log.
    static std::string Plain(const std::string& reason) { return reason.substr(0, reason.find(" (")); }

    bool shown_ = false;
    std::string reason_;
};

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
    // The stores open on a thread of their own while SDL opens the window: in a new player's
    // data folder making them waits on the disk for tens of milliseconds.
    struct Stores {
        std::unique_ptr<SqliteSettingsStore> Settings;
        std::unique_ptr<SqliteAnalyticsOutbox> Analytics;
        std::unique_ptr<SqliteNotificationSchedule> Reminders;
        std::string Failure;
    };
    std::future<Stores> opening = std::async(std::launch::async, [&dataDir] {
        Stores s;
        s.Settings = OpenStore<SqliteSettingsStore>("settings", dataDir, s.Failure, [&](auto log) {
            return SqliteSettingsStore::Open(dataDir / SqliteSettingsStore::kFileName, log);
        });
        if (!s.Settings) return s;
        // Analytics and reminders that cannot be kept cost only those services: an error line,
        // and their changes wait in memory for the file to open at a later change.
        s.Analytics =
            SqliteAnalyticsOutbox::OpenOrKeepTrying(dataDir / SqliteAnalyticsOutbox::kFileName, LocalClockNow, LogLine);
        s.Reminders =
            SqliteNotificationSchedule::OpenOrKeepTrying(dataDir / SqliteNotificationSchedule::kFileName, LogLine);
        return s;
    });

    SdlSession sdl;
    if (!sdl.Ok) return Refuse(std::string("cannot start SDL: ") + SDL_GetError());
    auto window = DesktopWindow::Open({options.Width, options.Height, options.FullScreen, false});
    if (!window) return Refuse(window.error());
    // A content folder without the icon (a hand-made one, say) leaves the window's default.
    if (Result<void> icon = window->SetIcon((contentDir / "Icons" / "tandrel_64.png").string()); !icon) {
        LogLine(LogLevel::Info, icon.error());
    }
    const fs::path fontFile = options.FontFile.value_or(TANDREL_DEFAULT_FONT_FILE);
    auto opened = TextRenderer::Open(window->Renderer(), fontFile);
    if (!opened) {
        return Refuse(opened.error() + " (install fonts-dejavu-core, or give a font with --font FILE)",
                      window->Window());
    }
    std::unique_ptr<TextRenderer> text = std::move(*opened);
    Stores stores = opening.get();
    if (!stores.Settings) return Refuse(stores.Failure, window->Window());
    std::unique_ptr<SqliteSettingsStore>& settings = stores.Settings;
    std::unique_ptr<SqliteAnalyticsOutbox>& analytics = stores.Analytics;
    std::unique_ptr<SqliteNotificationSchedule>& reminders = stores.Reminders;

    DesktopHost host(&*window);
    SaveFailureNotice notice;
    settings->OnSaveFailure([&](const std::string& reason) { notice.Show(window->Window(), reason); });
    // Silent until its first Update, after the first frame: the window shows the game at once
    // and the sound device joins a frame later.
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
    HouseAdArt adArt(window->Renderer(), contentDir, LogLine);
    // A frame is drawn and presented only when its picture changed; a still screen is not.
    FramePresenter presenter(
        window->Renderer(), renderer,
        {.Look = [&] { return LookOf(ads, window->DrawableSize(), std::string(engine->Language().Tag)); },
         .Draw =
             [&](std::span<const SDL_Rect> regions) {
                 DrawHouseAds(window->Renderer(), *text, ads, window->DrawableSize(), regions, &adArt,
                              [&](const std::string& english) { return engine->Shown(english); });
             }},
        window->Window());
    DesktopInput input(*engine,
                       // Closing the window leaves the game as its Quit button does.
                       {.Quit = [&engine] { engine->Quit(); },
                        .ToggleFullScreen = [&window] { window->ToggleFullScreen(); },
                        .Overlay = [&](const PointerEvent& e) { return ads.HandlePointer(e, window->DrawableSize()); },
                        .OverlayBack = [&ads] { return ads.HandleBack(); },
                        .Redraw = [&presenter] { presenter.Invalidate(); }});
    // Between frames the loop sleeps in SDL's event queue; events that come in meanwhile are
    // taken at once, and the rest just before the frame.
    host.SetEventHandler([&](const SDL_Event& event, double now) {
        input.SetScreen(window->DrawableSize(), window->PixelsPerPoint());
        input.Handle(event, now);
    });
    host.SetEventPump([&] {
        input.SetScreen(window->DrawableSize(), window->PixelsPerPoint());
        input.Pump(DesktopHost::MonotonicSeconds());
    });
    std::optional<ZoneReport> report;
    if (options.PrintZones) report.emplace(std::cout, window->PixelsPerPoint());
    bool shown = false;
    engine->SetDrawHook([&] {
        if (presenter.Frame(*engine) && !shown) {
            shown = true;
            // On the system's monotonic clock, so that a launcher can time the start-up.
            LogLine(LogLevel::Info,
                    "first frame presented at " + std::to_string(DesktopHost::MonotonicSeconds()) + " s (monotonic)");
        }
    });
    SDL_StopTextInput();  // until an input field has the keyboard

    LogLine(LogLevel::Info, "renderer " + window->RendererName() + ", culture " + host.CultureName());
    if (!engine->LoadSceneNow(kFirstScene)) {
        return Refuse("the content folder " + contentDir.string() + " has no usable scene \"" + kFirstScene + "\"",
                      window->Window());
    }
    while (!host.QuitRequested() && !engine->QuitRequested()) {
        const uint64_t presents = presenter.Presents();
        engine->RunFrame();
        ads.Update();
        audio.Update();
        // Still means still: a frame that showed nothing new, with nothing due soon and no
        // full-screen ad counting down, sleeps until the game's next due time or an event.
        if (presenter.Presents() == presents && !ads.FullScreen()) {
            const std::optional<double> due = engine->NextDue();
            host.Rest(due ? *due - engine->Time() : DesktopHost::kLongestRest);
        }
        if (report) {
            report->SetPixelsPerPoint(window->PixelsPerPoint());
            report->Tick(*engine, window->DrawableSize().Height);
        }
    }
    // What the disk refused during the run gets a last try. When that fails too the player
    // is told before the window closes, and the run ends with status 1: whoever started it
    // (a launcher, a script) learns that it lost something.
    int status = 0;
    if (!settings->Flush()) {
        notice.AtQuit(window->Window(), "the data folder " + dataDir.string() + " cannot be written");
        status = 1;
    }
    // The services' own losses are error lines of theirs: the game's progress is not in them.
    if (!analytics->Flush()) LogLine(LogLevel::Error, "analytics events of this session could not be saved");
    if (!reminders->Flush()) LogLine(LogLevel::Error, "the reminder schedule of this session could not be saved");
    // The engine first: its pictures and clips free their textures and sounds while the
    // renderer and the mixer are still there.
    engine.reset();
    return status;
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
    if (!dataDir) return Refuse("no data folder: set HOME or XDG_DATA_HOME, or give one with --data DIR");
    if (options.What == DesktopOptions::Action::ListAnalytics) return ListAnalytics(*dataDir);
    if (options.What == DesktopOptions::Action::ListReminders) return ListReminders(*dataDir);

    const fs::path contentDir = options.ContentDir ? *options.ContentDir : DefaultContentDir();
    if (Result<void> content = CheckContentDir(contentDir); !content) return Refuse(content.error());
    if (Result<void> data = PrepareDataDir(*dataDir); !data) return Refuse(data.error());
    const DataFolderLock lock(*dataDir);
    switch (lock.Now()) {
        case DataFolderLock::State::Held:
            break;
        case DataFolderLock::State::TakenByAnother:
            // Not a failure: the player's game is there, in its own window.
            std::cerr << "tandrel: Tandrel is already running on the data folder " << dataDir->string() << '\n';
            TellPlayer(SDL_MESSAGEBOX_INFORMATION, "Tandrel is already running.");
            return 0;
        case DataFolderLock::State::Unavailable:
            // A folder where no lock can be taken (a network share, say) still plays.
            LogLine(LogLevel::Error, "cannot lock " + lock.File().string() + ": " + lock.Reason() +
                                         "; a second copy of the game would not be stopped");
            break;
    }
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
