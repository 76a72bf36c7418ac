#include "services/services_registration.h"

#include "engine/type_info.h"
#include "services/ab_tester.h"
#include "services/ads_controller.h"
#include "services/analytics_reporter.h"
#include "services/notifications.h"

namespace tandrel {

// ShowRewarded and TrackRevenue take a completion action and impression data, which no scene
// file or delayed call can pass: they are reached in C++ through AdsController::instance.
const TypeInfo& AdsController::StaticType() {
    static const TypeInfo info = TypeBuilder<AdsController>("AdsController")
                                     .Method("Init", &AdsController::Init)
                                     .Method("ShowBanner", &AdsController::ShowBanner)
                                     .Method("HideBanner", &AdsController::HideBanner)
                                     .Method("ShowBanner2", &AdsController::ShowBanner2)
                                     .Method("ShowInterstitial", &AdsController::ShowInterstitial)
                                     .RoutineNamed("BannerReloader", &AdsController::BannerReloader)
                                     .Build();
    return info;
}

const TypeInfo& AnalyticsReporter::StaticType() {
    static const TypeInfo info = TypeBuilder<AnalyticsReporter>("AnalyticsReporter")
                                     .Method("LevelFinish", &AnalyticsReporter::LevelFinish)
                                     .Method("LevelFinish10", &AnalyticsReporter::LevelFinish10)
                                     .Method("LevelFinishAll", &AnalyticsReporter::LevelFinishAll)
                                     .Method("InfoPanelShow", &AnalyticsReporter::InfoPanelShow)
                                     .Method("DebugPanelShow", &AnalyticsReporter::DebugPanelShow)
                                     .Build();
    return info;
}

// The channel and reminder texts are fixed in the component, not set by the scene.
const TypeInfo& Notifications::StaticType() {
    static const TypeInfo info = TypeBuilder<Notifications>("Notifications")
                                     .Method("SendNot", &Notifications::SendNot)
                                     .Method("NotificationReload", &Notifications::NotificationReload)
                                     .Build();
    return info;
}

const TypeInfo& ABtester::StaticType() {
    static const TypeInfo info = TypeBuilder<ABtester>("ABtester")
                                     .Field("TestName", &ABtester::TestName)
                                     .Field("AB_stats", &ABtester::AB_stats)
                                     .RoutineNamed("CheckStatus", &ABtester::CheckStatus)
                                     .Build();
    return info;
}

void RegisterServiceComponents(TypeRegistry& registry) {
    registry.Register<AdsController>();
    registry.Register<AnalyticsReporter>();
    registry.Register<Notifications>();
    registry.Register<ABtester>();
}

}  // namespace tandrel
