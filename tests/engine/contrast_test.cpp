#include "engine/contrast.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace tandrel {
namespace {

float Hue(Color c) {
    const float hi = std::max({c.R, c.G, c.B});
    const float d = hi - std::min({c.R, c.G, c.B});
    if (d <= 0) return 0;
    const float h = hi == c.R   ? std::fmod((c.G - c.B) / d + 6, 6.0f)
                    : hi == c.G ? (c.B - c.R) / d + 2
                                : (c.R - c.G) / d + 4;
    return h * 60;
}

// Values from the WCAG 2.x definitions: #767676 is the lightest grey that passes on white.
TEST(Contrast, RatiosOfKnownPairs) {
    struct Case {
        Color A;
        Color B;
        float Ratio;
    };
    const float g76 = 118.0f / 255;
    const float g77 = 119.0f / 255;
    const Case cases[] = {
        {{0, 0, 0, 1}, {1, 1, 1, 1}, 21.0f},
        {{1, 1, 1, 1}, {0, 0, 0, 1}, 21.0f},
        {{0.5f, 0.2f, 0.9f, 1}, {0.5f, 0.2f, 0.9f, 1}, 1.0f},
        {{g76, g76, g76, 1}, {1, 1, 1, 1}, 4.54f},
        {{g77, g77, g77, 1}, {1, 1, 1, 1}, 4.48f},
        {{1, 0, 0, 1}, {1, 1, 1, 1}, 4.0f},
        {{0, 0, 1, 1}, {0, 0, 0, 1}, 2.44f},
    };
    for (const Case& c : cases) EXPECT_NEAR(ContrastRatio(c.A, c.B), c.Ratio, 0.01f) << c.Ratio;
    EXPECT_NEAR(RelativeLuminance({0, 1, 0, 1}), 0.7152f, 1e-4f);
}

TEST(Contrast, AReadableColourIsLeftAsItIs) {
    const Color cream{1, 0.98f, 0.93f, 1};
    EXPECT_EQ(ReadableOn(cream, Color{0.13f, 0.3f, 0.45f, 1}), cream);
    const Color halfInk{0.1f, 0.1f, 0.1f, 0.5f};
    EXPECT_EQ(ReadableOn(halfInk, Color{1, 1, 1, 1}), halfInk);
}

// An unreadable colour keeps its hue and alpha and moves as little as will do: towards dark on
// light backgrounds, towards light on dark ones, and against several backgrounds it serves them all.
TEST(Contrast, AnUnreadableColourMovesInLightnessOnly) {
    struct Case {
        const char* Name;
        Color Text;
        std::initializer_list<Color> Backs;
        bool Darker;
    };
    const Case cases[] = {
        {"yellow on yellow", {0.9f, 0.8f, 0.3f, 1}, {{0.9f, 0.8f, 0.3f, 1}}, true},
        {"cream on orange", {1, 0.98f, 0.93f, 1}, {{0.96f, 0.62f, 0.22f, 1}}, true},
        {"blue on navy", {0.2f, 0.3f, 0.8f, 0.8f}, {{0.1f, 0.15f, 0.35f, 1}}, false},
        {"green on a dim over any photo",
         {0.3f, 0.85f, 0.4f, 1},
         {{0.1f, 0.15f, 0.1f, 1}, {0.35f, 0.4f, 0.35f, 1}},
         false},
    };
    for (const Case& c : cases) {
        const Color got = ReadableOn(c.Text, c.Backs);
        for (const Color& back : c.Backs) EXPECT_GE(ContrastRatio(got, back), 4.5f) << c.Name;
        EXPECT_NEAR(Hue(got), Hue(c.Text), 2.0f) << c.Name;
        EXPECT_EQ(got.A, c.Text.A) << c.Name;
        EXPECT_EQ(got.R + got.G + got.B < c.Text.R + c.Text.G + c.Text.B, c.Darker) << c.Name;
        // As little as will do: just past the ratio, not far beyond it.
        float worst = 21;
        for (const Color& back : c.Backs) worst = std::min(worst, ContrastRatio(got, back));
        EXPECT_LT(worst, 4.75f) << c.Name;
    }
}

TEST(Contrast, WhenNoLightnessServesEveryBackgroundTheWorstIsServedBest) {
    // Black and white at once: no colour reaches 4.5 on both; the best is the grey in between
    // whose ratio to each is about 4.58.
    const Color got = ReadableOn(Color{0.5f, 0.5f, 0.5f, 1}, {Color{0, 0, 0, 1}, Color{1, 1, 1, 1}});
    const float worst = std::min(ContrastRatio(got, {0, 0, 0, 1}), ContrastRatio(got, {1, 1, 1, 1}));
    EXPECT_GT(worst, 4.4f) << "a grey near the middle of the luminance scale serves both at about 4.58";
}

TEST(Contrast, OverMixesByTheTopColoursAlpha) {
    const Color got = Over({1, 0, 0, 0.25f}, {0, 0, 1, 1});
    EXPECT_NEAR(got.R, 0.25f, 1e-6f);
    EXPECT_NEAR(got.B, 0.75f, 1e-6f);
    EXPECT_EQ(got.A, 1.0f);
}

}  // namespace
}  // namespace tandrel
