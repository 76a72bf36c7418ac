// The game state: one set of game-wide values shared by every component, alive for the whole
// run and across scene loads, never saved as a whole. Components read and write the fields
// directly; everything happens on the main loop, so nothing is locked.
#pragma once

#include <optional>
#include <string>

#include "engine/math.h"
#include "platform/settings_store.h"

namespace tandrel {

class Core {
public:
    Core() = delete;

    static inline bool StartApp = false;
    static inline std::string OS;
    static inline int AllLevelCount = 747;
    static inline int AllEmojiCount = 49;
    static inline bool NoAds = false;
    static inline bool Win = false;
    static inline bool SoundsEnable = false;
    static inline int StartDiffCount = 0;
    static inline int DiffCount = 0;
    static inline int CurrentPictureNumber = 0;
    static inline int LastPictureNumber = 0;
    static inline float MusicPlayProgress = 0;
    static inline float MusicVolume = 0.2f;
    static inline int AdsPenaltyCounter = 0;
    static inline int TroubleCounter = 0;
    static inline int TroubleCounterSart = 30;
    static inline float MaxZoom = 2.0f;
    static inline float MinZoom = 0;
    static inline int BubblesCount = 0;
    static inline int AchivesTimer = 0;
    static inline int AchivesTimerSumm = 0;
    static inline bool CurtainAdShow = false;
    static inline bool CurtainInProgress = false;
    static inline int ZoomTimer = 0;
    static inline int ScreenWidth = 0;
    static inline int ScreenHeight = 0;
    static inline Color BKG_color{0, 0, 0, 0};
    static inline Color ICO_color{0, 0, 0, 0};
    static inline Color BackgroundColor{0, 0, 0, 0};
    static inline Color ButtonColor{0, 0, 0, 0};
    static inline Color ButtonIconColor{0, 0, 0, 0};
    static inline Color Text1{0, 0, 0, 0};

    // Puts every field back to its initial value: a new process, for tests and the simulator.
    static void ResetForNewRun();
};

// The settings-store keys.
namespace keys {
inline constexpr const char* Progress = "Progress";
inline constexpr const char* Music = "Music";
inline constexpr const char* Sound = "Sound";
inline constexpr const char* NoAdsFlag = "na";
inline constexpr const char* Rate = "Rate";
inline constexpr const char* GameComplete = "GameComplete";
inline constexpr const char* RewardLover = "RewardLover";
inline constexpr const char* CCPAStatus = "CCPAStatus";
inline constexpr const char* RateValue = "He liked my game, I'm happy!";
}  // namespace keys

// "Progress" as the game uses it: the stored number held to 0 … AllLevelCount + 1, the furthest
// level a player can reach. A damaged store may hold any integer; whatever lies outside means
// nothing more than the nearest end (below 0: nothing won yet; above: every level won).
int StoredProgress(const ISettingsStore& settings);
// True when the stored "Progress" holds an integer outside what StoredProgress returns.
bool StoredProgressOutOfRange(const ISettingsStore& settings);

// The scenes and the tags and names the code looks up.
namespace names {
inline constexpr const char* SceneLoader = "Loader";
inline constexpr const char* SceneMenu = "Menu";
inline constexpr const char* TagGamePlayScript = "GamePlayScript";
inline constexpr const char* TagMenuScript = "MenuScript";
inline constexpr const char* TagClickBlocker = "ClickBlocker";
inline constexpr const char* TagAnchorY = "AnchorY";
inline constexpr const char* TagBubble = "Bubble";
inline constexpr const char* TagDiffZonePointer = "DiffZonePointer";
inline constexpr const char* TagButtonHelp = "ButtonHelp";
inline constexpr const char* TagButtonZoom = "ButtonZoom";
inline constexpr const char* TextBubblesCount = "TextBubblesCount";
inline constexpr const char* EventSystem = "EventSystem";
}  // namespace names

// Content paths. A picture number n is written as four decimal digits ("D4").
namespace paths {
std::string D4(int n);
std::string LevelTemplate(int n);  // "Pictures/Picture_NNNN"
std::string PhotoA(int n);         // "Photos/p_NNNNa"
std::string PhotoB(int n);         // "Photos/p_NNNNb"
std::string Thumbnail(int n);      // "Thumbs_128/p_NNNNa"
std::string Emoji(int k);          // "Emoji/KKKK"
}  // namespace paths

}  // namespace tandrel
