// The language the engine shows texts in: chosen at start from the stored choice or the
// system's, changed at once by the player, and looked up where a text is laid out.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/scene_list.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/text.h"
#include "support/engine_fixture.h"

namespace tandrel {
namespace {

using testing::MapSettingsStore;
using testing::TempDir;

// The second entry is a pattern, not a literal text: a label with "12/748  (REPEAT)" matches
// "%d/%d  (REPEAT)", and its numbers are carried into the translation, giving "12/748
// (WIEDERHOLUNG)". The two spaces belong to the key.
constexpr const char* kGermanPo = R"po(msgid ""
msgstr "Plural-Forms: nplurals=2; plural=(n != 1);\n"

msgid "Level complete!"
msgstr "Level geschafft!"

#, c-format
msgid "%d/%d  (REPEAT)"
msgstr "%d/%d  (WIEDERHOLUNG)"
)po";

// The only Portuguese catalogue, so a system set to pt-PT ends up here too. The file is named with
// an underscore, pt_BR, while the engine reports the tag as pt-BR.
constexpr const char* kBrazilPo = R"po(msgid ""
msgstr "Plural-Forms: nplurals=2; plural=(n > 1);\n"

msgid "Level complete!"
msgstr "Nível concluído!"
)po";

class LanguageTest : public ::testing::Test {
protected:
    LanguageTest() {
        host.SetScreen(400, 300);
        content.Write("Languages/de.po", kGermanPo);
        content.Write("Languages/pt_BR.po", kBrazilPo);
        // The msgstr on the second line lacks its closing quote, which is why the expected log
        // message points at ru.po:2.
        content.Write("Languages/ru.po", "msgid \"a\"\nmsgstr \"b\n");  // broken
    }
    // A new engine on the host and store as they are now, with a canvas and two labels.
    Engine& Start() {
        Platform platform;
        platform.Host = &host;
        platform.Settings = &settings;
        // On a repeated call the new engine is built before the old one is destroyed, so for a
        // moment both use the same host and store.
        engine = std::make_unique<Engine>(platform, content.Path());
        Object& canvas = engine->CreateRoot("Canvas");
        canvas.AddComponent<Canvas>();
        float y = 200;
        for (const char* value : {"Level complete!", "12/748  (REPEAT)"}) {
            Object& label = engine->CreateChild(canvas, value);
            label.Anchor = {0, 0};
            // y drops before each use, so the labels sit at 140 and 80. At 40 high they leave a
            // gap of 20, and the first one comes first in Drawn().
            label.LocalPosition = {200, y -= 60, 0};
            label.Size = {300, 40};
            label.AddComponent<Text>().Value = value;
        }
        engine->RunFrame();
        return *engine;
    }
    // The texts the frame would draw, in order.
    std::vector<std::string> Drawn() {
        // Builds the list afresh without running a frame, so a test sees a changed language or
        // Value at once.
        SceneList list;
        WriteSceneList(*engine, 400, 300, list);  // the host's screen
        std::vector<std::string> texts;
        for (const SceneItem& item : list.Items) {
            if (item.What == SceneItem::Kind::Text) texts.push_back(*item.Value);
        }
        return texts;
    }
    bool Logged(std::string_view text) const {
        for (const auto& line : host.LogLines()) {
            if (line.Text.find(text) != std::string::npos) return true;
        }
        return false;
    }

    TempDir content;
    // The engine holds pointers to host and settings, so it is declared after them and destroyed
    // first.
    HeadlessHost host;
    MapSettingsStore settings;
    std::unique_ptr<Engine> engine;
};

TEST_F(LanguageTest, TheFirstStartFollowsTheSystemsPreferences) {
    struct Case {
        std::vector<std::string> Preferred;
        const char* Language;
        const char* FirstText;
    };
    // Preferences are tried in order: xx-YY matches nothing, so de-AT is next and settles on de.
    // When none matches, as with sv_SE, the result is English.
    const Case cases[] = {
        {{"de_DE.UTF-8"}, "de", "Level geschafft!"},
        {{"pt-PT"}, "pt-BR", "Nível concluído!"},  // another region of the same language
        {{"xx-YY", "de-AT"}, "de", "Level geschafft!"},
        {{"C.UTF-8"}, "en", "Level complete!"},
        {{"sv_SE"}, "en", "Level complete!"},
    };
    for (const Case& c : cases) {
        host.SetPreferredLanguages(c.Preferred);
        Start();
        EXPECT_EQ(engine->Language().Tag, c.Language) << c.Preferred[0];
        // Stops the test before front() could be called on an empty vector.
        ASSERT_EQ(Drawn().size(), 2U);
        EXPECT_EQ(Drawn().front(), c.FirstText) << c.Preferred[0];
    }
    // The cases share one store, so a saved "de" from the first would also override the
    // preferences of those after it.
    EXPECT_FALSE(settings.Has(kLanguageSettingsKey)) << "the system's choice is not stored: it may change";
}

TEST_F(LanguageTest, TheStoredChoiceWinsOverTheSystem) {
    host.SetPreferredLanguages({"de_DE"});
    settings.SetString(kLanguageSettingsKey, "pt-BR");
    Start();
    EXPECT_EQ(engine->Language().Tag, "pt-BR");

    // Written straight to the store, since SetLanguage would refuse such a tag.
    settings.SetString(kLanguageSettingsKey, "klingon");
    Start();
    EXPECT_EQ(engine->Language().Tag, "de") << "an unknown stored choice falls back to the system's";
    EXPECT_TRUE(Logged("the stored language 'klingon'"));
}

TEST_F(LanguageTest, AChoiceAppliesAtOnceAndIsKept) {
    Start();
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"Level complete!", "12/748  (REPEAT)"}));

    ASSERT_TRUE(engine->SetLanguage("de"));
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"Level geschafft!", "12/748  (WIEDERHOLUNG)"}));
    EXPECT_EQ(settings.GetString(kLanguageSettingsKey, ""), "de");
    // The label keeps its English text; only what is drawn changes, also for a new value.
    engine->Find("12/748  (REPEAT)")->GetComponent<Text>()->Value = "13/748  (REPEAT)";
    EXPECT_EQ(Drawn().back(), "13/748  (WIEDERHOLUNG)");

    ASSERT_TRUE(engine->SetLanguage("en"));
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"Level complete!", "13/748  (REPEAT)"}));
    EXPECT_EQ(settings.GetString(kLanguageSettingsKey, ""), "en");
}

TEST_F(LanguageTest, AnUnknownLanguageOrABrokenCatalogueLeavesTheLanguageAsItWas) {
    Start();
    // Starting from German rather than the default tells "left as it was" apart from a fall back
    // to English.
    ASSERT_TRUE(engine->SetLanguage("de"));
    struct Case {
        const char* Tag;
        const char* Logged;
    };
    // Three ways to fail: a catalogue that does not parse, a known language without a catalogue,
    // and an unknown tag.
    const Case cases[] = {
        {"ru", "Languages/ru.po:2: a string that is not well quoted"},
        {"ja", "no catalogue Languages/ja.po"},
        {"xx", "no language 'xx'"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(engine->SetLanguage(c.Tag)) << c.Tag;
        EXPECT_TRUE(Logged(c.Logged)) << c.Logged;
        EXPECT_EQ(engine->Language().Tag, "de");
        EXPECT_EQ(Drawn().front(), "Level geschafft!");
        EXPECT_EQ(settings.GetString(kLanguageSettingsKey, ""), "de");
    }
}

}  // namespace
}  // namespace tandrel
