#include "transition/curtain.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/widgets/audio_source.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "menu/menu.h"
#include "menu/panel_levels.h"
#include "menu/photo_for_levels_manager.h"
#include "play/gameplay.h"
#include "services/ads_controller.h"
#include "state/core.h"

namespace tandrel {

// The field names are the keys of the scene file; the method and routine names the contracts
// of the callers that reach the curtain by name.
const TypeInfo& Curtain::StaticType() {
    static const TypeInfo info = TypeBuilder<Curtain>("Curtain")
                                     .Field("cL", &Curtain::cL)
                                     .Field("cR", &Curtain::cR)
                                     .Field("CloseXL", &Curtain::CloseXL)
                                     .Field("CloseXR", &Curtain::CloseXR)
                                     .Field("OpenXL", &Curtain::OpenXL)
                                     .Field("OpenXR", &Curtain::OpenXR)
                                     .Field("Discretizator", &Curtain::Discretizator)
                                     .Field("OpenWidth", &Curtain::OpenWidth)
                                     .Field("Phase", &Curtain::Phase)
                                     .Field("Open", &Curtain::Open)
                                     .Field("MenuScript", &Curtain::MenuScript)
                                     .Field("GameplayScript", &Curtain::GameplayScript)
                                     .Field("CanvasMenu", &Curtain::CanvasMenu)
                                     .Field("Music", &Curtain::Music)
                                     .Field("NextSceneName", &Curtain::NextSceneName)
                                     .Field("OmLeft", &Curtain::OmLeft)
                                     .Field("OmComponent", &Curtain::OmComponent)
                                     .Field("OmComponentImg", &Curtain::OmComponentImg)
                                     .Field("OmComponentStartX", &Curtain::OmComponentStartX)
                                     .Field("OmComponentFinishX", &Curtain::OmComponentFinishX)
                                     .Field("ButtonForBan", &Curtain::ButtonForBan)
                                     .Field("PanelLevels", &Curtain::PanelLevels)
                                     .Method("OpenCurtains", &Curtain::OpenCurtains)
                                     .Method("CloseCurtains", &Curtain::CloseCurtains)
                                     .Method("ButtonBlocker", &Curtain::ButtonBlocker)
                                     .Method("LogoStarter", &Curtain::LogoStarter)
                                     .Method("LogoMoverOpen", &Curtain::LogoMoverOpen)
                                     .Method("LogoMoverClose", &Curtain::LogoMoverClose)
                                     .Method("LogoRepainter", &Curtain::LogoRepainter)
                                     .RoutineNamed("Starter", &Curtain::Starter)
                                     .RoutineNamed("CurtainOpener", &Curtain::CurtainOpener)
                                     .RoutineNamed("CurtainCloser", &Curtain::CurtainCloser)
                                     .Build();
    return info;
}

namespace {
// Below this the fading music is taken as silent.
constexpr float kSilentVolume = 0.0065f;
}  // namespace

void Curtain::OnStart() {
    // A short list is reported but does not stop the curtain: the loops over the pieces also check
    // the real sizes, so missing pieces are simply left out.
    if (OmComponent.size() < kLogoPieces || OmComponentImg.size() < kLogoPieces) {
        GetEngine().LogError("Curtain: the logo needs 9 pieces in OmComponent and in OmComponentImg");
    }
    StartRoutine("Starter");
}

// The distance from closed to open: half the screen plus OpenWidth percent of its width. At 1080
// pixels and an OpenWidth of 10 that is 540 + 108 = 648. It reads Core::ScreenWidth, which
// therefore has to be set before the call.
float Curtain::Travel() const {
    const int width = Core::ScreenWidth;
    // NOLINTNEXTLINE(bugprone-integer-division): half the screen is counted in whole pixels
    return static_cast<float>(width / 2) + static_cast<float>(width) / (100.0f / OpenWidth);
}

// Places an object at an absolute world X, keeping its Y and setting its Z to 0.
void Curtain::SetX(Object* object, float x) {
    if (object == nullptr) return;
    const Vec3 world = object->WorldPosition();
    object->SetWorldPosition({x, world.Y, 0});
}

void Curtain::CoverScreen() {
    const float width = static_cast<float>(Core::ScreenWidth);
    const float height = static_cast<float>(Core::ScreenHeight);
    // Also puts each half at its closed place.
    auto cover = [&](Object* half, Vec2 sceneSize, float closedLocal) {
        if (half == nullptr || half->Parent() == nullptr) return;
        const Object& canvas = *half->Parent();
        const Rect onScreen = canvas.ScreenRect();
        // Screen pixels per canvas unit. Sizes and local positions below are in canvas units, so
        // pixel measures are divided by this; without a usable scale the half is left as it is.
        const float scale = canvas.RectSize().X > 0 ? (onScreen.Right - onScreen.Left) / canvas.RectSize().X : 0;
        if (scale <= 0) return;
        // The inner edge (the one at the middle when closed) stays; the outer one reaches past
        // the screen's edge, and the half is taller than the screen, with a margin.
        const float side = closedLocal < 0 ? -1.0f : 1.0f;
        // A left half closed at local -250 and 500 wide in the scene has side -1 and its inner
        // edge at -250 + 250 = 0.
        const float inner = closedLocal - side * sceneSize.X / 2;
        const float margin = 100;
        const float needX = std::max(sceneSize.X, width / scale / 2 + side * inner + margin);
        const float needY = std::max(sceneSize.Y, height / scale + margin);
        half->Size = {needX, needY};
        // Moving the centre by half the new width makes the half grow outwards only: with the
        // inner edge at 0 and a width of 600, the left half's centre goes to -300.
        half->LocalPosition.X = inner + side * needX / 2;
    };
    // The sizes and places passed in are those the Starter saved from the scene, not the current
    // ones. Repeated calls therefore don't build on each other, and a half can shrink again after
    // a wide screen.
    cover(cL.Get(), halfSizeL_, closedLocalL_);
    cover(cR.Get(), halfSizeR_, closedLocalR_);
}

Curtain::CanvasFit Curtain::FitOfCanvas() const {
    const Object* half = cL.Get();
    const Object* canvas = half != nullptr ? half->Parent() : nullptr;
    if (canvas == nullptr || canvas->RectSize().X <= 0) return {};
    const Rect onScreen = canvas->ScreenRect();
    return {(onScreen.Left + onScreen.Right) / 2, onScreen.Width() / canvas->RectSize().X};
}

// Works in two passes: it first reads how far along each half and logo piece is, in terms of the
// old screen, then measures the new places and puts everything back at the same fraction. A
// running transition can go on, as its next steps use the new distances.
void Curtain::OnScreenChanged() {
    const ScreenSize size = GetEngine().Host().Screen();
    if (!positionsKnown_ || size.Width <= 0 || size.Height <= 0) return;  // the Starter measures it first
    // The canvas has already been fitted to the new screen; the places measured so far are in
    // the old screen's pixels. Where everything stands between open (0) and closed (1):
    const CanvasFit now = FitOfCanvas();
    auto inOldPixels = [&](float x) {
        // Undoes the new canvas fit and applies the old one. With the old centre at 540 and scale
        // 1, and the new centre at 960 and scale 2, an x of 760 becomes 540 + (760 - 960) / 2 =
        // 440.
        return now.Scale > 0 ? fit_.CentreX + fit_.Scale * (x - now.CentreX) / now.Scale : x;
    };
    auto closedness = [&](const Object* o, float open, float closed) {
        // A half that is missing or has no distance to travel counts as closed, which also avoids
        // dividing by almost zero.
        if (o == nullptr || std::fabs(closed - open) < 1e-3f) return 1.0f;
        return (inOldPixels(o->WorldPosition().X) - open) / (closed - open);
    };
    const float left = closedness(cL.Get(), OpenXL, CloseXL);
    const float right = closedness(cR.Get(), OpenXR, CloseXR);
    std::vector<float> pieces(kLogoPieces, 0);
    for (size_t i = 0; i < kLogoPieces && i < OmComponent.size() && i < OmComponentStartX.size(); ++i) {
        const Object* piece = OmComponent[i].Get();
        const float away = OmComponentStartX[i] - OmComponentFinishX[i];
        if (piece != nullptr && std::fabs(away) > 1e-3f) {
            // 0 means the piece stands in the assembled logo and 1 that it is fully out, on the
            // side opposite OmComponentFinishX, because the opening moves pieces by start minus
            // finish.
            pieces[i] = (inOldPixels(piece->WorldPosition().X) - OmComponentStartX[i]) / away;
        }
    }

    // From here on the old measures are overwritten, so all fractions must have been taken above.
    // CoverScreen also moves the halves to their closed places, which would destroy the progress
    // being kept.
    Core::ScreenWidth = size.Width;
    Core::ScreenHeight = size.Height;
    fit_ = now;
    CoverScreen();
    Object* l = cL.Get();
    Object* r = cR.Get();
    // CoverScreen has just put the halves at their closed places, so their current world X is the
    // new closed X.
    if (l != nullptr) CloseXL = l->WorldPosition().X;
    if (r != nullptr) CloseXR = r->WorldPosition().X;
    const float travel = Travel();
    OpenXL = CloseXL - travel;
    OpenXR = CloseXR + travel;
    // With OpenXL at -400, CloseXL at 200 and a fraction of 0.25, the left half goes to -400 +
    // 0.25 * 600 = -250.
    SetX(l, OpenXL + left * (CloseXL - OpenXL));
    SetX(r, OpenXR + right * (CloseXR - OpenXR));
    for (size_t i = 0; i < kLogoPieces && i < OmComponent.size() && i < OmComponentStartX.size(); ++i) {
        Object* piece = OmComponent[i].Get();
        if (piece == nullptr || i >= assembledLocal_.size()) continue;
        // The piece goes back to its saved local place for a moment, so that its world X can be
        // read as the new start. OmLeft keeps the direction drawn earlier, and the last step moves
        // the piece out again by its fraction.
        piece->LocalPosition.X = assembledLocal_[i];
        const float start = piece->WorldPosition().X;
        const float finish = OmLeft.size() > i && OmLeft[i] ? start - travel : start + travel;
        OmComponentStartX[i] = start;
        OmComponentFinishX[i] = finish;
        SetX(piece, start + pieces[i] * (start - finish));
    }
}

// Moves by a relative distance and never looks at the target. The callers must make exactly the
// right number of steps, or the object ends up beside its place.
void Curtain::MoveX(Object* object, float dx) {
    if (object == nullptr) return;
    const Vec3 world = object->WorldPosition();
    object->SetWorldPosition({world.X + dx, world.Y, 0});
}

template <class T>
T* Curtain::Find(const Ref<Object>& holder, const char* type, const char* field) {
    T* component = ComponentOf<T>(holder);
    if (component == nullptr) GetEngine().LogError(std::string("Curtain: ") + field + " carries no " + type);
    return component;
}

bool Curtain::LevelFilesReady() {
    auto* gameplay = ComponentOf<Gameplay>(GameplayScript);
    return gameplay == nullptr || gameplay->LevelFilesReady();
}

void Curtain::PlayCurtainSound(float minPitch, float maxPitch) {
    auto* sound = GetObject().GetComponent<AudioSource>();
    if (sound == nullptr) return;
    // Each play gets a random pitch from the given range; the closing uses a higher range than the
    // opening.
    sound->SetPitch(GetEngine().RandomFloat(minPitch, maxPitch));
    if (Core::SoundsEnable) sound->Play();
}

void Curtain::OpenCurtains() { StartRoutine("CurtainOpener"); }

void Curtain::CloseCurtains(std::string NextScene) {
    // The name must be stored before the routine starts, because CurtainCloser reads it to decide
    // what to load and where to go.
    NextSceneName = std::move(NextScene);
    // A close while a transition still runs (a level that cannot start asks for the next one
    // from inside the switch) takes over from it: two routines moving the halves by relative
    // steps would carry them past the closed point and off the screen.
    StopRoutine("CurtainOpener");
    StopRoutine("CurtainCloser");
    StartRoutine("CurtainCloser");
}

// Turns the left half's position into a number of closing steps; the right half is taken to be
// level with it. With OpenXL at -400, CloseXL at 200 and 30 steps, a step is 20 pixels, and a half
// at -100 gives 15. Rounding absorbs the small errors of repeated float additions.
int Curtain::StepsAlreadyClosed() const {
    const Object* left = cL.Get();
    const float step = (CloseXL - OpenXL) / static_cast<float>(Steps());
    if (!positionsKnown_ || left == nullptr || std::fabs(step) < 1e-3f) return 0;
    const float done = std::round((left->WorldPosition().X - OpenXL) / step);
    return static_cast<int>(std::clamp(done, 0.0f, static_cast<float>(Steps())));
}

int Curtain::StepsDue(StepClock& clock) const {
    // The first step comes at once and the second at the end of that frame (or of the next,
    // for a call between frames); from then on one step is due per target frame of game time,
    // whole steps rounded up (a slow frame catches up, it never stretches the movement), and
    // never fewer than one per frame.
    const int steps = Steps();
    const double now = GetEngine().Time();
    const int rate = GetEngine().TargetFrameRate();
    const double period = 1.0 / (rate > 0 ? rate : 30);
    constexpr double kTolerance = 1e-3;  // of a step: the clock's rounding is no step
    auto periods = [&](double seconds) {
        return static_cast<int>(std::min(std::ceil(seconds / period - kTolerance), static_cast<double>(steps)));
    };
    int due = Phase + 1;
    ++clock.Calls;
    if (clock.Calls == 1) {
        clock.Since = now;
    } else if (clock.Calls == 2) {
        // A first frame longer than one period is late by the steps it missed.
        due += std::max(0, periods(now - clock.Since) - 1);
        clock.Since = now;
        clock.Base = due;
    } else {
        due = std::max(due, clock.Base + periods(now - clock.Since));
    }
    return std::min(due, steps);
}

Routine Curtain::Starter() {
    LogoRepainter();
    co_await Seconds(0.05);

    auto screen = [this] { return GetEngine().Host().Screen(); };
    int counter = 20;
    // The host may report a size of zero at first. It is asked up to 20 times, 0.1 s apart, so for
    // about two seconds, before a portrait size of 1080 by 1920 is assumed.
    while ((screen().Width == 0 || screen().Height == 0) && counter > 0) {
        --counter;
        co_await Seconds(0.1);
    }
    const ScreenSize size = screen();
    if (size.Width != 0 && size.Height != 0) {
        Core::ScreenWidth = size.Width;
        Core::ScreenHeight = size.Height;
    } else {
        Core::ScreenWidth = 1080;
        Core::ScreenHeight = 1920;
    }

    // Comes after the screen size is stored, since the logo's distances depend on Travel.
    LogoStarter();
    // The scene's own places and sizes have to be saved before CoverScreen, which works from these
    // copies and overwrites the originals.
    if (Object* left = cL.Get()) {
        closedLocalL_ = left->LocalPosition.X;
        halfSizeL_ = left->Size;
    }
    if (Object* right = cR.Get()) {
        closedLocalR_ = right->LocalPosition.X;
        halfSizeR_ = right->Size;
    }
    assembledLocal_.assign(kLogoPieces, 0);
    for (size_t i = 0; i < kLogoPieces && i < OmComponent.size(); ++i) {
        if (const Object* piece = OmComponent[i].Get()) assembledLocal_[i] = piece->LocalPosition.X;
    }
    CoverScreen();
    fit_ = FitOfCanvas();
    // The scene holds the halves closed, and CoverScreen keeps them so; the closed X is therefore
    // read from where they stand, and the open X lies one travel further out.
    if (Object* left = cL.Get()) CloseXL = left->WorldPosition().X;
    if (Object* right = cR.Get()) CloseXR = right->WorldPosition().X;
    const float travel = Travel();
    OpenXL = CloseXL - travel;
    OpenXR = CloseXR + travel;
    // Lets a waiting CurtainOpener go on and makes OnScreenChanged take effect. Nothing is awaited
    // between here and the end, so no other routine sees the halves before they are moved.
    positionsKnown_ = true;
    if (Open) {
        MoveX(cL.Get(), OpenXL - CloseXL);
        MoveX(cR.Get(), OpenXR - CloseXR);
    }
}

Routine Curtain::CurtainCloser() {
    ButtonBlocker(false);
    Core::CurtainInProgress = true;
    // From the open curtain this is 0; a close that takes over goes on from where the halves are.
    Phase = StepsAlreadyClosed();
    AudioSource* music = Music.Get();
    if (music != nullptr && Phase == 0) music->SetVolume(Core::MusicVolume);
    PlayCurtainSound(1.2f, 1.4f);
    // The next level's files are asked for now: where they come from a server, they arrive
    // while the curtain closes.
    if (NextSceneName == "Gameplay") LevelFilesReady();

    const int steps = Steps();
    StepClock clock;
    while (Phase < steps) {
        for (const int due = StepsDue(clock); Phase < due;) {
            ++Phase;
            MoveX(cL.Get(), (CloseXL - OpenXL) / static_cast<float>(steps));
            MoveX(cR.Get(), (CloseXR - OpenXR) / static_cast<float>(steps));
            LogoMoverClose();
            if ((music = Music.Get()) != nullptr) {
                // One step short of silence: after the last step a trace of the music stays.
                float volume = music->Volume;
                if (volume < kSilentVolume) volume = 0;
                volume -= Core::MusicVolume / static_cast<float>(steps + 1);
                if (volume < kSilentVolume) volume = 0;
                music->SetVolume(volume);
            }
        }
        co_await EndOfFrame();
    }

    if ((music = Music.Get()) != nullptr) Core::MusicPlayProgress = music->GetTime();
    co_await Seconds(0.2);

    if (NextSceneName == "Quit") {
        GetEngine().Quit();
    } else if (NextSceneName == "Menu") {
        if (auto* gameplay = Find<Gameplay>(GameplayScript, "Gameplay", "GameplayScript")) gameplay->ExitGameplay();
        if (auto* menu = Find<Menu>(MenuScript, "Menu", "MenuScript")) menu->ComeBack();
    } else if (NextSceneName == "Gameplay") {
        if (auto* gameplay = Find<Gameplay>(GameplayScript, "Gameplay", "GameplayScript")) gameplay->ExitGameplay();
        co_await Seconds(0.2);
        // The curtain stays closed until the level's files are in (or known to be missing).
        while (!LevelFilesReady()) co_await NextFrame();
        // Looked up again: the play screen may have gone meanwhile.
        if (auto* gameplay = Find<Gameplay>(GameplayScript, "Gameplay", "GameplayScript")) gameplay->StartGameplay();
    }

    co_await Seconds(0.2);
    LogoStarter();
    co_await Seconds(0.1);
    OpenCurtains();
}

Routine Curtain::CurtainOpener() {
    co_await Seconds(0.1);
    // The first opening may come before the screen has been measured: the open X must be known
    // before the halves move.
    while (!positionsKnown_) co_await NextFrame();

    ButtonBlocker(false);
    Core::CurtainInProgress = true;
    co_await Seconds(0.1);

    if (Core::CurtainAdShow && !Core::NoAds) {
        co_await Seconds(0.1);
        if (AdsController* ads = AdsController::instance) ads->ShowInterstitial();
        co_await Seconds(2);
    }

    Phase = 0;
    if (AudioSource* music = Music.Get()) {
        music->SetTime(Core::MusicPlayProgress);
        music->SetVolume(0);
        ISettingsStore& settings = GetEngine().Settings();
        bool play = false;
        if (!settings.Has(keys::Music)) {
            settings.SetInt(keys::Music, 1);
            play = true;
        } else {
            play = settings.GetInt(keys::Music, 0) == 1;
        }
        // Playing a source that already plays would restart it from the beginning.
        if (play && !music->IsPlaying()) music->Play();
    }
    PlayCurtainSound(0.8f, 1.2f);

    const int steps = Steps();
    StepClock clock;
    while (Phase < steps) {
        for (const int due = StepsDue(clock); Phase < due;) {
            ++Phase;
            MoveX(cL.Get(), -(CloseXL - OpenXL) / static_cast<float>(steps));
            MoveX(cR.Get(), -(CloseXR - OpenXR) / static_cast<float>(steps));
            LogoMoverOpen();
            if (AudioSource* music = Music.Get())
                music->SetVolume(music->Volume + Core::MusicVolume / static_cast<float>(steps));
        }
        co_await EndOfFrame();
    }

    Core::TroubleCounter = Core::TroubleCounterSart;
    Core::AchivesTimer = 0;
    Core::AchivesTimerSumm = 0;
    LogoRepainter();
    Core::CurtainInProgress = false;
    ButtonBlocker(true);
}

void Curtain::ButtonBlocker(bool Block) {
    for (const Ref<Button>& ref : ButtonForBan) {
        if (Button* button = ref.Get()) button->Interactable = Block;
    }

    Object* canvas = CanvasMenu.Get();
    auto* panel = ComponentOf<tandrel::PanelLevels>(PanelLevels);
    if (canvas != nullptr && canvas->ActiveSelf() && panel != nullptr) {
        // Never two updaters at once: a start always replaces the one that runs.
        panel->StopRoutine("PanelLevelsUpdater");
        if (Block && panel->GetObject().ActiveInHierarchy()) panel->StartRoutine("PanelLevelsUpdater");
    }

    auto* menu = ComponentOf<Menu>(MenuScript);
    if (menu == nullptr) return;
    for (const Ref<Object>& tile : menu->PS) {
        if (auto* photo = ComponentAt<PhotoForLevelsManager>(tile, "Script")) photo->PictureButtonActive(Block);
    }
}

// Takes the present place of each piece as its assembled place and draws a side for it. The finish
// lies one travel to that side, but the opening moves the piece the other way: with a start of 540
// and a travel of 648, a finish of -108 makes the piece leave to 1188, and the closing brings it
// back to 540.
void Curtain::LogoStarter() {
    OmComponentStartX.assign(kLogoPieces, 0);
    OmComponentFinishX.assign(kLogoPieces, 0);
    OmLeft.assign(kLogoPieces, false);
    const float travel = Travel();
    for (size_t i = 0; i < kLogoPieces; ++i) {
        Object* piece = i < OmComponent.size() ? OmComponent[i].Get() : nullptr;
        // A missing piece still gets an entry, with 0 as its start, so the three lists keep one
        // index per piece.
        const float startX = piece != nullptr ? piece->WorldPosition().X : 0;
        OmComponentStartX[i] = startX;
        if (GetEngine().RandomInt(-1, 1) == -1) {
            OmLeft[i] = true;
            OmComponentFinishX[i] = startX - travel;
        } else {
            OmLeft[i] = false;
            OmComponentFinishX[i] = startX + travel;
        }
    }
}

void Curtain::LogoMoverClose() {
    const auto steps = static_cast<float>(Steps());
    for (size_t i = 0; i < kLogoPieces && i < OmComponent.size() && i < OmComponentStartX.size(); ++i) {
        // Moves by start to finish, which brings a piece that was opened back to its start. It
        // must be called as often as LogoMoverOpen was, or the logo doesn't come together.
        MoveX(OmComponent[i].Get(), (OmComponentFinishX[i] - OmComponentStartX[i]) / steps);
    }
}

// The exact opposite of LogoMoverClose: Steps() calls carry each piece a full travel away from its
// start, on the side opposite its finish.
void Curtain::LogoMoverOpen() {
    const auto steps = static_cast<float>(Steps());
    for (size_t i = 0; i < kLogoPieces && i < OmComponent.size() && i < OmComponentStartX.size(); ++i) {
        MoveX(OmComponent[i].Get(), (OmComponentStartX[i] - OmComponentFinishX[i]) / steps);
    }
}

void Curtain::LogoRepainter() {
    Engine& engine = GetEngine();
    for (size_t i = 0; i < kLogoPieces && i < OmComponentImg.size(); ++i) {
        auto* image = ComponentOf<Image>(OmComponentImg[i]);
        if (image == nullptr) continue;
        const float r = engine.RandomFloat(0.5f, 1);
        const float g = engine.RandomFloat(0.5f, 1);
        const float b = engine.RandomFloat(0.5f, 1);
        image->Color = {r, g, b, 1};
    }
}

}  // namespace tandrel
