// Where the play screen puts the pictures, the header and the bottom panel, on a table of
// screens: phones from 9:16 to 9:21, tablets, and landscape windows up to 32:9.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/ads.h"
#include "play/play_layout.h"

namespace tandrel {
namespace {

struct Screen {
    int Width;
    int Height;
};

const Screen kScreens[] = {{540, 960},   {720, 1280},  {1080, 1920}, {1080, 2340}, {1440, 3200}, {1536, 2048},
                           {1200, 1920}, {1280, 720},  {1920, 1080}, {2560, 1080}, {3840, 2160}, {1080, 2520},
                           {200, 200},   {7680, 4320}, {200, 4000},  {4000, 200}};

// The canvas the scene designs for: 1080 × 1920 fitted into the screen.
Vec2 CanvasUnits(Screen s) {
    const float scale = std::min(static_cast<float>(s.Width) / 1080, static_cast<float>(s.Height) / 1920);
    return {static_cast<float>(s.Width) / scale, static_cast<float>(s.Height) / scale};
}

// The menu asks for a banner on screens at least 1.34 times taller than wide.
bool HasBanner(Screen s) { return static_cast<float>(s.Height) / static_cast<float>(s.Width) >= 1.34f; }

PlayLayoutInput InputFor(Screen s, bool banner) {
    PlayLayoutInput in;
    in.Canvas = CanvasUnits(s);
    if (banner) in.BannerHeight = BannerHeightPixels(static_cast<float>(s.Height)) * in.Canvas.Y / s.Height;
    return in;
}

struct Box {
    float Left, Bottom, Right, Top;  // canvas units, origin bottom-left
};

Box PictureBox(const PlayLayoutInput& in, const PlayLayout& l, Vec2 centre) {
    const float cx = in.Canvas.X / 2 + l.PairCentre.X + centre.X * l.LevelScale;
    const float cy = in.Canvas.Y / 2 + l.PairCentre.Y + centre.Y * l.LevelScale;
    const float hw = in.Picture.X * l.LevelScale / 2;
    const float hh = in.Picture.Y * l.LevelScale / 2;
    return {cx - hw, cy - hh, cx + hw, cy + hh};
}

bool Overlap(Box a, Box b) {
    const float e = 1e-3f;
    return a.Left < b.Right - e && b.Left < a.Right - e && a.Bottom < b.Top - e && b.Bottom < a.Top - e;
}

TEST(PlayLayout, PicturesFillTheScreenAndNothingLiesOverThem) {
    for (const Screen s : kScreens) {
        for (const bool banner : {false, true}) {
            const std::string name =
                std::to_string(s.Width) + "x" + std::to_string(s.Height) + (banner ? " banner" : "");
            const PlayLayoutInput in = InputFor(s, banner);
            const PlayLayout l = LayOutPlay(in);
            ASSERT_TRUE(std::isfinite(l.LevelScale) && l.LevelScale > 0) << name;
            ASSERT_TRUE(l.BarScale >= kMinBarScale && l.BarScale <= 1) << name;
            EXPECT_EQ(l.Landscape, s.Width > s.Height) << name;

            const Box a = PictureBox(in, l, l.CentreA);
            const Box b = PictureBox(in, l, l.CentreB);
            const Box header{0, in.Canvas.Y - in.HeaderHeight * l.BarScale, in.Canvas.X, in.Canvas.Y};
            const Box bottom{0, 0, in.Canvas.X, in.BannerHeight + in.BottomPanelHeight * l.BarScale};
            for (const Box& p : {a, b}) {
                EXPECT_GE(p.Left, -1e-3f) << name;
                EXPECT_LE(p.Right, in.Canvas.X + 1e-3f) << name;
                EXPECT_FALSE(Overlap(p, header)) << name << ": the header covers a picture";
                EXPECT_FALSE(Overlap(p, bottom)) << name << ": the bottom panel or the banner covers a picture";
            }
            EXPECT_FALSE(Overlap(a, b)) << name;
            if (l.Landscape) {
                EXPECT_LT(a.Right, b.Left) << name << ": A stands left of B";
            } else {
                EXPECT_GT(a.Bottom, b.Top) << name << ": A stands above B";
            }

            // The sizes a player gets: on every portrait screen from 9:21 to 3:4 with the banner
            // the menu would show, each picture takes 85 % of the width; side by side at 16:9 and
            // wider, 40 %.
            const float share = (a.Right - a.Left) / in.Canvas.X;
            const float ratio = static_cast<float>(s.Height) / static_cast<float>(s.Width);
            if (banner == HasBanner(s) && ratio >= 4.0f / 3 - 1e-3f && ratio <= 21.0f / 9 + 1e-3f && !l.Landscape) {
                EXPECT_GE(share, kPortraitMinWidthShare - 1e-3f) << name;
            }
            if (l.Landscape && ratio <= 9.0f / 16 + 1e-3f && ratio >= 9.0f / 32) {
                EXPECT_GE(share, 0.40f) << name;
            }
        }
    }
}

TEST(PlayLayout, ATallPhoneKeepsTheBarsAsDesignedAndASquatTabletShrinksThem) {
    const PlayLayout phone = LayOutPlay(InputFor({1080, 2340}, true));
    EXPECT_FLOAT_EQ(phone.BarScale, 1);
    const PlayLayout tablet = LayOutPlay(InputFor({1536, 2048}, false));
    EXPECT_LT(tablet.BarScale, 1);
    EXPECT_GE(tablet.BarScale, kMinBarScale);
}

}  // namespace
}  // namespace tandrel
