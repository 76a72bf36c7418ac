// What a frame of the real game costs in its desktop window, present included, against a bare
// SDL2 loop that clears and presents a window of the same size, side by side in one run.
//
// The game is put together as `tandrel` puts it together (engine, desktop host and input, the
// SQLite stores in a fresh data folder, house ads, the scene renderer and the frame presenter;
// no sound device) on the built content, and walked through its real screens:
//   Loader  a first start: the consent panel
//   Menu    after Accept (Enter): the 748 tiles built, thumbnails loaded, the curtain open
//   Level   after Play (Enter): the first level, its pictures loaded, the curtain open
// Each screen is measured in two modes:
//   as run  the frame as the game runs it: the presenter draws and presents only what changed
//   full    every frame drawn whole and presented (the presenter invalidated before each)
// and in every round, beside them, the bare loop on its own window presents as many frames.
// Frames run back to back on the game's step of 1/30 s (the game's clock moves as at 30 frames
// per second; nothing sleeps), so a figure is what one frame costs. CPU is the process's, all
// threads (llvmpipe renders on threads of its own: CLOCK_PROCESS_CPUTIME_ID); with
// --x-server PID, the X server's CPU per frame too (the present's other half, from /proc).
//
// Run it from the build folder on an X display wide enough for both windows side by side:
//   Xvfb :77 -screen 0 2200x1940x24 -nolisten tcp & xs=$!
//   DISPLAY=:77 bench/tandrel_desktop_bench --x-server $xs [CONTENT_DIR]
//   DISPLAY=:77 taskset -c 0,1 bench/tandrel_desktop_bench --x-server $xs    # two cores
//   kill $xs
// (or `xvfb-run -s "-screen 0 2200x1940x24" bench/tandrel_desktop_bench`, without the server).
// Options: --frames N (120 a measurement), --rounds N (3; the medians are printed),
// --size WxH (repeatable; 540x960 and 1080x1920 by default), --x-server PID, --shots DIR (each
// screen saved as a PNG as its measurement begins). The content is the build's content folder
// unless one is given. SDL_RENDER_DRIVER picks another renderer.
//
// Bounds: a screen as run, at rest, under 2 % of one core at 30 frames per second (its CPU per
// frame × 30); a full frame (what a curtain move or a scroll of the picker costs) within the
// game's frame time at 30 frames per second, in wall time. The "x bare" column is the frame's
// CPU over the bare frame's: the bare frame only clears and presents, which costs a software
// renderer almost nothing, so a full frame is many times that. The menu is never at rest: its
// Play icon pulses, so its "as run" row is the cost of that animation.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/game_registration.h"
#include "desktop_bench_support.h"
#include "engine/engine.h"
#include "hosts/desktop/desktop_host.h"
#include "hosts/desktop/desktop_input.h"
#include "hosts/desktop/frame_presenter.h"
#include "hosts/desktop/house_ads.h"
#include "hosts/desktop/house_ads_view.h"
#include "hosts/desktop/scene_renderer.h"
#include "hosts/desktop/text_renderer.h"
#include "hosts/desktop/xdg_browser.h"
#include "hosts/sqlite/analytics_outbox_sqlite.h"
#include "hosts/sqlite/notification_schedule_sqlite.h"
#include "hosts/sqlite/settings_store_sqlite.h"
#include "menu/menu.h"
#include "services/ads_controller.h"
#include "state/core.h"
#include "state/game_config.h"

namespace fs = std::filesystem;
using namespace tandrel;
using bench::BenchHost;
using bench::kStep;
using bench::LogError;
using bench::TempFolder;

