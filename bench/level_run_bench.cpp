// Levels played one after another on the desktop host's pieces, as `tandrel` puts them
// together (engine, desktop host and input, the SQLite stores in a fresh data folder, house ads,
// the scene renderer, the frame presenter, text, and sound through SDL2_mixer on SDL's dummy
// audio driver, which decodes and mixes as a real device does), on the built content.
//
// It prints, each against its anchor in the same run:
//   first find  the frame of a level's first find (the tap's work and the frame after it)
//               against the median of the level's later finds: bound 2x
//   growth      the resident memory after the last level against after the first: bound 3 MB
//   peak        the process's peak resident memory against a bare SDL2 program (a child run
//               of this one, `--bare`) that holds the same kind of pictures and sounds at once:
//               a window with the game's renderer, the font, every interface picture and emoji,
//               the menu's first thumbnails and one level's two photos as textures, and every
//               sound decoded by the mixer: bound 1.3x
//
// A level is played by calling each zone's find (the button's own action) with a pause of
// half a second between finds, then Enter on the win panel (Next) and the curtain to the next
// level. Frames run back to back on the game's step of 1/30 s.
//
// Run it under Xvfb from the build folder:
//   xvfb-run -s "-screen 0 1280x1024x24" bench/tandrel_level_run_bench [--levels N] [CONTENT_DIR]
// (N is 100 by default; taskset -c 0,1 for two cores). SDL_RENDER_DRIVER picks another renderer.
// TANDREL_BENCH_TRACE=1 prints the resident memory after every level; TANDREL_BENCH_TRIM=1 gives
// the heap's free pages back first (malloc_trim), to tell what is held from what is fragmented;
// TANDREL_BENCH_KEEP=1 leaves the game alive at exit, so that heaptrack's "leaked" list is what
// the game holds after the last level:
//   heaptrack xvfb-run bench/tandrel_level_run_bench --levels 20   (with TANDREL_BENCH_KEEP=1)
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/game_registration.h"
#include "desktop_bench_support.h"
#include "engine/engine.h"
#include "engine/widgets/button.h"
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
#include "play/level_template_names.h"
#include "play/zone_diff.h"
#include "services/ads_controller.h"
#include "state/core.h"
#include "state/game_config.h"

namespace fs = std::filesystem;
using namespace tandrel;
using bench::LogError;

namespace {

constexpr double kFirstFindBound = 2.0;
constexpr double kGrowthBoundMb = 3.0;
constexpr double kPeakBound = 1.3;
constexpr ScreenSize kSize{540, 960};
constexpr int kBareThumbnails = 40;

double WallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t mid = v.size() / 2;
    return v.size() % 2 == 1 ? v[mid] : (v[mid - 1] + v[mid]) / 2;
}

// A line of /proc/self/status in MB ("VmRSS", "VmHWM").
double StatusMb(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(in, line)) {
        if (line.rfind(key, 0) == 0) return std::strtod(line.c_str() + key.size(), nullptr) / 1024.0;
    }
    return 0;
}

// The game as `tandrel` composes it, with sound.
class Game : public bench::DesktopGame {
public:
    static std::unique_ptr<Game> Start(const fs::path& content) {
        auto game = std::unique_ptr<Game>(new Game());
        return game->Open(content) ? std::move(game) : nullptr;
    }
    ~Game() { engine_.reset(); }  // its pictures and clips go while the renderer and mixer are there
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;
    Game(Game&&) = delete;
    Game& operator=(Game&&) = delete;

    Engine& E() { return *engine_; }
    void Frame() {
        engine_->RunFrame();
        ads_->Update();
        audio_->Update();
    }
    void PressEnter() { engine_->GetInput().QueueKey(NavigationKey::Submit); }
    // The game's time while a full-screen ad is up does not count: the player closes the ad as
    // soon as its close button shows (its countdown is on the wall clock).
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        double end = engine_->Time() + seconds;
        while (!done()) {
            if (engine_->Time() > end || engine_->QuitRequested()) return false;
            const bool ad = ads_->FullScreen().has_value();
            const double before = engine_->Time();
            Frame();
            if (ad) end += engine_->Time() - before;
            if (ads_->FullScreen() && ads_->CanClose()) ads_->Close();
        }
        return true;
    }
    void Settle(double seconds) {
        RunUntil([] { return false; }, seconds);
    }

private:
    Game() : DesktopGame("tandrel-level-run") {}
    bool Open(const fs::path& content) {
        if (!OpenGame(content, kSize)) return false;
        audio_ = std::make_unique<MixerAudioSink>(LogError);
        audio_->Open();
        if (audio_->Silent()) return Fail("no sound through SDL's dummy audio driver");
        engine_->SetAudioSink(audio_.get());
        host_->Pump = [this] {
            const double now = DesktopHost::MonotonicSeconds();
            input_->SetScreen(window_->DrawableSize(), window_->PixelsPerPoint());
            SDL_Event event;
            while (SDL_PollEvent(&event) != 0) input_->Handle(event, now);
            input_->EndEvents(now);
        };
        engine_->SetDrawHook([this] { presenter_->Frame(*engine_); });
        return LoadFirstScene();
    }

    std::unique_ptr<MixerAudioSink> audio_;
};

