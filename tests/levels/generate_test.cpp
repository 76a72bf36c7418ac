// The generated levels: deterministic files, the difficulty curve, varied themes, and
// templates the game's own loader accepts.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <sstream>

#include "app/game_registration.h"
#include "artwork.h"
#include "codecs.h"
#include "engine/resources.h"
#include "engine/tree.h"
#include "level_maker.h"
#include "level_template.h"
#include "levels_test_support.h"
#include "plan.h"
#include "play/level_template_names.h"
#include "sounds.h"
#include "state/core.h"
#include "support/engine_fixture.h"

namespace tandrel::levels {
namespace {

using testing::ListFiles;
using testing::ReadFile;
using testing::RunLevelsTool;

// The shared folder was made with two jobs and this run uses one, while the levels and the
// hand-written source are the same. A result that depended on the order in which threads finish
// would show as differing bytes.
TEST(Generate, TheSameLevelsGiveTheSameBytesWithAnyNumberOfThreads) {
    const auto& first = testing::GeneratedContent();
    tandrel::testing::TempDir dir;
    const auto again = dir.Path() / "content";
    const auto run = RunLevelsTool({"generate", "--out", again.string(), "--levels", "0-1", "--jobs", "1",
                                    "--hand-written", TANDREL_CONTENT_SOURCE_DIR});
    ASSERT_EQ(run.Status, 0) << run.Err;
    const auto files = ListFiles(first);
    // The two lists must match before the loop, which walks the first folder's names only: a file
    // found just in the second would otherwise go unnoticed.
    ASSERT_EQ(files, ListFiles(again));
    for (const auto& f : files) EXPECT_EQ(ReadFile(first / f), ReadFile(again / f)) << f;
    // A complete content folder: the hand-written part came along, nothing half-written stayed.
    for (const char* f :
         {"scenes/Menu.json", "Pictures/Picture_0001.json", "Emoji/0049.png", "UI/zone_mark.png", "Sounds/music.wav"}) {
        EXPECT_TRUE(std::filesystem::exists(first / f)) << f;
    }
    for (const auto& f : files) EXPECT_EQ(f.find(".part"), std::string::npos) << f;
    // The repository's hand-written files add to the painted ones and replace none.
    EXPECT_EQ(run.Out.find("info:"), std::string::npos) << run.Out;
}

TEST(Generate, AHandWrittenFileReplacesThePaintedOneOfItsPathAndTheToolSaysSo) {
    tandrel::testing::TempDir dir;
    const auto hand = dir.Path() / "hand";
    // The run works on a full copy of the real hand-written files, so the two pictures written
    // below are the only ones that can change what the tool reports.
    std::filesystem::copy(TANDREL_CONTENT_SOURCE_DIR, hand, std::filesystem::copy_options::recursive);
    const std::string mark = EncodePng(testing::Flat(64, 64, 0xFF00FF00u), false);
    testing::WriteFile(hand / "UI/zone_mark.png", mark);  // the painted one's path
    testing::WriteFile(hand / "UI/note.png", EncodePng(testing::Flat(8, 8, 0xFF0000FFu), false));  // a new file
    const auto out = dir.Path() / "content";
    const auto run = RunLevelsTool(
        {"generate", "--out", out.string(), "--levels", "0", "--jobs", "2", "--hand-written", hand.string()});
    ASSERT_EQ(run.Status, 0) << run.Err;
    // Compared byte for byte: the picture must arrive exactly as it was written, neither repainted
    // nor encoded anew.
    EXPECT_EQ(ReadFile(out / "UI/zone_mark.png"), mark);
    EXPECT_TRUE(std::filesystem::exists(out / "UI/note.png"));
    std::vector<std::string> info;
    std::istringstream lines(run.Out);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("info:")) info.push_back(line);
    }
    // One replacement gives one line. A file with no painted counterpart, such as note.png or the
    // scenes, is copied without being reported.
    ASSERT_EQ(info.size(), 1u) << run.Out;
    EXPECT_NE(info[0].find("replaces the painted one: UI/zone_mark.png"), std::string::npos) << info[0];
    EXPECT_EQ(info[0].find("note.png"), std::string::npos) << info[0];
    EXPECT_EQ(info[0].find("scenes/"), std::string::npos) << info[0];
    // Where a content author looks first.
    EXPECT_NE(RunLevelsTool({"generate", "--help"}).Out.find("replaces a painted file of the same path"),
              std::string::npos);
}

TEST(Generate, TheGeneratedFolderPassesTheCheck) {
    const auto run = RunLevelsTool({"check", testing::GeneratedContent().string(), "--levels", "0-1"});
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_NE(run.Out.find("no problems"), std::string::npos);
}

