// The engine's hot paths as the game uses them: the level picker's 748 tiles made in one
// frame, an idle menu frame over those tiles, and a frame with many running routines.
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/resources.h"
#include "engine/tree.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "hosts/headless/headless_host.h"

namespace tandrel {
namespace {

// Stands in for a level tile's own component: a number, a name and references into its tile.
class TileCard : public Component {
    TANDREL_COMPONENT(TileCard)
public:
    int Number = 0;
    std::string Label;
    Ref<Image> Photo;
    Ref<Text> Caption;
    Ref<Object> Lock;
    bool Locked = true;
    void Open() { Locked = false; }
};

const TypeInfo& TileCard::StaticType() {
    static const TypeInfo info = TypeBuilder<TileCard>("TileCard")
                                     .Field("Number", &TileCard::Number)
                                     .Field("Label", &TileCard::Label)
                                     .Field("Photo", &TileCard::Photo)
                                     .Field("Caption", &TileCard::Caption)
                                     .Field("Lock", &TileCard::Lock)
                                     .Field("Locked", &TileCard::Locked)
                                     .Method("Open", &TileCard::Open)
                                     .Build();
    return info;
}

// Counts its frames, so that the routine benchmark has work that cannot be optimised away.
class Ticker : public Component {
    TANDREL_COMPONENT(Ticker)
public:
    int Ticks = 0;
    Routine Tick() {
        for (;;) {
            ++Ticks;
            co_await NextFrame();
        }
    }
};

const TypeInfo& Ticker::StaticType() {
    static const TypeInfo info = TypeBuilder<Ticker>("Ticker").RoutineNamed("Tick", &Ticker::Tick).Build();
    return info;
}

constexpr const char* kTile = R"({ "object": {
  "name": "PhotoThumb", "size": [128, 128],
  "components": [
    { "type": "Image", "Color": [1, 1, 1, 1] },
    { "type": "Button", "OnClick": [ { "target": ".", "component": "TileCard", "method": "Open" } ] },
    { "type": "TileCard", "Number": 7, "Label": "0007", "Photo": "PanelFrame/ImageP#Image",
      "Caption": "TextNumber#Text", "Lock": "ImageLock" } ],
  "children": [
    { "name": "PanelFrame", "components": [ { "type": "Image" } ],
      "children": [ { "name": "ImageP", "components": [ { "type": "Image", "RaycastTarget": false } ] } ] },
    { "name": "TextNumber", "components": [ { "type": "Text", "Text": "8", "FontSize": 28 } ] },
    { "name": "ImageLock", "components": [ { "type": "Image" } ] },
    { "name": "ImageDone", "active": false, "components": [ { "type": "Image" } ] },
    { "name": "ImageShade", "components": [ { "type": "Image", "Color": [0, 0, 0, 0.3] } ] }
  ] } })";

struct Bench {
    HeadlessHost Host;
    std::unique_ptr<Engine> E;
    std::unique_ptr<Template> Tile;

    Bench() {
        Platform p;
        p.Host = &Host;
        E = std::make_unique<Engine>(p, std::filesystem::path{});
        E->Types().Register<TileCard>();
        E->Types().Register<Ticker>();
        auto loaded = LoadTree(*E, "Tile", "tile.json", kTile);
        if (!loaded) throw std::runtime_error(loaded.error());
        Tile = std::move(*loaded);
    }
    ~Bench() {
        Tile.reset();
        E.reset();
    }
};

// The picker's frame: 748 tiles under one parent, created and started.
void BM_Instantiate748Tiles(benchmark::State& state) {
    Bench b;
    for ([[maybe_unused]] auto _ : state) {
        Object& panel = b.E->CreateRoot("PanelLevels");
        for (int i = 0; i < 748; ++i) b.E->Instantiate(*b.Tile, &panel);
        b.E->RunFrame();
        state.PauseTiming();
        b.E->Destroy(panel);
        b.E->RunFrame();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Instantiate748Tiles)->Unit(benchmark::kMicrosecond);

// The menu at rest: 748 tiles of which 46 are shown, nothing happening.
void BM_IdleFrame748Tiles(benchmark::State& state) {
    Bench b;
    Object& panel = b.E->CreateRoot("PanelLevels");
    for (int i = 0; i < 748; ++i) {
        Object* tile = b.E->Instantiate(*b.Tile, &panel);
        tile->SetActive(i < 46);
    }
    b.E->RunFrame();
    b.E->RunFrame();
    for ([[maybe_unused]] auto _ : state) b.E->RunFrame();
}
BENCHMARK(BM_IdleFrame748Tiles)->Unit(benchmark::kMicrosecond);

// A frame in which 1,000 routines each resume once.
void BM_Frame1000Routines(benchmark::State& state) {
    Bench b;
    std::vector<Ticker*> tickers;
    for (int i = 0; i < 1000; ++i) {
        auto& ticker = b.E->CreateRoot("Ticker").AddComponent<Ticker>();
        (void)ticker.StartRoutine("Tick");
        tickers.push_back(&ticker);
    }
    b.E->RunFrame();
    for ([[maybe_unused]] auto _ : state) b.E->RunFrame();
    benchmark::DoNotOptimize(tickers.front()->Ticks);
}
BENCHMARK(BM_Frame1000Routines)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tandrel

BENCHMARK_MAIN();
