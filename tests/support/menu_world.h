// A headless game with the menu's scenes: the fixture content folder copied to a temporary
// folder (with the sound clips and pictures the test asks for), the start-up, menu and curtain
// components and the analytics reporter registered, and a stand-in for the play screen.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/resources.h"
#include "engine/widgets/audio_source.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "menu/menu.h"
#include "menu/menu_registration.h"
#include "menu/panel_levels.h"
#include "menu/photo_for_levels_manager.h"
#include "play/gameplay.h"
#include "services/ads_controller.h"
#include "services/analytics_reporter.h"
#include "startup/startup_registration.h"
#include "state/core.h"
#include "state/game_config.h"
#include "support/engine_fixture.h"
#include "transition/curtain.h"
#include "transition/transition_registration.h"

namespace tandrel::testing {

// Stands in for the play screen's `Gameplay`: notes when the curtain leaves and starts levels,
// and does nothing else (no level, no help check, no Back key).
class StubGameplay : public tandrel::Gameplay {
    TANDREL_COMPONENT(StubGameplay)
public:
    struct Call {
        std::string Method;
        double Time;
        int Picture;  // Core::CurrentPictureNumber at the call
    };
    std::vector<Call> Calls;
    void ExitGameplay() override { Calls.push_back({"ExitGameplay", GetEngine().Time(), Core::CurrentPictureNumber}); }
    void StartGameplay() override {
        Calls.push_back({"StartGameplay", GetEngine().Time(), Core::CurrentPictureNumber});
    }
    void OnStart() override {}
    void OnUpdate() override {}
};
inline const TypeInfo& StubGameplay::StaticType() {
    static const TypeInfo info = TypeBuilder<StubGameplay>("Gameplay")
                                     .Method("ExitGameplay", &StubGameplay::ExitGameplay)
                                     .Method("StartGameplay", &StubGameplay::StartGameplay)
                                     .Build();
    return info;
}

// The smallest well-formed picture header the resource store accepts.
inline std::string PngHeader(uint32_t width, uint32_t height) {
    std::string b("\x89PNG\r\n\x1a\n", 8);
    auto be32 = [&](uint32_t v) {
        for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<char>((v >> s) & 0xFF));
    };
    be32(13);
    b += "IHDR";
    be32(width);
    be32(height);
    b += std::string("\x08\x02\x00\x00\x00", 5);
    be32(0);
    // The end chunk: the store takes a PNG only when its chunks lead to it.
    be32(0);
    b += "IEND";
    be32(0xAE426082u);
    return b;
}

