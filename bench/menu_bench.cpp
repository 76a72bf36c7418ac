// The menu's heavy moments: the frame that creates, names, labels and places the 748 level
// tiles behind the closed curtain, and one pass of the picker's updater over all tiles.
//
// Links tandrel_game, tandrel_test_support (the headless engine fixture) and benchmark; reads
// the menu's test fixture content (tests/support/fixtures/menu).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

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
    for (auto _ : state) {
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
    for (auto _ : state) {
        holder->LocalPosition.Y = down ? 2500.0f : 0.0f;
        down = !down;
        panel->UpdateWindow();
    }
}
BENCHMARK(BM_PickerUpdaterPass)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tandrel

BENCHMARK_MAIN();
