// The ad-mediation service: interstitial, rewarded and banner ads, their events and the
// impression data that comes with them.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tandrel {

enum class AdType { Banner, Interstitial, Rewarded };
enum class PriceAccuracy { Bid, Floor, Undisclosed };

// The names the service gives its enumerations: "Banner", "Interstitial", "Rewarded";
// "Bid", "Floor", "Undisclosed".
const char* AdTypeName(AdType type);
const char* PriceAccuracyName(PriceAccuracy accuracy);

struct ImpressionData {
    AdType Format = AdType::Interstitial;
    std::string NetworkName;
    double Cpm = 0;  // US dollars per thousand impressions
    PriceAccuracy Accuracy = PriceAccuracy::Undisclosed;
};

enum class BannerSize { Adaptive };
enum class BannerPosition { BottomCenter, TopCenter };

// The strip a banner takes at the bottom of the screen: the game keeps its buttons and the
// pictures out of it while ads are on.
inline constexpr float kBannerHeightFraction = 0.065f;
inline constexpr float kBannerMinPixels = 50;
[[nodiscard]] inline float BannerHeightPixels(float screenHeight) {
    const float strip = screenHeight * kBannerHeightFraction;
    return strip > kBannerMinPixels ? strip : kBannerMinPixels;
}

class IBannerView {
public:
    virtual ~IBannerView() = default;
    using PresentedHandler = std::function<void(IBannerView&, const ImpressionData&)>;
    virtual void SubscribePresented(PresentedHandler handler) = 0;
    virtual void SetPosition(BannerPosition position) = 0;
    virtual void Activate() = 0;
    virtual void Deactivate() = 0;
    virtual void Dispose() = 0;
};

class IAdManager {
public:
    virtual ~IAdManager() = default;
    using ImpressionHandler = std::function<void(const ImpressionData&)>;
    using CompletedHandler = std::function<void()>;
    using SubscriptionId = int;

    virtual void SubscribeInterstitialOpening(ImpressionHandler handler) = 0;
    virtual void SubscribeRewardedOpening(ImpressionHandler handler) = 0;
    virtual SubscriptionId SubscribeRewardedCompleted(CompletedHandler handler) = 0;
    virtual void UnsubscribeRewardedCompleted(SubscriptionId id) = 0;
    // Shows an interstitial or rewarded ad if one is ready; otherwise nothing happens.
    virtual void Show(AdType type) = 0;
    [[nodiscard]] virtual bool IsRewardedReady() const = 0;
    virtual std::shared_ptr<IBannerView> CreateBanner(BannerSize size) = 0;
};

// The event bookkeeping every ad manager shares: subscriptions, and firing them on a copy of
// the list so that a handler may subscribe or unsubscribe while it runs.
class AdManagerEvents : public IAdManager {
public:
    void SubscribeInterstitialOpening(ImpressionHandler handler) override;
    void SubscribeRewardedOpening(ImpressionHandler handler) override;
    SubscriptionId SubscribeRewardedCompleted(CompletedHandler handler) override;
    void UnsubscribeRewardedCompleted(SubscriptionId id) override;

protected:
    // The opening event of an interstitial or rewarded ad.
    void FireOpening(AdType type, const ImpressionData& data) const;
    void FireRewardedCompleted() const;

private:
    std::vector<ImpressionHandler> interstitialOpening_;
    std::vector<ImpressionHandler> rewardedOpening_;
    std::vector<std::pair<SubscriptionId, CompletedHandler>> completed_;
    SubscriptionId lastId_ = 0;
};

enum class ConsentStatus { Unknown, Accepted, Declined };
enum class SaleOfDataStatus { Unknown, OptIn, OptOut };

class IAdService {
public:
    virtual ~IAdService() = default;
    // The service's settings object.
    virtual void SetDeliverEventsOnMainThread(bool mainThread) = 0;
    virtual void SetConsentStatus(ConsentStatus status) = 0;
    virtual void SetSaleOfDataStatus(SaleOfDataStatus status) = 0;
    // The manager ids of the service's own configuration.
    [[nodiscard]] virtual std::vector<std::string> ConfiguredManagerIds() const = 0;
    // Builds and initialises a manager; nullptr when the id is unknown.
    virtual std::shared_ptr<IAdManager> BuildManager(const std::string& managerId) = 0;
};

}  // namespace tandrel
