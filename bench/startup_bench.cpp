// Start-up: how long from launching `tandrel` until its first frame is presented, against a
// bare SDL2 program that opens the same window and presents one cleared frame, launched the
// same way, alternately, in one run. Run it under Xvfb, from the build folder:
//   xvfb-run -s "-screen 0 1280x1024x24" bench/tandrel_startup_bench bin/tandrel content [RUNS]
// `tandrel_startup_bench --bare [WxH] [FPS] [RENDERER]` is the bare program alone; idle_bench.sh
// runs it at 30 frames per second to show what the presents alone cost. The bare window draws
// with the renderer the game picks: the launcher reads it from the game's "renderer NAME" line
// (a first start before the measured ones) and names it to the bare program. Without a name the
// bare program asks for the renderer the game does where OpenGL is drawn by the CPU (Xvfb, most
// remote displays, a machine without a GPU): SDL's software renderer.
// Both programs write the monotonic time of their first present on standard error; the clock
// is the system's, so the launcher's time before the spawn and the child's time compare.
// Prints the medians and their ratios, against the bound of 1.3: for a new player's first
// start (a fresh data folder: the stores are made) and for the next start.
#include <SDL.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr double kBound = 1.3;
constexpr const char* kMark = "first frame presented at ";
constexpr const char* kRendererMark = "renderer ";
// Where OpenGL would be drawn by the CPU, the game draws with SDL's software renderer.
constexpr const char* kSoftware = "software";

double Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

// The bare program: a window of the game's size, its renderer, one cleared frame; with a frame
// rate, a cleared frame presented at that rate until it is ended (what presenting alone costs).
int Bare(int width, int height, int fps, const std::string& rendererName) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("Tandrel", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN);
    if (window == nullptr) return 1;
    SDL_Renderer* renderer = nullptr;
    if (rendererName == "software") {
        // As the game makes it: into the window's pixels, not through an OpenGL texture.
        SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    } else {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, rendererName.c_str());
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    }
    if (renderer == nullptr) {
        std::fprintf(stderr, "bare window: no %s renderer: %s\n", rendererName.c_str(), SDL_GetError());
        return 1;
    }
    SDL_RenderSetVSync(renderer, 0);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    std::fprintf(stderr, "%s%f s (monotonic)\n", kMark, Now());
    std::fflush(stderr);
    double due = Now();
    for (bool running = true; running;) {
        SDL_Event event;
        const int waitMs = fps > 0 ? std::max(0, static_cast<int>((due - Now()) * 1000)) : -1;
        const bool got = waitMs < 0 ? SDL_WaitEvent(&event) != 0 : SDL_WaitEventTimeout(&event, waitMs) != 0;
        if (got && event.type == SDL_QUIT) running = false;
        if (fps > 0 && Now() >= due) {
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
            SDL_RenderClear(renderer);
            SDL_RenderPresent(renderer);
            due += 1.0 / fps;
        }
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

// Launches `argv`, reads its standard error until the first-frame line, then ends it.
// Returns the seconds from just before the launch to the first present.
std::optional<double> TimeFirstFrame(const std::vector<std::string>& args, std::string* rendererName = nullptr) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const double launched = Now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        return std::nullopt;
    }
    std::optional<double> took;
    std::string pending;
    char buffer[4096];
    // A program that never presents is given up on after 20 s.
    pollfd wait{pipeFds[0], POLLIN, 0};
    for (ssize_t n = 0; !took && poll(&wait, 1, 20000) > 0 && (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) {
        pending.append(buffer, static_cast<size_t>(n));
        if (const size_t at = pending.find(kMark);
            at != std::string::npos && pending.find('\n', at) != std::string::npos) {
            took = std::strtod(pending.c_str() + at + std::char_traits<char>::length(kMark), nullptr) - launched;
        }
    }
    // The game names its renderer before its first frame: "renderer software, culture ...".
    if (const size_t at = pending.find(kRendererMark); rendererName != nullptr && at != std::string::npos) {
        const size_t from = at + std::char_traits<char>::length(kRendererMark);
        *rendererName = pending.substr(from, pending.find_first_of(",\n", from) - from);
    }
    kill(pid, SIGTERM);
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return took;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    // --bare [WxH] [FPS]: the bare program itself.
    if (argc >= 2 && std::string(argv[1]) == "--bare") {
        int w = 540;
        int h = 960;
        if (argc >= 3 && std::sscanf(argv[2], "%dx%d", &w, &h) != 2) return 2;
        return Bare(w, h, argc >= 4 ? std::atoi(argv[3]) : 0, argc >= 5 ? argv[4] : kSoftware);
    }
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s TANDREL CONTENT_DIR [RUNS]\n", argv[0]);
        return 2;
    }
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string game = argv[1];
    const std::string content = argv[2];
    const int runs = argc > 3 ? std::atoi(argv[3]) : 9;
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("tandrel-startup-bench-" + std::to_string(getpid()));
    std::vector<double> bare;
    std::vector<double> fresh;
    std::vector<double> again;
    const std::vector<std::string> launch = {game, "--content", content, "--data", data.string(), "--size", "540x960"};
    // A first start, not measured: it names the renderer the game picks here, which the bare
    // window then uses too.
    std::filesystem::remove_all(data);
    std::string renderer;
    if (!TimeFirstFrame(launch, &renderer) || renderer.empty()) {
        std::fprintf(stderr, "the game showed no first frame, or named no renderer\n");
        std::filesystem::remove_all(data);
        return 1;
    }
    for (int i = 0; i < runs; ++i) {
        const auto b = TimeFirstFrame({self, "--bare", "540x960", "0", renderer});
        // A new player's first start: a fresh data folder, the stores made, the consent panel.
        std::filesystem::remove_all(data);
        const auto f = TimeFirstFrame(launch);
        // The next start, with the stores there.
        const auto g = TimeFirstFrame(launch);
        if (!b || !f || !g) {
            std::fprintf(stderr, "run %d: no first frame from %s\n", i, b ? "the game" : "the bare window");
            std::filesystem::remove_all(data);
            return 1;
        }
        bare.push_back(*b);
        fresh.push_back(*f);
        again.push_back(*g);
    }
    std::filesystem::remove_all(data);
    std::printf(
        "start-up, first frame presented (median of %d, renderer %s): bare SDL2 window %.1f ms, tandrel %.1f ms "
        "on a fresh data folder, %.1f ms on the next start\n",
        runs, renderer.c_str(), Median(bare) * 1000, Median(fresh) * 1000, Median(again) * 1000);
    for (const auto& [what, times] : {std::pair{"fresh data folder", &fresh}, std::pair{"next start", &again}}) {
        const double ratio = Median(*times) / Median(bare);
        std::printf("start-up ratio, %s: %.2f (bound %.1f) %s\n", what, ratio, kBound, ratio <= kBound ? "ok" : "OVER");
    }
    return 0;
}