namespace {

constexpr double kStillBoundPercent = 2.0;    // of one core, at 30 frames per second
constexpr double kFullBoundMs = 1000.0 / 30;  // wall time: the game's 30 frames per second held

struct Options {
    fs::path Content = TANDREL_BENCH_CONTENT;
    int Frames = 120;
    int Rounds = 3;
    std::vector<ScreenSize> Sizes;
    int ServerPid = 0;
    fs::path Shots;  // where each screen is saved as it is measured, when given
};

double WallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// All threads of this process.
double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Another process's CPU time, all its threads: from the scheduler's nanoseconds where the
// kernel keeps them, else from the clock ticks of its user and system time. 0 without one.
double ProcessCpuSeconds(int pid) {
    if (pid <= 0) return 0;
    const fs::path tasks = "/proc/" + std::to_string(pid) + "/task";
    std::error_code ec;
    double scheduled = 0;
    bool any = false;
    for (const auto& task : fs::directory_iterator(tasks, ec)) {
        std::ifstream stat(task.path() / "schedstat");
        double ns = 0;
        if (stat >> ns) {
            scheduled += ns * 1e-9;
            any = true;
        }
    }
    if (any) return scheduled;
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(in, line)) return 0;
    // The name in brackets may hold blanks; the fields are counted after it.
    const size_t close = line.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream fields(line.substr(close + 2));
    std::string field;
    double utime = 0;
    double stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14) utime = std::stod(field);
        if (i == 15) stime = std::stod(field);
    }
    return (utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

int CoresAllowed() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0) return 0;
    return CPU_COUNT(&set);
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return values.size() % 2 == 1 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// Makes the renderer finish what it was given (llvmpipe and the X server may lag behind
// the present), so a measurement holds all the work of its frames and none of the next one's.
void Finish(SDL_Renderer* renderer) {
    Uint32 pixel = 0;
    const SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, sizeof pixel);
}

// One measurement: frames run back to back.
struct Figures {
    int Frames = 0;
    double WallMs = 0;        // per frame, mean
    double WallMedianMs = 0;  // per frame, median
    double DrawMs = 0;        // per frame, mean: the presenter's part (draw list, render, present)
    double CpuMs = 0;         // per frame: this process, all threads
    double ServerMs = 0;      // per frame: the X server
    uint64_t Presents = 0;
    uint64_t Partials = 0;
};

template <class FrameFn>
Figures Measure(int frames, int serverPid, SDL_Renderer* renderer, FrameFn frame) {
    Finish(renderer);
    std::vector<double> walls;
    walls.reserve(static_cast<size_t>(frames));
    const double cpu0 = CpuSeconds();
    const double server0 = ProcessCpuSeconds(serverPid);
    const double wall0 = WallSeconds();
    for (int i = 0; i < frames; ++i) {
        const double t0 = WallSeconds();
        frame();
        walls.push_back(WallSeconds() - t0);
    }
    Finish(renderer);
    Figures f;
    f.Frames = frames;
    f.WallMs = (WallSeconds() - wall0) * 1000 / frames;
    f.CpuMs = (CpuSeconds() - cpu0) * 1000 / frames;
    f.ServerMs = (ProcessCpuSeconds(serverPid) - server0) * 1000 / frames;
    f.WallMedianMs = Median(walls) * 1000;
    return f;
}

// SDL has one event queue for both windows: what belongs to the game's window waits here
// while the bare loop runs, and the bare window's events never reach the game.
class Events {
public:
    // The bare loop's poll: it keeps nothing but hands the game what is the game's.
    void PollForBare(Uint32 bareWindow) {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
            if (!IsFor(event, bareWindow)) held_.push_back(event);
        }
    }
    // The game's poll: the held events first, then the new ones, none of the bare window's.
    void PollForGame(const std::function<void(const SDL_Event&)>& handle, Uint32 bareWindow) {
        for (const SDL_Event& event : held_) handle(event);
        held_.clear();
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
            if (!IsFor(event, bareWindow)) handle(event);
        }
    }

private:
    static bool IsFor(const SDL_Event& event, Uint32 window) {
        return window != 0 && event.type == SDL_WINDOWEVENT && event.window.windowID == window;
    }
    std::vector<SDL_Event> held_;
};

Events& TheEvents() {
    static Events events;
    return events;
}

