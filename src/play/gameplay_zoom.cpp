// Gameplay: the zoom button and its ten-step zoom animations. The zoomed objects are the
// level's two pictures, asked of the level's Pictures on every use.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/engine.h"
#include "play/gameplay.h"
#include "play/level_template_names.h"
#include "play/pictures.h"
#include "state/core.h"

namespace tandrel {
namespace {

constexpr int kZoomSteps = 10;
constexpr double kZoomWait = 0.02;  // between two steps, as the frame clock rounds it up

// The steps of a zoom done by game time `now` when its first step came at `start`: one per
// wait (a frame at 30 frames per second), and on a slower machine as many as the time calls
// for, so the zoom takes the same time whatever the frame rate.
int ZoomStepsDue(const Engine& engine, double start, int done) {
    const int rate = engine.TargetFrameRate() > 0 ? engine.TargetFrameRate() : 30;
    const double frames = std::max(1.0, std::ceil(kZoomWait * rate - 1e-6));
    const double period = frames / rate;
    const double byTime = std::ceil((engine.Time() - start) / period - 1e-3);
    return std::clamp(std::max(done + 1, 1 + static_cast<int>(std::min(byTime, 1.0 * kZoomSteps))), 1, kZoomSteps);
}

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
    const double start = GetEngine().Time();
    for (int i = 0; i < kZoomSteps;) {
        if (!FindPictures(*this, a, b)) co_return;  // the level went meanwhile
        for (const int due = ZoomStepsDue(GetEngine(), start, i); i < due; ++i) {
            const float sa = a->LocalScale.X + step;
            const float sb = b->LocalScale.X + step;
            a->LocalScale = {sa, sa, 1};
            b->LocalScale = {sb, sb, 1};
        }
        co_await Seconds(kZoomWait);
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
    const double start = GetEngine().Time();
    for (int i = 0; i < kZoomSteps;) {
        if (!FindPictures(*this, a, b)) co_return;
        for (const int due = ZoomStepsDue(GetEngine(), start, i); i < due; ++i) {
            const float sa = a->LocalScale.X - step;
            const float sb = b->LocalScale.X - step;
            a->LocalScale = {sa, sa, 1};
            b->LocalScale = {sb, sb, 1};
        }
        co_await Seconds(kZoomWait);
    }
    SetFace(ButtonZoomImagePlus, ButtonZoomImageMinus, false);
    SetButton(ButtonZoom, true);
}

void Gameplay::TutorialZoomNeutralizatorOff() {
    SetActiveIfPresent(ButtonZoom, true);
    SetActiveIfPresent(ButtonHelp, true);
}

}  // namespace tandrel