bool Shown(Engine& e, std::string_view name) {
    Object* o = e.Find(name);
    return o != nullptr && o->ActiveInHierarchy();
}

// The zones of picture A still to be found, in order.
std::vector<ZoneDiff*> OpenZones(Engine& e) {
    std::vector<std::pair<int, ZoneDiff*>> zones;
    e.ForEachObject([&](Object& o) {
        const int number = level_template::ZoneNumber(o.Name(), 'a');
        if (number == 0 || !o.ActiveInHierarchy()) return;
        const auto* button = o.GetComponent<Button>();
        auto* zone = o.GetComponent<ZoneDiff>();
        if (button == nullptr || zone == nullptr || !button->Interactable) return;
        zones.emplace_back(number, zone);
    });
    std::sort(zones.begin(), zones.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<ZoneDiff*> out;
    out.reserve(zones.size());
    for (const auto& [number, zone] : zones) out.push_back(zone);
    return out;
}

struct Run {
    std::vector<double> FirstFinds;  // ms, one a level
    std::vector<double> LaterFinds;  // ms, the medians of each level's later finds
    std::vector<double> RssAfterLevel;
    int Levels = 0;
};

bool PlayLevels(Game& game, int levels, Run& run) {
    Engine& e = game.E();
    const auto moving = [] { return Core::CurtainInProgress; };
    const auto still = [] { return !Core::CurtainInProgress; };
    if (!game.RunUntil([&] { return Shown(e, "PanelGDPR"); }, 3)) return false;
    game.PressEnter();  // Accept
    if (!game.RunUntil(moving, 30) || !game.RunUntil(still, 30)) return false;
    game.Settle(1);
    game.PressEnter();  // Play
    if (!game.RunUntil(moving, 3) || !game.RunUntil(still, 30)) return false;
    for (int level = 0; level < levels; ++level) {
        if (!game.RunUntil([&] { return !OpenZones(e).empty(); }, 10)) {
            std::cerr << "level " << level + 1 << ": no zone to find\n";
            return false;
        }
        game.Settle(0.5);
        std::vector<double> finds;
        for (std::vector<ZoneDiff*> open = OpenZones(e); !open.empty(); open = OpenZones(e)) {
            const double t0 = WallSeconds();
            open.front()->ClickZoneButton();
            game.Frame();
            finds.push_back((WallSeconds() - t0) * 1000);
            game.Settle(0.5);
            if (finds.size() > 20) break;
        }
        run.FirstFinds.push_back(finds.front());
        if (finds.size() > 1) run.LaterFinds.push_back(Median({finds.begin() + 1, finds.end()}));
        if (!game.RunUntil([&] { return Shown(e, "PanelWin"); }, 10)) {
            std::cerr << "level " << level + 1 << ": no win panel\n";
            return false;
        }
        game.Settle(1.5);
        if (std::getenv("TANDREL_BENCH_TRIM") != nullptr) malloc_trim(0);
        run.RssAfterLevel.push_back(StatusMb("VmRSS"));
        if (std::getenv("TANDREL_BENCH_TRACE") != nullptr) {
            std::fprintf(stderr, "level %d: %.1f MB\n", level + 1, run.RssAfterLevel.back());
        }
        ++run.Levels;
        if (level + 1 == levels) break;
        game.PressEnter();  // Next
        if (!game.RunUntil(moving, 5) || !game.RunUntil(still, 30)) {
            std::cerr << "level " << level + 2 << ": the curtain did not open\n";
            return false;
        }
    }
    return true;
}

// The bare program: the same kind of pictures and sounds held at once, then its peak memory.
int Bare(const fs::path& content) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return 1;
    IMG_Init(IMG_INIT_JPG | IMG_INIT_PNG);
    auto window = DesktopWindow::Open({kSize.Width, kSize.Height, false, false});
    if (!window || TTF_Init() != 0) return 1;
    TTF_Font* font = TTF_OpenFont(TANDREL_BENCH_FONT, 32);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(44100, AUDIO_F32SYS, 2, 1024) != 0) return 1;
    std::vector<SDL_Texture*> textures;
    std::vector<Mix_Chunk*> chunks;
    const auto picture = [&](const fs::path& file) {
        if (SDL_Texture* t = IMG_LoadTexture(window->Renderer(), file.c_str())) textures.push_back(t);
    };
    std::vector<fs::path> files;
    for (const char* folder : {"UI", "Emoji"}) {
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(content / folder, ec)) files.push_back(entry.path());
    }
    for (int i = 0; i < kBareThumbnails; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "p_%04da.jpg", i);
        files.push_back(content / "Thumbs_128" / name);
    }
    files.push_back(content / "Photos" / "p_0000a.jpg");
    files.push_back(content / "Photos" / "p_0000b.png");
    for (const fs::path& file : files) picture(file);
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(content / "Sounds", ec)) {
        if (Mix_Chunk* c = Mix_LoadWAV(entry.path().c_str())) chunks.push_back(c);
    }
    SDL_RenderClear(window->Renderer());
    for (SDL_Texture* t : textures) SDL_RenderCopy(window->Renderer(), t, nullptr, nullptr);
    SDL_RenderPresent(window->Renderer());
    std::printf("%.2f %zu %zu\n", StatusMb("VmHWM"), textures.size(), chunks.size());
    for (Mix_Chunk* c : chunks) Mix_FreeChunk(c);
    for (SDL_Texture* t : textures) SDL_DestroyTexture(t);
    if (font != nullptr) TTF_CloseFont(font);
    Mix_CloseAudio();
    TTF_Quit();
    IMG_Quit();
    SDL_Quit();
    return 0;
}