// A bare SDL2 program: its window, made as the game makes its own (so the same renderer),
// cleared and presented every frame.
class Bare {
public:
    static std::unique_ptr<Bare> Open(ScreenSize size, int x) {
        auto window = DesktopWindow::Open({size.Width, size.Height, false, false});
        if (!window) {
            std::cerr << "bare window: " << window.error() << '\n';
            return nullptr;
        }
        auto bare = std::unique_ptr<Bare>(new Bare(std::move(*window)));
        bare->window_.SetVSync(false);
        SDL_SetWindowPosition(bare->window_.Window(), x, 0);
        return bare;
    }
    Figures Run(int frames, int serverPid) {
        SDL_Renderer* renderer = window_.Renderer();
        const Uint32 id = SDL_GetWindowID(window_.Window());
        Figures f = Measure(frames, serverPid, renderer, [&] {
            TheEvents().PollForBare(id);
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
            SDL_RenderClear(renderer);
            SDL_RenderPresent(renderer);
        });
        f.Presents = static_cast<uint64_t>(frames);
        return f;
    }
    [[nodiscard]] Uint32 Id() const { return SDL_GetWindowID(window_.Window()); }
    [[nodiscard]] std::string RendererName() const { return window_.RendererName(); }

private:
    explicit Bare(DesktopWindow window) : window_(std::move(window)) {}
    DesktopWindow window_;
};

// The game as `tandrel` composes it, on a window of the given size.
class Game {
public:
    static std::unique_ptr<Game> Start(const fs::path& content, ScreenSize size, Uint32 bareWindow) {
        auto game = std::unique_ptr<Game>(new Game());
        return game->Open(content, size, bareWindow) ? std::move(game) : nullptr;
    }
    ~Game() {
        // The engine first: its pictures free their textures while the renderer is there.
        engine_.reset();
    }
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    Engine& E() { return *engine_; }
    [[nodiscard]] std::string RendererName() const { return window_->RendererName(); }
    [[nodiscard]] ScreenSize Drawable() const { return window_->DrawableSize(); }
    [[nodiscard]] double GameSeconds() const { return engine_->Time(); }

    void Frame() { engine_->RunFrame(); }
    void PressEnter() { engine_->GetInput().QueueKey(NavigationKey::Submit); }

    // Frames as the game runs them until `done` holds, for at most `seconds` of game time.
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        const double end = engine_->Time() + seconds;
        while (!done()) {
            if (engine_->Time() > end || engine_->QuitRequested()) return false;
            const double wall = WallSeconds();
            const double cpu = CpuSeconds();
            Frame();
            ads_->Update();
            longestWall_ = std::max(longestWall_, WallSeconds() - wall);
            longestCpu_ = std::max(longestCpu_, CpuSeconds() - cpu);
        }
        return true;
    }
    // The longest frame that RunUntil ran since the last call (the loads on the way to a
    // screen: the tiles, the thumbnails, a level's pictures), wall and CPU in ms.
    std::pair<double, double> TakeLongestFrame() {
        const std::pair<double, double> longest{longestWall_ * 1000, longestCpu_ * 1000};
        longestWall_ = 0;
        longestCpu_ = 0;
        return longest;
    }
    void Settle(double seconds) {
        RunUntil([] { return false; }, seconds);
    }

    // The screen as it is, drawn whole, saved as a PNG (what the figures are of).
    bool Save(const fs::path& file) {
        presenter_->Invalidate();
        Frame();
        const ScreenSize size = window_->DrawableSize();
        SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, size.Width, size.Height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (shot == nullptr) return false;
        const bool ok = SDL_RenderReadPixels(window_->Renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels,
                                             shot->pitch) == 0 &&
                        IMG_SavePNG(shot, file.c_str()) == 0;
        SDL_FreeSurface(shot);
        if (!ok) std::cerr << "cannot save " << file.string() << ": " << SDL_GetError() << '\n';
        return ok;
    }

    Figures Run(int frames, int serverPid, bool full) {
        const uint64_t presents = presenter_->Presents();
        const uint64_t partials = presenter_->PartialRenders();
        drawSeconds_ = 0;
        Figures f = Measure(frames, serverPid, window_->Renderer(), [&] {
            if (full) presenter_->Invalidate();
            Frame();
            ads_->Update();
        });
        f.DrawMs = drawSeconds_ * 1000 / frames;
        f.Presents = presenter_->Presents() - presents;
        f.Partials = presenter_->PartialRenders() - partials;
        return f;
    }

