// The files the tool writes where a command line names them (sheet --out, build --preview):
// a bare name goes in the current folder, a relative path below it, an absolute one where it
// says, with the folders on the way made.
#include <gtest/gtest.h>

#include <functional>

#include "codecs.h"
#include "levels_test_support.h"
#include "support/engine_fixture.h"

namespace tandrel::levels {
namespace {

using testing::ReadFile;

// Runs a test from inside a folder of its own and goes back when done.
class InFolder {
public:
    explicit InFolder(const std::filesystem::path& dir) : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(dir);
    }
    ~InFolder() { std::filesystem::current_path(previous_); }
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

private:
    std::filesystem::path previous_;
};

TEST(OutputPaths, AFileNamedOnTheCommandLineGoesWhereItsPathSays) {
    const auto& content = testing::GeneratedContent();
    // A level as a photo pair: picture A, and picture A with the level's differences over it.
    tandrel::testing::TempDir inputs;
    const Result<Raster> a = DecodePicture(ReadFile(content / "Photos/p_0000a.jpg"));
    const Result<Raster> layer = DecodePicture(ReadFile(content / "Photos/p_0000b.png"));
    ASSERT_TRUE(a && layer);
    const auto original = inputs.Path() / "a.png";
    const auto edited = inputs.Path() / "b.png";
    testing::WriteFile(original, EncodePng(*a, true));
    testing::WriteFile(edited, EncodePng(Composite(*a, *layer), true));

    using Args = std::vector<std::string>;
    const struct {
        const char* Command;
        std::function<Args(const std::string& file)> Line;
    } commands[] = {
        {"sheet",
         [&](const std::string& file) { return Args{"sheet", content.string(), "--levels", "0-1", "--out", file}; }},
        {"build --preview",
         [&](const std::string& file) {
             return Args{"build",
                         "--original",
                         original.string(),
                         "--edited",
                         edited.string(),
                         "--number",
                         "0",
                         "--out",
                         (inputs.Path() / "level").string(),
                         "--preview",
                         file};
         }},
    };
    for (const auto& c : commands) {
        tandrel::testing::TempDir dir;
        const InFolder inside(dir.Path());
        const struct {
            std::string Given;
            std::filesystem::path Expected;
        } paths[] = {
            {"bare.png", dir.Path() / "bare.png"},
            {"new/folder/relative.png", dir.Path() / "new/folder/relative.png"},
            {(dir.Path() / "elsewhere/absolute.png").string(), dir.Path() / "elsewhere/absolute.png"},
        };
        for (const auto& p : paths) {
            const auto run = testing::RunLevelsTool(c.Line(p.Given));
            EXPECT_EQ(run.Status, 0) << c.Command << " " << p.Given << ":\n" << run.Err;
            EXPECT_TRUE(DecodePicture(ReadFile(p.Expected))) << c.Command << " " << p.Given;
        }
    }
}

}  // namespace
}  // namespace tandrel::levels
