// What the game's moving frames cost in its desktop window, present included, at the p95 of
// their frames, against a bare SDL2 loop that clears its window, draws a level's two photos
// scaled into it and presents it, in the same run.
//
// The game is put together as `tandrel` puts it together (engine, desktop host and input, the
// SQLite stores in a fresh data folder, house ads, the scene renderer and the frame presenter;
// no sound device) on the built content, and played:
//   curtain      the frames of the curtain closing over the menu and opening on the first level
//                (and on the second one, in every round after the first)
//   zoom step    the frames of the zoom in and out (the zoom button's own action)
//   celebration  the frames of the win panel's first three seconds, once every zone is found
//   level whole  a still level drawn and presented whole, frame after frame (a window uncovered)
// Only the frames that drew something are counted (a frame that changed nothing costs the walk
// of the trees). Frames run back to back on the game's step of 1/30 s; nothing sleeps. A frame's
// figure is its wall time and its CPU (this process, all threads), the p95 of a kind's frames
// printed beside the bare loop's p95 and their ratio; the bound is 16.7 ms (60 frames a
// second) on the frame's wall time.
//
// Run it from the build folder under Xvfb (two windows side by side):
//   SDL_RENDER_DRIVER=software xvfb-run -s "-screen 0 2200x1940x24" bench/tandrel_animation_bench
// Options: --rounds N (levels played, 3), --size WxH (1080x1920), --draw-hidden (every quad
// drawn, also those under opaque ones, to compare). SDL_RENDER_DRIVER picks another renderer;
// TANDREL_BENCH_TRACE=1 prints every counted frame.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/game_registration.h"
#include "desktop_bench_support.h"
#include "engine/engine.h"
#include "engine/resources.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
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
#include "play/gameplay.h"
#include "play/level_template_names.h"
#include "play/pictures.h"
#include "play/zone_diff.h"
#include "services/ads_controller.h"
#include "state/core.h"
#include "state/game_config.h"

namespace fs = std::filesystem;
using namespace tandrel;

namespace {

constexpr double kBoundMs = 1000.0 / 60;
constexpr double kCelebrationSeconds = 3;

double WallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Makes the renderer finish what it was given, so a frame's figure holds all of its work.
void Finish(SDL_Renderer* renderer) {
    Uint32 pixel = 0;
    const SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, sizeof pixel);
}

double P95(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const auto at = static_cast<size_t>(std::ceil(0.95 * static_cast<double>(values.size()))) - 1;
    return values[std::min(at, values.size() - 1)];
}

struct Frames {
    std::vector<double> WallMs;
    std::vector<double> CpuMs;
    std::vector<int64_t> Pixels;  // drawn again: the damaged rectangles' area (the screen's when whole)
};

struct Options {
    fs::path Content = TANDREL_BENCH_CONTENT;
    int Rounds = 3;
    ScreenSize Size{1080, 1920};
    bool DrawHidden = false;
};

// The game as `tandrel` composes it, on a window of the given size.
class Game : public bench::DesktopGame {
public:
    static std::unique_ptr<Game> Start(const Options& options, Uint32 bareWindow) {
        auto game = std::unique_ptr<Game>(new Game());
        return game->Open(options, bareWindow) ? std::move(game) : nullptr;
    }

    Engine& E() { return *engine_; }
    [[nodiscard]] std::string RendererName() const { return window_->RendererName(); }
    void PressEnter() { engine_->GetInput().QueueKey(NavigationKey::Submit); }
    // The next frame is drawn and presented whole.
    void Invalidate() { presenter_->Invalidate(); }

    // One frame as the game runs it; its figures go to `into` when it drew something.
    void Frame(Frames* into) {
        const uint64_t presents = presenter_->Presents();
        Finish(window_->Renderer());
        const double wall = WallSeconds();
        const double cpu = CpuSeconds();
        engine_->RunFrame();
        ads_->Update();
        Finish(window_->Renderer());
        if (into == nullptr || presenter_->Presents() == presents) return;
        into->WallMs.push_back((WallSeconds() - wall) * 1000);
        into->CpuMs.push_back((CpuSeconds() - cpu) * 1000);
        int64_t pixels = 0;
        for (const SDL_Rect& r : presenter_->LastRegions()) pixels += int64_t{r.w} * r.h;
        const ScreenSize size = window_->DrawableSize();
        into->Pixels.push_back(pixels > 0 ? pixels : int64_t{size.Width} * size.Height);
    }
    bool RunUntil(const std::function<bool()>& done, double seconds, Frames* into = nullptr) {
        const double end = engine_->Time() + seconds;
        while (!done()) {
            if (engine_->Time() > end || engine_->QuitRequested()) return false;
            Frame(into);
        }
        return true;
    }
    void Settle(double seconds, Frames* into = nullptr) {
        RunUntil([] { return false; }, seconds, into);
    }

private:
    Game() : DesktopGame("tandrel-animation-bench") {}

