// A headless play screen for the play tests: the fixture scene "Play" (tests/support/fixtures/play)
// with Gameplay wired to every object it uses, the real ads controller, analytics reporter and
// bubble generator, and a stand-in for the curtain, whose transitions the curtain's own tests
// cover.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/type_info.h"
#include "play/bubble_generator.h"
#include "play/gameplay.h"
#include "play/pictures.h"
#include "play/play_registration.h"
#include "services/ads_controller.h"
#include "services/services_registration.h"
#include "state/core.h"
#include "support/engine_fixture.h"
#include "transition/curtain.h"

namespace tandrel::testing {

// Stands in for the curtain: records every target and moves nothing; with Perform on it also
// plays the closed point of the real one (exit, and 0.2 s later the next start for "Gameplay").
class CurtainStub : public Curtain {
    TANDREL_COMPONENT(CurtainStub)
public:
    std::vector<std::string> Targets;
    bool Perform = false;

    void OnStart() override {}
    void CloseCurtains(std::string next) override {
        Targets.push_back(next);
        next_ = next;
        if (Perform) StartRoutine("Closer");
    }
    Routine Closer() {
        const std::string next = next_;
        co_await Seconds(0.4);
        auto* gameplay = GetEngine().FindWithTag("GamePlayScript")->GetComponent<Gameplay>();
        gameplay->ExitGameplay();
        if (next == "Gameplay") {
            co_await Seconds(0.2);
            gameplay->StartGameplay();
        }
    }

private:
    std::string next_;
};

inline const TypeInfo& CurtainStub::StaticType() {
    static const TypeInfo info = TypeBuilder<CurtainStub>("Curtain")
                                     .Method("CloseCurtains", &CurtainStub::CloseCurtains)
                                     .RoutineNamed("Closer", &CurtainStub::Closer)
                                     .Build();
    return info;
}

inline std::filesystem::path PlayFixtureDir() {
    return std::filesystem::path(__FILE__).parent_path() / "fixtures" / "play";
}

class PlayFixture {
public:
    explicit PlayFixture(std::filesystem::path content = PlayFixtureDir()) : F(std::move(content)) {
        Core::ResetForNewRun();
        AdsController::ResetForNewRun();
        F.Host.SetEchoLog(std::getenv("TANDREL_ECHO") != nullptr);
        RegisterServiceComponents(F.E->Types());
        RegisterPlayComponents(F.E->Types());
        F.E->Types().Register<CurtainStub>();
        F.E->Types().Register<BubbleGenerator>();
        Loaded = F.E->LoadSceneNow("Play");
        if (!Loaded) return;
        G = F.E->FindWithTag("GamePlayScript")->GetComponent<Gameplay>();
        Curtain = F.E->Find("Curtains")->GetComponent<CurtainStub>();
        Bubbles = F.E->Find("BubbleGenerator")->GetComponent<BubbleGenerator>();
        Core::ScreenWidth = 1080;
        Core::ScreenHeight = 1920;
        F.Frames(1);
    }

    // Starts level n as the curtain does and runs until its picture pair has started.
    void StartLevel(int n) {
        Core::CurrentPictureNumber = n;
        G->StartGameplay();
        F.Run(0.4);
    }

    [[nodiscard]] Object* Level() const { return G->PictureScene.Get(); }
    [[nodiscard]] Object* InLevel(const std::string& path) const {
        return Level() != nullptr ? Level()->FindPath(path) : nullptr;
    }
    [[nodiscard]] Pictures* LevelPictures() const {
        Object* script = InLevel("Script");
        return script != nullptr ? script->GetComponent<Pictures>() : nullptr;
    }
    [[nodiscard]] Object* Zone(int k, char side) const {
        const char upper = side == 'a' ? 'A' : 'B';
        return InLevel(std::string("ScrollView") + upper + "/Viewport/ImagePicture" + upper + "/Zone" +
                       std::to_string(k) + side);
    }
    // An object by its path from a scene root, active or not: "CanvasGameplay/ButtonExit".
    [[nodiscard]] Object* Scene(const std::string& path) const {
        const auto slash = path.find('/');
        const std::string root = path.substr(0, slash);
        for (const auto& r : F.E->Roots()) {
            if (r->Name() != root) continue;
            return slash == std::string::npos ? r.get() : r->FindPath(path.substr(slash + 1));
        }
        return nullptr;
    }

    // A one-finger tap through the input routing: down in one frame, up in the next.
    void Tap(Vec2 at) {
        F.E->GetInput().QueueTouch(PointerEvent::Kind::Down, 0, at);
        F.Frames(1);
        F.E->GetInput().QueueTouch(PointerEvent::Kind::Up, 0, at);
        F.Frames(1);
    }
    void TapObject(const Object& o) {
        const Vec3 p = o.WorldPosition();
        Tap({p.X, p.Y});
    }
    [[nodiscard]] int CountLog(std::string_view text) const {
        int n = 0;
        for (const auto& line : F.Host.LogLines()) n += line.Text.find(text) != std::string::npos ? 1 : 0;
        return n;
    }

    EngineFixture F;
    bool Loaded = false;
    Gameplay* G = nullptr;
    CurtainStub* Curtain = nullptr;
    BubbleGenerator* Bubbles = nullptr;
};

}  // namespace tandrel::testing
