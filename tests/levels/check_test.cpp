// `tandrel-levels check`: each kind of fault in a content folder is named with its file.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "levels_test_support.h"
#include "sounds.h"
#include "support/engine_fixture.h"

namespace tandrel::levels {
namespace {

using testing::ReadFile;
using testing::WriteFile;

// Changes the first occurrence of the text only, so a pattern has to be long enough to hit the
// intended field. The ASSERT makes a pattern that is no longer in the generated content fail by
// name, instead of leaving the file intact. It ends this function alone: the calling test carries
// on and runs the tool on the unchanged copy.
void Replace(const std::filesystem::path& file, const std::string& from, const std::string& to) {
    std::string text = ReadFile(file);
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
    WriteFile(file, text);
}

// A template whose object holds one child, which holds one child, ... `depth` levels down.
std::string DeeplyNested(int depth) {
    // Built by appending in loops, not by recursion, so the depth costs this process no stack.
    // Each level opens an object and an array: depth 2 gives 1 + 2 * 2 + 1 = 6 nested brackets
    // counting the outer object and the leaf, and depth 20000 gives 40002. The second loop closes
    // exactly what the first opened, so the text stays valid JSON and depth is its only fault.
    std::string text = R"({ "object": )";
    for (int i = 0; i < depth; ++i) text += R"({ "name": "N", "children": [ )";
    text += R"({ "name": "Leaf" })";
    for (int i = 0; i < depth; ++i) text += " ] }";
    return text + " }";
}

TEST(Check, NamesEveryFaultWithItsFile) {
    using Dir = const std::filesystem::path&;
    // One row of the table: Break damages a private copy of the content, then File and Expected
    // must both turn up in a single line of the tool's error output. Name only labels a failure.
    struct Case {
        const char* Name;
        std::function<void(Dir)> Break;
        const char* File;
        const char* Expected;
    };
    const Case cases[] = {
        {"missing thumbnail", [](Dir d) { std::filesystem::remove(d / "Thumbs_128/p_0001a.jpg"); },
         "Thumbs_128/p_0001a", "missing: the thumbnail"},
        {"missing template", [](Dir d) { std::filesystem::remove(d / "Pictures/Picture_0000.json"); },
         "Pictures/Picture_0000.json", "missing"},
        {"truncated photo",
         [](Dir d) { WriteFile(d / "Photos/p_0000a.jpg", ReadFile(d / "Photos/p_0000a.jpg").substr(0, 5000)); },
         "Photos/p_0000a.jpg", "truncated or damaged"},
        {"layer claiming a huge size",
         [](Dir d) { WriteFile(d / "Photos/p_0001b.png", testing::PngClaiming(9000, 100)); }, "Photos/p_0001b.png",
         "larger than 4096"},
        {"layer of another level",
         [](Dir d) {
             // Level 0's layer is itself a readable picture, so what is wrong is where its pixels
             // lie for level 1. The target already exists in the copied content, and copy_file
             // would fail on it without overwrite_existing.
             std::filesystem::copy_file(d / "Photos/p_0000b.png", d / "Photos/p_0001b.png",
                                        std::filesystem::copy_options::overwrite_existing);
         },
         "Photos/p_0001b.png", "not transparent outside the zones"},
        {"miss button bound to the wrong side",
         [](Dir d) { Replace(d / "Pictures/Picture_0001.json", "\"ClickMissA\"", "\"ClickMissB\""); },
         "Pictures/Picture_0001.json", "does not call Pictures.ClickMissA"},
        {"a zone's twin elsewhere",
         [](Dir d) {
             // The new value has the same form as the old one and differs only in the zone it
             // names, so the file still parses and the complaint has to come from comparing the
             // reference.
             Replace(d / "Pictures/Picture_0001.json", "\"AnotherZone\": \"ScrollViewB/Viewport/ImagePictureB/Zone1b\"",
                     "\"AnotherZone\": \"ScrollViewB/Viewport/ImagePictureB/Zone2b\"");
         },
         "Pictures/Picture_0001.json", "ZoneDiff.AnotherZone"},
        {"a type the game does not know",
         [](Dir d) {
             Replace(d / "Pictures/Picture_0000.json", "\"type\": \"PinchZoom\"", "\"type\": \"PinchZoomer\"");
         },
         "Pictures/Picture_0000.json", "unknown component type \"PinchZoomer\""},
        {"broken emoji", [](Dir d) { WriteFile(d / "Emoji/0007.png", "not a picture"); }, "Emoji/0007.png",
         "not a PNG or JPEG picture"},
        {"short music",
         [](Dir d) { WriteFile(d / "Sounds/music.wav", WavFile(std::vector<float>(kSampleRate), kSampleRate)); },
         "Sounds/music.wav", "shorter than 60 s"},
        {"sound claiming more than the file holds",
         [](Dir d) {
             std::string wav = ReadFile(d / "Sounds/click.wav");
             const size_t data = wav.find("data");
             // The four bytes after the "data" tag are the chunk's size, lowest byte first: F0 FF
             // FF FF reads as 0xFFFFFFF0 = 4294967280, the number the expected message quotes. The
             // file keeps its real length, so only the claim is false.
             wav.replace(data + 4, 4, std::string("\xF0\xFF\xFF\xFF", 4));  // about 4 GB
             WriteFile(d / "Sounds/click.wav", wav);
         },
         "Sounds/click.wav", "its header claims 4294967280 bytes of sound"},
        {"a level that repeats another",
         [](Dir d) {
             // Only the first photo of level 1 is replaced, and the message is expected against
             // level 1, naming level 0 as the one it resembles. This needs both levels in the
             // checked range.
             std::filesystem::copy_file(d / "Photos/p_0000a.jpg", d / "Photos/p_0001a.jpg",
                                        std::filesystem::copy_options::overwrite_existing);
         },
         "Photos/p_0001a", "looks like level 0's"},
        {"a picture a template names is gone", [](Dir d) { std::filesystem::remove(d / "UI/zone_mark.png"); },
         "Picture_0000.json", "names the picture \"UI/zone_mark\""},
        // Within the side limit, beyond the pixel count: the game refuses it too.
        {"layer of too many pixels in all",
         [](Dir d) { WriteFile(d / "Photos/p_0001b.png", testing::PngClaiming(4096, 4096)); }, "Photos/p_0001b.png",
         "pixels in all"},
        {"emoji of too many pixels in all",
         [](Dir d) { WriteFile(d / "Emoji/0003.png", testing::PngClaiming(4000, 4000)); }, "Emoji/0003.png",
         "pixels in all"},
        {"a template nested 20000 deep", [](Dir d) { WriteFile(d / "templates/Explosion.json", DeeplyNested(20000)); },
         "templates/Explosion.json", "nested deeper than"},
        {"a level template nested 20000 deep",
         [](Dir d) { WriteFile(d / "Pictures/Picture_0001.json", DeeplyNested(20000)); }, "Pictures/Picture_0001.json",
         "nested deeper than"},
        {"a number beyond double in a scene",
         [](Dir d) { Replace(d / "scenes/Menu.json", "\"ScaleCoefInternal\": 1.77", "\"ScaleCoefInternal\": 1e400"); },
         "scenes/Menu.json", "number out of range"},
        {"a shared template is gone", [](Dir d) { std::filesystem::remove(d / "templates/Explosion.json"); },
         "Picture_0000.json", "no template \"templates/Explosion\""},
        {"no Loader scene", [](Dir d) { std::filesystem::remove(d / "scenes/Loader.json"); }, "scenes/Loader.json",
         "missing: the scene \"Loader\""},
        {"no Menu scene", [](Dir d) { std::filesystem::remove(d / "scenes/Menu.json"); }, "scenes/Menu.json",
         "missing: the scene \"Menu\""},
        {"garbage settings", [](Dir d) { WriteFile(d / "config.json", "\x01\x02 not json"); }, "config.json",
         "not valid JSON"},
        {"settings of the wrong kind",
         [](Dir d) { WriteFile(d / "config.json", R"({ "debug_panel_taps": "seven" })"); }, "config.json",
         "debug_panel_taps"},
        {"no settings", [](Dir d) { std::filesystem::remove(d / "config.json"); }, "config.json", "not found"},
        // A field of another type than the template's reader expects is a problem, not a crash.
        {"a zone's name that is a number",
         [](Dir d) { Replace(d / "Pictures/Picture_0001.json", "\"name\": \"Zone1a\"", "\"name\": 1"); },
         "Pictures/Picture_0001.json", "no object \"ScrollViewA/Viewport/ImagePictureA/Zone1a\""},
        {"a button's method that is a number",
         [](Dir d) { Replace(d / "Pictures/Picture_0001.json", "\"method\": \"ClickZoneButton\"", "\"method\": 5"); },
         "Pictures/Picture_0001.json", "does not call ZoneDiff.ClickZoneButton"},
        {"a raycast target that is a word",
         [](Dir d) {
             // The quotes keep the JSON well formed, so the fault is the kind of the value and not
             // the syntax.
             Replace(d / "Pictures/Picture_0001.json", "\"RaycastTarget\": false", "\"RaycastTarget\": \"no\"");
         },
         "Pictures/Picture_0001.json", "must not be a raycast target"},
        {"an active flag that is a word",
         [](Dir d) { Replace(d / "Pictures/Picture_0001.json", "\"active\": false", "\"active\": \"no\""); },
         "Pictures/Picture_0001.json", "differ in being active"},
    };
    for (const Case& c : cases) {
        // A fresh folder for each case, so one case's damage can't hide or cause another's
        // message, and the shared generated content is never altered.
        tandrel::testing::TempDir dir;
        const auto copy = dir.Path() / "content";
        std::filesystem::copy(testing::GeneratedContent(), copy, std::filesystem::copy_options::recursive);
        c.Break(copy);
        // Two levels are enough: the cases damage files of level 0, of level 1 or shared by the
        // game, and the repeated level needs a second one to be compared with.
        const auto run = testing::RunLevelsTool({"check", copy.string(), "--levels", "0-1"});
        // EXPECT rather than ASSERT, so one failing case doesn't keep the rest of the table from
        // running.
        EXPECT_EQ(run.Status, 1) << c.Name;
        bool named = false;
        std::istringstream lines(run.Err);
        for (std::string line; std::getline(lines, line);) {
            // Both texts must stand in the same line; a message about another file doesn't count.
            // Further lines are allowed, since one fault may bring others with it.
            named = named || (line.find(c.File) != std::string::npos && line.find(c.Expected) != std::string::npos);
        }
        EXPECT_TRUE(named) << c.Name << ":\n" << run.Err;
    }
}

// A shared template every level holds, broken: read once and reported once, with its own file,
// however many levels name it.
TEST(Check, ABrokenSharedTemplateIsReportedOnceForTheWholeRun) {
    // Two ways to be broken: nested too deep, and shallow, valid JSON in which "active" is a word
    // instead of a flag.
    for (const bool deep : {true, false}) {
        SCOPED_TRACE(deep ? "nested 30000 deep" : "a field of the wrong kind");
        tandrel::testing::TempDir dir;
        const auto copy = dir.Path() / "content";
        std::filesystem::copy(testing::GeneratedContent(), copy, std::filesystem::copy_options::recursive);
        if (deep) {
            WriteFile(copy / "templates/Explosion.json", DeeplyNested(30000));
        } else {
            WriteFile(copy / "templates/Explosion.json", R"({ "object": { "name": "Explosion", "active": "yes" } })");
        }
        // Six levels, so a report repeated for each level would show up as more than one line.
        const auto run = testing::RunLevelsTool({"check", copy.string(), "--levels", "0-5"});
        EXPECT_EQ(run.Status, 1);
        int naming = 0;
        std::istringstream lines(run.Err);
        for (std::string line; std::getline(lines, line);) {
            // Counts lines, not occurrences. A line that gives the template without its extension,
            // as the missing-template message above does, isn't counted.
            if (line.find("Explosion.json") != std::string::npos) ++naming;
        }
        // Exactly one: zero would mean the fault went unreported. The output is cut to 4000
        // characters to keep a failure readable.
        EXPECT_EQ(naming, 1) << run.Err.substr(0, 4000);
        // The full path inside the copy is required, so a line blaming a level's own file would
        // not do.
        EXPECT_NE(run.Err.find((copy / "templates/Explosion.json").string()), std::string::npos)
            << "the line names the template itself";
    }
}

// A missing folder ends with status 1, like faulty content, and not with the 2 that the command
// line tests expect for bad arguments.
TEST(Check, AFolderThatIsNotThereIsAnError) {
    const auto run = testing::RunLevelsTool({"check", "/nonexistent/content"});
    EXPECT_EQ(run.Status, 1);
    EXPECT_NE(run.Err.find("/nonexistent/content: not a content folder"), std::string::npos);
}

}  // namespace
}  // namespace tandrel::levels
