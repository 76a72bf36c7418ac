// The desktop's ad service: our own house ads, drawn over the game by the desktop renderer.
// An interstitial or rewarded ad is a full-screen panel with a countdown and a close button;
// the banner is a strip at the bottom of the screen. While a full-screen ad shows, the game
// has lost focus: it is told so when the panel opens and told it has focus again when the
// panel closes.
//
// Interstitial: the close button appears when its countdown ends. Rewarded: the close button
// is there from the start, and the reward is given only when the countdown has run out;
// closing it earlier gives nothing; once it is given, a "Continue" button on the card closes
// the ad too. Every shown ad reports its impression (network "House",
// the configured price per thousand and price accuracy).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/math.h"
#include "platform/ads.h"
#include "platform/host.h"

namespace tandrel {

class HouseBanner;
class HouseAdManager;

class HouseAds : public IAdService {
public:
    struct Config {
        double Cpm = 1.0;
        PriceAccuracy Accuracy = PriceAccuracy::Floor;
        double InterstitialSeconds = 3;
        double RewardedSeconds = 5;
    };
    using ClockFn = std::function<double()>;    // seconds, monotonic
    using FocusFn = std::function<void(bool)>;  // the game gains (true) or loses focus
    static constexpr const char* kNetworkName = "House";
    static constexpr const char* kManagerId = "house";

    HouseAds(Config config, ClockFn clock, FocusFn focus);
    ~HouseAds() override;

    void SetDeliverEventsOnMainThread(bool /*mainThread*/) override {}  // everything runs there
    void SetConsentStatus(ConsentStatus status) override { consent_ = status; }
    void SetSaleOfDataStatus(SaleOfDataStatus status) override { saleOfData_ = status; }
    [[nodiscard]] std::vector<std::string> ConfiguredManagerIds() const override { return {kManagerId}; }
    std::shared_ptr<IAdManager> BuildManager(const std::string& managerId) override;

    // The full-screen ad on screen, if any.
    struct Showing {
        AdType Kind = AdType::Interstitial;
        double Opened = 0;
        double Seconds = 0;
        bool Rewarded = false;  // the reward has been given
    };
    [[nodiscard]] const std::optional<Showing>& FullScreen() const { return showing_; }
    // Whole seconds left on the countdown (0 when it has run out).
    [[nodiscard]] int SecondsLeft() const;
    [[nodiscard]] bool CanClose() const;
    [[nodiscard]] bool BannerVisible() const;

    // What the ads say, the same in every window that draws them.
    static constexpr const char* kBannerText = "Tandrel \xC2\xB7 748 pictures, find every difference";
    static constexpr const char* kPanelTitle = "Tandrel";
    static constexpr const char* kPanelPitch = "Two pictures. Three to five differences. 748 levels.";
    static constexpr const char* kCloseMark = "\xC3\x97";
    static constexpr const char* kRewardPitch = "Watch to the end for a hint: it shows where a difference hides.";
    static constexpr const char* kContinueText = "Continue";
    // The full-screen ad's countdown line: "Ad · 3", "Reward in 4 s", "Reward earned"; empty
    // when no full-screen ad is showing.
    [[nodiscard]] std::string StatusText() const;

    // Where things are on a screen of that size (engine pixels, origin bottom-left).
    struct Layout {
        Rect Panel;
        Rect Close;
        Rect Banner;
        Rect Card;      // the full-screen ad's card, 2 : 3, centred on the panel
        Rect Continue;  // on the card, under its words
    };
    // Whether the "Continue" button shows: a rewarded ad that has paid.
    [[nodiscard]] bool CanContinue() const;
    [[nodiscard]] static Layout LayoutFor(ScreenSize screen);

    // Call once a frame: ends countdowns and gives the reward when it is due.
    void Update();
    // A pointer event at an engine position; true when the ads took it (the game must not
    // see it). A full-screen ad takes every event; the banner those on it.
    bool HandlePointer(const PointerEvent& event, ScreenSize screen);
    // The Back key: closes a full-screen ad whose close button is showing. True when an ad
    // is on screen, so the game does not see the key.
    bool HandleBack();
    // Closes the full-screen ad (its close button).
    void Close();

    // Used by the manager and its banners.
    void Open(AdType kind, const std::shared_ptr<HouseAdManager>& from);
    void BannerActivated(HouseBanner* banner);
    void BannerGone(HouseBanner* banner);
    [[nodiscard]] ImpressionData Impression(AdType kind) const;

private:
    Config config_;
    ClockFn clock_;
    FocusFn focus_;
    ConsentStatus consent_ = ConsentStatus::Unknown;
    SaleOfDataStatus saleOfData_ = SaleOfDataStatus::Unknown;
    std::optional<Showing> showing_;
    std::weak_ptr<HouseAdManager> showingFrom_;
    // Managers and banners may outlive the service (the game keeps its handles to the end):
    // they hold this token weakly and do nothing once it is gone.
    std::shared_ptr<bool> alive_;
    std::vector<HouseBanner*> banners_;  // active banners, the latest on top
    int pressedClose_ = -2;              // the pointer that pressed the close button
};

}  // namespace tandrel
