// The play screen's zoom button: ten-step zoom animations of both pictures and the button's faces.
#include <gtest/gtest.h>

#include "engine/widgets/button.h"
#include "play/gameplay.h"
#include "state/core.h"

#include "play_aids_fixture.h"

namespace tandrel {
namespace {

TEST_F(PlayAids, ZoomButtonAnimatesInTenStepsAndSwapsTheFaces) {
    Object& level = MakeLevel(3);
    Gameplay& g = MakeGameplay(level);
    Core::MinZoom = 1;
    f.Frames(1);
    g.ZoomButton();
    EXPECT_FALSE(g.ButtonZoom->GetComponent<Button>()->Interactable);
    EXPECT_FLOAT_EQ(ScaleOf(level, kPictureA), 1.1f);  // the first step at once
    f.Frames(4);                                       // one step a frame: a 0.02 s wait ends at the next frame
    EXPECT_FLOAT_EQ(ScaleOf(level, kPictureA), 1.5f);
    f.Frames(6);
    EXPECT_NEAR(ScaleOf(level, kPictureA), 2.0f, 1e-5);
    EXPECT_NEAR(ScaleOf(level, kPictureB), 2.0f, 1e-5);
    EXPECT_FALSE(g.ButtonZoomImagePlus->ActiveSelf());
    EXPECT_TRUE(g.ButtonZoomImageMinus->ActiveSelf());
    EXPECT_TRUE(g.ButtonZoom->GetComponent<Button>()->Interactable);

    g.ZoomButton();  // minus face: back out
    f.Frames(10);
    EXPECT_NEAR(ScaleOf(level, kPictureA), 1.0f, 1e-5);
    EXPECT_TRUE(g.ButtonZoomImagePlus->ActiveSelf());
}

TEST_F(PlayAids, OnSlowFramesTheZoomTakesNoLongerAndEndsAtTheSameScale) {
    // At 30 frames per second the tenth step comes 9 frames (0.3 s) after the press.
    for (const double frame : {0.05, 0.1, 0.25}) {
        SCOPED_TRACE(frame);
        Object& level = MakeLevel(3);
        Gameplay& g = MakeGameplay(level);
        Core::MinZoom = 1;
        f.Frames(1);
        f.Host.SetFrameSeconds(frame);
        const double press = f.E->Time();
        g.ZoomButton();
        int frames = 0;
        while (ScaleOf(level, kPictureA) < 2.0f - 1e-4f && frames < 50) {
            f.Frames(1);
            ++frames;
        }
        EXPECT_LT(f.E->Time() - press, 0.3 + frame - 1e-9);
        EXPECT_GT(f.E->Time() - press, 0.3 - 1e-9);
        EXPECT_NEAR(ScaleOf(level, kPictureB), 2.0f, 1e-5);
        f.Host.SetFrameSeconds(0);
        f.Frames(1);
        EXPECT_TRUE(g.ButtonZoom->GetComponent<Button>()->Interactable);
        f.E->Destroy(level);
        f.Frames(1);
    }
}

TEST_F(PlayAids, ZoomAtABoundOnlySwapsTheFaces) {
    Object& level = MakeLevel(3);
    Gameplay& g = MakeGameplay(level);
    Core::MinZoom = 1;
    level.FindPath(kPictureA)->LocalScale = {2, 2, 1};  // a pinch got there first
    level.FindPath(kPictureB)->LocalScale = {2, 2, 1};
    f.Frames(1);
    g.ZoomButton();
    f.Frames(10);
    EXPECT_EQ(ScaleOf(level, kPictureA), 2.0f);
    EXPECT_TRUE(g.ButtonZoomImageMinus->ActiveSelf());
}

TEST_F(PlayAids, BothPicturesMoveByPictureAsStep) {
    Object& level = MakeLevel(3);
    Gameplay& g = MakeGameplay(level);
    level.FindPath(kPictureB)->LocalScale = {1.5f, 1.5f, 1};
    f.Frames(1);
    g.ZoomButton();
    f.Run(0.3);
    EXPECT_NEAR(ScaleOf(level, kPictureA), 2.0f, 1e-5);
    EXPECT_NEAR(ScaleOf(level, kPictureB), 2.5f, 1e-5);
}

}  // namespace
}  // namespace tandrel