// A PCM clip of `seconds` at one byte per second.
inline std::string Wav(uint32_t seconds) {
    std::string b = "RIFF";
    auto le = [&](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    le(36 + seconds, 4);
    b += "WAVEfmt ";
    le(16, 4);
    le(1, 2);  // PCM
    le(1, 2);  // mono
    le(1, 4);  // samples per second
    le(1, 4);  // bytes per second
    le(1, 2);
    le(8, 2);
    b += "data";
    le(seconds, 4);
    b += std::string(seconds, '\x80');
    return b;
}

struct WorldOptions {
    int Width = 1080;
    int Height = 1920;
    uint64_t Seed = 1;
    // Thumbnails written for picture numbers [0, ThumbsUpTo).
    int ThumbsUpTo = 60;
    std::vector<int> WithoutThumb;  // no thumbnail for these
    std::vector<int> WithPhoto;     // a full-size photo A for these
    bool WithConfig = true;
};

inline WorldOptions ScreenOf(int width, int height) {
    WorldOptions o;
    o.Width = width;
    o.Height = height;
    return o;
}
inline WorldOptions WithoutConfig() {
    WorldOptions o;
    o.WithConfig = false;
    return o;
}

class MenuWorld {
public:
    explicit MenuWorld(const WorldOptions& options = {}) {
        Core::ResetForNewRun();
        GameConfig::ResetForNewRun();
        AdsController::ResetForNewRun();
        const auto source = std::filesystem::path(__FILE__).parent_path() / "fixtures" / "menu";
        std::filesystem::copy(source, Dir.Path(), std::filesystem::copy_options::recursive);
        if (!options.WithConfig) std::filesystem::remove(Dir.Path() / "config.json");
        Dir.Write("Sounds/music.wav", Wav(120));
        Dir.Write("Sounds/click.wav", Wav(1));
        Dir.Write("Sounds/curtain.wav", Wav(1));
        for (int i = 0; i < options.ThumbsUpTo; ++i) {
            if (std::find(options.WithoutThumb.begin(), options.WithoutThumb.end(), i) != options.WithoutThumb.end())
                continue;
            Dir.Write(paths::Thumbnail(i) + ".png", PngHeader(128, 128));
        }
        for (int i : options.WithPhoto) Dir.Write(paths::PhotoA(i) + ".png", PngHeader(1024, 768));
        F = std::make_unique<EngineFixture>(Dir.Path());
        F->Host.SetScreen(options.Width, options.Height);
        F->Host.SeedRandom(options.Seed);
        TypeRegistry& types = F->E->Types();
        RegisterStartupComponents(types);
        RegisterMenuComponents(types);
        RegisterTransitionComponents(types);
        types.Register<StubGameplay>();
        types.Register<AnalyticsReporter>();
        types.Register<AdsController>();
        // The ads controller lives in the start-up scene and survives every scene load.
        F->E->CreateRoot("AdsController").AddComponent<AdsController>();
    }
    MenuWorld(const MenuWorld&) = delete;
    MenuWorld& operator=(const MenuWorld&) = delete;
    ~MenuWorld() { AdsController::ResetForNewRun(); }

    // The ad requests of one kind ("interstitial", "banner", ...).
    [[nodiscard]] int AdCalls(std::string_view what) const {
        int n = 0;
        for (const auto& call : F->Ads.Calls()) n += call.What == what ? 1 : 0;
        return n;
    }

    // Starts the menu scene as the start-up scene would leave the game.
    void LaunchMenu() {
        Core::StartApp = true;
        if (Core::OS.empty()) Core::OS = "Android";
        ASSERT_TRUE(F->E->LoadSceneNow(names::SceneMenu)) << LogText();
    }
    // The menu up and the curtain fully open (1.2 s is well past the first opening).
    void LaunchMenuOpen() {
        LaunchMenu();
        F->Run(1.2);
    }

    [[nodiscard]] Engine& E() const { return *F->E; }
    [[nodiscard]] Object* Obj(std::string_view path) const {
        for (const auto& root : F->E->Roots()) {
            std::string_view p = path;
            const size_t slash = p.find('/');
            if (root->Name() != p.substr(0, slash)) continue;
            if (slash == std::string_view::npos) return root.get();
            if (Object* found = root->FindPath(p.substr(slash + 1))) return found;
        }
        return nullptr;
    }
    template <class T>
    [[nodiscard]] T* Get(std::string_view path) const {
        Object* o = Obj(path);
        return o != nullptr ? o->GetComponent<T>() : nullptr;
    }
    [[nodiscard]] Menu& TheMenu() const { return *Get<Menu>("MenuScript"); }
    [[nodiscard]] Curtain& TheCurtain() const { return *Get<Curtain>("Curtains"); }
    [[nodiscard]] StubGameplay& Gameplay() const { return *Get<StubGameplay>("GameplayScript"); }
    [[nodiscard]] Object* Tile(int i) const {
        const auto& ps = TheMenu().PS;
        return i >= 0 && static_cast<size_t>(i) < ps.size() ? ps[static_cast<size_t>(i)].Get() : nullptr;
    }
    [[nodiscard]] Image* Icon(std::string_view button, std::string_view child) const {
        return Get<Image>("CanvasMenu/" + std::string(button) + "/" + std::string(child));
    }
    [[nodiscard]] int LogCount(std::string_view text) const {
        int n = 0;
        for (const auto& line : F->Host.LogLines()) n += line.Text == text ? 1 : 0;
        return n;
    }

    // Every log line so far, for failure messages.
    [[nodiscard]] std::string LogText() const {
        std::string out;
        for (const auto& line : F->Host.LogLines()) out += line.Text + "\n";
        return out;
    }

    // A tap through the input routing at the centre of an object's rectangle.
    void Tap(const Object& target) const {
        const Rect r = target.ScreenRect();
        const Vec2 at{(r.Left + r.Right) / 2, (r.Bottom + r.Top) / 2};
        F->E->GetInput().QueuePointer(PointerEvent::Kind::Down, at);
        F->E->GetInput().QueuePointer(PointerEvent::Kind::Up, at);
        F->Frames(1);
    }

    TempDir Dir;
    std::unique_ptr<EngineFixture> F;
};

}  // namespace tandrel::testing