TEST(Generate, DifferencesStartFewAndLargeAndBecomeMoreAndSmaller) {
    const Result<MadeLevel> early = MakeLevel(2);
    const Result<MadeLevel> late = MakeLevel(600);
    ASSERT_TRUE(early) << early.error();
    ASSERT_TRUE(late) << late.error();
    ASSERT_EQ(early->Plan.Zones.size(), 3u);
    ASSERT_EQ(late->Plan.Zones.size(), 5u);
    // The mean is taken over each level's own number of zones, so the two further zones of the
    // late level do not by themselves raise its value.
    auto meanArea = [](const MadeLevel& m) {
        double sum = 0;
        for (const Zone& z : m.Plan.Zones) sum += z.W * z.H;
        return sum / static_cast<double>(m.Plan.Zones.size());
    };
    EXPECT_GT(meanArea(*early), 1.5 * meanArea(*late));
    // Every level is proven with its painted B before it is written.
    EXPECT_TRUE(ProveLevel(late->A, late->Layer, late->Plan.Zones, &late->B).empty());
}

TEST(Generate, NeighbouringLevelsNeverShareATheme) {
    std::set<Theme> seen;
    // The last pair compared is kLevelCount - 2 and kLevelCount - 1. The set collects the first
    // kThemeCount levels only, so it reaches its full size only when no theme comes twice among
    // them.
    for (int n = 0; n + 1 < kLevelCount; ++n) {
        ASSERT_NE(ThemeOf(n), ThemeOf(n + 1)) << n;
        if (n < kThemeCount) seen.insert(ThemeOf(n));
    }
    EXPECT_EQ(seen.size(), static_cast<size_t>(kThemeCount));
    // Busy, not cluttered: a dozen objects at first, a few more later, never over the cap.
    for (int n : {0, 5, 311, 747}) {
        EXPECT_GE(PlanScene(n).Items.size(), 10u) << n;
        EXPECT_LE(PlanScene(n).Items.size(), static_cast<size_t>(kMaxObjects)) << n;
    }
    EXPECT_GT(PlanScene(747).Items.size() + PlanScene(746).Items.size(),
              PlanScene(0).Items.size() + PlanScene(1).Items.size());
}

TEST(LevelTemplate, WrittenZonesAndColoursReadBackUnderTheContract) {
    LevelPlan plan;
    plan.Number = 0;
    plan.Zones = {{100, 60, 64, 80}, {500, 300, 120, 64}};
    plan.Colours = {{0.2, 0.25, 0.3}, {0.9, 0.7, 0.2}};
    const TemplateReading t = ReadLevelTemplate(LevelTemplateJson(plan), 0);
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list. The checks on problems in the other tests rely on this too.
    EXPECT_TRUE(t.Problems.empty()) << t.Problems.front();
    EXPECT_EQ(t.Level.Zones, plan.Zones);
    // 0.7 is the green of the plan's second colour and not of its first, so this also shows which
    // of the two becomes the icon's. The tolerance leaves room for rounding on the way through the
    // JSON text.
    EXPECT_NEAR(t.Level.Colours.Icon.G, 0.7, 1e-4);
    // Read as another level's template, the number and the missing introduction are caught.
    plan.Number = 3;
    const auto other = ReadLevelTemplate(LevelTemplateJson(plan), 0);
    ASSERT_EQ(other.Problems.size(), 2u);
    EXPECT_NE(other.Problems[0].find("PictureNumber is not 0"), std::string::npos);
    EXPECT_NE(other.Problems[1].find("Tutorial_02"), std::string::npos);
}

TEST(LevelTemplate, TheGamesLoaderBuildsItWithItsReferencesResolved) {
    tandrel::testing::EngineFixture f(TANDREL_CONTENT_SOURCE_DIR);
    // The game's component types must be known to the engine before the load, because the template
    // names them.
    RegisterGameComponents(f.E->Types());
    const Result<MadeLevel> level = MakeLevel(0);
    ASSERT_TRUE(level) << level.error();
    const auto loaded = LoadTree(*f.E, "Pictures/Picture_0000", "Picture_0000.json", LevelTemplateJson(level->Plan));
    ASSERT_TRUE(loaded) << loaded.error();
    const Object& root = (*loaded)->Root();
    // Slot names count from 1 and the plan's list from 0, so Zone2b belongs to Zones[1], the zone
    // compared at the end.
    const Object* zone = root.FindPath("ScrollViewB/Viewport/ImagePictureB/Zone2b");
    ASSERT_NE(zone, nullptr);
    EXPECT_TRUE(zone->ActiveSelf());
    // Level 0 has fewer than four differences, yet its template still holds the fourth slot:
    // present in the tree, but inactive.
    const Object* spare = root.FindPath("ScrollViewA/Viewport/ImagePictureA/Zone4a");
    ASSERT_NE(spare, nullptr);
    EXPECT_FALSE(spare->ActiveSelf());
    // Zone k lies where its pixels are: picture pixel (x, y) from the top left is local
    // (x - 512, 384 - y) from the picture's centre.
    const Zone& z = level->Plan.Zones[1];
    // The position is that of the zone's centre. A zone at (500, 300) of 120x64 pixels has its
    // centre at (560, 332), which is local (48, 52). Dividing by 2.0 keeps the half pixel of an
    // odd size, which integer division would drop.
    EXPECT_FLOAT_EQ(zone->LocalPosition.X, static_cast<float>(z.X + z.W / 2.0 - 512));
    EXPECT_FLOAT_EQ(zone->LocalPosition.Y, static_cast<float>(384 - (z.Y + z.H / 2.0)));
}