private:
    Game() = default;

    bool Open(const fs::path& content, ScreenSize size, Uint32 bareWindow) {
        if (data_.Path().empty()) return Fail("cannot make a data folder");
        const fs::path dir = data_.Path();
        settings_ = SqliteSettingsStore::Open(dir / SqliteSettingsStore::kFileName, LogError);
        analytics_ = SqliteAnalyticsOutbox::Open(dir / SqliteAnalyticsOutbox::kFileName, LocalClockNow, LogError);
        reminders_ = SqliteNotificationSchedule::Open(dir / SqliteNotificationSchedule::kFileName, LogError);
        if (!settings_ || !analytics_ || !reminders_) return Fail("cannot open the stores in " + dir.string());

        auto window = DesktopWindow::Open({size.Width, size.Height, false, false});
        if (!window) return Fail(window.error());
        window_.emplace(std::move(*window));
        window_->SetVSync(false);
        SDL_SetWindowPosition(window_->Window(), 0, 0);
        auto text = TextRenderer::Open(window_->Renderer(), TANDREL_BENCH_FONT);
        if (!text) return Fail(text.error());
        text_ = std::move(*text);

        host_ = std::make_unique<BenchHost>(&*window_);
        browser_ = std::make_unique<XdgBrowser>(LogError);
        const GameConfig::Reading config = GameConfig::LoadFrom(content);
        if (!config.Status) LogError(LogLevel::Error, config.Status.error());
        ads_ =
            std::make_unique<HouseAds>(HouseAds::Config{config.Config.HouseAdsCpm, config.Config.HouseAdsPriceAccuracy},
                                       DesktopHost::MonotonicSeconds, [this](bool gained) {
                                           if (engine_) engine_->GetInput().QueueFocus(gained);
                                       });

        // One run of the app per window: the game's state starts afresh.
        Core::ResetForNewRun();
        GameConfig::ResetForNewRun();
        AdsController::ResetForNewRun();
        Platform platform{host_.get(), settings_.get(), ads_.get(), analytics_.get(), reminders_.get(), browser_.get()};
        engine_ = std::make_unique<Engine>(platform, content);
        RegisterGameComponents(engine_->Types());

        renderer_ = std::make_unique<SceneRenderer>(window_->Renderer(), *text_, LogError);
        presenter_ = std::make_unique<FramePresenter>(
            window_->Renderer(), *renderer_,
            FramePresenter::Overlay{.Look = [this] { return LookOf(*ads_, window_->DrawableSize()); },
                                    .Draw =
                                        [this](std::span<const SDL_Rect> regions) {
                                            DrawHouseAds(window_->Renderer(), *text_, *ads_, window_->DrawableSize(),
                                                         regions);
                                        }},
            window_->Window());
        input_ = std::make_unique<DesktopInput>(
            *engine_,
            DesktopInput::Hooks{.Quit = [this] { engine_->Quit(); },
                                .Overlay = [this](const PointerEvent& e) { return ads_->HandlePointer(e, Drawable()); },
                                .OverlayBack = [this] { return ads_->HandleBack(); },
                                .Redraw = [this] { presenter_->Invalidate(); }});
        host_->Pump = [this, bareWindow] {
            const double now = DesktopHost::MonotonicSeconds();
            input_->SetScreen(window_->DrawableSize(), window_->PixelsPerPoint());
            TheEvents().PollForGame([&](const SDL_Event& event) { input_->Handle(event, now); }, bareWindow);
            input_->EndEvents(now);
        };
        engine_->SetDrawHook([this] {
            const double t0 = WallSeconds();
            presenter_->Frame(*engine_);
            drawSeconds_ += WallSeconds() - t0;
        });
        if (!engine_->LoadSceneNow("Loader")) return Fail("the content has no usable scene \"Loader\"");
        return true;
    }

    static bool Fail(const std::string& message) {
        std::cerr << "game: " << message << '\n';
        return false;
    }

    // In the order they are made; the engine goes first (see the destructor).
    TempFolder data_{"tandrel-bench"};
    std::unique_ptr<SqliteSettingsStore> settings_;
    std::unique_ptr<SqliteAnalyticsOutbox> analytics_;
    std::unique_ptr<SqliteNotificationSchedule> reminders_;
    std::optional<DesktopWindow> window_;
    std::unique_ptr<TextRenderer> text_;
    std::unique_ptr<BenchHost> host_;
    std::unique_ptr<XdgBrowser> browser_;
    std::unique_ptr<HouseAds> ads_;
    std::unique_ptr<SceneRenderer> renderer_;
    std::unique_ptr<FramePresenter> presenter_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<DesktopInput> input_;
    double drawSeconds_ = 0;
    double longestWall_ = 0;
    double longestCpu_ = 0;
};

