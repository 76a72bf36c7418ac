// Gameplay: the victory sequence's visible pieces. The pace of the level grades it into one
// of five badges; a badge spares the player the next interstitial, a very fast win shows an
// emoji and, from level 16 on, offers to rate the game.
#include "engine/engine.h"
#include "engine/widgets/animation.h"
#include "engine/widgets/audio_source.h"
#include "engine/widgets/text.h"
#include "play/emoji.h"
#include "play/gameplay.h"
#include "state/core.h"
#include "state/game_config.h"

namespace tandrel {
namespace {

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

void Gameplay::VictoryShow() {
    Object* panel = PanelWin.Get();
    if (panel == nullptr) return;
    panel->SetActive(true);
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
}

void Gameplay::ShowAchive() {
    Engine& engine = GetEngine();
    const Grade grade = GradeOf(Core::AchivesTimerSumm);
    if (grade.EmojiDue) {
        if (Object* emoji = Emoji.Get()) {
            emoji->SetActive(true);
            if (auto* component = emoji->GetComponent<tandrel::Emoji>()) component->Start();
        }
    }
    Invoke("ShowStamp", 1.0);
    if (grade.Badge >= 0 && static_cast<size_t>(grade.Badge) < Achives.size()) {
        if (Object* badge = Achives[static_cast<size_t>(grade.Badge)].Get()) {
            badge->SetActive(true);
            if (Core::SoundsEnable) {
                if (auto* sound = badge->GetComponent<AudioSource>()) sound->Play();
            }
            badge->LocalRotation += engine.RandomFloat(-10, 10);
        }
    }
    if (grade.RateOfferDue) {
        SetActiveIfPresent(ButtonAchiveRate, !engine.Settings().Has(keys::Rate) && Core::CurrentPictureNumber >= 16);
    }
    Core::CurtainAdShow = grade.Badge < 0;
}

void Gameplay::ShowStamp() {
    Object* stamp = StampCompleted.Get();
    if (stamp == nullptr) return;
    stamp->LocalRotation += static_cast<float>(GetEngine().RandomInt(-30, 30));
    stamp->SetActive(true);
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
