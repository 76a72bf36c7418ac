// Where the play screen puts the pictures, the header and the bottom panel with their controls,
// on a table of screens: phones from 9:16 to 9:21, tablets, and landscape windows up to 32:9.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "platform/ads.h"
#include "play/play_layout.h"

namespace tandrel {
namespace {

struct Screen {
    int Width;
    int Height;
};

// The table's screens, and squat tablets between 3:4 and 1.48, where a kept banner strip
// leaves the least room.
const Screen kScreens[] = {{540, 960},   {720, 1280},  {1080, 1920}, {1080, 2340}, {1440, 3200},
                           {1536, 2048}, {1200, 1920}, {1280, 720},  {1920, 1080}, {2560, 1080},
                           {3840, 2160}, {1080, 2520}, {200, 200},   {7680, 4320}, {200, 4000},
                           {4000, 200},  {768, 1024},  {1080, 1450}, {1000, 1480}};

// The canvas the scene designs for: 1080 × 1920 fitted into the screen; screen pixels per unit.
float PixelsPerUnit(Screen s) {
    return std::min(static_cast<float>(s.Width) / 1080, static_cast<float>(s.Height) / 1920);
}
Vec2 CanvasUnits(Screen s) {
    const float scale = PixelsPerUnit(s);
    return {static_cast<float>(s.Width) / scale, static_cast<float>(s.Height) / scale};
}

PlayLayoutInput InputFor(Screen s, bool banner, int diffIcons = 5) {
    PlayLayoutInput in;
    in.Canvas = CanvasUnits(s);
    in.PixelsPerUnit = PixelsPerUnit(s);
    in.DiffIcons = diffIcons;
    if (banner) in.BannerHeight = BannerHeightPixels(static_cast<float>(s.Height)) * in.Canvas.Y / s.Height;
    return in;
}

std::string NameOf(Screen s, bool banner) {
    return std::to_string(s.Width) + "x" + std::to_string(s.Height) + (banner ? " banner" : "");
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

// A control of the header (centred in it) or of the bottom panel (centred in it), in canvas units.
Box HeaderBox(const PlayLayoutInput& in, const PlayLayout& l, float x, Vec2 size) {
    const float cx = in.Canvas.X / 2 + x * l.BarScale;
    const float cy = in.Canvas.Y - in.HeaderHeight * l.BarScale / 2;
    return {cx - size.X * l.BarScale / 2, cy - size.Y * l.BarScale / 2, cx + size.X * l.BarScale / 2,
            cy + size.Y * l.BarScale / 2};
}
Box BottomBox(const PlayLayoutInput& in, const PlayLayout& l, float x, Vec2 size, float scale = 1) {
    const float cx = in.Canvas.X / 2 + x * l.BarScale;
    const float cy = in.BannerHeight + in.BottomPanelHeight * l.BarScale / 2;
    const float hw = size.X * l.BarScale * scale / 2;
    const float hh = size.Y * l.BarScale * scale / 2;
    return {cx - hw, cy - hh, cx + hw, cy + hh};
}

bool Overlap(Box a, Box b) {
    const float e = 1e-3f;
    return a.Left < b.Right - e && b.Left < a.Right - e && a.Bottom < b.Top - e && b.Bottom < a.Top - e;
}
bool Inside(Box b, Vec2 canvas) {
    const float e = 1e-3f;
    return b.Left >= -e && b.Bottom >= -e && b.Right <= canvas.X + e && b.Top <= canvas.Y + e;
}

// The share of the width each picture must have at least: 85 % on portrait screens 9:16 and
// taller, 70 % on squat ones from 3:4 to 10:16 (between the two, in proportion to the ratio),
// 40 % side by side on landscape ones from 16:9 to 32:9. Zero where no share is promised.
float PromisedShare(Screen s) {
    const float ratio = static_cast<float>(s.Height) / static_cast<float>(s.Width);
    if (s.Width > s.Height) return ratio <= 9.0f / 16 + 1e-3f && ratio >= 9.0f / 32 ? 0.40f : 0;
    if (ratio < 4.0f / 3 - 1e-3f || ratio > 21.0f / 9 + 1e-3f) return 0;
    if (ratio >= 16.0f / 9 - 1e-3f) return 0.85f;
    if (ratio <= 1.6f) return 0.70f;
    return 0.70f + 0.15f * (ratio - 1.6f) / (16.0f / 9 - 1.6f);
}

TEST(PlayLayout, PicturesFillTheScreenAndNothingLiesOverThem) {
    for (const Screen s : kScreens) {
        for (const bool banner : {false, true}) {
            const std::string name = NameOf(s, banner);
            const PlayLayoutInput in = InputFor(s, banner);
            const PlayLayout l = LayOutPlay(in);
            ASSERT_TRUE(std::isfinite(l.LevelScale) && l.LevelScale > 0) << name;
            ASSERT_TRUE(std::isfinite(l.BarScale) && l.BarScale > 0) << name;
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

            // The pictures' share, with the banner the menu would show and with one kept from a
            // taller screen before a resize.
            const float share = (a.Right - a.Left) / in.Canvas.X;
            EXPECT_GE(share, PromisedShare(s) - 1e-3f) << name;
        }
    }
}

// Touch size first: on every screen, with or without a banner, the exit, zoom and help buttons
// and the level label are at least 44 px and 5 % of the shorter side, inside the screen, clear
// of each other and of the found counter.
TEST(PlayLayout, EveryControlKeepsATouchSizeInsideTheScreen) {
    for (const Screen s : kScreens) {
        for (const bool banner : {false, true}) {
            const std::string name = NameOf(s, banner);
            const PlayLayoutInput in = InputFor(s, banner);
            const PlayLayout l = LayOutPlay(in);
            const float least = std::max(44.0f, 0.05f * static_cast<float>(std::min(s.Width, s.Height)));
            const Box exit = HeaderBox(in, l, l.ExitX, in.Exit.Size);
            const Box label = HeaderBox(in, l, 0, {l.LabelWidth, in.Label.Y});
            const Box zoom = BottomBox(in, l, l.ZoomX, in.Zoom.Size);
            const Box help = BottomBox(in, l, l.HelpX, in.Help.Size);
            const std::pair<const char*, Box> controls[] = {
                {"exit", exit}, {"label", label}, {"zoom", zoom}, {"help", help}};
            for (const auto& [what, box] : controls) {
                const float px = std::min(box.Right - box.Left, box.Top - box.Bottom) * in.PixelsPerUnit;
                EXPECT_GE(px, least - 1e-2f) << name << ": the " << what << " is " << px << " px";
                EXPECT_TRUE(Inside(box, in.Canvas)) << name << ": the " << what << " leaves the screen";
            }
            EXPECT_FALSE(Overlap(exit, label)) << name;
            for (size_t i = 0; i < l.DiffIconX.size(); ++i) {
                const Box icon = BottomBox(in, l, l.DiffIconX[i], in.DiffIcon, l.DiffIconScale);
                EXPECT_FALSE(Overlap(icon, zoom)) << name << ": icon " << i;
                EXPECT_FALSE(Overlap(icon, help)) << name << ": icon " << i;
                EXPECT_TRUE(Inside(icon, in.Canvas)) << name << ": icon " << i;
            }
        }
    }
}

TEST(PlayLayout, ATallPhoneKeepsTheBarsAsDesignedAndASquatTabletShrinksThemToTheTouchSize) {
    const PlayLayout phone = LayOutPlay(InputFor({1080, 2340}, true));
    EXPECT_FLOAT_EQ(phone.BarScale, 1);
    // 768 × 1024: the label (100 units high) at 44 px, and no smaller.
    const PlayLayoutInput tablet = InputFor({768, 1024}, false);
    EXPECT_NEAR(LayOutPlay(tablet).BarScale * 100 * tablet.PixelsPerUnit, 44, 1e-2);
    // A small landscape window grows the bars for the label to reach 44 px.
    const PlayLayoutInput small = InputFor({1280, 720}, false);
    EXPECT_NEAR(LayOutPlay(small).BarScale * 100 * small.PixelsPerUnit, 44, 1e-2);
}

// The found counter shows one icon per difference, centred on the screen whatever their number,
// at the scene's spacing.
TEST(PlayLayout, TheFoundCounterIsCentredForThreeFourAndFiveDifferences) {
    for (const Screen s : {Screen{1080, 1920}, Screen{1920, 1080}, Screen{768, 1024}}) {
        for (const int n : {3, 4, 5}) {
            const PlayLayout l = LayOutPlay(InputFor(s, false, n));
            ASSERT_EQ(l.DiffIconX.size(), static_cast<size_t>(n));
            EXPECT_NEAR(l.DiffIconX.front() + l.DiffIconX.back(), 0, 1e-3) << n;
            EXPECT_NEAR(l.DiffIconX[1] - l.DiffIconX[0], 120, 1e-3) << n;
            EXPECT_FLOAT_EQ(l.DiffIconScale, 1) << n;
        }
    }
}

// In a right-to-left language every control of the bars takes the mirror place of the one it
// has in a left-to-right one (the first found icon on the right), and the pictures keep theirs.
TEST(PlayLayout, RightToLeftMirrorsTheBarsAndKeepsThePictures) {
    for (const Screen s : kScreens) {
        for (const bool banner : {false, true}) {
            const PlayLayoutInput ltrIn = InputFor(s, banner, 4);
            PlayLayoutInput rtlIn = ltrIn;
            rtlIn.RightToLeft = true;
            const PlayLayout ltr = LayOutPlay(ltrIn);
            const PlayLayout rtl = LayOutPlay(rtlIn);
            const std::string name = NameOf(s, banner);
            EXPECT_FLOAT_EQ(rtl.ExitX, -ltr.ExitX) << name;
            EXPECT_FLOAT_EQ(rtl.ZoomX, -ltr.ZoomX) << name;
            EXPECT_FLOAT_EQ(rtl.HelpX, -ltr.HelpX) << name;
            EXPECT_GT(rtl.ExitX, 0) << name << ": exit goes to the right";
            EXPECT_LT(rtl.HelpX, 0) << name << ": help goes to the left";
            ASSERT_EQ(rtl.DiffIconX.size(), ltr.DiffIconX.size()) << name;
            for (size_t i = 0; i < rtl.DiffIconX.size(); ++i)
                EXPECT_FLOAT_EQ(rtl.DiffIconX[i], -ltr.DiffIconX[i]) << name;
            EXPECT_GT(rtl.DiffIconX.front(), rtl.DiffIconX.back()) << name << ": the counter fills from the right";
            EXPECT_FLOAT_EQ(rtl.LabelWidth, ltr.LabelWidth) << name;
            EXPECT_FLOAT_EQ(rtl.BarScale, ltr.BarScale) << name;
            EXPECT_FLOAT_EQ(rtl.LevelScale, ltr.LevelScale) << name;
            EXPECT_FLOAT_EQ(rtl.PairCentre.X, ltr.PairCentre.X) << name;
            EXPECT_FLOAT_EQ(rtl.PairCentre.Y, ltr.PairCentre.Y) << name;
            EXPECT_FLOAT_EQ(rtl.CentreA.X, ltr.CentreA.X) << name << ": picture A stays first";
            EXPECT_FLOAT_EQ(rtl.CentreB.X, ltr.CentreB.X) << name;
            // Mirrored, the controls still keep inside the screen and clear of each other.
            const Box exit = HeaderBox(rtlIn, rtl, rtl.ExitX, rtlIn.Exit.Size);
            const Box zoom = BottomBox(rtlIn, rtl, rtl.ZoomX, rtlIn.Zoom.Size);
            const Box help = BottomBox(rtlIn, rtl, rtl.HelpX, rtlIn.Help.Size);
            EXPECT_TRUE(Inside(exit, rtlIn.Canvas) && Inside(zoom, rtlIn.Canvas) && Inside(help, rtlIn.Canvas)) << name;
            EXPECT_FALSE(Overlap(zoom, help)) << name;
        }
    }
}

}  // namespace
}  // namespace tandrel
