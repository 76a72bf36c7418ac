// Draws the house ads over the game: the full-screen ad as a card on a dark backdrop (its art,
// its title and pitch, its countdown, a "Continue" once a rewarded ad has paid) with a close
// button, and the banner strip. The art is the content tool's (UI/house_ad_*.png); a picture
// that is missing or broken costs one error line, and that piece is drawn flat instead.
#pragma once

#include <SDL.h>

#include <filesystem>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>

#include "platform/ads.h"
#include "platform/host.h"

namespace tandrel {

class HouseAds;
class TextRenderer;

// The house ads' pictures, loaded on first use from a content folder and kept as textures of
// one renderer.
class HouseAdArt {
public:
    using LogFn = std::function<void(LogLevel, std::string_view)>;
    HouseAdArt(SDL_Renderer* renderer, std::filesystem::path content, LogFn log);
    ~HouseAdArt();
    HouseAdArt(const HouseAdArt&) = delete;
    HouseAdArt& operator=(const HouseAdArt&) = delete;

    // The texture of "UI/<name>.png", nullptr when it cannot be had (said once).
    SDL_Texture* Get(const std::string& name);

private:
    SDL_Renderer* renderer_;
    std::filesystem::path content_;
    LogFn log_;
    std::map<std::string, SDL_Texture*> textures_;  // nullptr: tried and failed
};

// The words of the player's language for an English text (none given: English).
using HouseAdsWords = std::function<std::string(const std::string&)>;

// With a region, only the pixels within it are drawn (the rest of the window is kept). Without
// art, everything is drawn flat.
void DrawHouseAds(SDL_Renderer* renderer, TextRenderer& text, const HouseAds& ads, ScreenSize screen,
                  const SDL_Rect* region = nullptr, HouseAdArt* art = nullptr, const HouseAdsWords& words = {});
// Within each of `regions` in turn (none: everywhere).
void DrawHouseAds(SDL_Renderer* renderer, TextRenderer& text, const HouseAds& ads, ScreenSize screen,
                  std::span<const SDL_Rect> regions, HouseAdArt* art = nullptr, const HouseAdsWords& words = {});

// Everything DrawHouseAds draws depends on: two equal looks draw the same pixels.
struct HouseAdsLook {
    int Width = 0;
    int Height = 0;
    bool Banner = false;
    bool FullScreen = false;
    AdType Kind = AdType::Interstitial;
    bool Rewarded = false;
    int SecondsLeft = 0;
    bool CanClose = false;
    std::string Language = {};  // the words change with it
    friend bool operator==(const HouseAdsLook& a, const HouseAdsLook& b) = default;
};
HouseAdsLook LookOf(const HouseAds& ads, ScreenSize screen, std::string language = {});

}  // namespace tandrel
