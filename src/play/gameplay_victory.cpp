// Gameplay: the victory sequence's visible pieces. The pace of the level grades it into one
// of five badges; a badge spares the player the next interstitial, a very fast win shows an
// emoji and, from level 16 on, offers to rate the game.
//
// The win comes in steps, counted from the last find: bubbles and the win panel after one
// second (the panel eases in over 0.3 s), then the badge lands with its chime and its caption,
// then the stamp with its thud, then the emoji of a fast win. Each piece waits for the panel:
// a sound of an object that is not shown is not heard.
#include <iterator>
#include <string>

#include "engine/engine.h"
#include "engine/object.h"
#include "engine/widgets/animation.h"
#include "engine/widgets/audio_source.h"
#include "engine/widgets/text.h"
#include "play/emoji.h"
#include "play/gameplay.h"
#include "state/core.h"
#include "state/game_config.h"

namespace tandrel {
namespace {

// When each piece of the win comes, in seconds after the last find (the panel: at 1 s).
constexpr double kBadgeAt = 1.4;
constexpr double kStampAt = 1.75;
constexpr double kEmojiAt = 2.05;

struct Grade {
    int Badge;  // index into Achives, or -1 for none
    bool EmojiDue;
    bool RateOfferDue;
};

// S = AchivesTimerSumm: 35 or more (or negative) earns nothing.
Grade GradeOf(int s) {
    if (s < 0 || s >= 35) return {-1, false, false};
    if (s >= 20) return {0, false, false};
    if (s >= 10) return {1, false, false};
    if (s >= 5) return {2, true, false};
    if (s >= 3) return {3, true, true};
    return {4, true, true};
}

}  // namespace

std::string Gameplay::AchiveCaption(int tier) {
    static const char* const kCaptions[] = {"Steady eyes", "Sharp eyes", "Eagle eyes", "Quick as a flash",
                                            "Lightning!"};
    if (tier < 0 || tier >= static_cast<int>(std::size(kCaptions))) return {};
    return kCaptions[tier];
}

void Gameplay::VictoryShow() {
    Object* panel = PanelWin.Get();
    if (panel == nullptr) return;
    panel->SetActive(true);
    // The last level's win: the game-complete offers come with the panel, over it.
    if (Core::CurrentPictureNumber > Core::AllLevelCount) ShowGameWinPanel();
    if (auto* jingle = panel->GetComponent<AudioSource>()) {
        jingle->SetPitch(GetEngine().RandomFloat(0.8f, 1.2f));
        if (Core::SoundsEnable) jingle->Play();
    }
    // One repeating call serves every later win: it goes on while the panel is hidden.
    if (!IsInvoking("ButtonNextAnim")) InvokeRepeating("ButtonNextAnim", 2.0, 0.2);
}

void Gameplay::ButtonNextAnim() {
    Object* next = ButtonNext.Get();
    if (next == nullptr) return;
    auto* label = next->GetComponentInChildren<Text>();  // active ones only
    if (label == nullptr) return;
    if (auto* animation = label->GetObject().GetComponent<Animation>()) animation->Play();
}

void Gameplay::ShowGameWinPanel() {
    SetActiveIfPresent(PanelGameWin, true);
    const bool rated = GetEngine().Settings().Has(keys::Rate);
    SetActiveIfPresent(ButtonRate, !rated);
    SetActiveIfPresent(ButtonNotRate, !rated);
    SetActiveIfPresent(ButtonOkRate, rated);
    // The game-complete panel says what was won: the win panel's "Level complete!" gives way,
    // and its own rate offer is the only one.
    if (Object* title = ObjectAt(PanelWin, "TextLevelDone")) title->SetActive(false);
    SetActiveIfPresent(ButtonAchiveRate, false);
}

void Gameplay::ShowAchive() {
    Engine& engine = GetEngine();
    const Grade grade = GradeOf(Core::AchivesTimerSumm);
    earnedBadge_ = grade.Badge >= 0 && static_cast<size_t>(grade.Badge) < Achives.size() ? grade.Badge : -1;
    Invoke("LandBadge", kBadgeAt);
    Invoke("ShowStamp", kStampAt);
    if (grade.EmojiDue) Invoke("ShowEmoji", kEmojiAt);
    // The last level's win has the game-complete panel's offer instead.
    const bool gameComplete = Core::CurrentPictureNumber > Core::AllLevelCount;
    if (grade.RateOfferDue && !gameComplete) {
        SetActiveIfPresent(ButtonAchiveRate, !engine.Settings().Has(keys::Rate) && Core::CurrentPictureNumber >= 16);
    }
    Core::CurtainAdShow = grade.Badge < 0;
}

void Gameplay::LandBadge() {
    const int tier = earnedBadge_;
    earnedBadge_ = -1;
    Object* badge =
        tier >= 0 && static_cast<size_t>(tier) < Achives.size() ? Achives[static_cast<size_t>(tier)].Get() : nullptr;
    if (badge == nullptr) return;
    badge->SetActive(true);  // its own animation lands it
    badge->LocalRotation += GetEngine().RandomFloat(-10, 10);
    if (Core::SoundsEnable) {
        if (auto* sound = badge->GetComponent<AudioSource>()) sound->Play();
    }
    if (Text* caption = TextAchive.Get()) {
        caption->SetText(AchiveCaption(tier));
        caption->GetObject().SetActive(true);
    }
}

void Gameplay::ShowStamp() {
    Object* stamp = StampCompleted.Get();
    if (stamp == nullptr) return;
    stamp->LocalRotation += static_cast<float>(GetEngine().RandomInt(-30, 30));
    stamp->SetActive(true);
    if (Core::SoundsEnable) {
        if (auto* sound = stamp->GetComponent<AudioSource>()) sound->Play();
    }
}

void Gameplay::ShowEmoji() {
    Object* emoji = Emoji.Get();
    if (emoji == nullptr) return;
    emoji->SetActive(true);
    if (auto* component = emoji->GetComponent<tandrel::Emoji>()) component->Start();
}

void Gameplay::ButtonRateGame1() {
    PlayClick();
    RateOnStorePage(GetEngine());
    Core::CurtainAdShow = false;
    CloseCurtains("Menu");
}

void Gameplay::ButtonRateGame2() {
    PlayClick();
    RateOnStorePage(GetEngine());
    Core::CurtainAdShow = false;
    CloseCurtains("Gameplay");
}

void Gameplay::ButtonNotRateGame() {
    PlayClick();
    CloseCurtains("Menu");
}

}  // namespace tandrel
