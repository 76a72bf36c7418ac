// The browser's fonts: each language's script font cut down to its catalogue's characters,
// small enough to fetch, and drawing every character the catalogue uses.
#include "font_subset.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/engine_fixture.h"

namespace tandrel::levels {
namespace {

// Looks through the default options' folders in their order, so the first one holding the file
// wins. An empty path means none has it, and the catalogue test takes that as a font not installed
// here.
std::filesystem::path FontFolderFor(const std::string& file) {
    for (const auto& folder : FontsOptions{}.FontFolders) {
        if (std::filesystem::exists(folder / file)) return folder;
    }
    return {};
}

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(FontSubset, TheCharactersOfACatalogueAreItsTranslationsAndAscii) {
    // The translation of "Next" runs over two lines, the second holding only the ellipsis, and "ж"
    // sits in a plural form, so both spellings of msgstr must be read. A, 7 and ~ stand in no
    // msgstr here; they can only come from the ASCII added to the translations.
    const auto characters =
        CharactersOf("msgid \"Next\"\nmsgstr \"Дальше\"\n\"…\"\n#: x\nmsgid \"Ω\"\nmsgstr[0] \"ж\"\n");
    for (const char32_t c : {U'Д', U'а', U'л', U'ь', U'ш', U'е', U'…', U'ж', U'A', U'7', U'~'}) {
        EXPECT_EQ(characters.count(c), 1U) << static_cast<unsigned>(c);
    }
    EXPECT_EQ(characters.count(U'Ω'), 0U) << "an msgid is English: not drawn in this language";
}

TEST(FontSubset, EachScriptLanguagesFontIsSmallAndDrawsItsCatalogue) {
    int checked = 0;
    for (const char* language : {"ar", "he", "hi", "ja", "ko", "zh_CN"}) {
        const ScriptFont script = ScriptFontOf(language);
        ASSERT_FALSE(script.File.empty()) << language;
        const std::filesystem::path folder = FontFolderFor(script.File);
        if (folder.empty()) continue;  // fonts-noto-core / fonts-noto-cjk not installed here
        const auto wanted = CharactersOf(ReadAll(std::string(TANDREL_PO_DIR) + "/" + language + ".po"));
        const auto bytes = SubsetFont(folder / script.File, script.Index, wanted);
        ASSERT_TRUE(bytes) << bytes.error();
        EXPECT_LE(bytes->size(), kMaxSubsetFontBytes) << language;
        const auto drawn = CharactersIn(*bytes);
        for (const char32_t c : wanted) {
            // Latin-1 signs the script font lacks (the middle dot) are drawn by the page's own fonts.
            if (c < 0x100 && drawn.count(c) == 0) continue;
            EXPECT_EQ(drawn.count(c), 1U) << language << ": U+" << std::hex << static_cast<unsigned>(c);
        }
        // Drawing every wanted character is not enough, since a font that was never cut down does
        // that too. With 300 wanted characters, a font drawing 363 passes and one drawing 364
        // fails.
        EXPECT_LT(drawn.size(), wanted.size() + 64) << language << ": more than the catalogue needs";
        ++checked;
    }
    // The loop passes over languages whose font is absent, so with none found it would have tested
    // nothing. The test then reports itself skipped instead of passed.
    if (checked == 0) GTEST_SKIP() << "no Noto fonts installed";
    EXPECT_TRUE(ScriptFontOf("de").File.empty()) << "Latin letters come from the page's own fonts";
}

TEST(FontSubset, AMissingFontIsAnErrorAndWritesNothing) {
    testing::TempDir dir;
    dir.Write("po/ar.po", "msgid \"Next\"\nmsgstr \"التالي\"\n");
    FontsOptions options;
    options.Catalogues = dir.Path() / "po";
    options.Out = dir.Path() / "content";
    // This folder is never made, so the lookup fails even on a machine that has the real fonts
    // installed.
    options.FontFolders = {dir.Path() / "no-fonts"};
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(Fonts(options, out, err), 1);
    EXPECT_NE(err.str().find("no NotoSansArabic-Regular.ttf for ar"), std::string::npos) << err.str();
    EXPECT_FALSE(std::filesystem::exists(options.Out / "Fonts" / "ar.otf"));
    EXPECT_EQ(SubsetFont(dir.Path() / "none.ttf", 0, {U'a'}).error(),
              "cannot read the font " + (dir.Path() / "none.ttf").string());
}

}  // namespace
}  // namespace tandrel::levels