    bool Open(const Options& options, Uint32 bareWindow) {
        if (!OpenGame(options.Content, options.Size)) return false;
        SDL_SetWindowPosition(window_->Window(), 0, 0);
        renderer_->SetSkipHidden(!options.DrawHidden);
        host_->Pump = [this, bareWindow] {
            const double now = DesktopHost::MonotonicSeconds();
            input_->SetScreen(window_->DrawableSize(), window_->PixelsPerPoint());
            SDL_Event event;
            while (SDL_PollEvent(&event) != 0) {
                // The bare window's events are not the game's.
                if (event.type == SDL_WINDOWEVENT && event.window.windowID == bareWindow) continue;
                input_->Handle(event, now);
            }
            input_->EndEvents(now);
        };
        engine_->SetDrawHook([this] { presenter_->Frame(*engine_); });
        return LoadFirstScene();
    }
};

// The bare program: its window made as the game makes its own (so the same renderer), cleared,
// the two photos drawn scaled, one above the other, each as wide as the window, and presented.
class Bare {
public:
    static std::unique_ptr<Bare> Open(ScreenSize size) {
        auto window = DesktopWindow::Open({size.Width, size.Height, false, false});
        if (!window) {
            std::cerr << "bare window: " << window.error() << '\n';
            return nullptr;
        }
        auto bare = std::unique_ptr<Bare>(new Bare(std::move(*window)));
        bare->window_.SetVSync(false);
        SDL_SetWindowPosition(bare->window_.Window(), size.Width, 0);
        return bare;
    }
    ~Bare() {
        for (SDL_Texture* t : photos_) SDL_DestroyTexture(t);
    }
    Bare(const Bare&) = delete;
    Bare& operator=(const Bare&) = delete;

    bool Load(const std::vector<fs::path>& files) {
        for (const fs::path& file : files) {
            SDL_Texture* t = IMG_LoadTexture(window_.Renderer(), file.c_str());
            if (t == nullptr) {
                std::cerr << "bare: cannot load " << file.string() << ": " << IMG_GetError() << '\n';
                return false;
            }
            photos_.push_back(t);
        }
        return !photos_.empty();
    }
    void Run(int frames, Frames& into) {
        SDL_Renderer* renderer = window_.Renderer();
        const ScreenSize size = window_.DrawableSize();
        for (int i = 0; i < frames; ++i) {
            Finish(renderer);
            const double wall = WallSeconds();
            const double cpu = CpuSeconds();
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
            SDL_RenderClear(renderer);
            int y = size.Height / 8;
            for (SDL_Texture* photo : photos_) {
                int w = 0;
                int h = 0;
                SDL_QueryTexture(photo, nullptr, nullptr, &w, &h);
                const int drawnH = w > 0 ? size.Width * h / w : 0;
                const SDL_Rect to{0, y, size.Width, drawnH};
                SDL_RenderCopy(renderer, photo, nullptr, &to);
                y += drawnH + 8;
            }
            SDL_RenderPresent(renderer);
            Finish(renderer);
            into.WallMs.push_back((WallSeconds() - wall) * 1000);
            into.CpuMs.push_back((CpuSeconds() - cpu) * 1000);
            into.Pixels.push_back(int64_t{size.Width} * size.Height);
        }
    }
    [[nodiscard]] Uint32 Id() const { return SDL_GetWindowID(window_.Window()); }
    [[nodiscard]] std::string RendererName() const { return window_.RendererName(); }

private:
    explicit Bare(DesktopWindow window) : window_(std::move(window)) {}
    DesktopWindow window_;
    std::vector<SDL_Texture*> photos_;
};

bool Shown(Engine& e, std::string_view name) {
    Object* o = e.Find(name);
    return o != nullptr && o->ActiveInHierarchy();
}

