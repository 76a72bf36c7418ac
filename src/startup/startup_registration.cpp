// The start-up component type; its table of fields, methods and routines sits with it.
#include "startup/startup_registration.h"

#include "engine/type_info.h"
#include "startup/script_loader.h"

namespace tandrel {

void RegisterStartupComponents(TypeRegistry& registry) { registry.Register<ScriptLoader>(); }

}  // namespace tandrel
