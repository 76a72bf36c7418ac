// `tandrel-levels build`: a level from a photo and an edited copy, and the files it refuses.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <functional>
#include <sstream>

#include "codecs.h"
#include "differences.h"
#include "fitting.h"
#include "level_files.h"
#include "level_template.h"
#include "levels_test_support.h"
#include "paint.h"
#include "plan.h"
#include "support/engine_fixture.h"

namespace tandrel::levels {
namespace {

using testing::FillRect;
using testing::ListFiles;
using testing::ReadFile;
using testing::RunLevelsTool;
using testing::WriteFile;
using Edits = std::vector<std::array<int, 4>>;

// A busy painted picture through JPEG, as a photo would come, and an edited copy with a few
// squares painted over it, compressed again on its own.
struct PhotoPair {
    Raster Original;
    Raster Edited;
    // Left, top, right, bottom of each edit, not a width and height: {100, 100, 150, 140} runs
    // from (100, 100) to (150, 140).
    Edits Squares;

    // The loop must read Squares, because `edits` has been moved from by the time the body runs.
    // The squares go on before compression, so their edges carry JPEG noise like the rest of the
    // picture.
    explicit PhotoPair(Edits edits) : Squares(std::move(edits)) {
        const Raster painted = PaintScene(PlanScene(7));
        Raster edited = painted;
        for (const auto& e : Squares) FillRect(edited, e[0], e[1], e[2], e[3], 0xFF101820u);
        Original = DecodePicture(EncodeJpeg(painted, 75)).value();
        Edited = DecodePicture(EncodeJpeg(edited, 75)).value();
    }
};

// Reversing the pixel order is a half turn, not a mirror image: the pixels 0 1 / 2 3 become 3 2 /
// 1 0.
Raster UpsideDown(const Raster& r) {
    Raster out(r.Width, r.Height);
    for (size_t i = 0; i < r.Px.size(); ++i) out.Px[i] = r.Px[r.Px.size() - 1 - i];
    return out;
}

// The differences a build run listed: "  N: x X, y Y, w W, h H; ..." on its output.
std::vector<Zone> Listed(const std::string& report) {
    std::vector<Zone> zones;
    std::istringstream lines(report);
    for (std::string line; std::getline(lines, line);) {
        int n = 0;
        Zone z;
        // sscanf returns how many numbers it read, so only a line with all five counts and other
        // lines of the report are passed over. The number n is read for the sake of the form and
        // then dropped; zones keep the order of the report.
        if (std::sscanf(line.c_str(), "  %d: x %d, y %d, w %d, h %d;", &n, &z.X, &z.Y, &z.W, &z.H) == 5)
            zones.push_back(z);
    }
    return zones;
}

TEST(FindDifferences, IgnoresCompressionNoiseAndFindsEachEdit) {
    const PhotoPair p(Edits{{100, 100, 150, 140}, {600, 500, 640, 560}});
    const FoundDifferences found = FindDifferences(p.Original, p.Edited);
    // Has to stop the test on failure, since the loop below indexes two zones.
    ASSERT_EQ(found.Zones.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const Zone& z = found.Zones[i];
        const auto& e = p.Squares[i];
        // Zones are matched with edits by index, so their order matters too. Each zone must reach
        // at least kMinZoneMargin past its edit on all four sides: for the first edit its left
        // edge lies at most at 100 less the margin, its right edge at least at 150 plus the
        // margin.
        EXPECT_TRUE(z.X <= e[0] - kMinZoneMargin && z.Y <= e[1] - kMinZoneMargin &&
                    z.X + z.W >= e[2] + kMinZoneMargin && z.Y + z.H >= e[3] + kMinZoneMargin)
            << "zone " << i + 1 << " does not cover its edit";
    }
    const Raster shown = Composite(p.Original, found.Layer);
    // ProveLevel returns the problems it finds, so an empty result means that original, layer and
    // zones agree with the picture shown.
    EXPECT_TRUE(ProveLevel(p.Original, found.Layer, found.Zones, &shown).empty());
}

TEST(FindDifferences, JoinsNearbyChangesIntoOneDifference) {
    // The squares lie 10 pixels apart, from x 340 to x 350, and must come back as a single zone.
    const PhotoPair p(Edits{{300, 300, 340, 340}, {350, 300, 390, 340}});
    EXPECT_EQ(FindDifferences(p.Original, p.Edited).Zones.size(), 1u);
}

// Runs the build command inside a temporary directory. Googletest makes a new fixture for each
// test, so no files carry over from one test to the next. The tool writes to "out" below that
// directory, apart from the inputs, which lets a test list exactly what a run produced.
class BuildCommand : public ::testing::Test {
protected:
    tandrel::testing::TempDir dir_;
    std::filesystem::path Out() const { return dir_.Path() / "out"; }
    // Returns the full path of the written file, so that a call can stand directly as an argument
    // of Build.
    std::string Put(const std::string& name, const std::string& bytes) const {
        WriteFile(dir_.Path() / name, bytes);
        return (dir_.Path() / name).string();
    }
    // The number is fixed at 12, which is why the tests look for names with 0012. Tests that need
    // more options call RunLevelsTool themselves.
    testing::ToolRun Build(const std::string& original, const std::string& edited) const {
        return RunLevelsTool(
            {"build", "--original", original, "--edited", edited, "--number", "12", "--out", Out().string()});
    }
};

TEST_F(BuildCommand, WritesTheLevelsFilesWithItsZones) {
    const PhotoPair p(Edits{{100, 100, 150, 140}, {600, 500, 640, 560}, {800, 100, 860, 150}});
    const auto run = Build(Put("a.jpg", EncodeJpeg(p.Original, 92)), Put("b.png", EncodePng(p.Edited, false)));
    ASSERT_EQ(run.Status, 0) << run.Err;
    const std::vector<std::string> expected{"Photos/p_0012a.jpg", "Photos/p_0012b.png", "Pictures/Picture_0012.json",
                                            "Thumbs_128/p_0012a.jpg"};
    // The whole list is compared, so a file too many fails as much as a missing one.
    EXPECT_EQ(ListFiles(Out()), expected);
    const TemplateReading t = ReadLevelTemplate(ReadFile(Out() / "Pictures/Picture_0012.json"), 12);
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(t.Problems.empty()) << t.Problems.front();
    EXPECT_EQ(t.Level.Zones.size(), 3u);
    const Result<std::pair<int, int>> thumb = PictureSizeOf(ReadFile(Out() / "Thumbs_128/p_0012a.jpg"));
    ASSERT_TRUE(thumb) << thumb.error();
    // A 1024x768 picture is 4:3, so the thumbnail's height is three quarters of its width.
    EXPECT_EQ(*thumb, (std::pair{kThumbWidth, kThumbWidth * 3 / 4}));
}

TEST_F(BuildCommand, RefusesBadInputWithTheFilesNameAndWritesNothing) {
    const PhotoPair one(Edits{{100, 100, 150, 140}});
    Edits six;
    // Six squares, one more than a level may have. They are 50 wide and start 160 apart, which
    // leaves gaps of 110 so that they are not joined into fewer; the last ends at x 890, inside
    // the picture.
    for (int i = 0; i < 6; ++i) six.push_back({40 + i * 160, 300, 90 + i * 160, 350});
    const PhotoPair many(six);
    const std::string good = EncodePng(one.Original, true);
    const std::string edited = EncodePng(one.Edited, true);
    std::string jpegHuge = EncodeJpeg(one.Original, 80);
    // The frame header's height and width, just after the marker, its length and precision.
    const size_t sof = jpegHuge.find("\xFF\xC0");
    ASSERT_NE(sof, std::string::npos);
    // Two marker bytes, two of length and one of precision put the height at +5 and the width at
    // +7, high byte first. With 0x7F as high byte each is at least 0x7F00, or 32512, far above the
    // limit of 4096.
    jpegHuge[sof + 5] = jpegHuge[sof + 7] = static_cast<char>(0x7F);

    struct Case {
        const char* Name;
        std::string Original;  // file name, or "" for none written
        std::string OriginalBytes;
        std::string EditedBytes;
        // A part of the message on stderr, not the whole of it.
        const char* Expected;
        const char* Names;  // the file the message must name
    };
    // The original goes by a.png in every case, even where its bytes are a JPEG or plain text, so
    // the refusals have to come from the contents and not from the file name.
    const Case cases[] = {
        {"missing original", "", "", edited, "no such file", "a.png"},
        {"not a picture", "a.png", "plain text, not a picture", edited, "not a PNG or JPEG picture", "a.png"},
        {"empty file", "a.png", "", edited, "empty file", "a.png"},
        {"truncated PNG", "a.png", good.substr(0, good.size() / 2), edited, "unreadable PNG", "a.png"},
        {"PNG claiming a huge size", "a.png", testing::PngClaiming(30000, 20000), edited, "larger than 4096", "a.png"},
        {"JPEG claiming a huge size", "a.png", jpegHuge, edited, "larger than 4096", "a.png"},
        {"no difference", "a.png", good, good, "no differences", "b.png"},
        {"more than five", "a.png", EncodePng(many.Original, true), EncodePng(many.Edited, true), "6 differences found",
         "b.png"},
        {"another size", "a.png", EncodePng(testing::Flat(512, 384, 0xFF808080u), true), edited,
         "the edited picture is 1024x768", "b.png"},
        {"a photo too small", "a.png", EncodePng(testing::Flat(400, 300, 0xFF808080u), true),
         EncodePng(testing::Flat(400, 300, 0xFF808080u), true), "too small for a level: it needs at least 512x384",
         "a.png"},
        {"a copy turned upside down", "a.png", good, EncodePng(UpsideDown(one.Edited), true),
         "the pictures differ almost everywhere (", "b.png"},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so that neither an input nor an output of the case before can
        // change the result.
        std::filesystem::remove_all(dir_.Path());
        std::filesystem::create_directories(dir_.Path());
        // With no name in the case the path is still passed to the tool, but nothing is written
        // there.
        const std::string original =
            c.Original.empty() ? (dir_.Path() / "a.png").string() : Put(c.Original, c.OriginalBytes);
        const auto run = Build(original, Put("b.png", c.EditedBytes));
        // Status 1 is for input that was refused; wrong arguments give 2.
        EXPECT_EQ(run.Status, 1) << c.Name;
        EXPECT_NE(run.Err.find(c.Expected), std::string::npos) << c.Name << ": " << run.Err;
        EXPECT_NE(run.Err.find(c.Names), std::string::npos) << c.Name << ": " << run.Err;
        EXPECT_TRUE(ListFiles(Out()).empty()) << c.Name;
    }
}

TEST_F(BuildCommand, ReportsEachDifferenceAndDrawsThemOnThePreview) {
    const PhotoPair p(Edits{{100, 100, 150, 140}, {600, 500, 640, 560}, {800, 100, 860, 150}});
    const std::string preview = (dir_.Path() / "preview.png").string();
    const auto run = RunLevelsTool({"build", "--original", Put("a.jpg", EncodeJpeg(p.Original, 92)), "--edited",
                                    Put("b.jpg", EncodeJpeg(p.Edited, 80)), "--number", "12", "--out", Out().string(),
                                    "--preview", preview});
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_NE(run.Out.find("differences found: 3"), std::string::npos) << run.Out;
    EXPECT_NE(run.Out.find("changed pixels"), std::string::npos) << run.Out;
    const std::vector<Zone> listed = Listed(run.Out);
    const TemplateReading t = ReadLevelTemplate(ReadFile(Out() / "Pictures/Picture_0012.json"), 12);
    ASSERT_TRUE(t.Problems.empty()) << t.Problems.front();
    // The printed report and the written level must hold the same zones in the same order, as the
    // numbers in the report are what --only refers to.
    EXPECT_EQ(listed, t.Level.Zones) << run.Out;
    // The preview is picture A with each zone outlined where the report puts it.
    const Result<Raster> drawn = DecodePicture(ReadFile(preview));
    ASSERT_TRUE(drawn) << drawn.error();
    // The preview is as wide as one picture, so zone coordinates can be used on it unchanged.
    ASSERT_EQ(drawn->Width, 1024);
    for (const Zone& z : listed) {
        // Samples the outline just inside the left edge, at half the height. For a zone at x 92, y
        // 92, 66 wide and 56 high, that is the point (94, 120). The limits below accept a strong
        // yellow and leave some room for blending.
        const uint32_t edge = drawn->At(z.X + 2, z.Y + z.H / 2);
        EXPECT_TRUE(Red(edge) > 230 && Green(edge) > 190 && Blue(edge) < 60) << std::hex << edge;
    }
}

TEST_F(BuildCommand, MoreThanFiveAreListedAndTheDesignerPicksWithOnly) {
    Edits seven;
    // Odd squares sit 200 lower than even ones, and each starts 140 further right, which keeps all
    // seven apart. The last runs from x 880 to 930.
    for (int i = 0; i < 7; ++i) seven.push_back({40 + i * 140, 300 + (i % 2) * 200, 90 + i * 140, 350 + (i % 2) * 200});
    const PhotoPair p(seven);
    const std::string a = Put("a.png", EncodePng(p.Original, true)), b = Put("b.png", EncodePng(p.Edited, true));
    const auto all = Build(a, b);
    EXPECT_EQ(all.Status, 1);
    EXPECT_NE(all.Err.find("7 differences found"), std::string::npos) << all.Err;
    EXPECT_NE(all.Err.find("--only"), std::string::npos) << all.Err;
    // The list goes to stdout although the run fails, since the designer needs its numbers to
    // choose from.
    const std::vector<Zone> listed = Listed(all.Out);
    ASSERT_EQ(listed.size(), 7u) << all.Out;
    EXPECT_TRUE(ListFiles(Out()).empty());

    const auto picked = RunLevelsTool(
        {"build", "--original", a, "--edited", b, "--number", "12", "--out", Out().string(), "--only", "1,3,4,6,7"});
    ASSERT_EQ(picked.Status, 0) << picked.Err;
    const TemplateReading t = ReadLevelTemplate(ReadFile(Out() / "Pictures/Picture_0012.json"), 12);
    ASSERT_TRUE(t.Problems.empty()) << t.Problems.front();
    // --only counts from 1 and the vector from 0, so 1,3,4,6,7 are the indexes 0, 2, 3, 5 and 6.
    // Five picks are still within the limit, and their zones must be just those the first run
    // listed.
    EXPECT_EQ(t.Level.Zones, (std::vector<Zone>{listed[0], listed[2], listed[3], listed[5], listed[6]}));

    const auto beyond = RunLevelsTool(
        {"build", "--original", a, "--edited", b, "--number", "13", "--out", Out().string(), "--only", "2,9"});
    EXPECT_EQ(beyond.Status, 1);
    // Difference 2 exists, so the message has to single out 9. One bad number is enough to refuse
    // the whole run.
    EXPECT_NE(beyond.Err.find("--only names difference 9, but 7 were found"), std::string::npos) << beyond.Err;
}

TEST_F(BuildCommand, ALargePhotoIsFittedToTheView) {
    PhotoPair p(Edits{{100, 100, 150, 140}, {600, 500, 640, 560}});
    // Doubling both pictures puts the edits at twice their coordinates; fitting by 0.5 must bring
    // the zones back to where the squares were drawn.
    const auto run = Build(Put("a.jpg", EncodeJpeg(Resize(p.Original, 2048, 1536), 85)),
                           Put("b.jpg", EncodeJpeg(Resize(p.Edited, 2048, 1536), 85)));
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_NE(run.Out.find("fitted: 2048x1536 scaled by 0.500 to 1024x768"), std::string::npos) << run.Out;
    const Result<std::pair<int, int>> size = PictureSizeOf(ReadFile(Out() / "Photos/p_0012a.jpg"));
    ASSERT_TRUE(size) << size.error();
    EXPECT_EQ(*size, (std::pair{1024, 768}));
    const TemplateReading t = ReadLevelTemplate(ReadFile(Out() / "Pictures/Picture_0012.json"), 12);
    ASSERT_TRUE(t.Problems.empty()) << t.Problems.front();
    EXPECT_EQ(t.Level.PictureWidth, 1024);
    ASSERT_EQ(t.Level.Zones.size(), 2u);
    // The centres of the two squares in the fitted picture: (100 + 150) / 2 = 125 and (100 + 140)
    // / 2 = 120, then 620 and 530 in the same way.
    EXPECT_TRUE(t.Level.Zones[0].Contains(125, 120));
    EXPECT_TRUE(t.Level.Zones[1].Contains(620, 530));
}

TEST_F(BuildCommand, APreviewNamedBareIsWrittenWhereTheToolRunsAndTheLevelToo) {
    const PhotoPair p(Edits{{100, 100, 150, 140}, {600, 500, 640, 560}});
    const std::string a = Put("a.png", EncodePng(p.Original, true)), b = Put("b.png", EncodePng(p.Edited, true));
    // The working directory belongs to the whole process. It is put back before the first ASSERT,
    // because a failing ASSERT leaves the function at once and later tests would then run in this
    // test's directory.
    const std::filesystem::path was = std::filesystem::current_path();
    std::filesystem::current_path(dir_.Path());
    const auto run = RunLevelsTool(
        {"build", "--original", a, "--edited", b, "--number", "12", "--out", Out().string(), "--preview", "shot.png"});
    std::filesystem::current_path(was);
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_TRUE(DecodePicture(ReadFile(dir_.Path() / "shot.png")));
    EXPECT_TRUE(std::filesystem::exists(Out() / "Pictures/Picture_0012.json"));
}

TEST_F(BuildCommand, SaysWhyNothingIsLeftFirstAndListsEveryDropOnStderr) {
    // A frame round most of the picture, too large for a difference, and fourteen specks.
    Raster a = testing::Flat(1024, 768, 0xFFF0F0F0u);
    Raster b = a;
    // Four bars that meet at the corners, so they form one connected change whose bounds take in
    // most of the picture although few of its pixels differ.
    FillRect(b, 80, 80, 940, 110, 0xFF101820u);
    FillRect(b, 80, 650, 940, 680, 0xFF101820u);
    FillRect(b, 80, 80, 110, 680, 0xFF101820u);
    FillRect(b, 910, 80, 940, 680, 0xFF101820u);
    // Specks of 2x2 pixels, 40 apart from x 200 to x 720, inside the frame without touching it.
    for (int i = 0; i < 14; ++i) FillRect(b, 200 + 40 * i, 400, 202 + 40 * i, 402, 0xFF101820u);
    const auto run = Build(Put("a.png", EncodePng(a, true)), Put("b.png", EncodePng(b, true)));
    EXPECT_EQ(run.Status, 1);
    // The first line alone is checked, since the reason must come before the list of drops.
    // Without a line break, substr keeps the whole text.
    const std::string first = run.Err.substr(0, run.Err.find('\n'));
    EXPECT_NE(first.find("no differences from"), std::string::npos) << run.Err;
    // The corner given lies 8 pixels outside the drawn one at (80, 80), on both axes.
    EXPECT_NE(first.find("the largest change, at (72, 72) on picture A"), std::string::npos) << first;
    EXPECT_NE(first.find("too large, 73 % of the picture"), std::string::npos) << first;
    size_t listed = 0;
    // Each search starts one character past the last hit, as it would otherwise find the same one
    // again.
    for (size_t at = run.Err.find(": dropped: "); at != std::string::npos; at = run.Err.find(": dropped: ", at + 1))
        ++listed;
    // Fourteen specks and the frame.
    EXPECT_EQ(listed, 15u) << run.Err;
    EXPECT_NE(run.Err.find("dropped 15 changes in all"), std::string::npos) << run.Err;
    EXPECT_EQ(run.Out.find("dropped"), std::string::npos) << run.Out;
    EXPECT_TRUE(ListFiles(Out()).empty());
}

TEST_F(BuildCommand, AFaintChangeIsKeptWhenAskedAndTheLevelIsWritten) {
    Raster a = testing::Flat(1024, 768, 0xFFF0F0F0u);
    FillRect(a, 600, 200, 660, 260, Pack(255, 200, 60, 60));
    Raster b = a;
    // Red turns to green, a large step in colour but a small one in brightness: by the usual
    // weights of 0.299, 0.587 and 0.114 it goes from about 102 to 89. This is the change the tool
    // is expected to call faint.
    FillRect(b, 600, 200, 660, 260, Pack(255, 60, 110, 60));
    // A plain dark edit, so that the first run has one difference to keep and succeeds without the
    // faint one.
    FillRect(b, 100, 100, 150, 140, 0xFF101820u);
    const std::string pa = Put("a.png", EncodePng(a, true)), pb = Put("b.png", EncodePng(b, true));
    const auto plain = Build(pa, pb);
    ASSERT_EQ(plain.Status, 0) << plain.Err;
    EXPECT_NE(plain.Err.find("dropped: faint 1, "), std::string::npos) << plain.Err;
    EXPECT_EQ(ReadLevelTemplate(ReadFile(Out() / "Pictures/Picture_0012.json"), 12).Level.Zones.size(), 1u);

    // Same number and folder as the run before, so the level read afterwards is the new one, and
    // its zones go from one to two.
    const auto kept = RunLevelsTool(
        {"build", "--original", pa, "--edited", pb, "--number", "12", "--out", Out().string(), "--keep-faint", "1"});
    ASSERT_EQ(kept.Status, 0) << kept.Err;
    EXPECT_NE(kept.Out.find("kept: faint 1, "), std::string::npos) << kept.Out;
    EXPECT_NE(kept.Err.find("warning: kept as --keep-faint asks"), std::string::npos) << kept.Err;
    EXPECT_EQ(ReadLevelTemplate(ReadFile(Out() / "Pictures/Picture_0012.json"), 12).Level.Zones.size(), 2u);

    const auto beyond = RunLevelsTool(
        {"build", "--original", pa, "--edited", pb, "--number", "13", "--out", Out().string(), "--keep-faint", "2"});
    // Faint changes have a numbering of their own from 1. Two changes differ in these pictures but
    // only one is faint, so 2 is out of range.
    EXPECT_EQ(beyond.Status, 1);
    EXPECT_NE(beyond.Err.find("--keep-faint names faint change 2, but 1 were found"), std::string::npos) << beyond.Err;
}

TEST(BuildCommandLine, WrongArgumentsAreAUsageError) {
    // The files named here are not created, yet the status must be 2 and not the 1 of refused
    // input, so arguments are checked before a file is opened. Among the cases are a range that
    // runs backwards (9-3), an empty item (1,,2), 0 where counting starts at 1, an option without
    // its value and half a pair (12,).
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {},
             {"paint"},
             {"build", "--original", "a.png"},
             {"build", "--original", "a", "--edited", "b", "--number", "748", "--out", "o"},
             {"generate"},
             {"generate", "--out", "o", "--levels", "9-3"},
             {"generate", "--out", "o", "--jobs", "0"},
             {"check"},
             {"build", "--original", "a", "--edited", "b", "--number", "1", "--out", "o", "--only", "0"},
             {"build", "--original", "a", "--edited", "b", "--number", "1", "--out", "o", "--only", "1,,2"},
             {"build", "--original", "a", "--edited", "b", "--number", "1", "--out", "o", "--min-change", "300"},
             {"build", "--original", "a", "--edited", "b", "--number", "1", "--out", "o", "--gap", "99"},
             {"build", "--original", "a", "--edited", "b", "--number", "1", "--out", "o", "--noise-factor", "x"},
             {"build", "--original", "a", "--edited", "b", "--number", "1", "--out", "o", "--cell-share", "0"},
             {"build", "--original", "a", "--edited", "b", "--number", "1", "--out", "o", "--preview"},
             {"build", "--original", "a", "--edited", "b", "--number", "1", "--out", "o", "--crop", "middle"},
             {"build", "--original", "a", "--edited", "b", "--number", "1", "--out", "o", "--crop", "12,"},
             {"build", "--original", "a", "--edited", "b", "--number", "1", "--out", "o", "--keep-faint", "0"},
         }) {
        const auto run = RunLevelsTool(args);
        EXPECT_EQ(run.Status, 2) << (args.empty() ? "" : args[0]);
        // The usage text belongs on stderr, also when there are no arguments at all.
        EXPECT_NE(run.Err.find("usage:"), std::string::npos);
    }
}

}  // namespace
}  // namespace tandrel::levels
