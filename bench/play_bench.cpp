// Level set-up as the player waits for it behind the curtain: Gameplay.StartGameplay on the
// fixture level with five differences, run on the virtual clock until the level's picture
// pair has started (the level is playable), then torn down again; and the decoding of a real
// level's two pictures (photo A, a JPEG, and B's differences layer, a PNG, from the built
// content) as the desktop host decodes them before it makes their textures (SDL2_image).
// Beside them, side by side: raw libjpeg-turbo and libpng decodes of the same files.
// Bounds: set-up under 5 ms; the game's decodes within 1.2x the raw ones. The summary at the
// end prints the figures (medians) and their bounds.
//   bench/tandrel_play_bench [--content DIR]  (default: the build's content folder)
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "engine/engine.h"
#include "engine/object.h"
#include "hosts/headless/headless_host.h"
#include "hosts/headless/recording_services.h"
#include "platform/settings_store.h"
#include "play/gameplay.h"
#include "play/play_registration.h"
#include "services/ads_controller.h"
#include "services/services_registration.h"
#include "state/core.h"
#include "support/engine_fixture.h"

namespace tandrel {
namespace {

// The curtain and the bubble generator of the fixture scene; the set-up does not call them.
class CurtainStand : public Component {
    TANDREL_COMPONENT(CurtainStand)
};
const TypeInfo& CurtainStand::StaticType() {
    static const TypeInfo info = TypeBuilder<CurtainStand>("Curtain").Build();
    return info;
}
class GeneratorStand : public Component {
    TANDREL_COMPONENT(GeneratorStand)
public:
    void StopGenerate() {}
};
const TypeInfo& GeneratorStand::StaticType() {
    static const TypeInfo info =
        TypeBuilder<GeneratorStand>("BubbleGenerator").Method("StopGenerate", &GeneratorStand::StopGenerate).Build();
    return info;
}

struct PlayBench {
    HeadlessHost Host;
    RecordingAds Ads{[] { return 0.0; }};
    RecordingAnalytics Analytics;
    testing::MapSettingsStore Settings;
    std::unique_ptr<Engine> E;
    Gameplay* G = nullptr;

    PlayBench() {
        Core::ResetForNewRun();
        AdsController::ResetForNewRun();
        Platform p;
        p.Host = &Host;
        p.Settings = &Settings;
        p.Ads = &Ads;
        p.Analytics = &Analytics;
        const auto content =
            std::filesystem::path(__FILE__).parent_path().parent_path() / "tests/support/fixtures/play";
        E = std::make_unique<Engine>(p, content);
        RegisterServiceComponents(E->Types());
        RegisterPlayComponents(E->Types());
        E->Types().Register<CurtainStand>();
        E->Types().Register<GeneratorStand>();
        if (!E->LoadSceneNow("Play")) throw std::runtime_error("the fixture scene does not load");
        G = E->FindWithTag("GamePlayScript")->GetComponent<Gameplay>();
        Core::ScreenWidth = 1080;
        Core::ScreenHeight = 1920;
        E->RunFrame();
    }
};

void BM_StartGameplayToPlayableLevel(benchmark::State& state) {
    PlayBench b;
    for ([[maybe_unused]] auto _ : state) {
        Core::CurrentPictureNumber = 0;
        b.G->StartGameplay();
        // 0.2 s to the level's creation, one frame more for its picture pair to start.
        while (b.G->PictureScene.Get() == nullptr) b.E->RunFrame();
        b.E->RunFrame();
        benchmark::DoNotOptimize(b.G->PictureScene.Get());
        state.PauseTiming();
        b.G->ExitGameplay();
        b.E->RunFrame();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartGameplayToPlayableLevel)->Unit(benchmark::kMillisecond);

// The step of that set-up that does the work: loading and creating the level instance.
void BM_SceneLoader(benchmark::State& state) {
    PlayBench b;
    b.G->StartGameplay();
    for ([[maybe_unused]] auto _ : state) {
        Core::CurrentPictureNumber = 0;
        b.G->SceneLoader();
        benchmark::DoNotOptimize(b.G->PictureScene.Get());
        state.PauseTiming();
        b.E->RunFrame();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SceneLoader)->Unit(benchmark::kMicrosecond);

std::filesystem::path& ContentDir() {
    static std::filesystem::path dir = TANDREL_BENCH_CONTENT;
    return dir;
}
std::filesystem::path PhotoA() { return ContentDir() / "Photos" / "p_0000a.jpg"; }
std::filesystem::path LayerB() { return ContentDir() / "Photos" / "p_0000b.png"; }

std::string Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// As the desktop host does it: the file to a surface.
bool GameDecode() {
    SDL_Surface* a = IMG_Load(PhotoA().c_str());
    SDL_Surface* b = IMG_Load(LayerB().c_str());
    const bool ok = a != nullptr && b != nullptr;
    SDL_FreeSurface(a);
    SDL_FreeSurface(b);
    return ok;
}

// Raw libjpeg-turbo (to RGB) and libpng (to RGBA), the files read into memory first as well.
bool RawDecode() {
    const std::string jpeg = Bytes(PhotoA());
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(jpeg.data()), static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&info, TRUE);
    jpeg_start_decompress(&info);
    std::vector<unsigned char> rgb(static_cast<size_t>(info.output_width) * info.output_height *
                                   info.output_components);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row =
            rgb.data() + static_cast<size_t>(info.output_scanline) * info.output_width * info.output_components;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);

    const std::string pngBytes = Bytes(LayerB());
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, pngBytes.data(), pngBytes.size()) == 0) return false;
    image.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> rgba(PNG_IMAGE_SIZE(image));
    const bool ok = png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr) != 0;
    benchmark::DoNotOptimize(rgb.data());
    benchmark::DoNotOptimize(rgba.data());
    return ok;
}