std::vector<ZoneDiff*> OpenZones(Engine& e) {
    std::vector<ZoneDiff*> out;
    e.ForEachObject([&](Object& o) {
        if (level_template::ZoneNumber(o.Name(), 'a') == 0 || !o.ActiveInHierarchy()) return;
        const auto* button = o.GetComponent<Button>();
        auto* zone = o.GetComponent<ZoneDiff>();
        if (button != nullptr && zone != nullptr && button->Interactable) out.push_back(zone);
    });
    return out;
}

Gameplay* GameplayOf(Engine& e) { return ComponentOf<Gameplay>(e.FindWithTag(names::TagGamePlayScript)); }

// The files of the level's two photos, as the game loaded them.
std::vector<fs::path> PhotoFiles(Engine& e) {
    std::vector<fs::path> files;
    Gameplay* gameplay = GameplayOf(e);
    const Pictures* pictures = gameplay != nullptr ? gameplay->LevelPictures() : nullptr;
    if (pictures == nullptr) return files;
    for (const Ref<Object>& photo : {pictures->PhotoA, pictures->PhotoB}) {
        const auto* image = ComponentOf<Image>(photo);
        if (image != nullptr && image->Picture) files.push_back(image->Picture->File());
    }
    return files;
}

struct Kinds {
    Frames Whole;
    Frames Curtain;
    Frames Zoom;
    Frames Celebration;
};

bool Fail(const char* what, Engine& e) {
    std::cerr << "the game did not " << what << " (at " << e.Time() << " s of game time, scene \"" << e.SceneName()
              << "\")\n";
    return false;
}

// A level: its zoom in and out, every zone found, the win panel's first seconds; then Next.
bool PlayLevel(Game& game, Kinds& kinds, bool last) {
    Engine& e = game.E();
    const auto moving = [] { return Core::CurtainInProgress; };
    const auto still = [] { return !Core::CurtainInProgress; };
    if (!game.RunUntil([&] { return !OpenZones(e).empty(); }, 10)) return Fail("show a zone to find", e);
    game.Settle(3);  // the level's first picture fades out
    Gameplay* gameplay = GameplayOf(e);
    if (gameplay == nullptr) return Fail("show the play screen", e);
    for (int i = 0; i < 30; ++i) {
        game.Invalidate();
        game.Frame(&kinds.Whole);
    }
    for (int way = 0; way < 2; ++way) {
        gameplay->ZoomButton();
        game.Settle(1, &kinds.Zoom);
    }
    for (std::vector<ZoneDiff*> open = OpenZones(e); !open.empty(); open = OpenZones(e)) {
        open.front()->ClickZoneButton();
        game.Settle(0.5);
    }
    if (!game.RunUntil([&] { return Shown(e, "PanelWin"); }, 10)) return Fail("show the win panel", e);
    game.Settle(kCelebrationSeconds, &kinds.Celebration);
    if (last) return true;
    game.PressEnter();  // Next
    if (!game.RunUntil(moving, 5, &kinds.Curtain) || !game.RunUntil(still, 30, &kinds.Curtain)) {
        return Fail("open the curtain on the next level", e);
    }
    return true;
}

void Print(const char* kind, const Frames& game, const Frames& bare) {
    if (std::getenv("TANDREL_BENCH_TRACE") != nullptr) {
        for (size_t i = 0; i < game.WallMs.size(); ++i) {
            std::fprintf(stderr, "%s %zu: wall %.2f ms, cpu %.2f ms, %.2f Mpx\n", kind, i, game.WallMs[i],
                         game.CpuMs[i], static_cast<double>(game.Pixels[i]) / 1e6);
        }
    }
    const double wall = P95(game.WallMs);
    const double cpu = P95(game.CpuMs);
    const double bareWall = P95(bare.WallMs);
    const double bareCpu = P95(bare.CpuMs);
    int64_t pixels = 0;
    for (const int64_t p : game.Pixels) pixels += p;
    const double meanPixels = game.Pixels.empty() ? 0 : static_cast<double>(pixels) / game.Pixels.size();
    std::printf("%-12s %6zu | %8.2f %8.2f | %8.2f %8.2f | %6.2f %6.2f | %9.2f | < %.1f ms %s\n", kind,
                game.WallMs.size(), wall, cpu, bareWall, bareCpu, bareWall > 0 ? wall / bareWall : 0,
                bareCpu > 0 ? cpu / bareCpu : 0, meanPixels / 1e6, kBoundMs,
                game.WallMs.empty() ? "none" : (wall < kBoundMs ? "ok" : "OVER"));
}

