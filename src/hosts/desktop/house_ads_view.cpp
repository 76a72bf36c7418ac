/*
 * Draws the ads' current state over the game with SDL, and sums that state up as a value that can
 * be compared between frames. Positions come from HouseAds::LayoutFor, which pointer handling uses
 * too, so buttons are drawn where they are pressed. Pictures are loaded on first use by
 * HouseAdArt; where one is missing, flat colours take its place. LookOf must cover whatever
 * changes the drawing, because FramePresenter skips a frame whose look and scene are both
 * unchanged.
 */
#include "hosts/desktop/house_ads_view.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "hosts/desktop/house_ads.h"
#include "hosts/desktop/text_renderer.h"

namespace tandrel {
namespace {

// Engine rectangles grow upwards from the bottom, SDL's downwards from the top. On a 1920 high
// screen a rectangle from 1751 to 1881 starts at y = 1920 - 1881 = 39 and is 130 high.
SDL_Rect ToSdl(const Rect& r, float screenHeight) {
    return {static_cast<int>(std::lround(r.Left)), static_cast<int>(std::lround(screenHeight - r.Top)),
            static_cast<int>(std::lround(r.Width())), static_cast<int>(std::lround(r.Height()))};
}

void Fill(SDL_Renderer* renderer, const SDL_Rect& r, SDL_Color c) {
    SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
    SDL_RenderFillRect(renderer, &r);
}

// The art `name` stretched over `to`; false when there is none (the caller draws it flat).
bool Picture(SDL_Renderer* renderer, HouseAdArt* art, const char* name, const SDL_Rect& to) {
    SDL_Texture* texture = art != nullptr ? art->Get(name) : nullptr;
    if (texture == nullptr) return false;
    SDL_RenderCopy(renderer, texture, nullptr, &to);
    return true;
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
    // Colour and alpha modulation stay on the texture, so they go back to neutral in case it is
    // drawn again.
    SDL_SetTextureColorMod(label->Texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(label->Texture, 255);
}

// The banner art's size and the width of its pictures' part.
constexpr int kBannerWidth = 1200;
constexpr int kBannerHeight = 150;
constexpr int kBannerPictures = 290;

constexpr SDL_Color kBackdrop{10, 26, 38, 255};
constexpr SDL_Color kCardFlat{24, 62, 84, 255};
constexpr SDL_Color kGold{255, 196, 64, 255};
constexpr SDL_Color kWhite{255, 255, 255, 255};
constexpr SDL_Color kPale{220, 235, 245, 255};
constexpr SDL_Color kInk{60, 36, 4, 255};

}  // namespace

HouseAdArt::HouseAdArt(SDL_Renderer* renderer, std::filesystem::path content, LogFn log)
    : renderer_(renderer), content_(std::move(content)), log_(std::move(log)) {}

// Must run while the renderer still exists, since destroying an SDL renderer frees its textures.
// Art that failed to load is in the map as null.
HouseAdArt::~HouseAdArt() {
    for (auto& [name, texture] : textures_) {
        if (texture != nullptr) SDL_DestroyTexture(texture);
    }
}

SDL_Texture* HouseAdArt::Get(const std::string& name) {
    // A failure is remembered as null as well, so a missing file is tried and logged once, not on
    // each frame.
    if (auto it = textures_.find(name); it != textures_.end()) return it->second;
    const std::filesystem::path file = content_ / "UI" / (name + ".png");
    SDL_Texture* texture = nullptr;
    if (SDL_Surface* surface = IMG_Load(file.c_str())) {
        texture = SDL_CreateTextureFromSurface(renderer_, surface);
        SDL_FreeSurface(surface);
        if (texture != nullptr) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    }
    // Reached both when the file does not load and when the texture cannot be made; SDL_image
    // shares SDL's error text, so the message fits either case.
    if (texture == nullptr && log_) log_(LogLevel::Error, "house ad art " + file.string() + ": " + IMG_GetError());
    textures_[name] = texture;
    return texture;
}

void DrawHouseAds(SDL_Renderer* renderer, TextRenderer& text, const HouseAds& ads, ScreenSize screen,
                  const SDL_Rect* region, HouseAdArt* art, const HouseAdsWords& words) {
    if (screen.Width <= 0 || screen.Height <= 0) return;
    // Without a translator the English text is drawn. The countdown line arrives with its number
    // already in it, such as "Reward in 4 s", so the translator has to cope with changing numbers.
    const auto say = [&words](const std::string& english) { return words ? words(english) : english; };
    // A null region turns clipping off. With a region everything is still issued, and SDL drops
    // what falls outside.
    SDL_RenderSetClipRect(renderer, region);
    const auto h = static_cast<float>(screen.Height);
    const HouseAds::Layout layout = HouseAds::LayoutFor(screen);

    if (ads.BannerVisible() && !ads.FullScreen()) {
        const SDL_Rect strip = ToSdl(layout.Banner, h);
        // The art is 1200 x 150 with its two little pictures in the first 290 pixels: they keep
        // their shape, and the rest of the strip stretches to the screen's width.
        SDL_Texture* banner = art != nullptr ? art->Get("house_ad_banner") : nullptr;
        // Width of the pictures' part on screen: a strip 1080 x 120 gives 120 * 290 / 150 = 232,
        // and the other 848 pixels take the rest of the art. Half the strip is the limit on narrow
        // screens; without art it is 0 and the text is centred on the whole strip.
        const int art0 = banner != nullptr ? std::min(strip.w / 2, strip.h * kBannerPictures / kBannerHeight) : 0;
        if (banner != nullptr) {
            const SDL_Rect pictures{0, 0, kBannerPictures, kBannerHeight};
            const SDL_Rect rest{kBannerPictures, 0, kBannerWidth - kBannerPictures, kBannerHeight};
            const SDL_Rect left{strip.x, strip.y, art0, strip.h};
            const SDL_Rect right{strip.x + art0, strip.y, strip.w - art0, strip.h};
            SDL_RenderCopy(renderer, banner, &pictures, &left);
            SDL_RenderCopy(renderer, banner, &rest, &right);
        } else {
            Fill(renderer, strip, kCardFlat);
            Fill(renderer, {strip.x, strip.y, strip.w, 2}, kGold);
        }
        // Bounded by height and by the width left for the text: for that 1080 x 120 strip, the
        // smaller of 40 and 848 / 30 = 28.
        const int size = std::max(10, std::min(strip.h / 3, (strip.w - art0) / 30));
        Label(renderer, text, say(HouseAds::kBannerText), size, strip.x + art0 + (strip.w - art0) / 2,
              strip.y + strip.h / 2, kWhite);
    }

    const auto& showing = ads.FullScreen();
    if (!showing) return;
    // The backdrop is opaque and covers the whole screen, which is why the banner is left out
    // while a full-screen ad shows.
    Fill(renderer, ToSdl(layout.Panel, h), kBackdrop);
    const SDL_Rect card = ToSdl(layout.Card, h);
    const bool rewarded = showing->Kind == AdType::Rewarded;
    if (!Picture(renderer, art, rewarded ? "house_ad_reward_card" : "house_ad_card", card))
        Fill(renderer, card, kCardFlat);
    // The card's art leaves room for the title above its picture and for the words below it.
    const int unit = std::max(12, card.w / 16);
    const int cx = card.x + card.w / 2;
    // Turns a share of the card's height, measured from its top, into an SDL y.
    const auto at = [&card](double share) { return card.y + static_cast<int>(std::lround(card.h * share)); };
    Label(renderer, text, HouseAds::kPanelTitle, unit * 2, cx, at(0.13), kWhite);
    // The words' well runs from 0.65 to 0.95 of the card: the pitch in up to three lines at its
    // top, the countdown under it, and "Continue" at its foot.
    Label(renderer, text, say(rewarded ? HouseAds::kRewardPitch : HouseAds::kPanelPitch), unit * 7 / 8, cx, at(0.71),
          kPale, card.w * 4 / 5);
    const bool next = ads.CanContinue();
    // "Continue" covers roughly 0.845 to 0.93 of the card, so the countdown line moves up from
    // 0.86 to make room for it.
    Label(renderer, text, say(ads.StatusText()), unit, cx, at(next ? 0.805 : 0.86), kGold);
    if (next) {
        const SDL_Rect button = ToSdl(layout.Continue, h);
        if (!Picture(renderer, art, "house_ad_button", button)) Fill(renderer, button, kGold);
        // The label sits a twentieth of the button's height above its middle: 6 pixels on a button
        // 128 high.
        Label(renderer, text, say(HouseAds::kContinueText), std::max(12, button.h * 2 / 5), button.x + button.w / 2,
              button.y + button.h / 2 - button.h / 20, kInk);
    }

    if (ads.CanClose()) {
        const SDL_Rect close = ToSdl(layout.Close, h);
        if (!Picture(renderer, art, "house_ad_close", close)) {
            Fill(renderer, close, {255, 255, 255, 230});
            Label(renderer, text, HouseAds::kCloseMark, close.h * 3 / 4, close.x + close.w / 2, close.y + close.h / 2,
                  kBackdrop);
        }
    }
}

void DrawHouseAds(SDL_Renderer* renderer, TextRenderer& text, const HouseAds& ads, ScreenSize screen,
                  std::span<const SDL_Rect> regions, HouseAdArt* art, const HouseAdsWords& words) {
    // No regions means the whole screen, which is what FramePresenter passes for a full redraw.
    if (regions.empty()) {
        DrawHouseAds(renderer, text, ads, screen, nullptr, art, words);
        return;
    }
    for (const SDL_Rect& region : regions) DrawHouseAds(renderer, text, ads, screen, &region, art, words);
}

HouseAdsLook LookOf(const HouseAds& ads, ScreenSize screen, std::string language) {
    HouseAdsLook look;
    look.Language = std::move(language);
    // Matches DrawHouseAds, which draws nothing on an empty screen: the look then differs by
    // language alone.
    if (screen.Width <= 0 || screen.Height <= 0) return look;
    look.Width = screen.Width;
    look.Height = screen.Height;
    look.Banner = ads.BannerVisible();
    if (const auto& showing = ads.FullScreen()) {
        look.FullScreen = true;
        look.Kind = showing->Kind;
        // Taken from CanContinue, not the paid flag, because the button and the "Reward earned"
        // line appear as soon as the countdown ends.
        look.Rewarded = ads.CanContinue();
        // Whole seconds, so a running countdown changes the look about once a second and not on
        // each frame.
        look.SecondsLeft = ads.SecondsLeft();
        look.CanClose = ads.CanClose();
    }
    return look;
}

}  // namespace tandrel