// What is on screen, found the way the game finds it.
Menu* MenuOf(Engine& e) {
    Object* o = e.FindWithTag("MenuScript");
    return o != nullptr ? o->GetComponent<Menu>() : nullptr;
}
bool Shown(Engine& e, std::string_view name) {
    Object* o = e.Find(name);
    return o != nullptr && o->ActiveInHierarchy();
}

// Brings the game to the next screen; false (and a line why) when it does not get there.
// A screen behind the curtain is reached once the curtain has moved and come to rest open.
bool Reach(Game& game, const std::string& screen) {
    Engine& e = game.E();
    const auto moving = [] { return Core::CurtainInProgress; };
    const auto still = [] { return !Core::CurtainInProgress; };
    bool ok = false;
    if (screen == "Loader") {
        ok = game.RunUntil([&] { return Shown(e, "PanelGDPR"); }, 3);
    } else if (screen == "Menu") {
        game.PressEnter();  // Accept
        ok = game.RunUntil(
                 [&] {
                     Menu* menu = e.SceneName() == "Menu" ? MenuOf(e) : nullptr;
                     return menu != nullptr && std::ssize(menu->PS) == Core::AllLevelCount + 1 && menu->PS.back() &&
                            moving();
                 },
                 30) &&
             game.RunUntil(still, 30);
    } else if (screen == "Level") {
        game.PressEnter();  // Play
        ok = game.RunUntil(moving, 3) && game.RunUntil(still, 30) && Shown(e, "CanvasGameplay");
    }
    if (!ok) {
        std::cerr << "the game did not reach the " << screen << " screen (at " << game.GameSeconds()
                  << " s of game time, scene \"" << e.SceneName() << "\")\n";
        return false;
    }
    game.Settle(4);  // fades end (the level's first picture fades out about 2.5 s after the curtain)
    return true;
}

struct Row {
    std::string Screen;
    bool Full = false;
    std::vector<Figures> Game;
    std::vector<Figures> Bare;
};

template <class Get>
double MedianOf(const std::vector<Figures>& all, Get get) {
    std::vector<double> values;
    values.reserve(all.size());
    for (const Figures& f : all) values.push_back(get(f));
    return Median(values);
}

void PrintHeader() {
    std::printf("\n%-9s %-6s %-6s %9s %7s | %8s %8s %8s %8s %7s | %8s %8s %7s | %6s | %-14s %-12s\n", "size", "screen",
                "mode", "presents", "partial", "wall", "median", "draw", "cpu", "X", "bare wall", "cpu", "X", "x bare",
                "figure", "bound");
    std::printf("%-9s %-6s %-6s %9s %7s | %8s %8s %8s %8s %7s | %8s %8s %7s | %6s |\n", "", "", "", "", "", "ms/frame",
                "ms/frame", "ms/frame", "ms/frame", "ms", "ms/frame", "ms/frame", "ms", "");
}

