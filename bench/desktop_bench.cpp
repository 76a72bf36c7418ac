// Frame and load times of the desktop renderer at 1080×1920 with SDL's default renderer.
// Run it under Xvfb (llvmpipe), from the build folder:
//   xvfb-run -s "-screen 0 1920x2000x24" bench/tandrel_desktop_bench [CONTENT_DIR]
// The content is the built content folder by default. Figures are medians of repetitions.
//   MenuFrame   the menu: background, title, 46 level tiles (frame, thumbnail, number with an
//               outline, lock), four buttons with icons
//   PlayFrame   a level: both pictures in their masked scroll views (B with its differences
//               layer), five zones, the bottom panel with its icons and label
//   LevelLoad   photos A and B decoded and made textures, and the first frame drawn
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/engine.h"
#include "engine/resources.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/effects.h"
#include "engine/widgets/image.h"
#include "engine/widgets/mask.h"
#include "engine/widgets/text.h"
#include "hosts/desktop/desktop_host.h"
#include "hosts/desktop/scene_renderer.h"
#include "hosts/desktop/text_renderer.h"

namespace {

using namespace tandrel;

std::filesystem::path& ContentDir() {
    static std::filesystem::path dir = TANDREL_BENCH_CONTENT;
    return dir;
}

// A fixed 1080×1920 screen for the engine while the window is whatever the display allows.
class BenchHost : public DesktopHost {
public:
    using DesktopHost::DesktopHost;
    [[nodiscard]] ScreenSize Screen() const override { return {1080, 1920}; }
};

struct Rig {
    explicit Rig(DesktopWindow window) : Window(std::move(window)) {}
    DesktopWindow Window;
    std::unique_ptr<TextRenderer> Labels;
    std::unique_ptr<SceneRenderer> Renderer;
    std::unique_ptr<BenchHost> Host;
    std::unique_ptr<Engine> E;
    SDL_Texture* Target = nullptr;
    // The level's pictures: A, B (photo A again) and B's differences layer.
    Image* PhotoA = nullptr;
    Image* PhotoB = nullptr;
    Image* Diffs = nullptr;

