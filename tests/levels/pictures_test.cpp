// The pictures' objects: the icon set read and drawn, the parts of an icon changed, the kits of
// the families, objects standing where they belong, the kinds of difference and what `check`
// proves of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>

#include "changes.h"
#include "icons/icon_book.h"
#include "icons/icon_edit.h"
#include "icons/svg_tree.h"
#include "kits.h"
#include "level_maker.h"
#include "paint.h"
#include "picture_report.h"
#include "plan.h"
#include "shapes/catalogue.h"
#include "sizes.h"
#include "stage.h"
#include "support/engine_fixture.h"

namespace tandrel::levels {
namespace {

// ---- the icon set ------------------------------------------------------------------------

TEST(IconBook, AMissingSetOrIconIsOneClearLine) {
    tandrel::testing::TempDir dir;
    const auto missing = IconBook::Load(dir.Path() / "icons.json", {"apple"});
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.error().find("npm ci"), std::string::npos) << missing.error();

    const auto file = dir.Path() / "set.json";
    std::ofstream(file) << R"({"width":10,"height":10,"icons":{"dot":{"body":"<circle cx=\"5\" cy=\"5\" r=\"4\"/>"},)"
                           R"("bad":{"body":"<path d=\"M0 0\">"}}})";
    const auto book = IconBook::Load(file, {"dot"});
    ASSERT_TRUE(book) << book.error();
    ASSERT_NE(book->Find("dot"), nullptr);
    EXPECT_EQ(book->Find("dot")->Width, 10);
    EXPECT_EQ(book->Find("apple"), nullptr);
    const auto lacking = IconBook::Load(file, {"dot", "apple"});
    ASSERT_FALSE(lacking);
    EXPECT_NE(lacking.error().find("\"apple\""), std::string::npos);
    const auto broken = IconBook::Load(file, {"bad"});
    ASSERT_FALSE(broken);
    EXPECT_NE(broken.error().find("bad"), std::string::npos);
}

