// Gameplay: hints. The help button points at the lowest-numbered difference not found yet, on
// both pictures, for 10 seconds; it is paid for by a rewarded ad unless ads are off. Its glyph
// shows whether a rewarded ad is ready.
#include <limits>
#include <string>

#include "engine/engine.h"
#include "engine/resources.h"
#include "engine/widgets/audio_source.h"
#include "engine/widgets/image.h"
#include "play/gameplay.h"
#include "play/level_template_names.h"
#include "play/pictures.h"
#include "services/ads_controller.h"
#include "state/core.h"

namespace tandrel {
namespace {

constexpr double kPointerLife = 10;

Object* PlacePointer(Engine& engine, const Template& pointer, Object& picture, const Ref<Object>& zone,
                     bool withSound) {
    Object* made = engine.Instantiate(pointer, &picture);
    if (made == nullptr) return nullptr;
    if (const Object* z = zone.Get()) made->SetWorldPosition(z->WorldPosition());
    if (auto* image = made->GetComponent<Image>()) image->Color = Core::ButtonIconColor;
    if (withSound && Core::SoundsEnable) {
        if (auto* sound = made->GetComponent<AudioSource>()) sound->Play();
    }
    engine.Destroy(*made, kPointerLife);
    return made;
}

}  // namespace

bool Gameplay::LevelInPlay(const Ref<Object>& level) const {
    return level.Get() != nullptr && PictureScene == level && !Core::Win && !Core::CurtainInProgress;
}

void Gameplay::ShowRewardAd() {
    // Once the level is over (won, or left behind a closing curtain) help is no longer given:
    // not even an ad is asked for.
    const Ref<Object> level = PictureScene;
    if (!LevelInPlay(level)) return;
    if (Core::NoAds) {
        Helper();
        return;
    }
    if (AdsController::instance == nullptr) return;
    // The hint comes only if the same level is still being played when the ad completes.
    AdsController::instance->ShowRewarded([self = HandleAs<Gameplay>(), level] {
        if (Gameplay* g = self.Get(); g != nullptr && g->LevelInPlay(level)) g->RewardEarned(level);
    });
}

void Gameplay::RewardEarned(const Ref<Object>& level) {
    if (focused_) {
        Helper();
    } else {
        hintAfterAd_ = level;
    }
}

void Gameplay::OnFocus(bool gained) {
    focused_ = gained;
    if (!gained || !hintAfterAd_) return;
    const Ref<Object> level = *hintAfterAd_;
    hintAfterAd_.reset();
    if (LevelInPlay(level)) Helper();
}

void Gameplay::Helper() {
    CheckRewardLoverPlayer();
    Core::AdsPenaltyCounter = 0;
    Core::TroubleCounter = 2 * Core::TroubleCounterSart;

    const Pictures* pictures = LevelPictures();
    Object* pictureA = pictures != nullptr ? pictures->PhotoA.Get() : nullptr;
    Object* pictureB = pictures != nullptr ? pictures->PhotoB.Get() : nullptr;
    if (pictureA == nullptr || pictureB == nullptr) return;

    // The first zone whose marker is still clear: the lowest-numbered difference not found.
    int chosen = 0;
    for (int n = 1; n <= level_template::kZoneSlots && chosen == 0; ++n) {
        const auto at = static_cast<size_t>(n - 1);
        const auto* image = at < pictures->DiffZoneA.size() ? ComponentOf<Image>(pictures->DiffZoneA[at]) : nullptr;
        if (image != nullptr && image->Color.A == 0) chosen = n;
    }
    if (chosen == 0) return;  // every marker shows: only the counters change

    StartRoutine("ZoomOff");
    if (!DiffZonePointerPref) return;
    const auto slot = static_cast<size_t>(chosen - 1);
    const Ref<Object> zoneA = slot < pictures->DiffZoneA.size() ? pictures->DiffZoneA[slot] : Ref<Object>{};
    const Ref<Object> zoneB = slot < pictures->DiffZoneB.size() ? pictures->DiffZoneB[slot] : Ref<Object>{};
    PlacePointer(GetEngine(), *DiffZonePointerPref, *pictureA, zoneA, true);
    PlacePointer(GetEngine(), *DiffZonePointerPref, *pictureB, zoneB, false);
}

void Gameplay::CheckRewardLoverPlayer() {
    ISettingsStore& settings = GetEngine().Settings();
    if (!settings.Has(keys::RewardLover)) {
        settings.SetInt(keys::RewardLover, 1);
        return;
    }
    const int a = settings.GetInt(keys::RewardLover);
    if (IAnalyticsService* analytics = GetEngine().GetPlatform().Analytics) {
        if (a == 29) {
            analytics->LogEvent("RewardLover_30");
        } else if (a == 4) {
            analytics->LogEvent("RewardLover_05");
        }
    }
    // The count only grows: at the largest number it stays there, and a damaged negative count
    // starts again from the first hint.
    if (a < 1) {
        settings.SetInt(keys::RewardLover, 1);
    } else if (a < std::numeric_limits<int>::max()) {
        settings.SetInt(keys::RewardLover, a + 1);
    }
}

void Gameplay::PaintHelpGlyph() {
    if (auto* image = ComponentAt<Image>(ButtonHelp, "Image")) image->Color = HelpGlyph(helpReady_);
}

Routine Gameplay::HelpButtonChecker() {
    for (;;) {
        // Without ads help is free, so always there.
        helpReady_ = Core::NoAds || (AdsController::_manager != nullptr && AdsController::_manager->IsRewardedReady());
        PaintHelpGlyph();
        co_await Seconds(3);
    }
}

}  // namespace tandrel
