// The game in a browser page. Composes the engine, the web host and its services, the house
// ads and the game's components, and runs a frame on each of the page's animation frames.
#include <emscripten.h>

#include <algorithm>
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
#include "state/game_config.h"

using namespace tandrel;

namespace {

constexpr const char* kContentDir = "/content";  // the content packed beside the page
constexpr const char* kFirstScene = "Loader";

// The house ads' banner and full-screen ad, over the game, in the game's language.
void DrawHouseAds(WebRenderer& renderer, const HouseAds& ads, ScreenSize screen, const Engine& game) {
    const auto say = [&game](const std::string& english) { return game.Shown(english); };
    if (screen.Width <= 0 || screen.Height <= 0) return;
    const auto h = static_cast<float>(screen.Height);
    const HouseAds::Layout layout = HouseAds::LayoutFor(screen);
    const int unit = std::max(12, std::min(screen.Width, screen.Height) / 18);
    auto top = [h](const Rect& r) { return h - r.Top; };
    if (ads.BannerVisible() && !ads.FullScreen()) {
        const Rect& b = layout.Banner;
        renderer.Fill(b.Left, top(b), b.Width(), b.Height(), {0.094f, 0.243f, 0.329f, 1});
        renderer.Fill(b.Left, top(b), b.Width(), 2, {1, 0.77f, 0.25f, 1});
        renderer.Label(say(HouseAds::kBannerText),
                       std::max(10, static_cast<int>(std::min(b.Height() / 3, b.Width() / 28))), (b.Left + b.Right) / 2,
                       top(b) + b.Height() / 2, {1, 1, 1, 1});
    }
    if (!ads.FullScreen()) return;
    const Rect& p = layout.Panel;
    const float cx = (p.Left + p.Right) / 2;
    renderer.Fill(p.Left, top(p), p.Width(), p.Height(), {0.07f, 0.157f, 0.227f, 1});
    renderer.Fill(p.Left + p.Width() / 8, top(p) + p.Height() / 4, p.Width() * 3 / 4, p.Height() / 3,
                  {0.157f, 0.431f, 0.549f, 1});
    renderer.Label(HouseAds::kPanelTitle, unit * 3, cx, top(p) + p.Height() / 4 + p.Height() / 6, {1, 1, 1, 1});
    renderer.Label(say(HouseAds::kPanelPitch), unit, cx, top(p) + p.Height() * 2 / 3, {0.86f, 0.92f, 0.96f, 1},
                   p.Width() * 7 / 8);
    const float statusY = ads.CanContinue() ? top(layout.Continue) - unit : top(p) + p.Height() * 5 / 6;
    renderer.Label(say(ads.StatusText()), unit, cx, statusY, {1, 0.77f, 0.25f, 1});
    if (ads.CanContinue()) {
        // The paid rewarded ad's way on, where the desktop's card has it.
        const Rect& n = layout.Continue;
        renderer.Fill(n.Left, top(n), n.Width(), n.Height(), {1, 0.77f, 0.25f, 1});
        renderer.Label(say(HouseAds::kContinueText), std::max(12, static_cast<int>(n.Height() * 2 / 5)),
                       (n.Left + n.Right) / 2, top(n) + n.Height() / 2, {0.24f, 0.14f, 0.02f, 1});
    }
    if (ads.CanClose()) {
        const Rect& c = layout.Close;
        renderer.Fill(c.Left, top(c), c.Width(), c.Height(), {0, 0, 0, 0.63f});
        renderer.Label(HouseAds::kCloseMark, static_cast<int>(c.Height() * 3 / 4), (c.Left + c.Right) / 2,
                       top(c) + c.Height() / 2, {1, 1, 1, 1});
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
