// The headless host's outside services: they record every request for the dump, and the
// scenario decides whether ads are ready and how a rewarded ad ends.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads.h"
#include "platform/analytics.h"
#include "platform/browser.h"
#include "platform/notifications.h"

namespace tandrel {

using ClockFn = std::function<double()>;

// The managers and banners it makes hold a plain reference to it and read its settings at each
// show, so it must outlive them, and a scenario can change readiness or outcome between shows.
class RecordingAds : public IAdService {
public:
    struct Call {
        double Time;
        std::string What;  // "init", "interstitial", "rewarded", "banner", "banner_hide"
    };
    // Complete fires the opening event and then the reward; Close fires the opening alone.
    enum class RewardedOutcome { Complete, Close };

    // An empty clock is accepted; calls are then recorded at time 0.
    explicit RecordingAds(ClockFn clock);
    ~RecordingAds() override;

    // Scenario controls.
    void SetReady(AdType type, bool ready) { ready_[type] = ready; }
    [[nodiscard]] bool IsReady(AdType type) const;
    void SetRewardedOutcome(RewardedOutcome outcome) { outcome_ = outcome; }
    // The impression data reported with every shown ad.
    std::string Network = "Headless";
    double Cpm = 2.5;
    PriceAccuracy Accuracy = PriceAccuracy::Bid;

    // The list keeps growing, and a new call can move its elements, so hold on to the list and not
    // to a reference to one call.
    [[nodiscard]] const std::vector<Call>& Calls() const { return calls_; }
    [[nodiscard]] bool DeliverOnMainThread() const { return mainThread_; }
    [[nodiscard]] ConsentStatus Consent() const { return consent_; }
    [[nodiscard]] SaleOfDataStatus SaleOfData() const { return saleOfData_; }

    void SetDeliverEventsOnMainThread(bool mainThread) override { mainThread_ = mainThread; }
    void SetConsentStatus(ConsentStatus status) override { consent_ = status; }
    void SetSaleOfDataStatus(SaleOfDataStatus status) override { saleOfData_ = status; }
    // The one id that BuildManager accepts.
    [[nodiscard]] std::vector<std::string> ConfiguredManagerIds() const override { return {"headless-main"}; }
    std::shared_ptr<IAdManager> BuildManager(const std::string& managerId) override;

    // Used by the manager and banners it makes.
    void Record(std::string what);
    // Built from the public fields at the time of showing, so a change to Network or Cpm applies
    // from the next ad on.
    [[nodiscard]] ImpressionData Impression(AdType type) const { return {type, Network, Cpm, Accuracy}; }
    [[nodiscard]] RewardedOutcome Outcome() const { return outcome_; }

private:
    ClockFn clock_;
    std::map<AdType, bool> ready_;
    RewardedOutcome outcome_ = RewardedOutcome::Complete;
    bool mainThread_ = false;
    ConsentStatus consent_ = ConsentStatus::Unknown;
    SaleOfDataStatus saleOfData_ = SaleOfDataStatus::Unknown;
    std::vector<Call> calls_;
};

// Events are kept whether or not collection is enabled; the switch is only remembered beside them.
class RecordingAnalytics : public IAnalyticsService {
public:
    struct Event {
        std::string Name;
        std::vector<AnalyticsParameter> Parameters;
    };

    void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) override;
    void SetCollectionEnabled(bool enabled) override { collection_ = enabled; }
    void LogEvent(const std::string& name) override { events_.push_back({name, {}}); }
    void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override {
        events_.push_back({name, parameters});
    }

    // Completes the dependency checks asked for so far (the host calls it between frames).
    void Pump();
    [[nodiscard]] const std::vector<Event>& Events() const { return events_; }
    [[nodiscard]] bool CollectionEnabled() const { return collection_; }
    // Counts a check when it is asked for, so it can run ahead of the answers Pump has given.
    [[nodiscard]] int ChecksAsked() const { return checks_; }

private:
    // Checks not yet answered, in the order asked; an empty callback is queued too and skipped by
    // Pump.
    std::vector<std::function<void(DependencyStatus)>> pending_;
    std::vector<Event> events_;
    bool collection_ = false;
    int checks_ = 0;
};

class RecordingNotifications : public INotificationService {
public:
    struct Scheduled {
        Notification Note;
        std::string Channel;
    };
    // Registering a channel id again replaces the earlier record, as the platform does.
    void RegisterChannel(const NotificationChannel& channel) override;
    // The channel id is stored as given, without a check that it was registered.
    void Send(const Notification& notification, const std::string& channelId) override {
        scheduled_.push_back({notification, channelId});
    }
    // Drops the notes but keeps the channels; the call is counted even with nothing scheduled.
    void CancelAll() override {
        scheduled_.clear();
        ++cancels_;
    }
    [[nodiscard]] const std::vector<NotificationChannel>& Channels() const { return channels_; }
    [[nodiscard]] const std::vector<Scheduled>& ScheduledNotes() const { return scheduled_; }
    [[nodiscard]] int Cancels() const { return cancels_; }

private:
    std::vector<NotificationChannel> channels_;
    std::vector<Scheduled> scheduled_;
    int cancels_ = 0;
};

// Keeps every address as given, also those that are not http or https.
class RecordingBrowser : public IBrowser {
public:
    void Open(const std::string& address) override { opened_.push_back(address); }
    [[nodiscard]] const std::vector<std::string>& Opened() const { return opened_; }

private:
    std::vector<std::string> opened_;
};

}  // namespace tandrel
