// The backdrops: every family has layouts of its own, spread over its levels so that none
// serves more than twelve; the stage they offer makes sense for objects; and the same choice
// paints the same pixels.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <set>

#include "plan.h"
#include "stage.h"

namespace tandrel::levels {
namespace {

// Tests the path from a level to its painted backdrop. ChooseBackdrop picks layout, hour, weather
// and season for a level and a family; StageOf gives the stage of that choice without painting,
// and PaintBackdrop paints it and returns a stage as well, which the tests hold against the first.
// Painted runs the painter on a raster in memory, so that pictures can be compared pixel by pixel.
Raster Painted(const BackdropChoice& choice, Stage* stage = nullptr) {
    Raster out(kPictureWidth, kPictureHeight, 0xFF000000u);
    // Cairo draws straight into out.Px and does not own it, so `out` must outlive the surface.
    // ARGB32 takes four bytes a pixel, hence the stride of four times the width.
    cairo_surface_t* s =
        cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(out.Px.data()), CAIRO_FORMAT_ARGB32,
                                            kPictureWidth, kPictureHeight, kPictureWidth * 4);
    cairo_t* cr = cairo_create(s);
    const Stage painted = PaintBackdrop(cr, choice);
    if (stage) *stage = painted;
    cairo_destroy(cr);
    // Pending drawing has to reach the memory before the pixels are read directly.
    cairo_surface_flush(s);
    cairo_surface_destroy(s);
    return out;
}

// The mean difference of two pictures per channel, 0 .. 255.
double MeanDifference(const Raster& a, const Raster& b) {
    double sum = 0;
    // Both pictures must have the same size: the loop runs over `a` and uses the same index in
    // `b`.
    for (size_t i = 0; i < a.Px.size(); ++i) {
        // The casts make the subtraction signed, so 10 against 200 counts as 190.
        sum += std::abs(static_cast<int>(Red(a.Px[i])) - static_cast<int>(Red(b.Px[i]))) +
               std::abs(static_cast<int>(Green(a.Px[i])) - static_cast<int>(Green(b.Px[i]))) +
               std::abs(static_cast<int>(Blue(a.Px[i])) - static_cast<int>(Blue(b.Px[i])));
    }
    // Averaged over three channels: pictures that differ by 30 in red alone, at every pixel, come
    // out as 10.
    return sum / (3.0 * static_cast<double>(a.Px.size()));
}

TEST(Backdrops, NoLayoutServesMoreThanTwelveLevelsAndEveryLayoutIsUsed) {
    std::map<std::pair<Theme, int>, int> uses;
    std::map<Theme, std::set<int>> hours;
    for (int level = 0; level < kLevelsPlanned; ++level) {
        const Theme family = ThemeOf(level);
        const BackdropChoice b = ChooseBackdrop(level, family);
        ASSERT_EQ(b.Family, family) << level;
        ASSERT_GE(b.Layout, 0) << level;
        ASSERT_LT(b.Layout, LayoutCount(family)) << level;
        ASSERT_TRUE(b.Hour >= 0 && b.Hour <= 2 && b.Weather >= 0 && b.Weather <= 2 && b.Season >= 0 && b.Season <= 3)
            << level;
        ++uses[{family, b.Layout}];
        hours[family].insert(b.Hour);
    }
    for (int f = 0; f < kThemeCount; ++f) {
        const Theme family = static_cast<Theme>(f);
        EXPECT_GE(LayoutCount(family), 3) << ThemeName(family);
        for (int l = 0; l < LayoutCount(family); ++l) {
            // A layout that no level chose has no entry yet; the lookup then creates one with 0,
            // and the lower bound below reports it.
            const int used = uses[std::pair{family, l}];
            EXPECT_GE(used, 1) << ThemeName(family) << " layout " << l;
            EXPECT_LE(used, 12) << ThemeName(family) << " layout " << l;
        }
        // The night sky is always night and the forest at dusk; every other family changes its hour.
        if (family != Theme::NightSky && family != Theme::ForestDusk) {
            EXPECT_GE(hours[family].size(), 2u) << ThemeName(family);
        }
    }
}

TEST(Backdrops, TheStageLeavesRoomOnTheGroundAndItsSurfacesInsideThePicture) {
    for (int f = 0; f < kThemeCount; ++f) {
        const Theme family = static_cast<Theme>(f);
        for (int l = 0; l < LayoutCount(family); ++l) {
            // The index f stands in as the level number just to get a complete choice of this
            // family. Its layout is then replaced, so that each one is tested whether or not a
            // level uses it.
            BackdropChoice b = ChooseBackdrop(f, family);
            b.Layout = l;
            const Stage s = StageOf(b);
            const std::string where = std::string(ThemeName(family)) + " layout " + std::to_string(l);
            EXPECT_GT(s.Horizon, 100) << where;
            EXPECT_LE(s.Horizon, s.GroundTop) << where;
            EXPECT_LE(s.GroundTop, kPictureHeight - 140) << where;  // room for a row of objects
            EXPECT_GT(s.FarScale, 0.2) << where;
            EXPECT_LE(s.FarScale, 1.0) << where;
            // The scale runs from FarScale at the top of the ground to 1 at the lower edge of the
            // picture. The tolerance allows for floating-point rounding.
            EXPECT_NEAR(s.ScaleAt(s.GroundTop), s.FarScale, 1e-9) << where;
            EXPECT_NEAR(s.ScaleAt(kPictureHeight), 1.0, 1e-9) << where;
            // Objects further down the ground stand nearer and must come out larger.
            EXPECT_LT(s.ScaleAt(s.GroundTop + 50), s.ScaleAt(s.GroundTop + 150)) << where;
            for (const Surface& surface : s.Surfaces) {
                EXPECT_GT(surface.Y, 100) << where;  // room above for what stands on it
                EXPECT_LT(surface.Y, kPictureHeight - 100) << where;
                EXPECT_GE(surface.X0, 0) << where;
                EXPECT_LE(surface.X1, kPictureWidth) << where;
                EXPECT_GT(surface.X1 - surface.X0, 150) << where;
            }
            // Water and sky are optional, and their limits apply only to a stage that has them.
            if (s.Water) {
                EXPECT_LT(s.Water->Y0, s.Water->Y1) << where;
                EXPECT_GE(s.Water->Y0, 0) << where;
                EXPECT_LE(s.Water->Y1, kPictureHeight) << where;
            }
            if (s.Sky) {
                EXPECT_GT(s.Sky->Y1 - s.Sky->Y0, 100) << where;
                EXPECT_LE(s.Sky->Y1, s.Horizon) << where;
            }
            EXPECT_GE(s.LightShare, 0) << where;
            EXPECT_LT(s.LightShare, 0.5) << where;
        }
    }
}

TEST(Backdrops, TheSameChoicePaintsTheSamePixelsAndTheStageItOffers) {
    for (int level : {0, 5, 77, 300, 747}) {
        const BackdropChoice b = ChooseBackdrop(level, ThemeOf(level));
        Stage painted;
        const Raster first = Painted(b, &painted);
        const Raster second = Painted(b);
        // Exact equality, with no tolerance: painting may depend on nothing but the choice.
        EXPECT_EQ(first.Px, second.Px) << level;
        const Stage planned = StageOf(b);
        EXPECT_EQ(painted.Horizon, planned.Horizon) << level;
        EXPECT_EQ(painted.GroundTop, planned.GroundTop) << level;
        // Surfaces are compared by number and water by presence; their coordinates are not
        // compared here.
        EXPECT_EQ(painted.Surfaces.size(), planned.Surfaces.size()) << level;
        EXPECT_EQ(painted.Water.has_value(), planned.Water.has_value()) << level;
        // Another level's seed paints another picture.
        BackdropChoice other = b;
        // XOR with a constant other than zero cannot give the old seed back, and nothing else in
        // the choice changes, so a different picture must come from the seed.
        other.Seed ^= 0x1234567ULL;
        EXPECT_NE(Painted(other).Px, first.Px) << level;
    }
}

// The layouts of a family show other places, not the same picture in other colours: at the
// same hour and weather any two differ clearly.
TEST(Backdrops, TheLayoutsOfAFamilyDifferClearly) {
    for (int f = 0; f < kThemeCount; ++f) {
        const Theme family = static_cast<Theme>(f);
        std::vector<Raster> pictures;
        for (int l = 0; l < LayoutCount(family); ++l) {
            BackdropChoice b = ChooseBackdrop(f, family);
            b.Layout = l;
            // Hour, season and seed are already alike, since each pass makes the same
            // ChooseBackdrop call; fixing the weather as well leaves the layout as the one thing
            // set apart.
            b.Weather = 0;
            pictures.push_back(Painted(b));
        }
        for (size_t i = 0; i < pictures.size(); ++i) {
            // Starting at i + 1 takes each pair once and no picture against itself. The limit asks
            // for a broad change: 60 in every channel over a tenth of the picture averages exactly
            // 6, which is not enough.
            for (size_t j = i + 1; j < pictures.size(); ++j)
                EXPECT_GT(MeanDifference(pictures[i], pictures[j]), 6) << ThemeName(family) << " " << i << " " << j;
        }
    }
}

}  // namespace
}  // namespace tandrel::levels
