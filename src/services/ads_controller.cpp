/*
 * Connects the game to the ad service through one manager that all controllers share. Init builds
 * the manager and subscribes the revenue reports; until it has succeeded, the show methods return
 * without doing anything. Banners go through a short hide, wait and create cycle, while
 * interstitial and rewarded ads are passed straight to the manager. Impressions from all three
 * kinds end in TrackRevenue, which turns them into analytics events. The manager, the banner and
 * the rewarded action are static, so they stay when a controller is destroyed.
 */
#include "services/ads_controller.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "engine/object.h"
#include "platform/analytics.h"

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

namespace {

// Not one of the analytics service's standard names: ours, sent as the ad service names the
// accuracy ("Bid", "Floor", "Undisclosed").
constexpr const char* kParameterPriceAccuracy = "PriceAccuracy";
constexpr const char* kCurrencyUsd = "USD";

}  // namespace

void AdsController::OnCreate() {
    // A later controller leaves here before it is marked to survive, so it goes with its scene.
    if (instance != nullptr) return;
    instance = this;
    // Only scene roots survive a load; a nested controller would die with its first scene and
    // leave every later caller without ads.
    GetObject().SurvivesSceneLoad = true;
    if (GetObject().Parent() != nullptr) {
        GetEngine().LogError("AdsController: " + GetObject().PathFromRoot() +
                             " is not a scene root and will not survive the next scene load");
    }
}

void AdsController::OnStart() { Init(); }

void AdsController::OnDestroy() {
    // Only the controller that holds the place clears it; the end of a later one must not cut
    // callers off from the first.
    if (instance == this) instance = nullptr;
}

void AdsController::ResetForNewRun() {
    instance = nullptr;
    _manager.reset();
    _lastAdView.reset();
    _lastAction = nullptr;
    lastActionSubscription_.reset();
}

std::function<void(const ImpressionData&)> AdsController::RevenueTracker() const {
    // The target is looked up when the event arrives, not when it is subscribed, because the
    // controller may be gone by then. If there is no `instance` either, the impression is dropped.
    return [self = HandleAs<AdsController>()](const ImpressionData& impression) {
        AdsController* target = self.Get();
        if (target == nullptr || target->Removed()) target = instance;
        if (target != nullptr) target->TrackRevenue(impression);
    };
}

void AdsController::Init() {
    IAdService* ads = GetEngine().GetPlatform().Ads;
    if (ads == nullptr) return;
    // The handlers use engine objects and the static state here without any locking, so events
    // have to arrive on the main thread.
    ads->SetDeliverEventsOnMainThread(true);
    ads->SetConsentStatus(ConsentStatus::Accepted);
    ads->SetSaleOfDataStatus(SaleOfDataStatus::OptIn);

    const std::vector<std::string> ids = ads->ConfiguredManagerIds();
    if (ids.empty()) {
        GetEngine().LogError("AdsController: the ad service has no manager id configured; ads stay off");
        return;
    }
    // Only the first configured id is used. A null manager is a valid outcome: the show methods
    // test for it.
    _manager = ads->BuildManager(ids.front());
    if (!_manager) return;
    _manager->SubscribeInterstitialOpening(RevenueTracker());
    _manager->SubscribeRewardedOpening(RevenueTracker());
}

// Starts a reload rather than showing at once: the old banner goes now, and the new one is created
// 0.2 s later.
void AdsController::ShowBanner() { StartRoutine("BannerReloader"); }

Routine AdsController::BannerReloader() {
    HideBanner();
    co_await Seconds(0.2);
    ShowBanner2();
}

void AdsController::HideBanner() {
    if (!_lastAdView) return;
    _lastAdView->Deactivate();
    _lastAdView->Dispose();
    _lastAdView.reset();
}

void AdsController::ShowBanner2() {
    if (!_manager) return;
    // Two reloads that overlap would otherwise leave the first new banner on screen with no
    // one left to take it down.
    HideBanner();
    _lastAdView = _manager->CreateBanner(BannerSize::Adaptive);
    if (!_lastAdView) return;
    // Subscribed before Activate, so that the banner's first presentation is reported too.
    _lastAdView->SubscribePresented(
        [track = RevenueTracker()](IBannerView& /*view*/, const ImpressionData& impression) { track(impression); });
    _lastAdView->SetPosition(BannerPosition::BottomCenter);
    _lastAdView->Activate();
}

void AdsController::ShowInterstitial() {
    if (!_manager) return;
    _manager->Show(AdType::Interstitial);
}

void AdsController::ShowRewarded(std::function<void()> complete) {
    if (!_manager) return;
    // The old action is taken off the manager it was subscribed to, which need not be the current
    // one, since Init may have replaced `_manager`. If that manager no longer exists, there is
    // nothing to take off.
    if (lastActionSubscription_) {
        if (auto manager = lastActionSubscription_->Manager.lock()) {
            manager->UnsubscribeRewardedCompleted(lastActionSubscription_->Id);
        }
        lastActionSubscription_.reset();
    }
    _lastAction = std::move(complete);
    // An empty action still shows the ad, and the previous request's action no longer runs.
    if (_lastAction) {
        lastActionSubscription_ = ActionSubscription{_manager, _manager->SubscribeRewardedCompleted(_lastAction)};
    }
    _manager->Show(AdType::Rewarded);
}

void AdsController::TrackRevenue(const ImpressionData& impression) {
    IAnalyticsService* analytics = GetEngine().GetPlatform().Analytics;
    if (analytics == nullptr) return;
    std::vector<AnalyticsParameter> parameters;
    parameters.push_back({analytics_names::kParameterAdFormat, std::string(AdTypeName(impression.Format))});
    parameters.push_back({analytics_names::kParameterAdSource, impression.NetworkName});
    parameters.push_back({analytics_names::kParameterCurrency, std::string(kCurrencyUsd)});
    // An undisclosed price is left out rather than sent as a number; the accuracy parameter below
    // still tells the two cases apart.
    if (impression.Accuracy != PriceAccuracy::Undisclosed) {
        // Cpm is the price of a thousand impressions, so one impression is worth a thousandth of
        // it: a Cpm of 2.5 is sent as 0.0025.
        parameters.push_back({analytics_names::kParameterValue, impression.Cpm / 1000.0});
    }
    parameters.push_back({kParameterPriceAccuracy, std::string(PriceAccuracyName(impression.Accuracy))});
    analytics->LogEvent(analytics_names::kEventAdImpression, parameters);
}

}  // namespace tandrel