void BM_DecodeLevelPicturesAsTheGame(benchmark::State& state) {
    for ([[maybe_unused]] auto _ : state) {
        if (!GameDecode()) return state.SkipWithError("cannot decode the level's pictures");
    }
}
BENCHMARK(BM_DecodeLevelPicturesAsTheGame)->Unit(benchmark::kMillisecond);

void BM_DecodeLevelPicturesRaw(benchmark::State& state) {
    for ([[maybe_unused]] auto _ : state) {
        if (!RawDecode()) return state.SkipWithError("cannot decode the level's pictures");
    }
}
BENCHMARK(BM_DecodeLevelPicturesRaw)->Unit(benchmark::kMillisecond);

// The median of `runs` timings of `work`, in milliseconds.
double MedianMs(int runs, const std::function<void()>& work) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The level made playable and its pictures decoded, against the bounds, measured side by
// side: set-up, the game's decodes and the raw decodes in turn, 21 times each.
void Summary() {
    PlayBench b;
    std::vector<double> setup;
    std::vector<double> game;
    std::vector<double> raw;
    for (int i = 0; i < 21; ++i) {
        setup.push_back(MedianMs(1, [&] {
            Core::CurrentPictureNumber = 0;
            b.G->StartGameplay();
            while (b.G->PictureScene.Get() == nullptr) b.E->RunFrame();
            b.E->RunFrame();
        }));
        b.G->ExitGameplay();
        b.E->RunFrame();
        game.push_back(MedianMs(1, [] { GameDecode(); }));
        raw.push_back(MedianMs(1, [] { RawDecode(); }));
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    const double s = median(setup);
    const double g = median(game);
    const double r = median(raw);
    std::printf("level set-up %.2f ms (bound 5 ms) %s\n", s, s < 5 ? "ok" : "OVER");
    std::printf(
        "level pictures decoded as the game does %.2f ms, raw libjpeg-turbo + libpng %.2f ms: %.2fx (bound 1.2x) %s\n",
        g, r, g / r, g / r <= 1.2 ? "ok" : "OVER");
    std::printf("level playable with its pictures %.2f ms (bound %.2f ms: 5 ms + 1.2x the raw decodes) %s\n", s + g,
                5 + 1.2 * r, s + g <= 5 + 1.2 * r ? "ok" : "OVER");
}

}  // namespace
}  // namespace tandrel

int Main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--content") == 0) tandrel::ContentDir() = argv[i + 1];
    }
    IMG_Init(IMG_INIT_JPG | IMG_INIT_PNG);
    if (!std::filesystem::exists(tandrel::PhotoA()) || !std::filesystem::exists(tandrel::LayerB())) {
        std::fprintf(stderr, "no level pictures in %s (build the content first, or give --content DIR)\n",
                     tandrel::ContentDir().c_str());
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    tandrel::Summary();
    IMG_Quit();
    return 0;
}

int main(int argc, char** argv) {
    try {
        return Main(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "play_bench: %s\n", e.what());
        return 1;
    }
}