TEST(SvgTree, ReadsAndWritesWhatItRead) {
    const std::string markup = R"(<g fill="#fff"><path d="M1 2z"/><!-- a note --><circle r='3' id="c"/></g>)";
    const auto tree = svg::ParseFragment(markup);
    ASSERT_EQ(tree.size(), 1u);
    ASSERT_EQ(tree[0].Children.size(), 2u);
    EXPECT_EQ(svg::Serialise(tree), R"(<g fill="#fff"><path d="M1 2z"/><circle r="3" id="c"/></g>)");
    for (const char* bad : {"<g>", "<g a=1/>", "<a></b>", "<p d=\"x/>"})
        EXPECT_ANY_THROW(svg::ParseFragment(bad)) << bad;
}

TEST(EditableIcon, RemovesAndRecoloursOnePartOnly) {
    // A body with a shared gradient, a shape drawn twice (one part) and a plain window.
    const std::string body =
        R"(<linearGradient id="g"><stop stop-color="#ff0000"/></linearGradient>)"
        R"svg(<path fill="url(#g)" d="M0 0h10v10z"/><path fill="#000" d="M0 0h10v10z" opacity=".2"/>)svg"
        R"svg(<rect fill="#00ff00" x="2" y="2" width="2" height="2"/><circle fill="url(#g)" r="1"/>)svg";
    EditableIcon icon(body);
    ASSERT_EQ(icon.Parts().size(), 3u);  // the twice-drawn shape is one part
    EditableIcon removed = icon;
    removed.RemovePart(1);
    EXPECT_EQ(removed.Body().find("#00ff00"), std::string::npos);
    EXPECT_NE(removed.Body().find("<circle"), std::string::npos);

    EditableIcon recoloured = icon;
    recoloured.RecolourPart(0, [](Rgb) { return Rgb{0, 0, 1}; });
    const std::string out = recoloured.Body();
    // The part's gradient is a copy: the circle, which shares it, keeps red.
    EXPECT_NE(out.find(R"svg(<circle fill="url(#g)")svg"), std::string::npos) << out;
    EXPECT_NE(out.find("#0000FF"), std::string::npos) << out;
    EXPECT_NE(out.find("#ff0000"), std::string::npos) << out;
    EXPECT_NE(out.find("#00ff00"), std::string::npos) << out;
}

TEST(IconLook, APartChangeChangesPixelsOnlyInsideTheObject) {
    ASSERT_TRUE(KitIcons()) << KitIcons().error();
    const IconFacts& facts = FactsOf("house");
    const auto usable =
        std::find_if(facts.Parts.begin(), facts.Parts.end(), [](const PartFacts& p) { return p.Removable; });
    ASSERT_NE(usable, facts.Parts.end());
    IconLook plain;
    plain.Icon = "house";
    IconLook without = plain;
    without.Part = static_cast<int>(usable - facts.Parts.begin());
    without.PartChange = PartEdit::Remove;
    EXPECT_NE(IconDocument(plain), IconDocument(without));
    EXPECT_LT(IconDocument(without).size(), IconDocument(plain).size());
}

// ---- the kits -------------------------------------------------------------------------------

TEST(Kits, EveryFamilyHasItsOwnKitOfIconsTheSetHas) {
    const auto book = KitIcons();
    ASSERT_TRUE(book) << book.error();
    for (int f = 0; f < kThemeCount; ++f) {
        const Theme t = static_cast<Theme>(f);
        const auto kit = KitOf(t);
        EXPECT_GE(kit.size(), static_cast<size_t>(kMinKitKinds)) << ThemeName(t);
        std::set<std::string> names;
        std::map<int, int> groups;
        for (const KitKind& k : kit) {
            EXPECT_TRUE(names.insert(k.Icon).second) << ThemeName(t) << " has " << k.Icon << " twice";
            EXPECT_NE((*book)->Find(k.Icon), nullptr) << k.Icon;
            if (k.Siblings != 0) ++groups[k.Siblings];
        }
        for (const auto& [group, members] : groups) EXPECT_GE(members, 2) << ThemeName(t) << " group " << group;
        EXPECT_TRUE(std::any_of(kit.begin(), kit.end(), [](const KitKind& k) { return k.Where == Place::Ground; }));
    }
}

// Every object of a level stands in its place on the stage, back to front, and is of the kit.
TEST(Plan, ObjectsStandWhereTheyBelong) {
    for (int n : {0, 1, 3, 4, 13, 26, 86, 100, 381, 639, 708, 747}) {
        const Scene s = PlanScene(n);
        const Stage stage = StageOfScene(s);
        const auto kit = KitOf(s.Kind);
        double lastFoot = -1;
        bool flying = true;
        for (const Item& it : s.Items) {
            ASSERT_GE(it.Icon, 0);
            ASSERT_LT(it.Icon, static_cast<int>(kit.size()));
            EXPECT_STREQ(it.IconName, kit[static_cast<size_t>(it.Icon)].Icon);
            // In its kind's own place (no cake on the grass, no fish on the quay), at an hour
            // its kind shows (no sun in the night sky).
            EXPECT_EQ(it.Where, kit[static_cast<size_t>(it.Icon)].Where) << n << " " << it.IconName;
            EXPECT_TRUE(ShowsAtHour(s.Kind, it.IconName, s.Back.TimeOfDay)) << n << " " << it.IconName;
            const double foot = it.Y + it.Size / 2;
            switch (it.Where) {
                case Place::Ground:
                    EXPECT_GE(foot, stage.GroundTop - 1) << n << " " << it.IconName;
                    EXPECT_LE(foot, kPictureHeight) << n << " " << it.IconName;
                    // Not against a table's or counter's front, nor just behind its top.
                    for (const Surface& sf : stage.Surfaces) {
                        const double half = it.Size * it.Aspect / 2;
                        if (it.X + half <= sf.X0 || it.X - half >= sf.X1) continue;
                        EXPECT_FALSE(foot > sf.Y - 40 && foot < sf.Y + 130) << n << " " << it.IconName;
                    }
                    break;
                case Place::Shelf:
                    // On a surface, all of it over the board, not past its end.
                    EXPECT_TRUE(std::any_of(stage.Surfaces.begin(), stage.Surfaces.end(),
                                            [&](const Surface& sf) {
                                                const double half = it.Size * it.Aspect / 2;
                                                return std::abs(sf.Y - foot) < 1 && it.X - half >= sf.X0 - 1 &&
                                                       it.X + half <= sf.X1 + 1;
                                            }))
                        << n << " " << it.IconName;
                    break;
                case Place::Water:
                    ASSERT_TRUE(stage.Water);
                    EXPECT_LE(foot, stage.Water->Y1 + 1) << n << " " << it.IconName;
                    break;
                case Place::Sky:
                    ASSERT_TRUE(stage.Sky);
                    EXPECT_LE(foot, stage.Sky->Y1 + 1) << n << " " << it.IconName;
                    break;
            }
            // Drawn back to front: what flies first, then by the foot.
            if (it.Where == Place::Sky) {
                EXPECT_TRUE(flying) << n;
                continue;
            }
            flying = false;
            EXPECT_GE(foot, lastFoot) << n << " " << it.IconName;
            lastFoot = foot;
        }
        // On the ground plane, the farther the smaller: the size follows the stage's scale and
        // the kind's size class.
        for (const Item& it : s.Items) {
            if (it.Where != Place::Ground) continue;
            EXPECT_NEAR(it.Depth, stage.ScaleAt(it.Y + it.Size / 2), 0.01) << n << " " << it.IconName;
            const double atFront = it.Size * std::max(1.0, it.Aspect) / it.Depth;
            const double typical = s.Front * SizeClassOf(s.Kind, it.IconName);
            EXPECT_GT(atFront, 0.84 * typical) << n << " " << it.IconName;
            EXPECT_LT(atFront, 1.16 * typical) << n << " " << it.IconName;
        }
    }
}

// Kinds larger in the world are drawn larger at the same depth, within the band, and the band
// keeps the smallest recognisable and the largest inside the picture: a mouse smaller than a
// sheep, a chick than a cow, glasses than books; the toy room's car is a toy.
TEST(Sizes, LargerInTheWorldIsDrawnLargerWithinTheBand) {
    struct Pair {
        Theme Family;
        const char* Smaller;
        const char* Larger;
    };
    const Pair pairs[] = {
        {Theme::Meadow, "mouse", "ewe"},
        {Theme::Meadow, "tulip", "ewe"},
        {Theme::Farm, "baby-chick", "cow"},
        {Theme::Library, "glasses", "books"},
        {Theme::Library, "books", "chair"},
        {Theme::Harbour, "fish", "sailboat"},
        {Theme::Beach, "spiral-shell", "umbrella-on-ground"},
        {Theme::Street, "cat", "bus"},
    };
    for (const Pair& p : pairs) {
        EXPECT_LT(SizeClassOf(p.Family, p.Smaller), SizeClassOf(p.Family, p.Larger))
            << ThemeName(p.Family) << ": " << p.Smaller << " against " << p.Larger;
    }
    // The toy room's car is a toy, the street's a car.
    EXPECT_LT(RealSizeCm(Theme::ToyRoom, "racing-car"), RealSizeCm(Theme::Street, "racing-car") / 10);
    for (int f = 0; f < kThemeCount; ++f) {
        const Theme t = static_cast<Theme>(f);
        for (const KitKind& k : KitOf(t)) {
            const double c = SizeClassOf(t, k.Icon);
            EXPECT_GE(c, kSizeBandLow) << ThemeName(t) << " " << k.Icon;
            EXPECT_LE(c, kSizeBandHigh) << ThemeName(t) << " " << k.Icon;
        }
    }
    // A placed object is never drawn under the size a player can see.
    for (int n : {0, 120, 400, 747}) {
        for (const Item& it : PlanScene(n).Items)
            EXPECT_GE(it.Size * std::max(1.0, it.Aspect), kMinObjectPixels - 0.5) << n << " " << it.IconName;
    }
}

// ---- the differences ------------------------------------------------------------------------

TEST(Differences, TheFirstLevelShowsThreeKindsAndLevelsComeOutTheSameEveryTime) {
    const Result<MadeLevel> first = MakeLevel(0);
    ASSERT_TRUE(first) << first.error();
    const Result<LevelRecord> record = ReadLevelRecord(first->Plan.Record, 0);
    ASSERT_TRUE(record) << record.error();
    std::set<std::string> kinds;
    for (const auto& d : record->Differences) kinds.insert(d.Kind);
    EXPECT_EQ(kinds.size(), 3u);
    EXPECT_EQ(record->Family, ThemeName(ThemeOf(0)));

    const Result<MadeLevel> again = MakeLevel(0);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->A.Px, first->A.Px);
    EXPECT_EQ(again->Layer.Px, first->Layer.Px);
    EXPECT_EQ(again->Plan.Zones, first->Plan.Zones);
    EXPECT_EQ(again->Plan.Record, first->Plan.Record);
}

// Picture B painted only where it changes is the picture the whole scene paints.
TEST(Differences, RepaintingInsideTheZonesEqualsAWholePainting) {
    Scene s = PlanScene(5);
    const Raster backdrop = PaintBackdropOf(s);
    const Raster a = PaintObjectsOver(backdrop, s);
    EXPECT_EQ(a.Px, PaintScene(s).Px);
    Scene b = s;
    b.Items[2].Mirror = !b.Items[2].Mirror;
    b.Items[4].Whole = {120, 0.3F};
    const Box one = BoundsOf(s.Items[2]);
    const Box two = BoundsOf(s.Items[4]);
    auto zone = [](const Box& x) {
        return Zone{int(x.X0) - 2, int(x.Y0) - 2, int(x.Width()) + 5, int(x.Height()) + 5};
    };
    EXPECT_EQ(RepaintInside(a, backdrop, b, {zone(one), zone(two)}).Px, PaintScene(b).Px);
}

// ---- what check proves ----------------------------------------------------------------------

LevelRecord Record(int level, std::vector<LevelRecord::Difference> d) {
    return {level, "meadow", {"rabbit", "tulip"}, std::move(d), 0, 0, {}};
}

TEST(PictureReport, JudgesKitsSharesAndTheDifficultyCurve) {
    const std::vector<LevelRecord> good = {
        Record(0, {{"removed", 9000}, {"moved", 8000}, {"swapped", 7000}}),
        Record(1, {{"added", 9000}, {"recoloured", 8000}, {"mirrored", 7000}}),
        Record(60, {{"part removed", 900}, {"resized", 3000}, {"part recoloured", 800}}),
    };
    const PictureJudgement fine = JudgePictures(good);
    EXPECT_TRUE(fine.Problems.empty()) << fine.Problems.front();
    const auto said = [&](const PictureJudgement& j, const std::string& what) {
        return std::any_of(j.Report.begin(), j.Report.end(),
                           [&](const std::string& l) { return l.find(what) != std::string::npos; });
    };
    EXPECT_TRUE(said(fine, "levels 0-49: median changed area 8000 px, part-level 0.0 %"));
    EXPECT_TRUE(said(fine, "levels 50-99: median changed area 900 px, part-level 66.7 %"));

    struct Case {
        std::vector<LevelRecord> Records;
        const char* Problem;
    };
    const Case cases[] = {
        {{Record(0, {{"removed", 9000}, {"removed", 8000}, {"moved", 7000}})}, "level 0 shows 2 kinds"},
        {{Record(0, {{"removed", 9000}, {"moved", 8000}, {"added", 7000}}), Record(1, {{"removed", 9000}})},
         "\"removed\" makes 50.0 %"},
        {{Record(0, {{"removed", 900}, {"part removed", 800}, {"added", 700}}),
          Record(60, {{"moved", 9000}, {"swapped", 8000}, {"mirrored", 7000}})},
         "does not fall"},
        {{Record(0, {{"removed", 900}, {"part removed", 800}, {"added", 700}}),
          Record(60, {{"moved", 600}, {"swapped", 500}, {"mirrored", 400}})},
         "part-level changes does not rise"},
        {{{3, "reef", {"rabbit"}, {{"removed", 900}}, 0, 0, {}}}, "\"rabbit\", which is not in the kit of reef"},
        {{Record(2, {{"painted over", 900}})}, "no known kind"},
    };
    for (const Case& c : cases) {
        const PictureJudgement j = JudgePictures(c.Records);
        EXPECT_TRUE(std::any_of(j.Problems.begin(), j.Problems.end(), [&](const std::string& p) {
            return p.find(c.Problem) != std::string::npos;
        })) << c.Problem;
    }
    // A record reads back as written; a damaged one is refused.
    const Result<LevelRecord> back = ReadLevelRecord(LevelRecordJson(good[2]), 60);
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(back->Differences.size(), 3u);
    EXPECT_EQ(back->Differences[1].Changed, 3000);
    EXPECT_FALSE(ReadLevelRecord(R"({"family":"meadow","objects":[],"differences":[{"kind":1}]})", 0));
    EXPECT_FALSE(ReadLevelRecord("[]", 0));
}

// What check refuses of where an object stands and how large it is drawn: one fault a case.
TEST(PictureReport, RefusesObjectsOutOfPlaceOutOfHourOrOutOfSize) {
    const double front = 120;
    // A record of one object of the family's kit, placed as its kind would be.
    const auto placed = [&](const char* family, int hour, const char* icon, const char* where, double depth,
                            double scale = 1) {
        Theme t = Theme::Meadow;
        for (int f = 0; f < kThemeCount; ++f) {
            if (std::string(family) == ThemeName(static_cast<Theme>(f))) t = static_cast<Theme>(f);
        }
        LevelRecord r{7, family, {icon}, {}, hour, front, {}};
        r.Placements.push_back({icon, where, ClassSize(t, icon, front, depth) * scale, depth});
        return r;
    };
    const PictureJudgement fine = JudgePictures(
        {placed("harbour", 0, "fish", "water", 0.6), placed("farm", 2, "cow", "ground", 0.8),
         placed("garden party", 0, "birthday-cake", "shelf", 0.88), placed("meadow", 1, "sun", "sky", 0.5, 1.2)});
    EXPECT_TRUE(fine.Problems.empty()) << fine.Problems.front();

    struct Case {
        LevelRecord Record;
        const char* Problem;
    };
    const Case cases[] = {
        {placed("harbour", 0, "fish", "ground", 0.8),
         "\"fish\" stands in the ground place, its kind belongs in the water"},
        {placed("garden party", 0, "birthday-cake", "ground", 0.9), "belongs in the shelf place"},
        {placed("farm", 2, "sun", "sky", 0.5), "\"sun\" shows at the hour 2 (night)"},
        {placed("forest at dusk", 0, "crescent-moon", "sky", 0.5), "\"crescent-moon\" shows at the hour 0 (day)"},
        {placed("meadow", 0, "mouse", "ground", 0.9, 2.2), "\"mouse\" is drawn"},
        {placed("meadow", 0, "ewe", "ground", 0.9, 0.6), "its size class gives"},
        {placed("library", 0, "glasses", "shelf", 0.3), "px a player can see"},
    };
    for (const Case& c : cases) {
        const PictureJudgement j = JudgePictures({c.Record});
        EXPECT_TRUE(std::any_of(j.Problems.begin(), j.Problems.end(),
                                [&](const std::string& p) { return p.find(c.Problem) != std::string::npos; }))
            << c.Problem << (j.Problems.empty() ? "" : ", said: " + j.Problems.front());
    }
    // The placements read back as written.
    const LevelRecord cow = placed("farm", 2, "cow", "ground", 0.8);
    const Result<LevelRecord> back = ReadLevelRecord(LevelRecordJson(cow), 7);
    ASSERT_TRUE(back) << back.error();
    ASSERT_EQ(back->Placements.size(), 1u);
    EXPECT_EQ(back->Placements[0].Where, "ground");
    EXPECT_NEAR(back->Placements[0].Extent, cow.Placements[0].Extent, 0.01);
    EXPECT_EQ(back->Hour, 2);
    EXPECT_DOUBLE_EQ(back->Front, front);
}

}  // namespace
}  // namespace tandrel::levels
