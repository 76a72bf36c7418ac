// The catalogue of a language: PO files read as translators write them, plural rules, and the
// lookup of texts built with numbers.
#include "engine/catalogue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tandrel {
namespace {

// Each rule is parsed once and then asked for the form of several counts. The counts sit on the
// edges of the rule's conditions, so a slip in precedence, in the right-to-left nesting of ?: or
// in the % operator gives a wrong form.
TEST(PluralRule, ChoosesTheFormsOfTheGamesLanguages) {
    struct Case {
        const char* Rule;
        std::vector<std::pair<uint64_t, int>> Forms;  // n, form
    };
    // In the third-last rule 111 gives form 2: 111%10 is 1, but 111%100 is 11, and the last digit
    // is not 2 to 4. 742 gives form 1, as it ends in 2 and 42 is at least 20. In the six-form rule
    // 102 falls through to form 5, because 102%100 is 2, below both ranges.
    const Case cases[] = {
        {"(n != 1)", {{0, 1}, {1, 0}, {2, 1}, {748, 1}}},
        {"(n > 1)", {{0, 0}, {1, 0}, {2, 1}}},
        {"0", {{1, 0}, {748, 0}}},
        {"(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2)",
         {{1, 0}, {21, 0}, {11, 2}, {2, 1}, {24, 1}, {12, 2}, {5, 2}, {111, 2}, {748, 2}, {742, 1}}},
        {"(n==0 ? 0 : n==1 ? 1 : n==2 ? 2 : n%100>=3 && n%100<=10 ? 3 : n%100>=11 ? 4 : 5)",
         {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {10, 3}, {11, 4}, {99, 4}, {100, 5}, {102, 5}, {103, 3}, {748, 4}}},
        {"!(n - 1) ? 0 : n / 0 + n % 0 + 1", {{1, 0}, {7, 1}}},  // a zero divisor gives 0, not a crash
    };
    for (const Case& c : cases) {
        auto rule = PluralRule::Parse(c.Rule);
        // A fatal check, since the next line reads through the parsed rule.
        ASSERT_TRUE(rule) << c.Rule << ": " << rule.error();
        for (const auto& [n, form] : c.Forms) EXPECT_EQ(rule->Form(n), form) << c.Rule << " n=" << n;
    }
    // A rule built without parsing behaves like (n != 1): form 0 for one, form 1 for three.
    EXPECT_EQ(PluralRule().Form(1), 0);
    EXPECT_EQ(PluralRule().Form(3), 1);
}

TEST(PluralRule, RefusesWhatIsNotARule) {
    // Each text breaks the grammar in its own way: nothing at all, a missing operand, an unclosed
    // parenthesis, a ? without its : branch, a name other than n, text left over after a whole
    // rule, two operators in a row, and an unknown character.
    for (const char* bad : {"", "n ==", "(n != 1", "n ? 1", "x", "n != 1)", "1 +* 2", "n $ 1"}) {
        EXPECT_FALSE(PluralRule::Parse(bad)) << bad;
    }
    // The parentheses balance, 500 on each side of n, so only their depth can be the reason for
    // the refusal.
    std::string deep(500, '(');
    deep += "n" + std::string(500, ')');
    EXPECT_FALSE(PluralRule::Parse(deep)) << "nesting without end is refused";
}

// The raw string needs its "po" delimiter: the text contains a parenthesis followed by a quote, as
// after REPEAT, which would end a plain raw string. Escapes such as \n and \" reach the parser
// undecoded, just as they stand in a file.
constexpr const char* kGerman = R"po(# A translator's comment
msgid ""
msgstr ""
"Language: de\n"
"Plural-Forms: nplurals=2; plural=(n != 1);\n"

#: content/scenes/Menu.json
msgid "Level complete!"
msgstr "Level geschafft!"

msgid "A long text "
"in two lines"
msgstr "Ein langer Text "
"in zwei Zeilen mit \"Zeichen\"\tund\\n"

#, fuzzy
msgid "Not now"
msgstr "Jetzt nicht, vielleicht"

msgid "Next"
msgstr ""

msgctxt "button"
msgid "Accept"
msgstr "Annehmen"

#, c-format
msgid "%d/%d  (REPEAT)"
msgstr "%d/%d  (WIEDERHOLUNG)"

#, c-format
msgid "Level %d does not exist: enter %d to %d"
msgstr "Gib %2$d bis %3$d ein: Level %1$d gibt es nicht"

#, c-format
msgid "You found every difference in the %d level."
msgid_plural "You found every difference in all %d levels."
msgstr[0] "Alle Unterschiede in %d Level"
msgstr[1] "Alle Unterschiede in allen %d Leveln"

#, c-format
msgid "%d%% done"
msgstr "%d%% fertig"
)po";

