// The registration tables of the start-up components: the field names are the keys of the
// scene files, the method and routine names the contracts of button bindings and timed calls.
#include "startup/startup_registration.h"

#include "engine/type_info.h"
#include "startup/script_loader.h"

namespace tandrel {

const TypeInfo& ScriptLoader::StaticType() {
    static const TypeInfo info = TypeBuilder<ScriptLoader>("ScriptLoader")
                                     .Field("PanelGDPR", &ScriptLoader::PanelGDPR)
                                     .Method("ButtonAccepted", &ScriptLoader::ButtonAccepted)
                                     .Method("ButtonPrivacyPolicy", &ScriptLoader::ButtonPrivacyPolicy)
                                     .RoutineNamed("Starter", &ScriptLoader::Starter)
                                     .Build();
    return info;
}

void RegisterStartupComponents(TypeRegistry& registry) { registry.Register<ScriptLoader>(); }

}  // namespace tandrel
