// The play-screen controller: starts a level from its template behind the closed curtain,
// scales and places it for the screen, counts its differences, nudges a stuck player towards
// the help button, counts the finds and declares the win, colours the play screen with the
// level's colours, and leaves the level through the curtain.
//
// It sits on the scene object tagged "GamePlayScript" of the "Menu" scene, which stays active
// while the gameplay canvas is hidden (the help readiness check runs for the scene's life).
//
// The operations are split by subject:
//   gameplay.cpp          level lifecycle, found counter and win, Back key, colour pass
//   gameplay_zoom.cpp     zoom button and its animations
//   gameplay_hints.cpp    hints, rewarded help, help readiness tint
//   gameplay_victory.cpp  win panel, badges, stamp, game-complete panel, rating
//   gameplay_layout.cpp   where the header, the bottom panel and the pictures go on the screen
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/routine.h"

namespace tandrel {

class Object;
class Template;
class Image;
class Pictures;
class Text;
class AudioSource;

class Gameplay : public Component {
    TANDREL_COMPONENT(Gameplay)
public:
    // Scene references, by the names the scene file uses.
    Ref<Object> ClickBlocker;                             // full-screen tap blocker, shown at level start
    Ref<Object> CanvasGameplay;                           // the gameplay canvas
    Ref<Object> CanvasMenu;                               // the menu canvas
    Ref<Object> TextBubblesCount;                         // label with the number of popped bubbles
    Ref<Object> BubbleGenerator;                          // carries the BubbleGenerator component
    std::vector<Ref<Object>> DiffIcon;                    // found counter, one icon per difference slot (5)
    std::vector<Ref<Object>> Achives;                     // achievement badges, slowest to fastest (5)
    Ref<Text> TextAchive;                                 // the caption under the badge: its tier's name
    Ref<Object> PictureScene;                             // the current level's instance; set here, not in the scene
    Ref<Object> PictureScenePanel;                        // parent of the level instance
    std::shared_ptr<const Template> DiffZonePointerPref;  // hint pointer
    Ref<Object> Emoji;                                    // emoji shown on a fast win
    Ref<Object> StampCompleted;                           // the completion stamp (button)
    Ref<Object> ButtonExit;                               // leave during play
    Ref<Object> ButtonExitWin;                            // leave after a win
    Ref<Object> ButtonHelp;                               // help; a child carries the nudge animation
    Ref<Image> ButtonHelpImage;                           // the help glyph; HelpGlyph(ready)
    Ref<Object> ButtonZoom;
    Ref<Object> ButtonZoomImagePlus;
    Ref<Object> ButtonZoomImageMinus;
    Ref<Object> ButtonRate;        // game-complete panel: rate
    Ref<Object> ButtonNotRate;     // game-complete panel: no thanks
    Ref<Object> ButtonOkRate;      // game-complete panel: already rated
    Ref<Object> ButtonAchiveRate;  // rate offer shown with the two best badges
    Ref<Object> PanelGameWin;      // shown when the last level is won
    Ref<Object> TextCongratulations;
    Ref<Object> PanelBackground;
    Ref<Object> PanelBottom;           // placed at level start from the "AnchorY" object
    Ref<Object> PanelWin;              // victory panel, with its jingle
    Ref<Object> ButtonNext;            // on to the next level
    Ref<Text> TextLevelNumber;         // "n/748"
    Ref<Object> PanelPictures;         // frame of the picture pair
    Ref<Object> Curtains;              // carries the Curtain component
    float ScaleCoefInternal = 1;       // divisor of the level scale on screens up to 1.77 : 1
    Ref<Object> AnalyticsObject;       // carries the AnalyticsReporter
    Ref<AudioSource> AudioClickSound;  // click sound of the buttons

    // Level lifecycle (gameplay.cpp). The curtain calls these two; virtual so that the menu's
    // and the curtain's tests can put a stand-in in the play screen's place.
    virtual void StartGameplay();
    virtual void ExitGameplay();
    void SceneLoader();
    // The Pictures of the level in play (on the level's child Script), nullptr between levels:
    // the level's photos, scroll views and zones are reached through it.
    [[nodiscard]] Pictures* LevelPictures() const;
    // Whether the files of the level about to start (its template and photos) can be loaded
    // now; a browser page fetches them from the first ask on, while the curtain closes.
    bool LevelFilesReady();
    void PlayNext();
    void BackToMenuWin();
    void BackToMenu();
    void CloseCurtains(const std::string& NS);
    Routine SceneStarter();
    Routine TroubleCounterDown();

