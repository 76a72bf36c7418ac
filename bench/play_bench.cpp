// Level set-up as the player waits for it behind the curtain: Gameplay.StartGameplay on the
// fixture level with five differences, run on the virtual clock until the level's picture
// pair has started (the level is playable), then torn down again. Pictures are not decoded
// headless, so the figure is the set-up cost alone. Target: under 5 ms per level.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>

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
    for (auto _ : state) {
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
    for (auto _ : state) {
        Core::CurrentPictureNumber = 0;
        b.G->SceneLoader();
        benchmark::DoNotOptimize(b.G->PictureScene.Get());
        state.PauseTiming();
        b.E->RunFrame();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SceneLoader)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tandrel

BENCHMARK_MAIN();
