/*
 * Names the ad enumerations and keeps the handler lists through which a manager announces openings
 * and completed rewards. Opening handlers can only be added, while completion handlers are stored
 * with an id that removes them later.
 */
#include "platform/ads.h"

#include <algorithm>

namespace tandrel {

const char* AdTypeName(AdType type) {
    switch (type) {
        case AdType::Banner:
            return "Banner";
        case AdType::Interstitial:
            return "Interstitial";
        case AdType::Rewarded:
            return "Rewarded";
    }
    return "";
}

const char* PriceAccuracyName(PriceAccuracy accuracy) {
    switch (accuracy) {
        case PriceAccuracy::Bid:
            return "Bid";
        case PriceAccuracy::Floor:
            return "Floor";
        case PriceAccuracy::Undisclosed:
            return "Undisclosed";
    }
    return "";
}

void AdManagerEvents::SubscribeInterstitialOpening(ImpressionHandler handler) {
    interstitialOpening_.push_back(std::move(handler));
}

void AdManagerEvents::SubscribeRewardedOpening(ImpressionHandler handler) {
    rewardedOpening_.push_back(std::move(handler));
}

IAdManager::SubscriptionId AdManagerEvents::SubscribeRewardedCompleted(CompletedHandler handler) {
    // Ids start at 1 and are not reused after a removal: subscribe twice, remove 1, subscribe
    // again, and the new id is 3.
    const SubscriptionId id = ++lastId_;
    completed_.emplace_back(id, std::move(handler));
    return id;
}

void AdManagerEvents::UnsubscribeRewardedCompleted(SubscriptionId id) {
    std::erase_if(completed_, [id](const auto& entry) { return entry.first == id; });
}

void AdManagerEvents::FireOpening(AdType type, const ImpressionData& data) const {
    // Every type but Rewarded, Banner included, reaches the interstitial handlers.
    const auto handlers = type == AdType::Rewarded ? rewardedOpening_ : interstitialOpening_;
    for (const auto& handler : handlers) handler(data);
}

void AdManagerEvents::FireRewardedCompleted() const {
    // A handler removed during this round still runs in it; one added waits for the next.
    const auto handlers = completed_;  // the action may ask for the next rewarded ad
    for (const auto& [id, handler] : handlers) handler();
}

}  // namespace tandrel
