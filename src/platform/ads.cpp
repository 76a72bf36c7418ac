#include "platform/ads.h"

namespace tandrel {

const char* AdTypeName(AdType type) {
    switch (type) {
        case AdType::Banner: return "Banner";
        case AdType::Interstitial: return "Interstitial";
        case AdType::Rewarded: return "Rewarded";
    }
    return "";
}

const char* PriceAccuracyName(PriceAccuracy accuracy) {
    switch (accuracy) {
        case PriceAccuracy::Bid: return "Bid";
        case PriceAccuracy::Floor: return "Floor";
        case PriceAccuracy::Undisclosed: return "Undisclosed";
    }
    return "";
}

}  // namespace tandrel
