// What the desktop benchmarks share: the desktop host stepping a fixed 1/30 s a frame, a data
// folder of its own, the game's error lines only (its info lines would bury the figures), and
// the game put together as `tandrel` puts it.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "app/game_registration.h"
#include "engine/engine.h"
#include "hosts/desktop/desktop_host.h"
#include "hosts/desktop/desktop_input.h"
#include "hosts/desktop/frame_presenter.h"
#include "hosts/desktop/house_ads.h"
#include "hosts/desktop/house_ads_view.h"
#include "hosts/desktop/scene_renderer.h"
#include "hosts/desktop/text_renderer.h"
#include "hosts/desktop/xdg_browser.h"
#include "hosts/sqlite/analytics_outbox_sqlite.h"
#include "hosts/sqlite/notification_schedule_sqlite.h"
#include "hosts/sqlite/settings_store_sqlite.h"
#include "services/ads_controller.h"
#include "state/core.h"
#include "state/game_config.h"

namespace tandrel::bench {

inline constexpr double kStep = 1.0 / 30;

inline void LogError(LogLevel level, std::string_view text) {
    if (level == LogLevel::Error) std::cerr << "error: " << text << '\n';
}

// The desktop host without its pacer: every frame is one step of 1/30 s and starts at once.
class BenchHost : public DesktopHost {
public:
    using DesktopHost::DesktopHost;
    std::function<void()> Pump;
    double AdvanceFrame(int targetFrameRate) override {
        if (Pump) Pump();
        return targetFrameRate > 0 ? 1.0 / targetFrameRate : kStep;
    }
    void Log(LogLevel level, std::string_view text) override { LogError(level, text); }
};

// A data folder of its own, gone with the benchmark's game.
class TempFolder {
public:
    explicit TempFolder(std::string_view prefix) {
        std::string name = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
        if (mkdtemp(name.data()) != nullptr) path_ = name;
    }
    ~TempFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    [[nodiscard]] const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The game as `tandrel` puts it together, in a window of its own (no vertical sync) with a data
// folder of its own: the stores, the window and its text, the host, the browser, the house ads,
// the engine with the game's components, the renderer, the frame presenter and the input. A
// benchmark's game derives from it, adds what it measures (the events pump, the draw hook,
// sound) and then loads the first scene.
class DesktopGame {
public:
    ~DesktopGame() {
        // The engine first: its pictures free their textures while the renderer is there.
        engine_.reset();
    }
    DesktopGame(const DesktopGame&) = delete;
    DesktopGame& operator=(const DesktopGame&) = delete;
    DesktopGame(DesktopGame&&) = delete;
    DesktopGame& operator=(DesktopGame&&) = delete;

protected:
    explicit DesktopGame(std::string_view dataPrefix) : data_(dataPrefix) {}

    bool OpenGame(const std::filesystem::path& content, ScreenSize size) {
        if (data_.Path().empty()) return Fail("cannot make a data folder");
        const std::filesystem::path dir = data_.Path();
        settings_ = SqliteSettingsStore::Open(dir / SqliteSettingsStore::kFileName, LogError);
        analytics_ = SqliteAnalyticsOutbox::Open(dir / SqliteAnalyticsOutbox::kFileName, LocalClockNow, LogError);
        reminders_ = SqliteNotificationSchedule::Open(dir / SqliteNotificationSchedule::kFileName, LogError);
        if (!settings_ || !analytics_ || !reminders_) return Fail("cannot open the stores in " + dir.string());

        auto window = DesktopWindow::Open({size.Width, size.Height, false, false});
        if (!window) return Fail(window.error());
        window_.emplace(std::move(*window));
        window_->SetVSync(false);
        auto text = TextRenderer::Open(window_->Renderer(), TANDREL_BENCH_FONT);
        if (!text) return Fail(text.error());
        text_ = std::move(*text);

        host_ = std::make_unique<BenchHost>(&*window_);
        browser_ = std::make_unique<XdgBrowser>(LogError);
        const GameConfig::Reading config = GameConfig::LoadFrom(content);
        if (!config.Status) LogError(LogLevel::Error, config.Status.error());
        ads_ =
            std::make_unique<HouseAds>(HouseAds::Config{config.Config.HouseAdsCpm, config.Config.HouseAdsPriceAccuracy},
                                       DesktopHost::MonotonicSeconds, [this](bool gained) {
                                           if (engine_) engine_->GetInput().QueueFocus(gained);
                                       });

        // One run of the app per window: the game's state starts afresh.
        Core::ResetForNewRun();
        GameConfig::ResetForNewRun();
        AdsController::ResetForNewRun();
        Platform platform{host_.get(), settings_.get(), ads_.get(), analytics_.get(), reminders_.get(), browser_.get()};
        engine_ = std::make_unique<Engine>(platform, content);
        RegisterGameComponents(engine_->Types());

        renderer_ = std::make_unique<SceneRenderer>(window_->Renderer(), *text_, LogError);
        presenter_ = std::make_unique<FramePresenter>(
            window_->Renderer(), *renderer_,
            FramePresenter::Overlay{.Look = [this] { return LookOf(*ads_, window_->DrawableSize()); },
                                    .Draw =
                                        [this](std::span<const SDL_Rect> regions) {
                                            DrawHouseAds(window_->Renderer(), *text_, *ads_, window_->DrawableSize(),
                                                         regions);
                                        }},
            window_->Window());
        input_ = std::make_unique<DesktopInput>(
            *engine_,
            DesktopInput::Hooks{
                .Quit = [this] { engine_->Quit(); },
                .Overlay = [this](const PointerEvent& e) { return ads_->HandlePointer(e, window_->DrawableSize()); },
                .OverlayBack = [this] { return ads_->HandleBack(); },
                .Redraw = [this] { presenter_->Invalidate(); }});
        return true;
    }

    bool LoadFirstScene() {
        return engine_->LoadSceneNow("Loader") || Fail("the content has no usable scene \"Loader\"");
    }

    static bool Fail(const std::string& message) {
        std::cerr << "game: " << message << '\n';
        return false;
    }

    // In the order they are made; the engine goes first (see the destructor).
    TempFolder data_;
    std::unique_ptr<SqliteSettingsStore> settings_;
    std::unique_ptr<SqliteAnalyticsOutbox> analytics_;
    std::unique_ptr<SqliteNotificationSchedule> reminders_;
    std::optional<DesktopWindow> window_;
    std::unique_ptr<TextRenderer> text_;
    std::unique_ptr<BenchHost> host_;
    std::unique_ptr<XdgBrowser> browser_;
    std::unique_ptr<HouseAds> ads_;
    std::unique_ptr<SceneRenderer> renderer_;
    std::unique_ptr<FramePresenter> presenter_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<DesktopInput> input_;
};

}  // namespace tandrel::bench