    static std::unique_ptr<Rig> Make() {
        auto window = DesktopWindow::Open({1080, 1920, false, true});
        if (!window) {
            std::fprintf(stderr, "%s\n", window.error().c_str());
            return nullptr;
        }
        auto rig = std::unique_ptr<Rig>(new Rig(std::move(*window)));
        rig->Window.SetVSync(false);
        // Draw into a 1080×1920 target, whatever size the display gave the window.
        rig->Target =
            SDL_CreateTexture(rig->Window.Renderer(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 1080, 1920);
        SDL_SetRenderTarget(rig->Window.Renderer(), rig->Target);
        auto labels = TextRenderer::Open(rig->Window.Renderer(), TANDREL_TEST_FONT);
        if (!labels) {
            std::fprintf(stderr, "%s\n", labels.error().c_str());
            return nullptr;
        }
        rig->Labels = std::move(*labels);
        rig->Renderer = std::make_unique<SceneRenderer>(rig->Window.Renderer(), *rig->Labels, nullptr);
        rig->Host = std::make_unique<BenchHost>(nullptr);
        Platform platform{rig->Host.get(), nullptr, nullptr, nullptr, nullptr, nullptr};
        rig->E = std::make_unique<Engine>(platform, ContentDir());
        std::fprintf(stderr, "renderer: %s\n", rig->Window.RendererName().c_str());
        return rig;
    }
    ~Rig() {
        E.reset();
        if (Target != nullptr) SDL_DestroyTexture(Target);
    }

    Object& Node(Object& parent, const char* name, Vec2 at, Vec2 size) {
        Object& o = E->CreateChild(parent, name);
        o.LocalPosition = {at.X, at.Y, 0};
        o.Size = size;
        return o;
    }
    Image& Picture(Object& o, const std::string& path, Color c = {1, 1, 1, 1}) {
        auto& image = o.AddComponent<Image>();
        image.Color = c;
        image.Picture = E->Resources().LoadPicture(path);
        return image;
    }
    void Label(Object& o, const std::string& text, int size, bool outline) {
        auto& t = o.AddComponent<tandrel::Text>();
        t.Value = text;
        t.FontSize = size;
        t.Color = {1, 1, 1, 1};
        if (outline) o.AddComponent<Outline>().EffectDistance = {2, -2};
    }
    // One frame as the player waits for it: drawn, and the renderer finished with it.
    void Frame() {
        Renderer->Draw(*E);
        Uint32 pixel = 0;
        const SDL_Rect one{0, 0, 1, 1};
        SDL_RenderReadPixels(Window.Renderer(), &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
        benchmark::DoNotOptimize(pixel);
    }
};

std::string D4(int n) {
    char out[8];
    std::snprintf(out, sizeof out, "%04d", n);
    return out;
}

void BuildMenu(Rig& rig) {
    Object& canvas = rig.E->CreateRoot("CanvasMenu");
    canvas.AddComponent<Canvas>();
    Object& back = rig.Node(canvas, "Background", {0, 0}, {1080, 1920});
    rig.Picture(back, "", {0.16f, 0.29f, 0.42f, 1});
    rig.Label(rig.Node(canvas, "Title", {0, 780}, {900, 160}), "Tandrel", 120, false);
    Object& list = rig.Node(canvas, "Viewport", {0, 40}, {1000, 1280});
    list.AddComponent<Mask>();
    for (int i = 0; i < 46; ++i) {
        const int row = i / 4;
        const int col = i % 4;
        Object& tile = rig.Node(list, "PhotoThumb", {-375.0f + 250.0f * col, 520.0f - 250.0f * row}, {236, 236});
        Object& frame = rig.Node(tile, "PanelFrame", {0, 0}, {232, 232});
        rig.Picture(frame, "UI/tile_frame");
        rig.Picture(rig.Node(frame, "ImageP", {0, 14}, {200, 150}), "Thumbs_128/p_" + D4(i) + "a");
        rig.Label(rig.Node(frame, "TextNumber", {0, -86}, {200, 50}), std::to_string(i + 1), 40, true);
        if (i > 0) rig.Picture(rig.Node(frame, "Lock", {0, 14}, {90, 90}), "UI/lock", {1, 1, 1, 0.8f});
    }
    const char* icons[] = {"UI/icon_music_on", "UI/icon_sound_on", "UI/icon_policy", "UI/icon_quit"};
    for (int i = 0; i < 4; ++i) {
        Object& button = rig.Node(canvas, "Button", {-360.0f + 240.0f * i, -820}, {160, 160});
        rig.Picture(button, "UI/button_round");
        rig.Picture(rig.Node(button, "Icon", {0, 0}, {100, 100}), icons[i]);
    }
    Object& play = rig.Node(canvas, "ButtonPlay", {0, -600}, {420, 160});
    rig.Picture(play, "UI/button_wide");
    rig.Label(rig.Node(play, "Label", {0, 0}, {400, 120}), "Play", 72, true);
}

void BuildLevel(Rig& rig) {
    Object& canvas = rig.E->CreateRoot("CanvasGameplay");
    canvas.AddComponent<Canvas>();
    rig.Picture(rig.Node(canvas, "PanelBackground", {0, 0}, {1080, 1920}), "", {0.13f, 0.35f, 0.2f, 1});
    for (int p = 0; p < 2; ++p) {
        Object& view =
            rig.Node(canvas, p == 0 ? "ScrollViewA" : "ScrollViewB", {0, p == 0 ? 400.0f : -390.0f}, {1024, 768});
        Object& viewport = rig.Node(view, "Viewport", {0, 0}, {1024, 768});
        viewport.AddComponent<Mask>();
        Object& photo = rig.Node(viewport, p == 0 ? "ImagePictureA" : "ImagePictureB", {0, 0}, {1024, 768});
        Image& image = rig.Picture(photo, "");
        (p == 0 ? rig.PhotoA : rig.PhotoB) = &image;
        if (p == 1) rig.Diffs = &rig.Picture(rig.Node(photo, "ImageDiffs", {0, 0}, {1024, 768}), "");
        for (int z = 0; z < 5; ++z) {
            rig.Picture(rig.Node(photo, "Zone", {-300.0f + 150.0f * z, 100}, {120, 120}), "UI/diff_mark", {1, 1, 1, 0});
        }
    }
    Object& bottom = rig.Node(canvas, "PanelBottom", {0, -860}, {1080, 200});
    rig.Picture(bottom, "", {0.1f, 0.25f, 0.15f, 1});
    for (int i = 0; i < 5; ++i)
        rig.Picture(rig.Node(bottom, "DiffIcon", {-240.0f + 120.0f * i, 0}, {90, 90}), "UI/diff_icon");
    rig.Label(rig.Node(canvas, "TextLevelNumber", {0, 880}, {600, 100}), "1/748", 60, false);
}

void LoadPictures(Rig& rig, int level) {
    rig.PhotoA->Picture = rig.E->Resources().LoadPicture("Photos/p_" + D4(level) + "a");
    rig.PhotoB->Picture = rig.PhotoA->Picture;
    rig.Diffs->Picture = rig.E->Resources().LoadPicture("Photos/p_" + D4(level) + "b");
}

void MenuFrame(benchmark::State& state) {
    auto rig = Rig::Make();
    if (!rig) return state.SkipWithError("no window");
    BuildMenu(*rig);
    rig->Frame();  // textures and labels made once
    for (auto _ : state) rig->Frame();
    state.counters["images"] = rig->Renderer->LastCounters().Images;
    state.counters["texts"] = rig->Renderer->LastCounters().Texts;
}

void PlayFrame(benchmark::State& state) {
    auto rig = Rig::Make();
    if (!rig) return state.SkipWithError("no window");
    BuildLevel(*rig);
    LoadPictures(*rig, 0);
    rig->Frame();
    for (auto _ : state) rig->Frame();
    state.counters["images"] = rig->Renderer->LastCounters().Images;
}

void LevelLoad(benchmark::State& state) {
    auto rig = Rig::Make();
    if (!rig) return state.SkipWithError("no window");
    BuildLevel(*rig);
    int level = 0;
    for (auto _ : state) {
        // The previous level's photos go, as at every level start.
        rig->PhotoA->Picture.reset();
        rig->PhotoB->Picture.reset();
        rig->Diffs->Picture.reset();
        rig->E->Resources().UnloadUnused();
        LoadPictures(*rig, level);
        rig->Frame();
        level = (level + 1) % 20;
    }
}

BENCHMARK(MenuFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(PlayFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(LevelLoad)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (argc > 1) ContentDir() = argv[1];
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "no display: %s\n", SDL_GetError());
        return 1;
    }
    IMG_Init(IMG_INIT_JPG | IMG_INIT_PNG);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    IMG_Quit();
    SDL_Quit();
    return 0;
}
