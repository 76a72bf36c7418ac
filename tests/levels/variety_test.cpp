// Variety at a glance: the hash that finds repeated pictures, the check's report of the
// families, and the contact sheet of the thumbnails.
#include <gtest/gtest.h>

#include "codecs.h"
#include "level_files.h"
#include "levels_test_support.h"
#include "support/engine_fixture.h"
#include "variety.h"

namespace tandrel::levels {
namespace {

using testing::FillRect;
using testing::Flat;

TEST(PictureHash, ASmallChangeStaysNearAnotherLayoutDoesNot) {
    Raster a = Flat(1024, 768, 0xFF4080C0u);
    FillRect(a, 0, 500, 1024, 768, 0xFF306020u);
    FillRect(a, 100, 300, 300, 520, 0xFFE0D040u);
    FillRect(a, 600, 350, 800, 540, 0xFFA02020u);
    Raster changed = a;
    // The patch is 80 x 80, under one per cent of the picture, so it must move fewer cells of the
    // hash than the near-duplicate limit.
    FillRect(changed, 650, 100, 730, 180, 0xFFFFFFFFu);  // one difference a player would find
    // The same four colours in blocks of much the same size, only placed elsewhere: the hash has
    // to answer to the layout and not to the palette.
    Raster moved = Flat(1024, 768, 0xFF4080C0u);
    FillRect(moved, 0, 420, 1024, 768, 0xFF306020u);
    FillRect(moved, 500, 200, 700, 420, 0xFFE0D040u);
    FillRect(moved, 80, 380, 280, 570, 0xFFA02020u);
    const PictureHash h = HashOf(a);
    EXPECT_EQ(HashDistance(h, h), 0);
    EXPECT_LT(HashDistance(h, HashOf(changed)), kNearDuplicateCells);
    EXPECT_GE(HashDistance(h, HashOf(moved)), kNearDuplicateCells);
    // Compression moves pixels by a few steps, not a hash.
    const Result<Raster> jpeg = DecodePicture(EncodeJpeg(a, 90));
    // The picture is read through the result below, so a failed decode must end the test here.
    ASSERT_TRUE(jpeg) << jpeg.error();
    EXPECT_LE(HashDistance(h, HashOf(*jpeg)), 2);
}

TEST(Check, ReportsTheFamiliesAndTheNearestTwoPictures) {
    // Two levels of two different families, so the largest family has one level.
    const auto run = testing::RunLevelsTool({"check", testing::GeneratedContent().string(), "--levels", "0-1"});
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_NE(run.Out.find("variety: families 2, at most 1 levels of one"), std::string::npos) << run.Out;
    EXPECT_NE(run.Out.find("the nearest two levels 0 and 1 differ in"), std::string::npos) << run.Out;
    EXPECT_NE(run.Out.find("0 near duplicates"), std::string::npos) << run.Out;
}

TEST(Check, NamesTheFamilyThatReallyHasTheMostLevels) {
    // Kitchen has the most levels, and is neither the first nor the last level's family, nor
    // the first or the last of the families present in their own order (street ... market).
    const Theme levels[] = {Theme::Street, Theme::Kitchen, Theme::Beach, Theme::Kitchen,
                            Theme::Market, Theme::Kitchen, Theme::Beach, Theme::Harbour};
    // Kitchen appears three times, beach twice and the other three once: five families. Three
    // levels are allowed here, and a count equal to the limit is not too many.
    const FamilyReport within = ReportFamilies(levels, 3);
    EXPECT_EQ(within.Line, "families 5, at most 3 levels of one (kitchen)");
    EXPECT_EQ(within.TooMany, "");
    const FamilyReport beyond = ReportFamilies(levels, 2);
    // The limit decides only whether TooMany is filled; the summary line stays the same.
    EXPECT_EQ(beyond.Line, within.Line);
    EXPECT_EQ(beyond.TooMany, "the family kitchen has 3 levels, more than 2");
}

TEST(Sheet, PutsEveryThumbnailInItsPlace) {
    tandrel::testing::TempDir dir;
    const auto file = dir.Path() / "sheet.png";
    const auto& content = testing::GeneratedContent();
    const auto run = testing::RunLevelsTool({"sheet", content.string(), "--levels", "0-1", "--out", file.string()});
    ASSERT_EQ(run.Status, 0) << run.Err;
    const Result<Raster> sheet = DecodePicture(testing::ReadFile(file));
    ASSERT_TRUE(sheet) << sheet.error();
    constexpr int kW = kThumbWidth;
    constexpr int kH = kThumbWidth * 3 / 4;
    // Each thumbnail has a gap of 4 pixels before it, and one more gap closes the row, so two
    // columns take 2 * (kW + 4) + 4. The height follows the same rule with one row.
    EXPECT_EQ(sheet->Width, 2 * (kW + 4) + 4);
    EXPECT_EQ(sheet->Height, kH + 4 + 4);
    const Result<Raster> second = DecodePicture(testing::ReadFile(content / "Thumbs_128/p_0001a.jpg"));
    ASSERT_TRUE(second) << second.error();
    // Compares two opposite corners and a point between them, so a thumbnail that is shifted or
    // scaled would show. The second one starts after two gaps and one width, at 4 + kW + 4.
    for (const auto& [x, y] : {std::pair{0, 0}, {kW - 1, kH - 1}, {kW / 2, 40}})
        EXPECT_EQ(RgbOf(sheet->At(4 + kW + 4 + x, 4 + y)), RgbOf(second->At(x, y))) << x << "," << y;
}

TEST(Sheet, RefusesAMissingThumbnailOrArgument) {
    tandrel::testing::TempDir dir;
    const auto file = dir.Path() / "sheet.png";
    // The folder is empty, so the very first thumbnail is missing. That ends with status 1, names
    // the file and leaves no sheet behind.
    const auto missing = testing::RunLevelsTool({"sheet", dir.Path().string(), "--out", file.string()});
    EXPECT_EQ(missing.Status, 1);
    EXPECT_NE(missing.Err.find("p_0000a.jpg"), std::string::npos) << missing.Err;
    EXPECT_FALSE(std::filesystem::exists(file));
    // A command line without --out, or with --out and no value, ends with status 2, apart from the
    // 1 of a missing file.
    EXPECT_EQ(testing::RunLevelsTool({"sheet", dir.Path().string()}).Status, 2);
    EXPECT_EQ(testing::RunLevelsTool({"sheet", dir.Path().string(), "--out"}).Status, 2);
}

}  // namespace
}  // namespace tandrel::levels
