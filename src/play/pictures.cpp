#include "play/pictures.h"

#include <string>

#include "engine/engine.h"
#include "engine/object.h"
#include "engine/resources.h"
#include "engine/widgets/image.h"
#include "engine/widgets/scroll_rect.h"
#include "play/level_template_names.h"
#include "state/core.h"

namespace tandrel {

// ScrollCangeA and ScrollCangeB take the scroll position, which no file or delayed call can
// pass: Pictures subscribes them to its scroll views in C++.
const TypeInfo& Pictures::StaticType() {
    static const TypeInfo info = TypeBuilder<Pictures>("Pictures")
                                     .Field("PictureNumber", &Pictures::PictureNumber)
                                     .Field("ScrollA", &Pictures::ScrollA)
                                     .Field("ScrollB", &Pictures::ScrollB)
                                     .Field("DiffZoneA", &Pictures::DiffZoneA)
                                     .Field("DiffZoneB", &Pictures::DiffZoneB)
                                     .Field("PhotoA", &Pictures::PhotoA)
                                     .Field("PhotoB", &Pictures::PhotoB)
                                     .Field("MissClickMarkerPref", &Pictures::MissClickMarkerPref)
                                     .Field("ClickBlocker", &Pictures::ClickBlocker)
                                     .Field("BKG_color", &Pictures::BKG_color)
                                     .Field("ICO_color", &Pictures::ICO_color)
                                     .Field("ImageLine", &Pictures::ImageLine)
                                     .Field("PanelMissClick", &Pictures::PanelMissClick)
                                     .Method("ClickMissA", &Pictures::ClickMissA)
                                     .Method("ClickMissB", &Pictures::ClickMissB)
                                     .Method("TryAdShow", &Pictures::TryAdShow)
                                     .Build();
    return info;
}

void Pictures::OnStart() {
    Engine& engine = GetEngine();

    // The blocker was shown by the level start; hiding it opens the level to taps.
    Object* blocker = engine.FindWithTag(names::TagClickBlocker);
    ClickBlocker = RefTo(blocker);
    if (blocker != nullptr) blocker->SetActive(false);

    if (Object* root = GetObject().Parent()) {
        if (Object* placeholder = root->FindChild(level_template::kFrame)) engine.Destroy(*placeholder);
    }

    // Handles, not pointers: the scroll views may outlive this component by a frame.
    const Ref<Pictures> self = HandleAs<Pictures>();
    if (ScrollRect* a = ScrollA.Get()) {
        a->AddValueChangedListener([self](Vec2 v) {
            if (Pictures* p = self.Get()) p->ScrollCangeA(v);
        });
    }
    if (ScrollRect* b = ScrollB.Get()) {
        b->AddValueChangedListener([self](Vec2 v) {
            if (Pictures* p = self.Get()) p->ScrollCangeB(v);
        });
    }

    const std::string pathA = paths::PhotoA(PictureNumber);
    const std::shared_ptr<Picture> photoA = engine.Resources().LoadPicture(pathA);
    if (photoA != nullptr) {
        if (Image* image = ComponentOf<Image>(PhotoA)) {
            image->Picture = photoA;
            image->SetEnabled(true);
        }
    } else {
        engine.LogError("Ошибка при загрузке картинки " + pathA);
    }

    const std::string pathB = paths::PhotoB(PictureNumber);
    const std::shared_ptr<Picture> photoB = engine.Resources().LoadPicture(pathB);
    if (photoB != nullptr) {
        // Picture B on screen is photo A with the differences layer drawn over it.
        if (Image* image = ComponentOf<Image>(PhotoB)) image->Picture = photoA;
        if (Image* diffs = ComponentAt<Image>(PhotoB, level_template::kImageDiffs)) diffs->Picture = photoB;
    } else {
        engine.LogError("Ошибка при загрузке картинки " + pathB);
    }

    const Image* background = ComponentOf<Image>(BKG_color);
    const Image* icons = ComponentOf<Image>(ICO_color);
    if (icons != nullptr) {
        if (Image* line = ComponentOf<Image>(ImageLine)) line->Color = icons->Color;
    }
    if (background != nullptr) Core::BKG_color = background->Color;
    if (icons != nullptr) Core::ICO_color = icons->Color;
}

void Pictures::OnUpdate() {
    const Input& input = GetEngine().GetInput();
    if (input.TouchCount() > 0) touch = input.GetTouch(0);
}

// Each view follows the other; the echo of the follower carries the same position and stops
// there, and the guard keeps a half-applied move from bouncing back.
void Pictures::ScrollCangeA(Vec2 value) {
    if (syncing_) return;
    syncing_ = true;
    if (ScrollRect* b = ScrollB.Get()) b->SetNormalizedPosition(value);
    syncing_ = false;
}

void Pictures::ScrollCangeB(Vec2 value) {
    if (syncing_) return;
    syncing_ = true;
    if (ScrollRect* a = ScrollA.Get()) a->SetNormalizedPosition(value);
    syncing_ = false;
}

void Pictures::ClickMissA() { ClickMiss(ScrollA, PhotoA); }

void Pictures::ClickMissB() { ClickMiss(ScrollB, PhotoB); }

void Pictures::ClickMiss(const Ref<ScrollRect>& scroll, const Ref<Object>& tapped) {
    // After the win, during a pinch and just after a two-finger touch a tap is no miss.
    if (Core::Win) return;
    if (const ScrollRect* view = scroll.Get(); view != nullptr && !view->Enabled()) return;
    if (Core::ZoomTimer > 0) return;

    Core::AchivesTimerSumm = (Core::AchivesTimerSumm + 35) / 2;
    SetActiveIfPresent(ClickBlocker, true);

    Engine& engine = GetEngine();
    Object* photoA = PhotoA.Get();
    Object* photoB = PhotoB.Get();
    if (MissClickMarkerPref && photoA != nullptr && photoB != nullptr) {
        Object* markerA = engine.Instantiate(*MissClickMarkerPref, photoA);
        Object* markerB = engine.Instantiate(*MissClickMarkerPref, photoB);
        Object* atFinger = tapped.Get() == photoA ? markerA : markerB;
        Object* copy = atFinger == markerA ? markerB : markerA;
        if (atFinger != nullptr && copy != nullptr) {
            // The touch of this very frame: a finger that went down and up since the last frame
            // has not been remembered by the update yet, which comes after the click.
            const Input& input = engine.GetInput();
            if (input.TouchCount() > 0) touch = input.GetTouch(0);
            const Vec2 at = input.TouchCount() > 0 ? touch.Position : input.PointerPosition();
            atFinger->SetWorldPosition({at.X, at.Y, 0});
            copy->LocalPosition = atFinger->LocalPosition;
        }
    }
    TryAdShow();
}

void Pictures::TryAdShow() {
    // Players who have won fewer than six levels are never penalised.
    if (Core::NoAds || Core::LastPictureNumber < 6) return;
    Core::AdsPenaltyCounter += 1;
    if (Core::AdsPenaltyCounter < 3) return;
    Core::AdsPenaltyCounter = 0;
    SetActiveIfPresent(PanelMissClick, true);
}

}  // namespace tandrel
