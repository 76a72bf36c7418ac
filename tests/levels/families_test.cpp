// The scene families: enough of them, each with its own kinds of objects, spread through the
// game; every kind paints inside the box the differences rely on.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "changes.h"
#include "families.h"
#include "kits.h"
#include "level_maker.h"
#include "paint.h"
#include "plan.h"
#include "shapes/catalogue.h"

namespace tandrel::levels {
namespace {

TEST(Families, EveryFamilyHasTwentyFiveKindsOfItsOwn) {
    for (int f = 0; f < kThemeCount; ++f) {
        const Theme t = static_cast<Theme>(f);
        const auto kinds = KindsOf(t);
        EXPECT_GE(kinds.size(), 25u) << ThemeName(t);
        EXPECT_TRUE(std::any_of(kinds.begin(), kinds.end(), [](const ObjectKind& k) { return !k.Sky; }))
            << ThemeName(t);
    }
}

TEST(Families, EachComesInEveryRoundNeverTwiceInARowAndAtMostFortyTimes) {
    std::map<Theme, int> levels;
    for (int n = 0; n < kLevelsPlanned; ++n) {
        ++levels[ThemeOf(n)];
        if (n + 1 < kLevelsPlanned) {
            ASSERT_NE(ThemeOf(n), ThemeOf(n + 1)) << n;
        }
    }
    EXPECT_EQ(levels.size(), static_cast<size_t>(kThemeCount));
    for (const auto& [family, count] : levels) EXPECT_LE(count, 40) << ThemeName(family);
    // Spread through the game: every family within the first and within the last rounds.
    std::set<Theme> first, last;
    for (int n = 0; n < kThemeCount; ++n) first.insert(ThemeOf(n));
    for (int n = kLevelsPlanned - 2 * kThemeCount; n < kLevelsPlanned; ++n) last.insert(ThemeOf(n));
    EXPECT_EQ(first.size(), static_cast<size_t>(kThemeCount));
    EXPECT_EQ(last.size(), static_cast<size_t>(kThemeCount));
}

// One object alone on a clear picture: nothing of it may fall outside BoundsOf, or a change of
// it would leave pixels outside its zone.
TEST(Families, EveryKindPaintsInsideItsBox) {
    for (int f = 0; f < kThemeCount; ++f) {
        const Theme t = static_cast<Theme>(f);
        Scene s = PlanScene(0);
        s.Kind = t;
        const auto kit = KitOf(t);
        Scene none = s;
        none.Items.clear();
        const Raster backdrop = PaintBackdropOf(none);
        for (size_t k = 0; k < kit.size(); ++k) {
            // Mirrored too, and standing on the ground with its shadow.
            for (const bool mirrored : {false, true}) {
                Scene one = s;
                Rng r(7);
                Item it = MakeItem(s, r, 512, 500, 200, false);
                it = Restand(s, it, static_cast<int>(k));
                it.Where = Place::Ground;
                it.Mirror = mirrored;
                one.Items = {it};
                const Raster with = PaintObjectsOver(backdrop, one);
                const Box box = BoundsOf(it);
                int outside = 0;
                for (size_t i = 0; i < with.Px.size(); ++i) {
                    if (with.Px[i] == backdrop.Px[i]) continue;
                    const size_t column = i % static_cast<size_t>(with.Width);
                    const size_t row = i / static_cast<size_t>(with.Width);
                    const auto x = static_cast<double>(column);
                    const auto y = static_cast<double>(row);
                    if (x < box.X0 || x > box.X1 || y < box.Y0 || y > box.Y1) ++outside;
                }
                EXPECT_EQ(outside, 0) << ThemeName(t) << " " << kit[k].Icon << (mirrored ? ", mirrored" : "");
            }
        }
    }
}

TEST(Families, ZonesKeepClearOfThePicturesEdges) {
    for (int n : {3, 260, 745}) {
        const Result<MadeLevel> level = MakeLevel(n);
        ASSERT_TRUE(level) << level.error();
        for (const Zone& z : level->Plan.Zones) {
            EXPECT_GE(z.X, kZoneEdgeMargin) << n;
            EXPECT_GE(z.Y, kZoneEdgeMargin) << n;
            EXPECT_LE(z.X + z.W, kPictureWidth - kZoneEdgeMargin) << n;
            EXPECT_LE(z.Y + z.H, kPictureHeight - kZoneEdgeMargin) << n;
        }
    }
}

}  // namespace
}  // namespace tandrel::levels
