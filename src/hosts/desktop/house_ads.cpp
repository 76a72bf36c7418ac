/*
 * Keeps one full-screen ad and a list of active banners, and tells the game about both through
 * managers and banner views. A manager's Show leads to Open, which records the ad's start and
 * length, takes focus from the game and fires the opening event. The countdown is not stored:
 * SecondsLeft works it out from the clock on demand. Update pays a reward once its time has
 * passed, while the pointer and Back handlers end in Close, which returns focus. Managers and
 * banners hold a plain reference to the service, so they check a weak token before using it.
 */
#include "hosts/desktop/house_ads.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tandrel {

// The service lists an active banner by raw pointer, so the banner takes itself off the list when
// deactivated, disposed or destroyed.
class HouseBanner : public IBannerView {
public:
    explicit HouseBanner(HouseAds& ads, std::weak_ptr<bool> adsAlive) : ads_(ads), adsAlive_(std::move(adsAlive)) {}
    ~HouseBanner() override { Gone(); }

    void SubscribePresented(PresentedHandler handler) override { presented_.push_back(std::move(handler)); }
    void SetPosition(BannerPosition position) override { position_ = position; }
    void Activate() override {
        // Activating an already active banner reports no second impression; activating it again
        // after Deactivate does.
        if (disposed_ || active_ || adsAlive_.expired()) return;
        active_ = true;
        ads_.BannerActivated(this);
        const ImpressionData data = ads_.Impression(AdType::Banner);
        // The copy also lets a handler dispose the banner: clearing the list does not disturb this
        // loop.
        const auto handlers = presented_;  // a handler may subscribe another
        for (const auto& handler : handlers) handler(*this, data);
    }
    void Deactivate() override {
        if (!active_) return;
        active_ = false;
        Gone();
    }
    void Dispose() override {
        Deactivate();
        disposed_ = true;
        presented_.clear();
    }
    [[nodiscard]] BannerPosition Position() const { return position_; }

private:
    void Gone() {
        // Once the token has expired the reference dangles, so it must not be touched.
        if (!adsAlive_.expired()) ads_.BannerGone(this);
    }
    HouseAds& ads_;
    std::weak_ptr<bool> adsAlive_;
    std::vector<PresentedHandler> presented_;
    BannerPosition position_ = BannerPosition::BottomCenter;
    bool active_ = false;
    bool disposed_ = false;
};

// Must be owned by a shared_ptr, as BuildManager makes it: Show passes shared_from_this() to the
// service, which keeps it weakly to deliver the reward.
class HouseAdManager : public AdManagerEvents, public std::enable_shared_from_this<HouseAdManager> {
public:
    HouseAdManager(HouseAds& ads, const std::shared_ptr<bool>& adsAlive) : ads_(ads), adsAlive_(adsAlive) {}

    void Show(AdType type) override {
        if (type == AdType::Banner || adsAlive_.expired()) return;
        ads_.Open(type, shared_from_this());
    }
    // Nothing is loaded ahead, so a rewarded ad is ready whenever no full-screen ad is up.
    [[nodiscard]] bool IsRewardedReady() const override { return !adsAlive_.expired() && !ads_.FullScreen(); }
    std::shared_ptr<IBannerView> CreateBanner(BannerSize /*size*/) override {
        return std::make_shared<HouseBanner>(ads_, adsAlive_);
    }

    void Opened(AdType type, const ImpressionData& data) const { FireOpening(type, data); }
    void Completed() const { FireRewardedCompleted(); }

private:
    HouseAds& ads_;
    std::weak_ptr<bool> adsAlive_;
};

HouseAds::HouseAds(Config config, ClockFn clock, FocusFn focus)
    : config_(config), clock_(std::move(clock)), focus_(std::move(focus)), alive_(std::make_shared<bool>(true)) {}

// The token expires before any member is destroyed, so a surviving banner or manager never reaches
// a half-destroyed service.
HouseAds::~HouseAds() { alive_.reset(); }

std::shared_ptr<IAdManager> HouseAds::BuildManager(const std::string& managerId) {
    if (managerId != kManagerId) return nullptr;
    return std::make_shared<HouseAdManager>(*this, alive_);
}

ImpressionData HouseAds::Impression(AdType kind) const { return {kind, kNetworkName, config_.Cpm, config_.Accuracy}; }

void HouseAds::Open(AdType kind, const std::shared_ptr<HouseAdManager>& from) {
    if (showing_) return;  // one full-screen ad at a time, as on a phone
    const double seconds = kind == AdType::Rewarded ? config_.RewardedSeconds : config_.InterstitialSeconds;
    // Set before the focus callback and the opening event, so that code run by either already sees
    // the ad as showing.
    showing_ = Showing{kind, clock_(), seconds, false};
    showingFrom_ = from;
    pressedClose_ = -2;
    if (focus_) focus_(false);
    from->Opened(kind, Impression(kind));
}

int HouseAds::SecondsLeft() const {
    if (!showing_) return 0;
    // Rounded up, so 0 means the time is really over: a 3 s ad opened at 10.0 shows 3 at 10.2, 1
    // at 12.9 and 0 at 13.0.
    const double left = showing_->Opened + showing_->Seconds - clock_();
    return left > 0 ? static_cast<int>(std::ceil(left)) : 0;
}

