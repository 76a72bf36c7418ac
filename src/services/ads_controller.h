// The game's single gateway to the ad service: initialises it once, shows interstitial and
// rewarded ads on request, keeps one banner at the bottom of the screen, and reports the
// revenue of every shown ad as an ad-impression analytics event. It holds no game rules:
// callers decide whether an ad may be shown.
//
// The first controller created becomes `instance` and marks its object to survive scene
// loads, so its object must be a root of the scene that holds it ("Loader"). A later one (that
// scene loaded again) leaves `instance` alone, initialises the service again when it starts,
// and goes with its scene. Requests made before the service is initialised do nothing.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "engine/component.h"
#include "platform/ads.h"

namespace tandrel {

class AdsController : public Component {
    TANDREL_COMPONENT(AdsController)
public:
    // The first controller created; every caller reaches the controller through it.
    static inline AdsController* instance = nullptr;
    static inline std::shared_ptr<IAdManager> _manager;
    static inline std::shared_ptr<IBannerView> _lastAdView;
    // The one action subscribed to the rewarded-completed event: the latest request's.
    static inline std::function<void()> _lastAction;

    void Init();
    void ShowBanner();
    Routine BannerReloader();
    void HideBanner();
    void ShowBanner2();
    void ShowInterstitial();
    // `complete` runs each time the service reports a rewarded ad completed, until the next
    // request replaces it; it may run long after the call, so it must not hold raw pointers to
    // objects that can die meanwhile (capture handles).
    void ShowRewarded(std::function<void()> complete);
    void TrackRevenue(const ImpressionData& impression);

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    // Forgets the single instance and the service handles: a new process, for tests.
    static void ResetForNewRun();

private:
    // The service's events outlive any one controller: they go to the controller that
    // subscribed them while it lives, else to `instance`.
    [[nodiscard]] std::function<void(const ImpressionData&)> RevenueTracker() const;

    // Where `_lastAction` is subscribed, so that the next request can take it off again.
    struct ActionSubscription {
        std::weak_ptr<IAdManager> Manager;
        IAdManager::SubscriptionId Id{};
    };
    static inline std::optional<ActionSubscription> lastActionSubscription_;
};

}  // namespace tandrel
