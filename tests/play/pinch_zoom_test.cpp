// Pinch zoom: two fingers scale both pictures between the level's scale and the maximum,
// pause the scroll views and guard misses.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/widgets/scroll_rect.h"
#include "play/pinch_zoom.h"
#include "state/core.h"

#include "play_aids_fixture.h"

namespace tandrel {
namespace {

// Plays two simulated fingers over a three-zone level and checks what PinchZoom does to the
// pictures, the scroll views and the miss guard in Core::ZoomTimer. The constructor wires the
// component to the tree and runs a frame so that it starts; TwoFingers then plays a whole gesture,
// a frame for each phase. The last test takes the plain fixture and leaves the component's handles
// unset.
class Pinch : public PlayAids {
protected:
    Pinch() : level(MakeLevel(3)) {
        auto& pinch = level.AddComponent<PinchZoom>();
        pinch.ZoomSpeed = 1;
        pinch.PhotoA = level.FindPath(kPictureA)->Handle();
        pinch.PhotoB = level.FindPath(kPictureB)->Handle();
        pinch.ScrollViewA = level.FindChild("ScrollViewA")->Handle();
        pinch.ScrollViewB = level.FindChild("ScrollViewB")->Handle();
        f.Frames(1);  // PinchZoom starts: MinZoom = 1
    }
    // Two fingers `from` px apart about (500, 1000), then `to` px apart in the next frame.
    void TwoFingers(float from, float to) {
        // The zoom comes from the change in distance between two frames, so Down and Move need a
        // frame each. Lifting both fingers at the end lets a test call this again. For (200, 400)
        // the fingers go from x = 400 and 600 to x = 300 and 700.
        auto& in = f.E->GetInput();
        in.QueueTouch(PointerEvent::Kind::Down, 0, {500 - from / 2, 1000});
        in.QueueTouch(PointerEvent::Kind::Down, 1, {500 + from / 2, 1000});
        f.Frames(1);
        in.QueueTouch(PointerEvent::Kind::Move, 0, {500 - to / 2, 1000});
        in.QueueTouch(PointerEvent::Kind::Move, 1, {500 + to / 2, 1000});
        f.Frames(1);
        in.QueueTouch(PointerEvent::Kind::Up, 0, {500 - to / 2, 1000});
        in.QueueTouch(PointerEvent::Kind::Up, 1, {500 + to / 2, 1000});
        f.Frames(1);
    }
    Object& level;
};

TEST_F(Pinch, SpreadingEnlargesBothPicturesByTheDistanceChange) {
    TwoFingers(200, 400);  // d = (200 - 400) / 1000 = -0.2
    EXPECT_FLOAT_EQ(ScaleOf(level, kPictureA), 1.2f);
    EXPECT_FLOAT_EQ(ScaleOf(level, kPictureB), 1.2f);
    EXPECT_FLOAT_EQ(level.FindPath(kPictureA)->LocalScale.Z, 1.0f);
}

TEST_F(Pinch, ClampsExactlyAtTheBounds) {
    // 2900 px more is a change of 2.9, far past the maximum; the result must equal the bound
    // itself, hence EXPECT_EQ.
    TwoFingers(100, 3000);
    EXPECT_EQ(ScaleOf(level, kPictureA), Core::MaxZoom);
    EXPECT_EQ(ScaleOf(level, kPictureB), Core::MaxZoom);
    TwoFingers(3000, 100);
    EXPECT_EQ(ScaleOf(level, kPictureA), Core::MinZoom);
    EXPECT_EQ(ScaleOf(level, kPictureB), 1.0f);
}

TEST_F(Pinch, OneOrThreeFingersChangeNothing) {
    auto& in = f.E->GetInput();
    for (int fingers : {1, 3}) {
        for (int i = 0; i < fingers; ++i) in.QueueTouch(PointerEvent::Kind::Down, i, {100.0f + 100 * i, 900});
        f.Frames(1);
        // Fingers 0 and 1 go from 100 to 300 px apart, so code that read just the first two of
        // three touches would zoom here.
        for (int i = 0; i < fingers; ++i) in.QueueTouch(PointerEvent::Kind::Move, i, {100.0f + 300 * i, 900});
        f.Frames(1);
        EXPECT_EQ(ScaleOf(level, kPictureA), 1.0f) << fingers;
        EXPECT_EQ(Core::ZoomTimer, 0) << fingers;
        EXPECT_TRUE(level.FindChild("ScrollViewA")->GetComponent<ScrollRect>()->Enabled()) << fingers;
        for (int i = 0; i < fingers; ++i) in.QueueTouch(PointerEvent::Kind::Up, i, {100.0f + 300 * i, 900});
        f.Frames(1);
    }
}

TEST_F(Pinch, PausesScrollingForPointFourSecondsAndGuardsMissesForAboutASecond) {
    f.Run(1.0);  // the guard's countdown has begun
    auto* a = level.FindChild("ScrollViewA")->GetComponent<ScrollRect>();
    auto* b = level.FindChild("ScrollViewB")->GetComponent<ScrollRect>();
    TwoFingers(200, 220);
    EXPECT_FALSE(a->Enabled());
    EXPECT_FALSE(b->Enabled());
    EXPECT_GT(Core::ZoomTimer, 0);
    // Past the 0.4 s pause but well inside the guard, which has to outlast it.
    f.Run(0.45);
    EXPECT_TRUE(a->Enabled());
    EXPECT_TRUE(b->Enabled());
    EXPECT_GT(Core::ZoomTimer, 0);
    f.Run(0.75);
    EXPECT_EQ(Core::ZoomTimer, 0);
}

TEST_F(Pinch, TheGuardCountsOnItsBeatFromTheLevelsStartAndThenRests) {
    auto* pinch = level.GetComponent<PinchZoom>();
    const double start = f.E->Time();  // PinchZoom started in this frame
    // Pinches before the first beat, between beats, and after a long still spell.
    for (double idle : {0.2, 1.33, 7.05}) {
        SCOPED_TRACE(idle);
        EXPECT_FALSE(pinch->IsInvoking("ZoomTimerCounter"));  // nothing to count: no wake-ups
        f.Run(idle);
        TwoFingers(200, 220);
        const double lastPinch = f.E->Time() - f.E->DeltaTime();  // the last two-finger frame
        // Beats fall a second after the start and then every tenth of a second; the first one
        // in or after the last two-finger frame counts, so the tenth brings the guard to zero.
        const double firstBeat = start + 1.0 + std::max(0.0, std::ceil((lastPinch - 1e-6 - start - 1.0) / 0.1)) * 0.1;
        const double zeroAt = firstBeat + 0.9;
        while (Core::ZoomTimer > 0 && f.E->Time() < zeroAt + 1) f.Frames(1);
        EXPECT_GE(f.E->Time() + 1e-6, zeroAt);
        EXPECT_LT(f.E->Time(), zeroAt + f.E->DeltaTime() + 1e-6);
        f.Frames(1);
        EXPECT_EQ(Core::ZoomTimer, 0);
    }
    EXPECT_FALSE(pinch->IsInvoking("ZoomTimerCounter"));
}

TEST_F(PlayAids, PinchWithoutItsPicturesDoesNothingButSaySo) {
    Object& level = MakeLevel(1);
    level.AddComponent<PinchZoom>();
    f.Frames(1);
    EXPECT_TRUE(f.LogHas("pinch zoom is off"));
    auto& in = f.E->GetInput();
    in.QueueTouch(PointerEvent::Kind::Down, 0, {0, 0});
    in.QueueTouch(PointerEvent::Kind::Down, 1, {100, 0});
    f.Frames(1);
    EXPECT_EQ(Core::ZoomTimer, 0);
}

}  // namespace
}  // namespace tandrel
