// Shared pieces of content that are missing or damaged: a missing or broken template that many
// files name (the explosion of a find, the hint pointer) costs only what it is for, and a scene
// that cannot be read is one error line, never the end of the game.
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "road.h"
#include "support/engine_fixture.h"

namespace tandrel::road {
namespace {

using Damage = std::function<void(const std::filesystem::path&)>;

// The road's content, copied and damaged.
class DamagedContent {
public:
    explicit DamagedContent(const Damage& damage) {
        std::filesystem::copy(FixtureContent(), Path(), std::filesystem::copy_options::recursive);
        damage(Path());
    }
    [[nodiscard]] std::filesystem::path Path() const { return dir_.Path() / "content"; }

private:
    testing::TempDir dir_;
};

void Remove(const std::filesystem::path& file) { std::filesystem::remove(file); }
// Writes a new file in place of the copy (which may be a link into the build's folder).
void Overwrite(const std::filesystem::path& file, std::string_view text) {
    std::filesystem::remove(file);
    std::ofstream(file, std::ios::binary) << text;
}
std::string Read(const std::filesystem::path& file) {
    std::ostringstream text;
    text << std::ifstream(file, std::ios::binary).rdbuf();
    return text.str();
}

struct PieceCase {
    const char* Name;
    Damage Break;
    const char* Line;  // part of the error line that names the damage
};

bool AnyLogContains(const Json& dump, std::string_view part) {
    const auto lines = LogLines(dump, "error");
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

class SharedPieceRoad : public ::testing::TestWithParam<PieceCase> {};

TEST_P(SharedPieceRoad, CostsOnlyItsFeatureAndPlayGoesOn) {
    const PieceCase& c = GetParam();
    const DamagedContent content(c.Break);
    Road road(std::nullopt, content.Path());
    ROAD(road, std::string("settings int Progress 1\nsettings int na 1\n") + kToMenuReturning);
    auto dump = road.Dump("CanvasMenu ButtonPlay");
    EXPECT_EQ(dump["scene"], "Menu") << "the menu scene loads without the piece";
    EXPECT_TRUE(Active(dump, "CanvasMenu"));

    // The level is played, not skipped as won, and a hint with no pointer still counts.
    ROAD(road, std::string(kPlay) + "solve 1\nrun 0.5\ntap ButtonHelp\nframes 1");
    dump = road.Dump("Picture_0001 Zone1a");
    EXPECT_TRUE(Active(dump, "Picture_0001"));
    EXPECT_TRUE(AnyLogContains(dump, c.Line)) << c.Line;
    EXPECT_EQ(LogCount(dump, "error", "Ошибко загрузки игровой сценки Pictures/Picture_0001"), 0);
    EXPECT_EQ(dump["settings"]["Progress"], 1);
    EXPECT_EQ(dump["core"]["DiffCount"], 1);
    EXPECT_EQ(Obj(dump, "Zone1a")["image"]["color"][3], 1.0) << "the find is marked";

    ROAD(road, "solve\nrun 0.2");
    dump = road.Dump();
    EXPECT_EQ(dump["core"]["Win"], true);
    EXPECT_EQ(dump["settings"]["Progress"], 2);
}

INSTANTIATE_TEST_SUITE_P(
    Road, SharedPieceRoad,
    ::testing::Values(PieceCase{"ExplosionMissing", [](const auto& d) { Remove(d / "templates/Explosion.json"); },
                                "no template \"templates/Explosion\""},
                      PieceCase{"ExplosionBroken",
                                [](const auto& d) { Overwrite(d / "templates/Explosion.json", "{ \"object\": "); },
                                "Explosion.json: $: malformed JSON"},
                      PieceCase{"HintPointerMissing", [](const auto& d) { Remove(d / "templates/HintPointer.json"); },
                                "no template \"templates/HintPointer\""},
                      PieceCase{"HintPointerWithANumberBeyondDouble",
                                [](const auto& d) {
                                    Overwrite(d / "templates/HintPointer.json",
                                              R"({ "object": { "name": "P", "rotation": 1e400 } })");
                                },
                                "HintPointer.json: $: number out of range"}),
    CaseName<PieceCase>);

TEST(SharedPieceRoad, AMenuSceneWithANumberBeyondDoubleIsOneErrorLine) {
    const DamagedContent content([](const auto& d) {
        std::string text = Read(d / "scenes/Menu.json");
        const std::string from = "\"ScaleCoefInternal\": ";
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos);
        text.insert(at + from.size(), "1e400, \"x\": ");
        Overwrite(d / "scenes/Menu.json", text);
    });
    Road road(std::nullopt, content.Path());
    ROAD(road, std::string(kToMenuReturning) + "run 1");
    const auto dump = road.Dump();
    EXPECT_EQ(dump["quit"], false);
    EXPECT_EQ(dump["scene"], "Loader") << "the game stays where it was";
    EXPECT_TRUE(AnyLogContains(dump, "Menu.json: $: number out of range"));
}

}  // namespace
}  // namespace tandrel::road
