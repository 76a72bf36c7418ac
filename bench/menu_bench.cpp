// The menu's heavy moments: the frame that creates, names, labels and places the 748 level
// tiles behind the closed curtain, and one pass of the picker's updater over all tiles.
// Beside the tile frame, a plain C++ loop that allocates the same tiles (the same objects with
// the same fields, copied from a prototype, named, labelled, placed and hidden): the bound of
// the tile frame is 2x that loop. The summary at the end prints both medians and the ratio.
//
// Links tandrel_game, tandrel_test_support (the headless engine fixture) and benchmark; reads
// the menu's test fixture content (tests/support/fixtures/menu).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "menu/menu.h"
#include "menu/menu_registration.h"
#include "menu/panel_levels.h"
#include "startup/startup_registration.h"
#include "state/core.h"
#include "state/game_config.h"
#include "support/engine_fixture.h"
#include "transition/transition_registration.h"

namespace tandrel {
namespace {

// Stands in for the play screen and the analytics reporter that the menu scene refers to.
class BenchStub : public Component {
    TANDREL_COMPONENT(BenchStub)
public:
    void Nothing() {}
};
const TypeInfo& BenchStub::StaticType() {
    static const TypeInfo info = TypeBuilder<BenchStub>("Gameplay").Method("ExitGameplay", &BenchStub::Nothing).Build();
    return info;
}
class BenchReporter : public Component {
    TANDREL_COMPONENT(BenchReporter)
};
const TypeInfo& BenchReporter::StaticType() {
    static const TypeInfo info = TypeBuilder<BenchReporter>("AnalyticsReporter").Build();
    return info;
}

std::string Png() {
    std::string b("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x80\0\0\0\x80\x08\x02\0\0\0\0\0\0\0", 33);
    return b;
}

class Content {
public:
    Content() {
        const auto source = std::filesystem::path(__FILE__).parent_path().parent_path() / "tests/support/fixtures/menu";
        std::filesystem::copy(source, dir_.Path(), std::filesystem::copy_options::recursive);
        for (int i = 0; i < 100; ++i) dir_.Write(paths::Thumbnail(i) + ".png", Png());
    }
    [[nodiscard]] const std::filesystem::path& Path() const { return dir_.Path(); }

private:
    testing::TempDir dir_;
};

std::unique_ptr<testing::EngineFixture> StartMenu(const Content& content) {
    Core::ResetForNewRun();
    GameConfig::ResetForNewRun();
    auto f = std::make_unique<testing::EngineFixture>(content.Path());
    RegisterStartupComponents(f->E->Types());
    RegisterMenuComponents(f->E->Types());
    RegisterTransitionComponents(f->E->Types());
    f->E->Types().Register<BenchStub>();
    f->E->Types().Register<BenchReporter>();
    Core::StartApp = true;
    Core::OS = "Android";
    f->E->LoadSceneNow("Menu");
    return f;
}

Menu* MenuOf(testing::EngineFixture& f) {
    Object* o = f.E->FindWithTag("MenuScript");
    return o != nullptr ? o->GetComponent<Menu>() : nullptr;
}

// The fourth frame after the menu's start is the one that builds the tiles.
void BM_TileBuildingFrame(benchmark::State& state) {
    const Content content;
    for ([[maybe_unused]] auto _ : state) {
        state.PauseTiming();
        auto f = StartMenu(content);
        f->Frames(3);
        state.ResumeTiming();
        f->Frames(1);
        state.PauseTiming();
        if (MenuOf(*f) == nullptr || MenuOf(*f)->PS.size() != 748 || !MenuOf(*f)->PS[747]) {
            state.SkipWithError("the tiles were not built in the measured frame");
        }
        f.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TileBuildingFrame)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// A pass that moves the window by ten rows: 46 tiles leave it and 46 come in.
void BM_PickerUpdaterPass(benchmark::State& state) {
    const Content content;
    auto f = StartMenu(content);
    f->Run(1.2);
    Object* holder = f->E->Find("LevelsMngPanel");
    auto* panel = holder != nullptr ? holder->GetComponent<PanelLevels>() : nullptr;
    if (panel == nullptr) {
        state.SkipWithError("no picker");
        return;
    }
    panel->StopRoutine("PanelLevelsUpdater");
    bool down = false;
    for ([[maybe_unused]] auto _ : state) {
        holder->LocalPosition.Y = down ? 2500.0f : 0.0f;
        down = !down;
        panel->UpdateWindow();
    }
}
BENCHMARK(BM_PickerUpdaterPass)->Unit(benchmark::kMicrosecond);

// The same tiles as plain C++ objects: what allocating and filling them costs at the least.
namespace plain {

struct Part {
    virtual ~Part() = default;
    [[nodiscard]] virtual std::unique_ptr<Part> Copy() const = 0;
    bool Enabled = true;
};
struct Node {
    std::string Name;
    std::string Tag;
    bool Active = true;
    Node* Parent = nullptr;
    float Position[3] = {};
    float Scale[3] = {1, 1, 1};
    float Rotation = 0;
    float Size[2] = {};
    float Anchor[2] = {0.5f, 0.5f};
    float Pivot[2] = {0.5f, 0.5f};
    std::vector<std::unique_ptr<Node>> Children;
    std::vector<std::unique_ptr<Part>> Parts;

    [[nodiscard]] std::unique_ptr<Node> Copy(Node* parent) const {
        auto n = std::make_unique<Node>();
        n->Name = Name;
        n->Tag = Tag;
        n->Active = Active;
        n->Parent = parent;
        std::copy(std::begin(Position), std::end(Position), n->Position);
        std::copy(std::begin(Scale), std::end(Scale), n->Scale);
        n->Rotation = Rotation;
        std::copy(std::begin(Size), std::end(Size), n->Size);
        std::copy(std::begin(Anchor), std::end(Anchor), n->Anchor);
        std::copy(std::begin(Pivot), std::end(Pivot), n->Pivot);
        for (const auto& p : Parts) n->Parts.push_back(p->Copy());
        for (const auto& c : Children) n->Children.push_back(c->Copy(n.get()));
        return n;
    }
    Node& Add(std::string name) {
        Children.push_back(std::make_unique<Node>());
        Children.back()->Name = std::move(name);
        Children.back()->Parent = this;
        return *Children.back();
    }
};
struct PlainImage : Part {
    float Color[4] = {1, 1, 1, 1};
    std::shared_ptr<int> Picture;
    bool Raycast = true;
    [[nodiscard]] std::unique_ptr<Part> Copy() const override { return std::make_unique<PlainImage>(*this); }
};
struct PlainButton : Part {
    struct Action {
        std::string Target, Component, Method, Arg;
    };
    std::vector<Action> OnClick;
    bool Interactable = true;
    [[nodiscard]] std::unique_ptr<Part> Copy() const override { return std::make_unique<PlainButton>(*this); }
};
struct PlainText : Part {
    std::string Value;
    float Color[4] = {0, 0, 0, 1};
    int FontSize = 32;
    [[nodiscard]] std::unique_ptr<Part> Copy() const override { return std::make_unique<PlainText>(*this); }
};
struct PlainScript : Part {
    int Number = 0;
    Node* Lock = nullptr;
    Node* Photo = nullptr;
    Node* Button = nullptr;
    [[nodiscard]] std::unique_ptr<Part> Copy() const override { return std::make_unique<PlainScript>(*this); }
};

Node Prototype() {
    Node tile;
    tile.Name = "Tile";
    Node& frame = tile.Add("PanelFrame");
    frame.Parts.push_back(std::make_unique<PlainImage>());
    Node& photo = frame.Add("ImageP");
    photo.Parts.push_back(std::make_unique<PlainImage>());
    auto button = std::make_unique<PlainButton>();
    button->OnClick.push_back({"Script", "PhotoForLevelsManager", "Click", ""});
    photo.Parts.push_back(std::move(button));
    frame.Add("ImageLock").Parts.push_back(std::make_unique<PlainImage>());
    frame.Add("TextNumber").Parts.push_back(std::make_unique<PlainText>());
    tile.Add("Script").Parts.push_back(std::make_unique<PlainScript>());
    return tile;
}

// 748 tiles: copied, their references bound, named, numbered, labelled, turned, placed, hidden.
size_t Build748(const Node& prototype, Node& panel, std::mt19937& random) {
    std::uniform_real_distribution<float> turn(-2, 2);
    for (int i = 0; i < 748; ++i) {
        panel.Children.push_back(prototype.Copy(&panel));
        Node& tile = *panel.Children.back();
        Node& frame = *tile.Children[0];
        auto& script = static_cast<PlainScript&>(*tile.Children[1]->Parts[0]);
        script.Photo = frame.Children[0].get();
        script.Button = frame.Children[0].get();
        script.Lock = frame.Children[1].get();
        script.Number = i;
        tile.Name = "PhotoThumb_" + std::to_string(i);
        tile.Rotation += turn(random);
        static_cast<PlainText&>(*frame.Children[2]->Parts[0]).Value = std::to_string(i + 1);
        const int column = i % 4;
        const int row = i / 4;
        tile.Position[0] = static_cast<float>(column) * 250.0f - 375.0f;
        tile.Position[1] = -static_cast<float>(row) * 250.0f - 125.0f;
        tile.Active = false;
    }
    return panel.Children.size();
}

}  // namespace plain

void BM_PlainLoop748Tiles(benchmark::State& state) {
    const plain::Node prototype = plain::Prototype();
    std::mt19937 random(7);
    for ([[maybe_unused]] auto _ : state) {
        plain::Node panel;
        benchmark::DoNotOptimize(plain::Build748(prototype, panel, random));
    }
}
BENCHMARK(BM_PlainLoop748Tiles)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Side by side: the tile frame (the first build of a fresh menu) and the plain loop in turn.
void Summary() {
    const Content content;
    const plain::Node prototype = plain::Prototype();
    std::mt19937 random(7);
    std::vector<double> frame;
    std::vector<double> loop;
    using Clock = std::chrono::steady_clock;
    for (int i = 0; i < 15; ++i) {
        auto f = StartMenu(content);
        f->Frames(3);
        auto start = Clock::now();
        f->Frames(1);
        frame.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        f.reset();
        start = Clock::now();
        {
            plain::Node panel;
            benchmark::DoNotOptimize(plain::Build748(prototype, panel, random));
        }
        loop.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    const double ratio = median(frame) / median(loop);
    std::printf("tile frame %.2f ms, plain C++ loop of the same tiles %.2f ms: %.2fx (bound 2x) %s\n", median(frame),
                median(loop), ratio, ratio <= 2 ? "ok" : "OVER");
}

}  // namespace
}  // namespace tandrel

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    tandrel::Summary();
    return 0;
}