bool HouseAds::CanClose() const {
    if (!showing_) return false;
    return showing_->Kind == AdType::Rewarded || SecondsLeft() == 0;
}

std::string HouseAds::StatusText() const {
    if (!showing_) return {};
    const int left = SecondsLeft();
    if (showing_->Kind == AdType::Rewarded) {
        return showing_->Rewarded || left == 0 ? "Reward earned" : "Reward in " + std::to_string(left) + " s";
    }
    return left > 0 ? "Ad \xC2\xB7 " + std::to_string(left) : "Ad";
}

bool HouseAds::BannerVisible() const { return !banners_.empty(); }

void HouseAds::Update() {
    if (!showing_ || showing_->Kind != AdType::Rewarded || showing_->Rewarded) return;
    if (clock_() < showing_->Opened + showing_->Seconds) return;
    // Marked before the event fires, so a handler that calls Update or Close cannot be paid twice.
    showing_->Rewarded = true;
    if (auto manager = showingFrom_.lock()) manager->Completed();
}

void HouseAds::Close() {
    if (!CanClose()) return;
    // A rewarded ad whose countdown has just run out pays before it closes.
    Update();
    // Cleared before focus returns, so the focus callback may open the next ad at once without it
    // being wiped here.
    showing_.reset();
    showingFrom_.reset();
    pressedClose_ = -2;
    if (focus_) focus_(true);
}

// On a 1080 x 1920 screen the button is 130 and the margin 39, so the card gets 1002 x 1503 and
// spans 209 to 1712 in height, clear of the close button, which starts at 1751.
HouseAds::Layout HouseAds::LayoutFor(ScreenSize screen) {
    const auto w = static_cast<float>(screen.Width);
    const auto h = static_cast<float>(screen.Height);
    const float button = std::max(48.0f, std::round(std::min(w, h) * 0.12f));
    const float margin = std::round(button * 0.3f);
    const float banner = std::round(BannerHeightPixels(h));
    // The card fills what the close button leaves: below it on a portrait screen, beside it on
    // a landscape one.
    const bool landscape = w > h;
    const float roomW = landscape ? w - 2 * (margin + button) : w - 2 * margin;
    const float roomH = landscape ? h - 2 * margin : h - 2 * (margin + button);
    // Room can be negative on a tiny screen (100 x 100 leaves a height of -24); the card then
    // stays one pixel wide.
    const float cardW = std::max(1.0f, std::floor(std::min(roomW, roomH * 2 / 3)));
    const float cardH = std::floor(cardW * 3 / 2);
    const float cardLeft = std::round((w - cardW) / 2);
    const float cardBottom = std::round((h - cardH) / 2);
    const Rect card{cardLeft, cardBottom, cardLeft + cardW, cardBottom + cardH};
    // "Continue" sits in the card's lower tenth: as wide as two thirds of the card, never
    // shorter than a finger.
    const float continueW = std::round(cardW * 0.62f);
    const float continueH = std::max(48.0f, std::round(cardH * 0.085f));
    const float continueBottom = cardBottom + std::round(cardH * 0.07f);
    const Rect next{cardLeft + std::round((cardW - continueW) / 2), continueBottom,
                    cardLeft + std::round((cardW - continueW) / 2) + continueW, continueBottom + continueH};
    return {Rect{0, 0, w, h}, Rect{w - margin - button, h - margin - button, w - margin, h - margin},
            Rect{0, 0, w, banner}, card, next};
}

bool HouseAds::CanContinue() const {
    // True from the moment the countdown ends, even before Update has paid: Close calls Update
    // first, so the reward is not lost.
    return showing_ && showing_->Kind == AdType::Rewarded && (showing_->Rewarded || SecondsLeft() == 0);
}

bool HouseAds::HandlePointer(const PointerEvent& event, ScreenSize screen) {
    const Layout layout = LayoutFor(screen);
    if (showing_) {
        const bool onClose =
            layout.Close.Contains(event.Position) || (CanContinue() && layout.Continue.Contains(event.Position));
        if (event.What == PointerEvent::Kind::Down && onClose) pressedClose_ = event.PointerId;
        if (event.What == PointerEvent::Kind::Up) {
            // A click needs the same pointer to go down and up on a button. During an
            // interstitial's countdown Close still refuses it.
            const bool click = onClose && pressedClose_ == event.PointerId;
            pressedClose_ = -2;
            if (click) Close();
        }
        // Also true for the release that just closed the ad, so the game does not see the end of
        // that click.
        return true;
    }
    // The banner takes taps on itself; a drag that merely passes over it stays the game's.
    return event.What == PointerEvent::Kind::Down && BannerVisible() && layout.Banner.Contains(event.Position);
}

bool HouseAds::HandleBack() {
    if (!showing_) return false;
    Close();
    return true;
}

void HouseAds::BannerActivated(HouseBanner* banner) {
    // Removed first, so a banner is listed once and the newest is last.
    std::erase(banners_, banner);
    banners_.push_back(banner);
}

void HouseAds::BannerGone(HouseBanner* banner) { std::erase(banners_, banner); }

}  // namespace tandrel
