#include "startup/script_loader.h"

#include "engine/engine.h"
#include "state/core.h"
#include "state/game_config.h"

namespace tandrel {

// The field names are the keys of the "Loader" scene; the method and routine names the
// contracts of its button bindings and timed calls.
const TypeInfo& ScriptLoader::StaticType() {
    static const TypeInfo info = TypeBuilder<ScriptLoader>("ScriptLoader")
                                     .Field("PanelGDPR", &ScriptLoader::PanelGDPR)
                                     .Method("ButtonAccepted", &ScriptLoader::ButtonAccepted)
                                     .Method("ButtonPrivacyPolicy", &ScriptLoader::ButtonPrivacyPolicy)
                                     .RoutineNamed("Starter", &ScriptLoader::Starter)
                                     .Build();
    return info;
}

void ScriptLoader::OnStart() {
    SetActiveIfPresent(PanelGDPR, false);
    StartRoutine("Starter");
}

Routine ScriptLoader::Starter() {
    Core::StartApp = true;
    Engine& engine = GetEngine();
    engine.SetVSyncCount(0);
    engine.SetTargetFrameRate(30);
    engine.SetNeverSleep(true);

    // The check may finish on another thread, after this scene is gone: the callback holds
    // only the service, which outlives every scene, and touches no game state.
    if (IAnalyticsService* analytics = engine.GetPlatform().Analytics) {
        analytics->CheckAndFixDependencies([analytics](DependencyStatus) { analytics->SetCollectionEnabled(true); });
    }

    Core::OS = "Android";

    if (engine.Settings().Has(keys::CCPAStatus)) {
        Invoke("ButtonAccepted", 0.02);
    } else {
        SetActiveIfPresent(PanelGDPR, true);
    }
    co_await Seconds(0.05);
}

void ScriptLoader::ButtonAccepted() {
    GetEngine().Settings().SetInt(keys::CCPAStatus, 1);
    GetEngine().LoadSceneAsync(names::SceneMenu);
}

void ScriptLoader::ButtonPrivacyPolicy() {
    OpenWebPage(GetEngine(), GameConfig::Current(GetEngine()).PrivacyPolicyUrl);
}

}  // namespace tandrel
