// The main menu: Play (continue at the furthest level reached, or a random level once every
// level is won), Quit, the music and sound switches, the privacy policy and the like button;
// it builds the level picker at start and shows itself again after every level. The hidden
// debug panel (reset, set the level reached, ads on or off) belongs to it too.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/routine.h"
#include "platform/whole_number.h"  // the debug panel's level entry is read by its rule

namespace tandrel {

class AudioSource;
class Template;
class Text;

class Menu : public Component {
    TANDREL_COMPONENT(Menu)
public:
    Ref<Object> CanvasMenu;
    Ref<Object> CanvasGameplay;
    Ref<Object> PanelGameWin;
    Ref<Object> PanelLevels;
    // The level tiles, index = picture number; built at menu start.
    std::vector<Ref<Object>> PS;
    Ref<Object> ButtonPlay;
    Ref<Object> ButtonQuit;
    Ref<Object> ButtonPolicy;
    Ref<Object> ButtonMusic;
    Ref<Object> ButtonSound;
    Ref<Object> ButtonLikeGame;
    // The language button (its label the language now, in its own name) and the list it opens,
    // one button per language, Language0.. in the order of Languages().
    Ref<Object> ButtonLanguage;
    Ref<Object> PanelLanguages;
    Ref<Object> PanelBackground;
    Ref<Object> PanelUp;
    Ref<Object> PanelBottom;
    Ref<Object> Curtains;
    Ref<Text> VersionText;
    Ref<Text> ArtCredit;  // who drew the pictures' objects, under the menu's buttons
    Ref<AudioSource> Music;
    Ref<Object> DebugHiddenPanel;
    Ref<Text> DebugLevelText;
    Ref<Object> DebugLevelTextIF;
    // The panel's line that says why a level entry was refused.
    Ref<Text> DebugMessage;
    Ref<Object> AnalyticsObject;
    Ref<AudioSource> AudioClickSound;
    std::shared_ptr<const Template> PictureForLevelsMngPref;
    Ref<Object> LevelsMngPanel;
    Ref<Object> PanelLevelsManager;
    // The picker's grid: the fewest columns (a portrait screen's; landscape adds what its width
    // holds) and a cell's size. scenes/Menu.json sets all three to these same values.
    int Columns = 4;
    int ItemW = 250;
    int ItemH = 250;

    void OnCreate() override;
    void OnStart() override;

    void Play();
    void Play2();
    void Quit();
    void ButtonMusicPress();
    void ButtonSoundPress();
    void PrivacyPolicyShow();
    void ComeBack();
    void OpenCurtains();
    void CloseCurtains(std::string NS);

    // Opens the language list, or closes it when it is open.
    void LanguageListShow();
    // The language at that place of Languages(): applied at once and stored; the list closes.
    void LanguageChoose(int index);

    void DebugShowHiddenPanel();
    void DebugResetGame();
    void DebugLevelsWin();
    void DebugNoAds();
    // Called by name 1.5 s after a debug action.
    void BackToMenu();

    Routine ButtonPlayAnim();
    Routine LoadLevelsManagerPictures();

    // The grid's layout values, never below 1 (a zero would divide by zero). The picker has
    // `Columns` columns, more where a landscape screen gives it the width.
    [[nodiscard]] int GridColumns() const;
    [[nodiscard]] int GridItemH() const { return ItemH > 0 ? ItemH : 1; }

    // The screen changed size: the menu is laid out again (menu_layout.cpp).
    void OnScreenChanged() override;
    // Lays the menu out for the screen as it is: portrait as the scene has it; landscape with
    // the buttons beside the picker. Puts the tiles on the grid, keeping the first row in view.
    void LayOutScreen();

private:
    // Puts every tile of PS at its cell and sizes the grid.
    void PlaceTiles();
    // Puts the bottom panel's buttons and the language list at their places for the language's
    // direction: as the scene has them, or mirrored.
    void MirrorForLanguage();
    void ButtonLikeGameShower();
    void Colorize();
    // The language button's label and the list's names (menu_languages.cpp).
    void LabelLanguages();
    void Click();
    void SetSwitchIcons(const Ref<Object>& button, bool on);
    void AfterDebugAction();
    // The reset asks once more before it wipes the progress: armed by its first tap, until the
    // panel closes or another action is chosen. The button's label says so while armed.
    void ArmDebugReset(bool armed);
    void DebugNote(const std::string& text);

    int DebugSecretClickCount = 0;
    bool debugResetArmed_ = false;
    std::optional<std::string> debugResetLabel_;  // the scene's label of the reset button
    bool sentToLoader_ = false;

    // The layout: the picker's columns now, and the scene's own places, to go back to.
    int layoutColumns_ = 0;
    bool sceneLayoutKept_ = false;
    Vec2 bottomAnchor_;
    Vec2 bottomPivot_;
    Vec3 bottomPosition_;
    std::optional<Margins> pickerStretch_;
    // The scene's X of every button of the bottom panel and of the language list, mirrored in
    // a right-to-left language.
    std::vector<std::pair<Ref<Object>, float>> mirroredX_;
    bool headerKept_ = false;
    Vec3 headerPosition_;
    Vec2 headerSize_;
};

}  // namespace tandrel