TEST(LevelTemplate, TheGameFindsEveryZoneSlotByTheNamesTheToolWrote) {
    tandrel::testing::EngineFixture f(TANDREL_CONTENT_SOURCE_DIR);
    RegisterGameComponents(f.E->Types());
    LevelPlan plan;
    // One zone only, while the loop below expects every slot on both sides, so the unused slots
    // must be written and properly named as well.
    plan.Zones = {{100, 60, 64, 80}};
    const auto loaded = LoadTree(*f.E, "Pictures/Picture_0000", "Picture_0000.json", LevelTemplateJson(plan));
    ASSERT_TRUE(loaded) << loaded.error();
    const Object& root = (*loaded)->Root();
    ASSERT_NE(root.FindChild(level_template::kScript), nullptr);
    for (const char side : {'a', 'b'}) {
        const char other = side == 'a' ? 'b' : 'a';
        const Object* picture = root.FindPath(level_template::Photo(side));
        ASSERT_NE(picture, nullptr) << side;
        int zones = 0;
        for (const auto& child : picture->Children()) {
            // 0 means "no slot of this side", which is free for that because slots count from 1.
            // For the slots, number and name must turn into each other without loss, and a name of
            // one side must not be taken for one of the other.
            const int k = level_template::ZoneNumber(child->Name(), side);
            if (k == 0) continue;
            ++zones;
            EXPECT_EQ(child->Name(), level_template::ZoneName(k, side));
            EXPECT_EQ(level_template::ZoneNumber(child->Name(), other), 0) << child->Name();
        }
        EXPECT_EQ(zones, level_template::kZoneSlots) << side;
    }
    // Near misses: numbers below and above the range, two digits that must not be read as slot 1,
    // a missing side letter, a small first letter, a letter too many, another object's name and no
    // name at all.
    for (const char* name : {"Zone0a", "Zone6a", "Zone10a", "Zone1", "zone1a", "Zone1aa", "ImageDiffs", ""})
        EXPECT_EQ(level_template::ZoneNumber(name, 'a'), 0) << name;
}

TEST(SharedContent, EverySoundIsPcmAndTheMusicLoopsForAMinute) {
    for (const std::string& name : SoundNames()) {
        const NamedSound s = SynthesiseSound(name);
        const auto length = ReadWavLength(s.Bytes, s.Bytes.size());
        ASSERT_TRUE(length) << name;
        EXPECT_GT(*length, 0.02) << name;
        if (name == "music")
            EXPECT_GE(*length, kMinMusicSeconds);
        else
            EXPECT_LT(*length, 3.0) << name;
    }
}

TEST(SharedContent, MusicAndEffectsAreLevelledAndNothingReachesFullScale) {
    // As the game plays them: the effects at their sources' full volume, the music at the
    // game's music volume.
    const double musicHeardDb = MeasureSound(SoundSamples("music")).RmsDb + 20 * std::log10(kMusicPlayVolume);
    EXPECT_GT(musicHeardDb, -30) << "the menu's music must be clearly heard";
    // The level above is worked out with the tool's own constant. If the game's volume moved away
    // from it, the comparison with the effects would no longer describe what a player hears.
    EXPECT_FLOAT_EQ(static_cast<float>(kMusicPlayVolume), Core::MusicVolume);
    for (const std::string& name : SoundNames()) {
        const SoundLevels level = MeasureSound(SoundSamples(name));
        EXPECT_LE(level.PeakDb, kPeakCeilingDb + 0.01) << name;
        // The music keeps to the peak ceiling like the rest, but it is itself the yardstick for
        // loudness, so it is not compared with itself.
        if (name == "music") continue;
        EXPECT_LT(std::fabs(level.RmsDb - musicHeardDb), 10) << name << " at " << level.RmsDb << " dBFS";
    }
    // The rare pop is the loudest of the pops.
    EXPECT_GT(MeasureSound(SoundSamples("bubble_pow")).RmsDb, MeasureSound(SoundSamples("bubble_pop")).RmsDb + 2);
}

TEST(SharedContent, EveryInterfacePictureAndEmojiIsPaintedAndDistinct) {
    std::set<std::vector<uint32_t>> emoji;
    // The set drops duplicates, so it reaches kEmojiCount only if no two emoji are the same pixel
    // for pixel.
    for (int k = 0; k < kEmojiCount; ++k) emoji.insert(PaintEmoji(k).Px);
    EXPECT_EQ(emoji.size(), static_cast<size_t>(kEmojiCount));
    for (const std::string& name : InterfacePictureNames()) {
        const Raster r = PaintInterfacePicture(name).Picture;
        // Any opacity above zero counts as visible. For a 64x64 picture, 4096 / 20 gives 204, so
        // at least 205 pixels must show.
        const auto visible = std::count_if(r.Px.begin(), r.Px.end(), [](uint32_t p) { return Alpha(p) > 0; });
        EXPECT_GT(visible, static_cast<long>(r.Px.size() / 20)) << name;
    }
}

}  // namespace
}  // namespace tandrel::levels