// The bare program's peak, from a child run of this program.
std::optional<double> BarePeak(const fs::path& content) {
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    const std::string command = "'" + self + "' --bare '" + content.string() + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return std::nullopt;
    double peak = 0;
    size_t pictures = 0;
    size_t sounds = 0;
    const int read = std::fscanf(pipe, "%lf %zu %zu", &peak, &pictures, &sounds);
    if (pclose(pipe) != 0 || read != 3) return std::nullopt;
    std::printf("bare SDL2 program: %zu pictures as textures and %zu sounds decoded, peak %.1f MB\n", pictures, sounds,
                peak);
    return peak;
}

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    fs::path content = TANDREL_BENCH_CONTENT;
    int levels = 100;
    bool bare = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--levels" && i + 1 < argc) {
            levels = std::max(2, std::atoi(argv[++i]));
        } else if (a == "--bare") {
            bare = true;
        } else if (a.rfind("--", 0) == 0) {
            std::cerr << "usage: " << argv[0] << " [--levels N] [CONTENT_DIR]\n";
            return 2;
        } else {
            content = a;
        }
    }
    if (bare) return Bare(content);

    const std::optional<double> barePeak = BarePeak(content);
    if (!barePeak) {
        std::cerr << "the bare program failed\n";
        return 1;
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::cerr << "no display: " << SDL_GetError() << " (run it under Xvfb)\n";
        return 1;
    }
    IMG_Init(IMG_INIT_JPG | IMG_INIT_PNG);
    Run run;
    {
        auto game = Game::Start(content);
        if (!game) return 1;
        const bool played = PlayLevels(*game, levels, run);
        if (!played || run.Levels < 2) {
            std::cerr << "the run stopped after " << run.Levels << " levels\n";
            return 1;
        }
        if (std::getenv("TANDREL_BENCH_KEEP") != nullptr) (void)game.release();  // for heaptrack: what it holds
    }
    // The kernel's high-water mark may lag its resident count a little; the larger of the two.
    const double peak =
        std::max(StatusMb("VmHWM"), *std::max_element(run.RssAfterLevel.begin(), run.RssAfterLevel.end()));
    const double first = Median(run.FirstFinds);
    const double later = Median(run.LaterFinds);
    const double firstMax = *std::max_element(run.FirstFinds.begin(), run.FirstFinds.end());
    const double ratio = later > 0 ? first / later : 0;
    std::printf(
        "%d levels played; the frame of a find: first of a level %.2f ms (median; longest %.1f ms), later "
        "finds %.2f ms: %.2fx (bound %.0fx) %s\n",
        run.Levels, first, firstMax, later, ratio, kFirstFindBound, ratio <= kFirstFindBound ? "ok" : "OVER");
    const double growth = run.RssAfterLevel.back() - run.RssAfterLevel.front();
    std::printf("resident memory after level 1 %.1f MB, after level %d %.1f MB: grew %.1f MB (bound %.0f MB) %s\n",
                run.RssAfterLevel.front(), run.Levels, run.RssAfterLevel.back(), growth, kGrowthBoundMb,
                growth < kGrowthBoundMb ? "ok" : "OVER");
    // After the first few levels the caches are full (labels, the sounds' pitched copies).
    const size_t settled = std::min<size_t>(4, run.RssAfterLevel.size() - 1);
    std::printf("resident memory after level %zu %.1f MB: grew %.1f MB from there to level %d\n", settled + 1,
                run.RssAfterLevel[settled], run.RssAfterLevel.back() - run.RssAfterLevel[settled], run.Levels);
    const double peakRatio = peak / *barePeak;
    std::printf("peak resident memory %.1f MB against the bare program's %.1f MB: %.2fx (bound %.1fx) %s\n", peak,
                *barePeak, peakRatio, kPeakBound, peakRatio <= kPeakBound ? "ok" : "OVER");
    IMG_Quit();
    SDL_Quit();
    return 0;
}
