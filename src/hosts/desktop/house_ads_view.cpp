#include "hosts/desktop/house_ads_view.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "hosts/desktop/house_ads.h"
#include "hosts/desktop/text_renderer.h"

namespace tandrel {
namespace {

SDL_Rect ToSdl(const Rect& r, float screenHeight) {
    return {static_cast<int>(std::lround(r.Left)), static_cast<int>(std::lround(screenHeight - r.Top)),
            static_cast<int>(std::lround(r.Width())), static_cast<int>(std::lround(r.Height()))};
}

void Fill(SDL_Renderer* renderer, const SDL_Rect& r, SDL_Color c) {
    SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
    SDL_RenderFillRect(renderer, &r);
}

// A line of text centred on (x, y) in SDL pixels.
void Label(SDL_Renderer* renderer, TextRenderer& text, const std::string& value, int size, int x, int y, SDL_Color c,
           int wrap = 0) {
    const auto label = text.Get(value, size, wrap, 0);
    if (!label) return;
    SDL_SetTextureColorMod(label->Texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(label->Texture, c.a);
    const SDL_Rect to{x - label->Width / 2, y - label->Height / 2, label->Width, label->Height};
    SDL_RenderCopy(renderer, label->Texture, nullptr, &to);
    SDL_SetTextureColorMod(label->Texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(label->Texture, 255);
}

}  // namespace

void DrawHouseAds(SDL_Renderer* renderer, TextRenderer& text, const HouseAds& ads, ScreenSize screen,
                  const SDL_Rect* region) {
    if (screen.Width <= 0 || screen.Height <= 0) return;
    SDL_RenderSetClipRect(renderer, region);
    const auto h = static_cast<float>(screen.Height);
    const HouseAds::Layout layout = HouseAds::LayoutFor(screen);
    const int unit = std::max(12, std::min(screen.Width, screen.Height) / 18);

    if (ads.BannerVisible() && !ads.FullScreen()) {
        const SDL_Rect strip = ToSdl(layout.Banner, h);
        Fill(renderer, strip, {24, 62, 84, 255});
        Fill(renderer, {strip.x, strip.y, strip.w, 2}, {255, 196, 64, 255});
        Label(renderer, text, HouseAds::kBannerText, std::max(10, strip.h / 3), strip.x + strip.w / 2,
              strip.y + strip.h / 2, {255, 255, 255, 255});
    }

    if (!ads.FullScreen()) return;
    const SDL_Rect panel = ToSdl(layout.Panel, h);
    Fill(renderer, panel, {18, 40, 58, 255});
    const int cx = panel.x + panel.w / 2;
    Fill(renderer, {panel.x + panel.w / 8, panel.y + panel.h / 4, panel.w * 3 / 4, panel.h / 3}, {40, 110, 140, 255});
    Label(renderer, text, HouseAds::kPanelTitle, unit * 3, cx, panel.y + panel.h / 4 + panel.h / 6,
          {255, 255, 255, 255});
    Label(renderer, text, HouseAds::kPanelPitch, unit, cx, panel.y + panel.h * 2 / 3, {220, 235, 245, 255},
          panel.w * 7 / 8);

    Label(renderer, text, ads.StatusText(), unit, cx, panel.y + panel.h * 5 / 6, {255, 196, 64, 255});

    if (ads.CanClose()) {
        const SDL_Rect close = ToSdl(layout.Close, h);
        Fill(renderer, close, {0, 0, 0, 160});
        Label(renderer, text, HouseAds::kCloseMark, close.h * 3 / 4, close.x + close.w / 2, close.y + close.h / 2,
              {255, 255, 255, 255});
    }
}

void DrawHouseAds(SDL_Renderer* renderer, TextRenderer& text, const HouseAds& ads, ScreenSize screen,
                  std::span<const SDL_Rect> regions) {
    if (regions.empty()) {
        DrawHouseAds(renderer, text, ads, screen, nullptr);
        return;
    }
    for (const SDL_Rect& region : regions) DrawHouseAds(renderer, text, ads, screen, &region);
}

HouseAdsLook LookOf(const HouseAds& ads, ScreenSize screen) {
    HouseAdsLook look;
    if (screen.Width <= 0 || screen.Height <= 0) return look;
    look.Width = screen.Width;
    look.Height = screen.Height;
    look.Banner = ads.BannerVisible();
    if (const auto& showing = ads.FullScreen()) {
        look.FullScreen = true;
        look.Kind = showing->Kind;
        look.Rewarded = showing->Rewarded;
        look.SecondsLeft = ads.SecondsLeft();
        look.CanClose = ads.CanClose();
    }
    return look;
}

}  // namespace tandrel