void Print(const std::string& size, const Row& row, bool withServer) {
    const auto& g = row.Game;
    const auto& b = row.Bare;
    const double cpu = MedianOf(g, [](const Figures& f) { return f.CpuMs; });
    // Each round's figure against the bare frame of the same round.
    std::vector<double> ratios;
    for (size_t i = 0; i < g.size() && i < b.size(); ++i) {
        if (b[i].CpuMs > 0) ratios.push_back(g[i].CpuMs / b[i].CpuMs);
    }
    const double ratio = Median(ratios);
    const int frames = g.empty() ? 0 : g.front().Frames;
    char presents[32];
    std::snprintf(presents, sizeof presents, "%.0f/%d",
                  MedianOf(g, [](const Figures& f) { return static_cast<double>(f.Presents); }), frames);
    char server[16] = "-";
    char bareServer[16] = "-";
    if (withServer) {
        std::snprintf(server, sizeof server, "%.3f", MedianOf(g, [](const Figures& f) { return f.ServerMs; }));
        std::snprintf(bareServer, sizeof bareServer, "%.3f", MedianOf(b, [](const Figures& f) { return f.ServerMs; }));
    }
    char figure[32];
    char bound[32];
    bool within = false;
    if (row.Full) {
        const double wall = MedianOf(g, [](const Figures& f) { return f.WallMs; });
        std::snprintf(figure, sizeof figure, "%.1f ms/frame", wall);
        std::snprintf(bound, sizeof bound, "< %.1f ms", kFullBoundMs);
        within = wall < kFullBoundMs;
    } else {
        const double percent = cpu / 1000 / kStep * 100;
        std::snprintf(figure, sizeof figure, "%.2f %% core", percent);
        std::snprintf(bound, sizeof bound, "< %.0f %% core", kStillBoundPercent);
        within = percent < kStillBoundPercent;
    }
    std::printf("%-9s %-6s %-6s %9s %7.0f | %8.3f %8.3f %8.3f %8.3f %7s | %8.3f %8.3f %7s | %6.2f | %-14s %-12s %s\n",
                size.c_str(), row.Screen.c_str(), row.Full ? "full" : "as run", presents,
                MedianOf(g, [](const Figures& f) { return static_cast<double>(f.Partials); }),
                MedianOf(g, [](const Figures& f) { return f.WallMs; }),
                MedianOf(g, [](const Figures& f) { return f.WallMedianMs; }),
                MedianOf(g, [](const Figures& f) { return f.DrawMs; }), cpu, server,
                MedianOf(b, [](const Figures& f) { return f.WallMs; }),
                MedianOf(b, [](const Figures& f) { return f.CpuMs; }), bareServer, ratio, figure, bound,
                within ? "ok" : "OVER");
    std::fflush(stdout);
}

bool Bench(const Options& options, ScreenSize size) {
    char label[32];
    std::snprintf(label, sizeof label, "%dx%d", size.Width, size.Height);
    // The bare window first, to the right of where the game's will be.
    auto bare = Bare::Open(size, size.Width);
    if (!bare) return false;
    auto game = Game::Start(options.Content, size, bare->Id());
    if (!game) return false;
    const ScreenSize drawable = game->Drawable();
    std::printf("\n%s: renderer %s (bare: %s), drawable %dx%d\n", label, game->RendererName().c_str(),
                bare->RendererName().c_str(), drawable.Width, drawable.Height);
    if (drawable.Width != size.Width || drawable.Height != size.Height) {
        std::printf("%s: the display gave the game a window of another size: the figures are for %dx%d\n", label,
                    drawable.Width, drawable.Height);
    }
    std::vector<std::string> spans;
    PrintHeader();
    for (const std::string screen : {"Loader", "Menu", "Level"}) {
        game->TakeLongestFrame();
        if (!Reach(*game, screen)) return false;
        const auto [longestWall, longestCpu] = game->TakeLongestFrame();
        if (!options.Shots.empty()) game->Save(options.Shots / (std::string(label) + "-" + screen + ".png"));
        const double from = game->GameSeconds();
        Row asRun{screen, false, {}, {}};
        Row full{screen, true, {}, {}};
        for (int round = 0; round < options.Rounds; ++round) {
            const Figures bareRound = bare->Run(options.Frames, options.ServerPid);
            asRun.Bare.push_back(bareRound);
            full.Bare.push_back(bareRound);
            asRun.Game.push_back(game->Run(options.Frames, options.ServerPid, false));
            full.Game.push_back(game->Run(options.Frames, options.ServerPid, true));
        }
        Print(label, asRun, options.ServerPid > 0);
        Print(label, full, options.ServerPid > 0);
        char span[160];
        std::snprintf(
            span, sizeof span,
            "%s: measured from %.1f s to %.1f s of game time; the longest frame on the way %.1f ms (cpu %.1f ms)",
            screen.c_str(), from, game->GameSeconds(), longestWall, longestCpu);
        spans.emplace_back(span);
    }
    for (const std::string& span : spans) std::printf("%s %s\n", label, span.c_str());
    return true;
}

