// The services' component types. Each component's table of fields, methods and routines sits
// with the component.
#include "services/services_registration.h"

#include "engine/type_info.h"
#include "services/ab_tester.h"
#include "services/ads_controller.h"
#include "services/analytics_reporter.h"
#include "services/notifications.h"

namespace tandrel {

void RegisterServiceComponents(TypeRegistry& registry) {
    registry.Register<AdsController>();
    registry.Register<AnalyticsReporter>();
    registry.Register<Notifications>();
    registry.Register<ABtester>();
}

}  // namespace tandrel
