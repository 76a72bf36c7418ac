// Gameplay: the zoom button and its ten-step zoom animations. The zoomed objects are the
// level's two pictures, asked of the level's Pictures on every use.
#include <string>

#include "engine/engine.h"
#include "play/gameplay.h"
#include "play/level_template_names.h"
#include "play/pictures.h"
#include "state/core.h"

namespace tandrel {
namespace {

constexpr int kZoomSteps = 10;

// Picture A and picture B of the level in play; false when the level lacks them.
bool FindPictures(Gameplay& g, Object*& a, Object*& b) {
    const Pictures* pictures = g.LevelPictures();
    a = pictures != nullptr ? pictures->PhotoA.Get() : nullptr;
    b = pictures != nullptr ? pictures->PhotoB.Get() : nullptr;
    if (a != nullptr && b != nullptr) return true;
    if (g.PictureScene) {
        g.GetEngine().LogError("the level has no " + std::string(level_template::kPictureA) + " or " +
                               std::string(level_template::kPictureB) + ": zoom does nothing");
    }
    return false;
}

void SetFace(const Ref<Object>& plus, const Ref<Object>& minus, bool zoomedIn) {
    SetActiveIfPresent(plus, !zoomedIn);
    SetActiveIfPresent(minus, zoomedIn);
}

}  // namespace

void Gameplay::ZoomButton() {
    PlayClick();
    // The face decides, not the current scale.
    const Object* plus = ButtonZoomImagePlus.Get();
    StartRoutine(plus != nullptr && plus->ActiveSelf() ? "ZoomOn" : "ZoomOff");
}

Routine Gameplay::ZoomOn() {
    Object* a = nullptr;
    Object* b = nullptr;
    if (!FindPictures(*this, a, b)) co_return;
    SetButton(ButtonZoom, false);
    const float step = (Core::MaxZoom - a->LocalScale.X) / kZoomSteps;
    for (int i = 0; i < kZoomSteps; ++i) {
        if (!FindPictures(*this, a, b)) co_return;  // the level went meanwhile
        const float sa = a->LocalScale.X + step;
        const float sb = b->LocalScale.X + step;
        a->LocalScale = {sa, sa, 1};
        b->LocalScale = {sb, sb, 1};
        co_await Seconds(0.02);
    }
    SetFace(ButtonZoomImagePlus, ButtonZoomImageMinus, true);
    SetButton(ButtonZoom, true);
}

Routine Gameplay::ZoomOff() {
    Object* a = nullptr;
    Object* b = nullptr;
    if (!FindPictures(*this, a, b)) co_return;
    SetButton(ButtonZoom, false);
    const float step = (a->LocalScale.X - Core::MinZoom) / kZoomSteps;
    for (int i = 0; i < kZoomSteps; ++i) {
        if (!FindPictures(*this, a, b)) co_return;
        const float sa = a->LocalScale.X - step;
        const float sb = b->LocalScale.X - step;
        a->LocalScale = {sa, sa, 1};
        b->LocalScale = {sb, sb, 1};
        co_await Seconds(0.02);
    }
    SetFace(ButtonZoomImagePlus, ButtonZoomImageMinus, false);
    SetButton(ButtonZoom, true);
}

void Gameplay::TutorialZoomNeutralizatorOff() {
    SetActiveIfPresent(ButtonZoom, true);
    SetActiveIfPresent(ButtonHelp, true);
}

}  // namespace tandrel
