// `tandrel-levels build`: a level from a photo and an edited copy, and the files it refuses.
#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "codecs.h"
#include "differences.h"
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
    Edits Squares;

    explicit PhotoPair(Edits edits) : Squares(std::move(edits)) {
        const Raster painted = PaintScene(PlanScene(7));
        Raster edited = painted;
        for (const auto& e : Squares) FillRect(edited, e[0], e[1], e[2], e[3], 0xFF101820u);
        Original = DecodePicture(EncodeJpeg(painted, 75)).value();
        Edited = DecodePicture(EncodeJpeg(edited, 75)).value();
    }
};

TEST(FindDifferences, IgnoresCompressionNoiseAndFindsEachEdit) {
    const PhotoPair p(Edits{{100, 100, 150, 140}, {600, 500, 640, 560}});
    const FoundDifferences found = FindDifferences(p.Original, p.Edited);
    ASSERT_EQ(found.Zones.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const Zone& z = found.Zones[i];
        const auto& e = p.Squares[i];
        EXPECT_TRUE(z.X <= e[0] - kMinZoneMargin && z.Y <= e[1] - kMinZoneMargin &&
                    z.X + z.W >= e[2] + kMinZoneMargin && z.Y + z.H >= e[3] + kMinZoneMargin)
            << "zone " << i + 1 << " does not cover its edit";
    }
    const Raster shown = Composite(p.Original, found.Layer);
    EXPECT_TRUE(ProveLevel(p.Original, found.Layer, found.Zones, &shown).empty());
}

TEST(FindDifferences, JoinsNearbyChangesIntoOneDifference) {
    const PhotoPair p(Edits{{300, 300, 340, 340}, {350, 300, 390, 340}});
    EXPECT_EQ(FindDifferences(p.Original, p.Edited).Zones.size(), 1u);
}

class BuildCommand : public ::testing::Test {
protected:
    tandrel::testing::TempDir dir_;
    std::filesystem::path Out() const { return dir_.Path() / "out"; }
    std::string Put(const std::string& name, const std::string& bytes) const {
        WriteFile(dir_.Path() / name, bytes);
        return (dir_.Path() / name).string();
    }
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
    EXPECT_EQ(ListFiles(Out()), expected);
    const TemplateReading t = ReadLevelTemplate(ReadFile(Out() / "Pictures/Picture_0012.json"), 12);
    EXPECT_TRUE(t.Problems.empty()) << t.Problems.front();
    EXPECT_EQ(t.Level.Zones.size(), 3u);
    const Result<std::pair<int, int>> thumb = PictureSizeOf(ReadFile(Out() / "Thumbs_128/p_0012a.jpg"));
    ASSERT_TRUE(thumb) << thumb.error();
    EXPECT_EQ(*thumb, (std::pair{128, 96}));
}

TEST_F(BuildCommand, RefusesBadInputWithTheFilesNameAndWritesNothing) {
    const PhotoPair one(Edits{{100, 100, 150, 140}});
    Edits six;
    for (int i = 0; i < 6; ++i) six.push_back({40 + i * 160, 300, 90 + i * 160, 350});
    const PhotoPair many(six);
    const std::string good = EncodePng(one.Original, true);
    const std::string edited = EncodePng(one.Edited, true);
    std::string jpegHuge = EncodeJpeg(one.Original, 80);
    // The frame header's height and width, just after the marker, its length and precision.
    const size_t sof = jpegHuge.find("\xFF\xC0");
    ASSERT_NE(sof, std::string::npos);
    jpegHuge[sof + 5] = jpegHuge[sof + 7] = static_cast<char>(0x7F);

    struct Case {
        const char* Name;
        std::string Original;  // file name, or "" for none written
        std::string OriginalBytes;
        std::string EditedBytes;
        const char* Expected;
        const char* Names;  // the file the message must name
    };
    const Case cases[] = {
        {"missing original", "", "", edited, "no such file", "a.png"},
        {"not a picture", "a.png", "plain text, not a picture", edited, "not a PNG or JPEG picture", "a.png"},
        {"empty file", "a.png", "", edited, "empty file", "a.png"},
        {"truncated PNG", "a.png", good.substr(0, good.size() / 2), edited, "unreadable PNG", "a.png"},
        {"PNG claiming a huge size", "a.png", testing::PngClaiming(30000, 20000), edited, "larger than 8192", "a.png"},
        {"JPEG claiming a huge size", "a.png", jpegHuge, edited, "larger than 8192", "a.png"},
        {"no difference", "a.png", good, good, "no differences", "b.png"},
        {"more than five", "a.png", EncodePng(many.Original, true), EncodePng(many.Edited, true), "6 differences found",
         "b.png"},
        {"another size", "a.png", EncodePng(testing::Flat(512, 384, 0xFF808080u), true), edited,
         "the edited picture is 1024x768", "b.png"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(dir_.Path());
        std::filesystem::create_directories(dir_.Path());
        const std::string original =
            c.Original.empty() ? (dir_.Path() / "a.png").string() : Put(c.Original, c.OriginalBytes);
        const auto run = Build(original, Put("b.png", c.EditedBytes));
        EXPECT_EQ(run.Status, 1) << c.Name;
        EXPECT_NE(run.Err.find(c.Expected), std::string::npos) << c.Name << ": " << run.Err;
        EXPECT_NE(run.Err.find(c.Names), std::string::npos) << c.Name << ": " << run.Err;
        EXPECT_TRUE(ListFiles(Out()).empty()) << c.Name;
    }
}

TEST(BuildCommandLine, WrongArgumentsAreAUsageError) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {},
             {"paint"},
             {"build", "--original", "a.png"},
             {"build", "--original", "a", "--edited", "b", "--number", "748", "--out", "o"},
             {"generate"},
             {"generate", "--out", "o", "--levels", "9-3"},
             {"generate", "--out", "o", "--jobs", "0"},
             {"check"},
         }) {
        const auto run = RunLevelsTool(args);
        EXPECT_EQ(run.Status, 2) << (args.empty() ? "" : args[0]);
        EXPECT_NE(run.Err.find("usage:"), std::string::npos);
    }
}

}  // namespace
}  // namespace tandrel::levels
