// The game in a browser page. Composes the engine, the web host and its services, the house
// ads and the game's components, and runs a frame on each of the page's animation frames.
#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "app/desktop/zone_report.h"
#include "app/game_registration.h"
#include "engine/engine.h"
#include "engine/widgets/input_field.h"
#include "hosts/desktop/house_ads.h"
#include "hosts/web/web_analytics_outbox.h"
#include "hosts/web/web_audio_sink.h"
#include "hosts/web/web_browser.h"
#include "hosts/web/web_content_fetcher.h"
#include "hosts/web/web_host.h"
#include "hosts/web/web_input.h"
#include "hosts/web/web_local_storage.h"
#include "hosts/web/web_notification_schedule.h"
#include "hosts/web/web_page.h"
#include "hosts/web/web_renderer.h"
#include "hosts/web/web_settings_store.h"
#include "hosts/web/web_storage_notice.h"
#include "services/ads_controller.h"
#include "state/game_config.h"

using namespace tandrel;

namespace {

constexpr const char* kContentDir = "/content";  // the content packed beside the page
constexpr const char* kFirstScene = "Loader";

// The banner art's size and the width of its pictures' part.
constexpr float kBannerWidth = 1200;
constexpr float kBannerHeight = 150;
constexpr float kBannerPictures = 290;

constexpr Color kBackdrop{0.039f, 0.102f, 0.149f, 1};
constexpr Color kCardFlat{0.094f, 0.243f, 0.329f, 1};
constexpr Color kGold{1, 0.769f, 0.251f, 1};
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kPale{0.863f, 0.922f, 0.961f, 1};
constexpr Color kInk{0.235f, 0.141f, 0.016f, 1};

// A box in canvas pixels (origin top-left).
struct Box {
    float X, Y, W, H;
};

// The house ads' banner and full-screen ad, over the game, in the game's language: the cards, banner, close and
// Continue tandrel-levels paints into the content's UI folder (fetched just after the first
// frame; until a picture is in, its part is drawn flat), in the layout the desktop has.
void DrawHouseAds(WebRenderer& renderer, const HouseAds& ads, ScreenSize screen, const Engine& game) {
    const auto say = [&game](const std::string& english) { return game.Shown(english); };
    if (screen.Width <= 0 || screen.Height <= 0) return;
    const auto h = static_cast<float>(screen.Height);
    const HouseAds::Layout layout = HouseAds::LayoutFor(screen);
    const auto box = [h](const Rect& r) {
        return Box{std::round(r.Left), std::round(h - r.Top), std::round(r.Width()), std::round(r.Height())};
    };
    const auto fill = [&renderer](const Box& b, Color c) { renderer.Fill(b.X, b.Y, b.W, b.H, c); };
    const auto art = [&renderer](const char* name, const Box& b) { return renderer.Art(name, b.X, b.Y, b.W, b.H); };

    if (ads.BannerVisible() && !ads.FullScreen()) {
        const Box strip = box(layout.Banner);
        // The art's two little pictures (its first 290 pixels) keep their shape, and the rest
        // of the strip stretches to the screen's width.
        const float pictures = std::min(strip.W / 2, std::round(strip.H * kBannerPictures / kBannerHeight));
        const bool drawn = renderer.Art("house_ad_banner", strip.X, strip.Y, pictures, strip.H,
                                        {0, 0, kBannerPictures, kBannerHeight}) &&
                           renderer.Art("house_ad_banner", strip.X + pictures, strip.Y, strip.W - pictures, strip.H,
                                        {kBannerPictures, 0, kBannerWidth - kBannerPictures, kBannerHeight});
        const float art0 = drawn ? pictures : 0;
        if (!drawn) {
            fill(strip, kCardFlat);
            fill({strip.X, strip.Y, strip.W, 2}, kGold);
        }
        const int size = std::max(10, static_cast<int>(std::min(strip.H / 3, (strip.W - art0) / 30)));
        renderer.Label(say(HouseAds::kBannerText), size, strip.X + art0 + (strip.W - art0) / 2, strip.Y + strip.H / 2,
                       kWhite);
    }

    const auto& showing = ads.FullScreen();
    if (!showing) return;
    fill(box(layout.Panel), kBackdrop);
    const Box card = box(layout.Card);
    const bool rewarded = showing->Kind == AdType::Rewarded;
    if (!art(rewarded ? "house_ad_reward_card" : "house_ad_card", card)) fill(card, kCardFlat);
    // The card's art leaves room for the title above its picture and for the words below it.
    const int unit = std::max(12, static_cast<int>(card.W / 16));
    const float cx = card.X + card.W / 2;
    const auto at = [&card](float share) { return card.Y + std::round(card.H * share); };
    renderer.Label(HouseAds::kPanelTitle, unit * 2, cx, at(0.13f), kWhite);
    // The words' well runs from 0.65 to 0.95 of the card: the pitch in up to three lines at its
    // top, the countdown under it, and "Continue" at its foot.
    renderer.Label(say(rewarded ? HouseAds::kRewardPitch : HouseAds::kPanelPitch), unit * 7 / 8, cx, at(0.71f), kPale,
                   card.W * 4 / 5);
    const bool next = ads.CanContinue();
    renderer.Label(say(ads.StatusText()), unit, cx, at(next ? 0.805f : 0.86f), kGold);
    if (next) {
        const Box button = box(layout.Continue);
        if (!art("house_ad_button", button)) fill(button, kGold);
        renderer.Label(say(HouseAds::kContinueText), std::max(12, static_cast<int>(button.H * 2 / 5)),
                       button.X + button.W / 2, button.Y + button.H / 2 - button.H / 20, kInk);
    }
    if (ads.CanClose()) {
        const Box close = box(layout.Close);
        if (!art("house_ad_close", close)) {
            fill(close, {1, 1, 1, 0.9f});
            renderer.Label(HouseAds::kCloseMark, static_cast<int>(close.H * 3 / 4), close.X + close.W / 2,
                           close.Y + close.H / 2, kBackdrop);
        }
    }
}

// Everything the page runs, alive until the page is closed.
struct Page {
    WebHost Host;
    WebLocalStorage Storage;
    WebSettingsStore Settings{Storage, WebLog};
    WebAnalyticsOutbox Analytics{Storage, [this] { return Host.LocalNow(); }, WebLog};
    WebNotificationSchedule Reminders{Storage, WebLog};
    WebStorageNotice Notice{[](const std::string& line) { WebPageNotice(line); }};
    WebBrowser Browser;
    WebContentFetcher Content;
    WebAudioSink Audio;
    WebRenderer Renderer;
    std::unique_ptr<HouseAds> Ads;
    std::unique_ptr<Engine> Game;
    std::unique_ptr<WebInput> Input;
    std::ostringstream ZoneLines;
    std::optional<ZoneReport> Zones;
    std::string LastZones;
    double FrameMs[60] = {};
    int Frames = 0;
    bool Started = false;
};

// Null until main makes the page, so the exported functions below check it before use.
Page* g_page = nullptr;

// The page is left (hidden, closed) or the game quits: what the stores could not save yet gets
// a try, and what still cannot be saved is told on the page.
void SaveBeforeLeaving(Page& page) {
    std::string unsaved;
    const auto add = [&unsaved](bool saved, const char* what) {
        if (!saved) unsaved += (unsaved.empty() ? "" : ", ") + std::string(what);
    };
    add(page.Settings.Flush(), "your progress and settings");
    add(page.Analytics.Flush(), "the game's statistics");
    add(page.Reminders.Flush(), "the reminders");
    if (unsaved.empty()) return;
    WebLog(LogLevel::Error, "the page was left with " + unsaved + " not saved");
    page.Notice.NotSavedAtHide(unsaved);
}

void Frame() {
    Page& page = *g_page;
    page.Host.UpdateScreen();
    if (!page.Host.FrameDue(WebNowSeconds())) return;
    const double start = emscripten_get_now();
    page.Game->RunFrame();
    page.Ads->Update();
    page.FrameMs[page.Frames % 60] = emscripten_get_now() - start;
    ++page.Frames;
    page.Zones->SetPixelsPerPoint(WebPixelRatio());
    page.Zones->Tick(*page.Game, page.Host.Screen().Height);
    if (const std::string lines = page.ZoneLines.str(); !lines.empty()) {
        const size_t end = lines.find_last_not_of('\n');
        const size_t begin = lines.rfind('\n', end);
        page.LastZones = lines.substr(begin == std::string::npos ? 0 : begin + 1, end + 1 - (begin + 1));
        page.ZoneLines.str({});
    }
    if (!page.Started) {
        page.Started = true;
        EM_ASM({
            if (Module.onFirstFrame) Module.onFirstFrame();
        });
    }
    if (page.Host.QuitRequested() || page.Game->QuitRequested()) {
        SaveBeforeLeaving(page);
        emscripten_cancel_main_loop();
    }
}

}  // namespace

