// Draws the house ads over the game: the full-screen panel with its countdown and close
// button, and the banner strip.
#pragma once

#include <SDL.h>

#include <span>

#include "platform/ads.h"
#include "platform/host.h"

namespace tandrel {

class HouseAds;
class TextRenderer;

// With a region, only the pixels within it are drawn (the rest of the window is kept).
void DrawHouseAds(SDL_Renderer* renderer, TextRenderer& text, const HouseAds& ads, ScreenSize screen,
                  const SDL_Rect* region = nullptr);
// Within each of `regions` in turn (none: everywhere).
void DrawHouseAds(SDL_Renderer* renderer, TextRenderer& text, const HouseAds& ads, ScreenSize screen,
                  std::span<const SDL_Rect> regions);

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
    friend bool operator==(const HouseAdsLook& a, const HouseAdsLook& b) = default;
};
HouseAdsLook LookOf(const HouseAds& ads, ScreenSize screen);

}  // namespace tandrel