std::optional<ScreenSize> ParseSize(const std::string& text) {
    int w = 0;
    int h = 0;
    char x = 0;
    std::istringstream in(text);
    if (!(in >> w >> x >> h) || x != 'x' || w <= 0 || h <= 0 || !in.eof()) return std::nullopt;
    return ScreenSize{w, h};
}

std::optional<int> ParseCount(const std::string& text) {
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str() || *end != '\0' || value <= 0 || value > 1000000) return std::nullopt;
    return static_cast<int>(value);
}

std::optional<Options> Parse(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        std::optional<int> count;
        if (arg == "--size" && hasValue) {
            const auto size = ParseSize(argv[++i]);
            if (!size) return std::nullopt;
            options.Sizes.push_back(*size);
        } else if (arg == "--shots" && hasValue) {
            options.Shots = argv[++i];
        } else if ((arg == "--frames" || arg == "--rounds" || arg == "--x-server") && hasValue) {
            count = ParseCount(argv[++i]);
            if (!count) return std::nullopt;
            (arg == "--frames" ? options.Frames : arg == "--rounds" ? options.Rounds : options.ServerPid) = *count;
        } else if (arg.starts_with("-")) {
            return std::nullopt;
        } else {
            options.Content = arg;
        }
    }
    if (options.Sizes.empty()) options.Sizes = {{540, 960}, {1080, 1920}};
    return options;
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<Options> options = Parse(argc, argv);
    if (!options) {
        std::cerr << "usage: tandrel_desktop_bench [--frames N] [--rounds N] [--size WxH]... [--x-server PID] "
                     "[--shots DIR] [CONTENT_DIR]\n";
        return 2;
    }
    std::error_code ec;
    if (!fs::is_regular_file(options->Content / "scenes" / "Loader.json", ec)) {
        std::cerr << "no content in " << options->Content.string() << " (give the content folder)\n";
        return 2;
    }
    if (options->ServerPid > 0 && !fs::exists("/proc/" + std::to_string(options->ServerPid), ec)) {
        std::cerr << "no process " << options->ServerPid << " to take the X server's CPU from\n";
        return 2;
    }
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::cerr << "no display: " << SDL_GetError() << '\n';
        return 1;
    }
    // Without a display SDL falls back to a driver whose presents go nowhere: no figure of
    // such a run would mean anything.
    const std::string driver = SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "";
    if (driver == "offscreen" || driver == "dummy" || driver == "evdev") {
        std::cerr << "no display (SDL's video driver is \"" << driver << "\"): run it under Xvfb\n";
        SDL_Quit();
        return 1;
    }
    IMG_Init(IMG_INIT_JPG | IMG_INIT_PNG);
    SDL_Rect display{};
    SDL_GetDisplayBounds(0, &display);
    std::printf(
        "tandrel desktop benchmark: the real screens against a bare SDL2 loop, %d frames a measurement, "
        "medians of %d rounds\n"
        "frames back to back on the game's 1/30 s step; CPU of all threads of this process%s; %d cores "
        "allowed; video driver %s, display %dx%d; content %s\n",
        options->Frames, options->Rounds, options->ServerPid > 0 ? " and, as X, of the X server" : "", CoresAllowed(),
        driver.c_str(), display.w, display.h, options->Content.string().c_str());
    bool ok = true;
    for (const ScreenSize size : options->Sizes) {
        if (display.w > 0 && (display.w < 2 * size.Width || display.h < size.Height)) {
            std::printf("%dx%d: the display is too small for both windows side by side; they overlap\n", size.Width,
                        size.Height);
        }
        ok = Bench(*options, size) && ok;
    }
    if (TTF_WasInit() != 0) TTF_Quit();
    IMG_Quit();
    SDL_Quit();
    return ok ? 0 : 1;
}