    // Found counter and win (gameplay.cpp).
    void DiffCountVizualizator();

    // Play-screen colour pass, called by name 0.1 s after a level is created (gameplay.cpp).
    void AdaptiveColorizer();

    // Zoom (gameplay_zoom.cpp).
    void ZoomButton();
    Routine ZoomOn();
    Routine ZoomOff();
    void TutorialZoomNeutralizatorOff();

    // Hints and rewarded help (gameplay_hints.cpp).
    void ShowRewardAd();
    // Whether `level` is the level on the screen and still being played: not won, no curtain
    // moving over it.
    [[nodiscard]] bool LevelInPlay(const Ref<Object>& level) const;
    void Helper();
    void CheckRewardLoverPlayer();
    Routine HelpButtonChecker();
    // The help glyph's colour on its button: clear when help can be had, faded when not.
    [[nodiscard]] static Color HelpGlyph(bool ready);

    // Victory, achievements and rating (gameplay_victory.cpp).
    void VictoryShow();
    void ButtonNextAnim();
    void ShowGameWinPanel();
    void ShowAchive();
    void LandBadge();
    void ShowStamp();
    void ShowEmoji();
    // The caption of badge `tier` (0, the slowest, to 4), "" for any other.
    static std::string AchiveCaption(int tier);
    void ButtonRateGame1();
    void ButtonRateGame2();
    void ButtonNotRateGame();

    void OnStart() override;
    void OnUpdate() override;
    // The screen changed size: the play screen and the level in play are laid out again.
    void OnScreenChanged() override;
    // A full-screen ad takes the focus while it shows: a hint it paid for waits for it to close.
    void OnFocus(bool gained) override;

    // Lays the play screen out for the screen as it is now (gameplay_layout.cpp): the header,
    // the bottom panel, and the level's two pictures between them.
    void LayOutScreen();

private:
    // Plays the click sound when sound effects are on.
    void PlayClick();
    // Sets a button's interactable flag on the object, if it has one.
    static void SetButton(const Ref<Object>& object, bool interactable);
    // The level whose template is missing or broken counts as won; the next one starts.
    void SkipMissingLevel(const std::string& path);

    // The help glyph as help is now: ready or not.
    void PaintHelpGlyph();
    // The rewarded ad paid for a hint on `level`: the pointers show now, or once the ad has
    // closed if it still covers the game, so that the player sees their whole 10 s.
    void RewardEarned(const Ref<Object>& level);

    // Whether help can be had: a rewarded ad is ready, or ads are off.
    bool helpReady_ = false;
    // Whether the game has the focus (a full-screen ad takes it away), and the level of a hint
    // paid for while it had not.
    bool focused_ = true;
    std::optional<Ref<Object>> hintAfterAd_;

    // Levels skipped one after another because their template was missing or broken; reset by
    // every level that loads.
    int skippedInARow_ = 0;
    // The badge the last win earned, landing once the win panel shows (-1: none).
    int earnedBadge_ = -1;
    // The prefabs the level in play makes its explosions and miss markers from, with their
    // pictures and sounds: every level names the same ones, so holding them here keeps them
    // loaded when the store releases the last level's photos, and the first find of the next
    // level plays a sound that is decoded already.
    std::vector<std::shared_ptr<const Template>> levelPrefabs_;
    std::vector<std::shared_ptr<Picture>> levelPhotos_;  // the last level's, kept until the next one
    // The scene's places of the buttons that landscape moves to the pictures' sides.
    std::optional<float> sceneExitX_;
    std::optional<float> sceneZoomX_;
    std::optional<float> sceneHelpX_;
    // The level label's width in the scene: a narrow screen narrows it, a wider one gives it back.
    std::optional<float> sceneLabelWidth_;
};

}  // namespace tandrel
