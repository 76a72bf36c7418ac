// The game's single gateway to the ad service: initialises it once, shows interstitial and
// rewarded ads on request, keeps one banner at the bottom of the screen, and reports the
// revenue of every shown ad as an ad-impression analytics event. It holds no game rules:
// callers decide whether an ad may be shown.
#pragma once

#include <functional>
#include <memory>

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
    static inline std::function<void()> _lastAction;

    void Init();
    void ShowBanner();
    Routine BannerReloader();
    void HideBanner();
    void ShowBanner2();
    void ShowInterstitial();
    void ShowRewarded(std::function<void()> complete);
    void TrackRevenue(const ImpressionData& impression);

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    // Forgets the single instance and the service handles: a new process, for tests.
    static void ResetForNewRun();
};

}  // namespace tandrel
