// The proof every level passes before it is written, and its refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "differences.h"
#include "levels_test_support.h"

namespace tandrel::levels {
namespace {

using testing::FillRect;
using testing::Flat;

// The top byte is the alpha, so both colours are fully opaque.
constexpr uint32_t kGrey = 0xFF808080u;
constexpr uint32_t kDark = 0xFF202020u;

// A 320 x 240 picture A, a B with one dark square on it, the layer and the zone around it.
struct Pair {
    // Members initialise in the order they are declared, so B copies A only because it stands
    // after it. Prove then has two pictures that differ just where B is painted.
    Raster A = Flat(320, 240, kGrey);
    Raster B = A;
    Raster Layer;
    std::vector<Zone> Zones;

    Pair() {
        FillRect(B, 100, 80, 140, 120, kDark);
        Remake();
        // FillRect leaves out its right and bottom edge, while ZoneAround takes the last changed
        // pixel, hence 139 and 119 here for 140 and 120 above. The 40 pixels padded by 12 on each
        // side give a zone of exactly 64 x 64 at (88, 68).
        Zones = {ZoneAround(100, 80, 139, 119, 320, 240)};
    }
    // The layer is derived from both pictures, so a test that paints on B must call this before
    // Prove, or the layer still shows the old change. Cases that want a wrong layer write to Layer
    // directly and leave this out.
    void Remake() { Layer = MakeLayer(A, B); }
    [[nodiscard]] std::vector<std::string> Prove() const { return ProveLevel(A, Layer, Zones, &B); }
};

// Looks for the text inside each problem, so a case may raise other problems too and the wording
// around the text is free.
bool Mentions(const std::vector<std::string>& problems, const std::string& text) {
    for (const auto& p : problems) {
        if (p.find(text) != std::string::npos) return true;
    }
    return false;
}

TEST(Proof, ALevelWhoseLayerAndZonesAreRightPasses) {
    const Pair p;
    EXPECT_TRUE(p.Prove().empty());
    // And the layer is exactly the change: A with it over it is B.
    EXPECT_EQ(Composite(p.A, p.Layer).Px, p.B.Px);
    // (10, 10) lies outside the square and must be fully transparent; (120, 100) lies inside it
    // and must carry B's own pixel.
    EXPECT_EQ(Alpha(p.Layer.At(10, 10)), 0u);
    EXPECT_EQ(p.Layer.At(120, 100), kDark);
}

// Each case starts from a fresh Pair, which passes as the test above shows, and spoils it in one
// way. The expected text is what ties the refusal to that rule.
TEST(Proof, RefusesEveryBrokenRule) {
    struct Case {
        const char* Name;
        std::function<void(Pair&)> Break;
        const char* Expected;
    };
    const Case cases[] = {
        {"layer pixel outside every zone", [](Pair& p) { p.Layer.At(5, 5) = 0xFF000000u; },
         "not transparent outside the zones"},
        {"half-transparent layer pixel", [](Pair& p) { p.Layer.At(120, 100) = 0x80202020u; }, "partly transparent"},
        {"layer that does not give B", [](Pair& p) { p.Layer.At(120, 100) = 0xFF404040u; }, "differs from picture B"},
        {"zone under the minimum size",
         [](Pair& p) {
             // This zone spans 94 to 145 across a square that spans 100 to 139, so it keeps 6
             // pixels on each side and its size of 52 is the rule it breaks.
             p.Zones[0] = {94, 74, 52, 52};
         },
         "smaller than 64x64"},
        {"zone past the picture's edge",
         [](Pair& p) {
             // The zone starts inside the picture, but 290 + 64 = 354 runs past the width of 320.
             p.Zones.push_back({290, 10, 64, 64});
         },
         "reaches outside the picture"},
        {"zones that overlap",
         [](Pair& p) {
             // The second square is 20 x 20, which is the 400 pixels a change needs. The zones
             // below cover columns 80 to 159 and 140 to 203, so they share 140 to 159.
             FillRect(p.B, 150, 80, 170, 100, kDark);
             p.Remake();
             p.Zones[0] = {80, 60, 80, 80};
             p.Zones.push_back({140, 70, 64, 64});
         },
         "overlaps zone 2"},
        {"zone without a difference",
         [](Pair& p) {
             // This zone is large enough, inside the picture and clear of the first one, but the
             // layer is transparent there. Problems number the zones from 1, so the added one is
             // zone 2.
             p.Zones.push_back({200, 150, 64, 64});
         },
         "zone 2 holds no difference"},
        {"zone drawn tight around its change",
         [](Pair& p) {
             // The square spans 100 to 179 and the zone 98 to 181: a margin of 2, though its 84
             // pixels are well over the minimum size.
             FillRect(p.B, 100, 80, 180, 160, kDark);
             p.Remake();
             p.Zones = {{98, 78, 84, 84}};
         },
         "margin of 6 pixels"},
        {"two separate changes in one zone",
         [](Pair& p) {
             // Columns 140 to 229 between the two squares stay unchanged, so the single zone, 80
             // to 289, holds two changes that do not touch.
             FillRect(p.B, 230, 80, 270, 120, kDark);
             p.Remake();
             p.Zones = {{80, 60, 210, 80}};
         },
         "2 separate changes"},
        {"no zones at all", [](Pair& p) { p.Zones.clear(); }, "1 to 5 differences, not 0"},
        {"six zones",
         [](Pair& p) {
             // Five squares and five zones join the one from the constructor, which makes six. At
             // 60 wide the added zones are under the minimum size as well, which does no harm here
             // because Mentions needs only the message about the count.
             for (int i = 0; i < 5; ++i) {
                 FillRect(p.B, 10 + i * 60, 200, 30 + i * 60, 220, kDark);
                 p.Zones.push_back({i * 60, 176, 60, 64});
             }
             p.Remake();
         },
         "not 6"},
    };
    for (const Case& c : cases) {
        Pair p;
        c.Break(p);
        const auto problems = p.Prove();
        EXPECT_TRUE(Mentions(problems, c.Expected))
            << c.Name << ": " << (problems.empty() ? "no problem" : problems.front());
    }
}

TEST(Proof, AChangeOfHueAloneIsTooFaintForAColourBlindPlayer) {
    // A red square turns green of the same lightness: plain to most eyes, gone to some.
    Raster a = Flat(320, 240, kGrey);
    FillRect(a, 100, 80, 160, 140, Pack(255, 200, 60, 60));
    const double red = Lightness(Pack(255, 200, 60, 60));
    uint32_t green = 0;
    double best = 100;
    // Tries each green level with red and blue fixed at 60 and keeps the one whose lightness is
    // nearest to the red's.
    for (uint32_t g = 0; g < 256; ++g) {
        const double d = std::fabs(Lightness(Pack(255, 60, g, 60)) - red);
        if (d < best) {
            best = d;
            green = Pack(255, 60, g, 60);
        }
    }
    // Without a close match the squares would differ in lightness too, and the refusal below would
    // no longer be about hue.
    ASSERT_LT(best, 2.0);
    Raster b = a;
    FillRect(b, 100, 80, 160, 140, green);
    const std::vector<Zone> zones{ZoneAround(100, 80, 159, 139, 320, 240)};
    EXPECT_TRUE(Mentions(ProveLevel(a, MakeLayer(a, b), zones, &b), "too faint for a colour-blind player"));

    // The same square made darker as well passes.
    FillRect(b, 100, 80, 160, 140, Pack(255, 10, 50, 10));
    EXPECT_TRUE(ProveLevel(a, MakeLayer(a, b), zones, &b).empty());
}

TEST(Proof, AColourBlindPlayerSeesLightnessOrBlueYellow) {
    struct Case {
        const char* Name;
        uint32_t Before, After;
        bool Seen;
    };
    // The greys differ in lightness alone: from 110 to 125 is not enough to be seen, from 110 to
    // 150 is.
    const Case cases[] = {
        {"yellow on pale cyan, lightness 12 apart", Pack(255, 180, 220, 220), Pack(255, 255, 255, 0), true},
        {"red to green of the same lightness", Pack(255, 200, 60, 60), Pack(255, 60, 110, 60), false},
        {"a grey one step lighter", Pack(255, 110, 110, 110), Pack(255, 150, 150, 150), true},
        {"a grey a little lighter", Pack(255, 110, 110, 110), Pack(255, 125, 125, 125), false},
        {"blue to a grey of the same lightness", Pack(255, 60, 90, 200), Pack(255, 100, 100, 100), true},
        {"no change", Pack(255, 60, 90, 200), Pack(255, 60, 90, 200), false},
    };
    for (const Case& c : cases) EXPECT_EQ(SeenByColourBlind(c.Before, c.After), c.Seen) << c.Name;
    // Keeps the first case's name true: its two colours really are 12 apart in lightness.
    EXPECT_NEAR(Lightness(Pack(255, 255, 255, 0)) - Lightness(Pack(255, 180, 220, 220)), 12, 0.5);

    // Yellow on pale cyan passes the proof; a strong change of too few pixels is too small.
    Raster a = Flat(320, 240, Pack(255, 180, 220, 220));
    Raster b = a;
    FillRect(b, 100, 80, 140, 120, Pack(255, 255, 255, 0));
    EXPECT_TRUE(ProveLevel(a, MakeLayer(a, b), {ZoneAround(100, 80, 139, 119, 320, 240)}, &b).empty());
    Raster dot = a;
    // 12 x 12 is the 144 pixels named in the message below. The colours are far apart, so the size
    // must be the only complaint and "too faint" must not appear.
    FillRect(dot, 100, 80, 112, 92, kDark);
    const auto problems = ProveLevel(a, MakeLayer(a, dot), {ZoneAround(100, 80, 111, 91, 320, 240)}, &dot);
    EXPECT_TRUE(Mentions(problems, "changes only 144 pixels (needs 400): too small to be found (at ("));
    EXPECT_FALSE(Mentions(problems, "too faint"));
}

// The table behind the proof's comparisons gives the exact formula's answer for every pair,
// those whose difference lies a hair either side of the step included.
TEST(Proof, TheTableComparisonsAnswerAsTheExactValues) {
    // A fixed seed makes the generator give the same numbers on each run. Its unsigned arithmetic
    // wraps at 32 bits, and the shift drops the low bits, which repeat soonest in a generator of
    // this kind.
    uint32_t state = 12345;
    const auto next = [&] {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    };
    int nearStep = 0;
    for (int i = 0; i < 200000; ++i) {
        const uint32_t a = Pack(255, next() & 255, next() & 255, next() & 255);
        uint32_t b = Pack(255, next() & 255, next() & 255, next() & 255);
        if (i % 2 == 0) {
            // A neighbour of a colour whose lightness lies near a step from a's.
            const double target = Lightness(a) + (i % 4 == 0 ? kMinLightnessStep : -kMinLightnessStep);
            for (int grey = 0; grey < 256; ++grey) {
                const uint32_t g = Pack(255, grey, grey, grey);
                if (std::fabs(Lightness(g) - target) < 0.3) b = g;
            }
        }
        // The second step shows that the comparison holds for a step other than the usual one.
        for (const double step : {kMinLightnessStep, kMinLightnessStep + 5}) {
            const double exact = std::fabs(Lightness(a) - Lightness(b));
            if (std::fabs(exact - step) < 0.01) ++nearStep;
            ASSERT_EQ(LightnessDiffers(a, b, step), exact >= step) << std::hex << a << " " << b << " " << step;
        }
        ASSERT_EQ(BlueYellowDiffers(a, b, kMinBlueYellowStep),
                  std::fabs(BlueYellow(a) - BlueYellow(b)) >= kMinBlueYellowStep)
            << std::hex << a << " " << b;
    }
    // Guards the test itself: with no pair this close to a step, the hard comparisons would never
    // have been tried.
    EXPECT_GT(nearStep, 0) << "some pairs fell within the table's slack of the step";
}

TEST(Proof, AChangeAtThePicturesEdgeNeedsNoMarginBeyondIt) {
    Raster a = Flat(320, 240, kGrey);
    Raster b = a;
    FillRect(b, 0, 0, 40, 40, kDark);
    // The square starts at the picture's corner, so the zone cannot leave 6 pixels to its left or
    // above it, and the proof must accept that.
    const Zone z = ZoneAround(0, 0, 39, 39, 320, 240);
    EXPECT_EQ(z.X, 0);
    EXPECT_EQ(z.Y, 0);
    EXPECT_TRUE(ProveLevel(a, MakeLayer(a, b), {z}, &b).empty());
}

TEST(ZoneAround, PadsGrowsToTheMinimumAndStaysInsideThePicture) {
    struct Case {
        int X0, Y0, X1, Y1;
        Zone Expected;
    };
    // In the second case 10 pixels padded by 12 make 34, which is 30 short of 64, so 15 more go on
    // each side: 100 - 12 - 15 = 73. In the last, the zone is pushed back to 320 - 64 = 256 and
    // 240 - 64 = 176.
    const Case cases[] = {
        {100, 100, 199, 149, {88, 88, 124, 74}},   // padded by 12 on every side
        {100, 100, 109, 109, {73, 73, 64, 64}},    // a small change: grown about its centre
        {0, 0, 9, 9, {0, 0, 64, 64}},              // pushed back inside at the corner
        {310, 230, 319, 239, {256, 176, 64, 64}},  // and at the opposite corner
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZoneAround(c.X0, c.Y0, c.X1, c.Y1, 320, 240), c.Expected) << c.X0 << "," << c.Y0;
}

}  // namespace
}  // namespace tandrel::levels