std::optional<Options> Parse(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--rounds" && i + 1 < argc) {
            options.Rounds = std::atoi(argv[++i]);
            if (options.Rounds <= 0 || options.Rounds > 100) return std::nullopt;
        } else if (arg == "--size" && i + 1 < argc) {
            char x = 0;
            if (std::sscanf(argv[++i], "%d%c%d", &options.Size.Width, &x, &options.Size.Height) != 3 || x != 'x' ||
                options.Size.Width <= 0 || options.Size.Height <= 0) {
                return std::nullopt;
            }
        } else if (arg == "--draw-hidden") {
            options.DrawHidden = true;
        } else if (arg.starts_with("-")) {
            return std::nullopt;
        } else {
            options.Content = arg;
        }
    }
    return options;
}

int Run(const Options& options) {
    auto bare = Bare::Open(options.Size);
    if (!bare) return 1;
    auto game = Game::Start(options, bare->Id());
    if (!game) return 1;
    Engine& e = game->E();
    std::printf("%dx%d: renderer %s (bare: %s)%s\n", options.Size.Width, options.Size.Height,
                game->RendererName().c_str(), bare->RendererName().c_str(),
                options.DrawHidden ? ", every quad drawn (--draw-hidden)" : "");
    const auto moving = [] { return Core::CurtainInProgress; };
    const auto still = [] { return !Core::CurtainInProgress; };
    Kinds kinds;
    if (!game->RunUntil([&] { return Shown(e, "PanelGDPR"); }, 3)) return Fail("show the consent panel", e), 1;
    game->PressEnter();  // Accept
    if (!game->RunUntil(moving, 30) || !game->RunUntil(still, 30)) return Fail("open the menu", e), 1;
    game->Settle(2);
    game->PressEnter();  // Play
    if (!game->RunUntil(moving, 3, &kinds.Curtain) || !game->RunUntil(still, 30, &kinds.Curtain)) {
        return Fail("open the curtain on the first level", e), 1;
    }
    if (!game->RunUntil([&] { return !PhotoFiles(e).empty(); }, 10) || !bare->Load(PhotoFiles(e))) {
        return Fail("show the level's photos", e), 1;
    }
    Frames bareFrames;
    for (int round = 0; round < options.Rounds; ++round) {
        bare->Run(60, bareFrames);
        if (!PlayLevel(*game, kinds, round + 1 == options.Rounds)) return 1;
    }
    std::printf("\n%-12s %6s | %8s %8s | %8s %8s | %6s %6s | %9s | %s\n", "frames", "count", "wall p95", "cpu p95",
                "bare wall", "bare cpu", "x bare", "x bare", "Mpx drawn", "bound");
    std::printf("%-12s %6s | %8s %8s | %8s %8s | %6s %6s | %9s | %s\n", "", "", "ms", "ms", "ms", "ms", "wall", "cpu",
                "mean", "(wall)");
    Print("level whole", kinds.Whole, bareFrames);
    Print("curtain", kinds.Curtain, bareFrames);
    Print("zoom step", kinds.Zoom, bareFrames);
    Print("celebration", kinds.Celebration, bareFrames);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<Options> options = Parse(argc, argv);
    if (!options) {
        std::cerr << "usage: tandrel_animation_bench [--rounds N] [--size WxH] [--draw-hidden] [CONTENT_DIR]\n";
        return 2;
    }
    std::error_code ec;
    if (!fs::is_regular_file(options->Content / "scenes" / "Loader.json", ec)) {
        std::cerr << "no content in " << options->Content.string() << " (give the content folder)\n";
        return 2;
    }
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::cerr << "no display: " << SDL_GetError() << '\n';
        return 1;
    }
    const std::string driver = SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "";
    if (driver == "offscreen" || driver == "dummy" || driver == "evdev") {
        std::cerr << "no display (SDL's video driver is \"" << driver << "\"): run it under Xvfb\n";
        SDL_Quit();
        return 1;
    }
    IMG_Init(IMG_INIT_JPG | IMG_INIT_PNG);
    const int status = Run(*options);
    if (TTF_WasInit() != 0) TTF_Quit();
    IMG_Quit();
    SDL_Quit();
    return status;
}
