// Which language a player gets from the system's locale or the browser's list.
#include "platform/language.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tandrel {
namespace {

TEST(LanguageTag, ReadsLocalesAndBrowserTags) {
    // The encoding after the dot and the modifier after the @ are dropped, and _ becomes -. C and
    // POSIX name no language, and text with characters a tag cannot hold, such as a space or a
    // slash, gives an empty tag too.
    const std::pair<const char*, const char*> cases[] = {
        {"pt_PT.UTF-8@euro", "pt-PT"},
        {"de_DE.UTF-8", "de-DE"},
        {"ar_EG", "ar-EG"},
        {"ja", "ja"},
        {"zh-Hans-CN", "zh-Hans-CN"},
        {"C", ""},
        {"C.UTF-8", ""},
        {"POSIX", ""},
        {"", ""},
        {"en US", ""},
        {"../x", ""},
    };
    for (const auto& [locale, tag] : cases) EXPECT_EQ(LanguageTagOf(locale), tag) << locale;
}

TEST(ChooseLanguage, TakesTheFirstPreferenceTheGameHasThenAnotherRegionThenEnglish) {
    struct Case {
        std::vector<std::string> Preferred;
        const char* Chosen;
    };
    // The order of preferences outranks an exact match: for sv-SE, fr-CA, de the first is not
    // available, and fr-CA settles for fr although de would match exactly.
    const Case cases[] = {
        {{"pt-PT"}, "pt-BR"},
        {{"pt_BR.UTF-8"}, "pt-BR"},
        {{"PT-br"}, "pt-BR"},
        {{"zh-TW"}, "zh-CN"},
        {{"zh_CN.GB2312"}, "zh-CN"},
        {{"iw_IL"}, "he"},  // Hebrew's old code
        {{"in"}, "id"},     // Indonesian's old code
        {{"sv-SE", "fr-CA", "de"}, "fr"},
        {{"en-GB", "de"}, "en"},
        {{"C.UTF-8", "ar_SA"}, "ar"},
        {{"sv-SE"}, "en"},
        {{}, "en"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChooseLanguage(c.Preferred).Tag, c.Chosen) << (c.Preferred.empty() ? "" : c.Preferred[0]);
    }
}

TEST(ChooseLanguage, EveryLanguageIsFoundByItsOwnTagAndItsFile) {
    ASSERT_EQ(Languages().size(), 15U);
    for (const LanguageInfo& language : Languages()) {
        // Addresses are compared, so both lookups must return the entry in the Languages() table
        // itself and not a copy.
        EXPECT_EQ(FindLanguage(language.Tag), &language);
        // An entry with an empty File has to be the one that en chooses.
        const std::vector<std::string> preferred{std::string(language.File.empty() ? "en" : language.File)};
        EXPECT_EQ(&ChooseLanguage(preferred), &language);
        EXPECT_FALSE(language.NativeName.empty());
    }
    EXPECT_TRUE(FindLanguage("ar")->RightToLeft);
    EXPECT_TRUE(FindLanguage("he")->RightToLeft);
    EXPECT_FALSE(FindLanguage("hi")->RightToLeft);
}

// An empty variable counts as unset, just like a null one. The chosen value comes back raw, with
// its encoding still attached.
TEST(PreferredFromEnvironment, LcAllThenLcMessagesThenLang) {
    EXPECT_EQ(PreferredFromEnvironment("de_DE", "fr_FR", "ja_JP"), std::vector<std::string>{"de_DE"});
    EXPECT_EQ(PreferredFromEnvironment("", "fr_FR", "ja_JP"), std::vector<std::string>{"fr_FR"});
    EXPECT_EQ(PreferredFromEnvironment(nullptr, nullptr, "ja_JP.UTF-8"), std::vector<std::string>{"ja_JP.UTF-8"});
    EXPECT_TRUE(PreferredFromEnvironment(nullptr, "", nullptr).empty());
}

}  // namespace
}  // namespace tandrel