TEST(Catalogue, ReadsTheEntriesAsTranslatorsWriteThem) {
    auto catalogue = Catalogue::Parse(kGerman, "de.po");
    ASSERT_TRUE(catalogue) << catalogue.error();
    struct Case {
        const char* English;
        const char* Shown;  // nullptr: nothing in the catalogue, the English shows
    };
    // Lookups use the finished English text, not the msgid. For "Level 900 does not exist: enter 1
    // to 749" the numbers are 900, 1 and 749 in English order, and %2$d, %3$d and %1$d put them
    // out as 1, 749 and 900.
    const Case cases[] = {
        {"Level complete!", "Level geschafft!"},
        {"A long text in two lines", "Ein langer Text in zwei Zeilen mit \"Zeichen\"\tund\\n"},
        {"Not now", nullptr},  // fuzzy: not yet a translation
        {"Next", nullptr},     // not translated
        {"Accept", nullptr},   // only in a context the game does not use
        {"", nullptr},
        {"Level complete", nullptr},
        {"12/748  (REPEAT)", "12/748  (WIEDERHOLUNG)"},
        {"Level 900 does not exist: enter 1 to 749", "Gib 1 bis 749 ein: Level 900 gibt es nicht"},
        {"You found every difference in all 748 levels.", "Alle Unterschiede in allen 748 Leveln"},
        {"You found every difference in the 1 level.", "Alle Unterschiede in 1 Level"},
        {"You found every difference in all 1 levels.", "Alle Unterschiede in 1 Level"},  // by the number
        {"50% done", "50% fertig"},
        {"748", nullptr},
        {"12/748", nullptr},
    };
    for (const Case& c : cases) {
        const std::string* shown = catalogue->Find(c.English);
        if (c.Shown == nullptr) {
            EXPECT_EQ(shown, nullptr) << c.English << " -> " << (shown ? *shown : "");
        } else {
            ASSERT_NE(shown, nullptr) << c.English;
            EXPECT_EQ(*shown, c.Shown);
        }
    }
    // A counter asked for every frame gets the same string back.
    EXPECT_EQ(catalogue->Find("12/748  (REPEAT)"), catalogue->Find("12/748  (REPEAT)"));
}

// Singular and plural msgid are the same here, so the number alone selects the form: 1 gives form
// 0, 3 gives form 1, and 11 and 25 give form 2.
TEST(Catalogue, APluralEntryFollowsTheCataloguesRule) {
    auto catalogue = Catalogue::Parse(R"po(msgid ""
msgstr "Plural-Forms: nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);\n"

msgid "Reward in %d s"
msgid_plural "Reward in %d s"
msgstr[0] "%d секунда"
msgstr[1] "%d секунды"
msgstr[2] "%d секунд"
)po",
                                      "ru.po");
    ASSERT_TRUE(catalogue) << catalogue.error();
    EXPECT_EQ(catalogue->PluralCount(), 3);
    EXPECT_EQ(*catalogue->Find("Reward in 1 s"), "1 секунда");
    EXPECT_EQ(*catalogue->Find("Reward in 3 s"), "3 секунды");
    EXPECT_EQ(*catalogue->Find("Reward in 11 s"), "11 секунд");
    EXPECT_EQ(*catalogue->Find("Reward in 25 s"), "25 секунд");
}

TEST(Catalogue, AFileThatIsNotWellFormedIsRefusedWithItsLine) {
    struct Case {
        const char* Po;
        const char* Message;
    };
    // Errors found at a line carry the file name and that line, counted from 1; errors in the
    // Plural-Forms header carry the name only. The highest index, 5, agrees with the limit of 6
    // forms.
    const Case cases[] = {
        {"msgid \"a\"\nmsgstr \"b\n", "x.po:2: a string that is not well quoted"},
        {"msgid \"a\"\nmsgstr \"b\\q\"\n", "x.po:2: a string that is not well quoted"},
        {"\"stray\"\n", "x.po:1: a string outside an entry"},
        {"msgstr \"b\"\n", "x.po:1: msgstr before its msgid"},
        {"msgid \"a\"\nmsgstr[9] \"b\"\n", "x.po:2: a plural form's index must be 0 to 5"},
        {"msgid \"a\"\nmsgtext \"b\"\n", "x.po:2: unknown keyword msgtext"},
        {"msgid\n", "x.po:1: a keyword without its string"},
        {"msgid \"\"\nmsgstr \"Plural-Forms: nplurals=2; plural=n !=;\\n\"\n",
         "x.po: plural=n !=: the rule ends too soon"},
        {"msgid \"\"\nmsgstr \"Plural-Forms: nplurals=9; plural=n;\\n\"\n", "x.po: nplurals must be 1 to 6"},
    };
    for (const Case& c : cases) {
        auto catalogue = Catalogue::Parse(c.Po, "x.po");
        // The error is read only once the parse is known to have failed.
        ASSERT_FALSE(catalogue) << c.Po;
        EXPECT_EQ(catalogue.error(), c.Message) << c.Po;
    }
}

TEST(FillNumbers, PutsTheNumbersWhereTheTranslationAsks) {
    const std::vector<std::string> numbers{"7", "748"};
    EXPECT_EQ(FillNumbers("%d of %d", numbers), "7 of 748");
    // Positions count from 1, so %2$d takes "748".
    EXPECT_EQ(FillNumbers("%2$d: %1$d", numbers), "748: 7");
    // A doubled percent sign becomes one and uses up no number.
    EXPECT_EQ(FillNumbers("100%% %d", numbers), "100% 7");
    // Numbers that the text does not ask for are no error.
    EXPECT_EQ(FillNumbers("none", numbers), "none");
    // Refused are a third number when there are two, by order or by position, a conversion other
    // than d, a lone percent sign, a position without its $, and position 0.
    for (const char* bad : {"%d %d %d", "%3$d", "%s", "%", "%1d", "%0$d"}) {
        EXPECT_EQ(FillNumbers(bad, numbers), std::nullopt) << bad;
    }
}

}  // namespace
}  // namespace tandrel
