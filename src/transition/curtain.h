// The curtain: two halves and a nine-piece logo that close over the screen for every switch
// between menu and play, perform the switch their caller named ("Menu", "Gameplay", "Quit")
// while closed, and open again by themselves, fading the music down and back up. While it
// moves, its buttons and the reached level tiles are disabled and `Core::CurtainInProgress`
// is set. It also measures the screen for the whole game, and measures it again whenever the
// screen changes size (a window resized or made full screen, a device rotated): the halves and
// the logo are then placed for the new screen, wherever they are between open and closed.
#pragma once

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/routine.h"

namespace tandrel {

class AudioSource;
class Button;

class Curtain : public Component {
    TANDREL_COMPONENT(Curtain)
public:
    Ref<Object> cL;
    Ref<Object> cR;
    float CloseXL = 0;
    float CloseXR = 0;
    float OpenXL = 0;
    float OpenXR = 0;
    int Discretizator = 10;
    float OpenWidth = 35;
    int Phase = 0;
    bool Open = false;
    Ref<Object> MenuScript;
    Ref<Object> GameplayScript;
    Ref<Object> CanvasMenu;
    Ref<AudioSource> Music;
    std::string NextSceneName;
    std::vector<bool> OmLeft;
    std::vector<Ref<Object>> OmComponent;
    std::vector<Ref<Object>> OmComponentImg;
    std::vector<float> OmComponentStartX;
    std::vector<float> OmComponentFinishX;
    std::vector<Ref<Button>> ButtonForBan;
    Ref<Object> PanelLevels;

    static constexpr int kLogoPieces = 9;

    void OnStart() override;
    void OnScreenChanged() override;

    void OpenCurtains();
    // Virtual so that the play screen's tests can put a stand-in in the curtain's place.
    virtual void CloseCurtains(std::string NextScene);
    // `Block` true makes the buttons usable again; false disables them.
    void ButtonBlocker(bool Block);
    void LogoStarter();
    void LogoMoverOpen();
    void LogoMoverClose();
    void LogoRepainter();

    Routine Starter();
    Routine CurtainCloser();
    Routine CurtainOpener();

private:
    // How far a half and a logo piece travel: half the screen plus OpenWidth percent of it.
    [[nodiscard]] float Travel() const;
    // How many of the closing steps the halves have already made (0 when open, all when closed).
    [[nodiscard]] int StepsAlreadyClosed() const;
    [[nodiscard]] int Steps() const { return Discretizator > 0 ? Discretizator : 1; }
    // The steps of a movement follow the game clock: one per frame at the target frame rate,
    // and on a slower machine as many as the time since its first frame calls for, so the
    // curtain takes the same time whatever the frame rate.
    struct StepClock {
        int Calls = 0;     // the frames of the movement so far
        double Since = 0;  // when its first, then its second step was made
        int Base = 0;      // the phase after the second step
    };
    [[nodiscard]] int StepsDue(StepClock& clock) const;
    // The `T` (named `type` in the error line) on the object of the field `field`, or nullptr
    // and an error line.
    template <class T>
    [[nodiscard]] T* Find(const Ref<Object>& holder, const char* type, const char* field);
    void PlayCurtainSound(float minPitch, float maxPitch);
    // Asks for the next level's files; true once they can be loaded (or when there is no play
    // screen to start).
    bool LevelFilesReady();
    static void MoveX(Object* object, float dx);
    static void SetX(Object* object, float x);
    // Grows a half so that, closed, it covers its side of the screen (very wide or very tall
    // screens), keeping its inner edge where the scene put it, and puts it at its closed place.
    void CoverScreen();

    // The scene's closed places, in canvas units: the halves, and the assembled logo pieces.
    float closedLocalL_ = 0;
    float closedLocalR_ = 0;
    std::vector<float> assembledLocal_;
    Vec2 halfSizeL_;  // the halves' sizes in the scene: never made smaller
    Vec2 halfSizeR_;

    bool positionsKnown_ = false;

    // Where the curtain's canvas stood when the places were measured: its centre and its
    // pixels per unit. A new screen refits the canvas first; this turns the new pixels back.
    struct CanvasFit {
        float CentreX = 0;
        float Scale = 0;
    };
    [[nodiscard]] CanvasFit FitOfCanvas() const;
    CanvasFit fit_;
};

}  // namespace tandrel