extern "C" {
// The browser's back button or gesture, as the page sees it: the game's Back key.
EMSCRIPTEN_KEEPALIVE void tandrel_back() {
    if (g_page != nullptr && g_page->Input) g_page->Input->Key("Escape", false);
}
// The page is hidden or left: what the stores could not save yet gets a try, and what still
// cannot be saved is told on the page.
EMSCRIPTEN_KEEPALIVE void tandrel_page_hidden() {
    if (g_page != nullptr) SaveBeforeLeaving(*g_page);
}
// Another tab stored the settings: this one reads them again.
EMSCRIPTEN_KEEPALIVE void tandrel_storage_changed() {
    if (g_page != nullptr) g_page->Settings.Refresh();
}
// What the zone report last said: the buttons and unfound zones in CSS pixels.
EMSCRIPTEN_KEEPALIVE const char* tandrel_zones() { return g_page != nullptr ? g_page->LastZones.c_str() : "{}"; }
// A full-screen house ad opened as the game opens one (1 rewarded, else an interstitial): the
// page's tests see the ads without playing up to one.
EMSCRIPTEN_KEEPALIVE void tandrel_show_ad(int rewarded) {
    AdsController* ads = AdsController::instance;
    if (ads == nullptr) return;
    if (rewarded != 0)
        ads->ShowRewarded({});
    else
        ads->ShowInterstitial();
}
// The full-screen house ad on screen, in CSS pixels: {"kind", "card", "close", "continue"} (each
// box [left, top, right, bottom], close and continue only when they show), or {}.
EMSCRIPTEN_KEEPALIVE const char* tandrel_house_ad() {
    static std::string json;
    json = "{}";
    if (g_page == nullptr || !g_page->Ads || !g_page->Ads->FullScreen()) return json.c_str();
    const HouseAds& ads = *g_page->Ads;
    const ScreenSize screen = g_page->Host.Screen();
    const HouseAds::Layout layout = HouseAds::LayoutFor(screen);
    const double ratio = WebPixelRatio();
    const auto h = static_cast<double>(screen.Height);
    const auto box = [&](const Rect& r) {
        std::ostringstream out;
        out << "[" << r.Left / ratio << "," << (h - r.Top) / ratio << "," << r.Right / ratio << ","
            << (h - r.Bottom) / ratio << "]";
        return out.str();
    };
    json = std::string("{\"kind\":\"") + (ads.FullScreen()->Kind == AdType::Rewarded ? "rewarded" : "interstitial") +
           "\",\"card\":" + box(layout.Card);
    if (ads.CanClose()) json += ",\"close\":" + box(layout.Close);
    if (ads.CanContinue()) json += ",\"continue\":" + box(layout.Continue);
    json += "}";
    return json.c_str();
}
// How many frames drew the canvas: a still screen draws none.
EMSCRIPTEN_KEEPALIVE double tandrel_presents() {
    return g_page != nullptr ? static_cast<double>(g_page->Renderer.Presents()) : 0;
}
// The mean time of the last frames the game ran (update and drawing), in milliseconds.
EMSCRIPTEN_KEEPALIVE double tandrel_frame_ms() {
    if (g_page == nullptr || g_page->Frames == 0) return 0;
    const int n = std::min(g_page->Frames, 60);
    double sum = 0;
    for (int i = 0; i < n; ++i) sum += g_page->FrameMs[i];
    return sum / n;
}
}

