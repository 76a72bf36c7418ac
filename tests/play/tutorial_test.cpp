// The tutorial: the aids go away, the picture fades in and out, the aids come back.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/widgets/image.h"
#include "play/tutorial_02.h"

#include "play_aids_fixture.h"

namespace tandrel {
namespace {

TEST_F(PlayAids, TutorialHidesTheAidsFadesItsPictureAndGivesThemBack) {
    Object& help = f.E->CreateRoot("Help");
    help.SetTag("ButtonHelp");
    Object& zoom = f.E->CreateRoot("Zoom");
    zoom.SetTag("ButtonZoom");
    Object& tut = f.E->CreateRoot("Tutorial");
    auto& image = tut.AddComponent<Image>();
    image.Color = {0.5f, 0.6f, 0.7f, 1};
    tut.AddComponent<Tutorial_02>().WaitTimer = 2;
    f.Frames(1);
    EXPECT_FALSE(help.ActiveSelf());
    EXPECT_FALSE(zoom.ActiveSelf());
    EXPECT_EQ(image.Color.A, 0);
    f.Run(1.95);
    EXPECT_EQ(image.Color.A, 0);
    float highest = 0;
    for (int i = 0; i < 25; ++i) {  // the fade in: 0.0 .. 0.9, a step every 0.04 s (two frames)
        f.Frames(1);
        highest = std::max(highest, image.Color.A);
    }
    EXPECT_NEAR(highest, 0.9f, 1e-5);
    EXPECT_FLOAT_EQ(image.Color.R, 0.5f);
    f.Run(2);  // the pause and the fade out
    EXPECT_EQ(image.Color.A, 0);
    EXPECT_FALSE(help.ActiveSelf());
    f.Run(9.4);  // t = 14.2: the ten seconds after the fade are not over
    EXPECT_FALSE(help.ActiveSelf());
    f.Run(0.3);
    EXPECT_TRUE(help.ActiveSelf());
    EXPECT_TRUE(zoom.ActiveSelf());
}

TEST_F(PlayAids, TutorialWithoutAZoomButtonStillHandlesTheHelpButton) {
    Object& help = f.E->CreateRoot("Help");
    help.SetTag("ButtonHelp");
    Object& tut = f.E->CreateRoot("Tutorial");
    tut.AddComponent<Image>();
    tut.AddComponent<Tutorial_02>().WaitTimer = 0;
    f.Frames(1);
    EXPECT_FALSE(help.ActiveSelf());
    f.Run(12.5);
    EXPECT_TRUE(help.ActiveSelf());
}

}  // namespace
}  // namespace tandrel
