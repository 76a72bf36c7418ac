/*
 * Answers ad, notification channel and dependency requests without showing anything, and writes
 * down what was asked. A manager from BuildManager and its banners report requests through
 * RecordingAds::Record, then fire the events of a shown ad if that ad type is ready. Dependency
 * checks are queued and answered later by Pump.
 */
#include "hosts/headless/recording_services.h"

#include <algorithm>

namespace tandrel {
namespace {

class RecordingBanner : public IBannerView {
public:
    explicit RecordingBanner(RecordingAds& ads) : ads_(ads) {}
    void SubscribePresented(PresentedHandler handler) override { presented_.push_back(std::move(handler)); }
    void SetPosition(BannerPosition position) override { position_ = position; }
    void Activate() override {
        if (disposed_ || active_) return;
        // The banner counts as active, and the request is recorded, even when no ad is ready, so a
        // later Deactivate still records banner_hide.
        active_ = true;
        ads_.Record("banner");
        if (!ads_.IsReady(AdType::Banner)) return;
        const ImpressionData data = ads_.Impression(AdType::Banner);
        // Copied because a handler may subscribe another one, which could move the vector's
        // storage during the loop.
        const auto handlers = presented_;
        for (const auto& h : handlers) h(*this, data);
    }
    void Deactivate() override {
        if (!active_) return;
        active_ = false;
        ads_.Record("banner_hide");
    }
    void Dispose() override {
        // Goes first, so a banner still active records its banner_hide; afterwards Activate does
        // nothing.
        Deactivate();
        disposed_ = true;
    }

private:
    RecordingAds& ads_;
    std::vector<PresentedHandler> presented_;
    BannerPosition position_ = BannerPosition::BottomCenter;
    bool active_ = false;
    bool disposed_ = false;
};

class RecordingManager : public AdManagerEvents {
public:
    explicit RecordingManager(RecordingAds& ads) : ads_(ads) {}

    void Show(AdType type) override {
        if (type == AdType::Interstitial) {
            ads_.Record("interstitial");
            if (!ads_.IsReady(type)) return;
            FireOpening(type, ads_.Impression(type));
        } else if (type == AdType::Rewarded) {
            ads_.Record("rewarded");
            if (!ads_.IsReady(type)) return;
            FireOpening(type, ads_.Impression(type));
            if (ads_.Outcome() == RecordingAds::RewardedOutcome::Complete) FireRewardedCompleted();
        }
    }
    [[nodiscard]] bool IsRewardedReady() const override { return ads_.IsReady(AdType::Rewarded); }
    std::shared_ptr<IBannerView> CreateBanner(BannerSize /*size*/) override {
        return std::make_shared<RecordingBanner>(ads_);
    }

private:
    RecordingAds& ads_;
};

}  // namespace

RecordingAds::RecordingAds(ClockFn clock) : clock_(std::move(clock)) {}
RecordingAds::~RecordingAds() = default;

// A type that SetReady was not called for counts as ready.
bool RecordingAds::IsReady(AdType type) const {
    auto it = ready_.find(type);
    return it == ready_.end() || it->second;
}

std::shared_ptr<IAdManager> RecordingAds::BuildManager(const std::string& managerId) {
    const auto ids = ConfiguredManagerIds();
    // An unknown id gives null and records no "init".
    if (std::find(ids.begin(), ids.end(), managerId) == ids.end()) return nullptr;
    Record("init");
    return std::make_shared<RecordingManager>(*this);
}

void RecordingAds::Record(std::string what) { calls_.push_back({clock_ ? clock_() : 0.0, std::move(what)}); }

void RecordingNotifications::RegisterChannel(const NotificationChannel& channel) {
    for (auto& known : channels_) {
        if (known.Id == channel.Id) {
            // Replaced in place, so the channel keeps its position in the list.
            known = channel;
            return;
        }
    }
    channels_.push_back(channel);
}

void RecordingAnalytics::CheckAndFixDependencies(std::function<void(DependencyStatus)> done) {
    ++checks_;
    pending_.push_back(std::move(done));
}

void RecordingAnalytics::Pump() {
    // Moved out first: a callback that asks for another check adds to pending_, and that one waits
    // for the next Pump.
    auto pending = std::move(pending_);
    pending_.clear();
    for (auto& done : pending) {
        if (done) done(DependencyStatus::Available);
    }
}

}  // namespace tandrel