int main() {
    try {
        g_page = new Page();  // NOLINT(cppcoreguidelines-owning-memory): lives as long as the page
        Page& page = *g_page;
        const auto refused = [&page](const std::string& reason) { page.Notice.Refused(reason); };
        page.Settings.OnRefused(refused);
        page.Analytics.OnRefused(refused);
        page.Reminders.OnRefused(refused);
        WebPageWatch();
        WebLog(LogLevel::Info,
               std::string("tandrel ") + TANDREL_VERSION + " in the browser, culture " + page.Host.CultureName());
        const GameConfig::Reading configRead = GameConfig::LoadFrom(kContentDir);
        if (!configRead.Status) WebLog(LogLevel::Error, configRead.Status.error());
        const GameConfig& config = configRead.Config;
        page.Ads = std::make_unique<HouseAds>(HouseAds::Config{config.HouseAdsCpm, config.HouseAdsPriceAccuracy},
                                              WebNowSeconds, [](bool gained) {
                                                  if (g_page->Game) g_page->Game->GetInput().QueueFocus(gained);
                                              });
        Platform platform{&page.Host,      &page.Settings, page.Ads.get(), &page.Analytics,
                          &page.Reminders, &page.Browser,  &page.Content};
        page.Game = std::make_unique<Engine>(platform, kContentDir);
        RegisterGameComponents(page.Game->Types());
        page.Game->SetAudioSink(&page.Audio);
        page.Input = std::make_unique<WebInput>(
            page.Game->GetInput(),
            WebInput::Hooks{
                .Overlay = [&page](const PointerEvent& e) { return page.Ads->HandlePointer(e, page.Host.Screen()); },
                .OverlayBack = [&page] { return page.Ads->HandleBack(); },
                .Field = [&page] { return FocusedInputField(*page.Game); }});
        page.Input->Install();
        page.Zones.emplace(page.ZoneLines, WebPixelRatio());
        page.Host.SetEventPump([&page] { page.Input->EndEvents(WebNowSeconds()); });
        page.Game->SetDrawHook([&page] {
            page.Renderer.Begin(page.Host.Screen());
            page.Renderer.Draw(*page.Game);
            DrawHouseAds(page.Renderer, *page.Ads, page.Host.Screen(), *page.Game);
            page.Renderer.Present();
        });
        if (!page.Game->LoadSceneNow(kFirstScene)) {
            WebLog(LogLevel::Error, std::string("the content has no usable scene \"") + kFirstScene + "\"");
            return 1;
        }
        emscripten_set_main_loop(Frame, 0, 0);
    } catch (const std::exception& e) {
        WebLog(LogLevel::Error, std::string("stopped: ") + e.what());
        return 1;
    }
    return 0;
}
