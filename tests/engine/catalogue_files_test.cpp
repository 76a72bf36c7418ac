// The game's own catalogues (po/): each reads, and translates every text of the template with
// the numbers the game puts in it.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/catalogue.h"
#include "platform/language.h"

namespace tandrel {
namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The template's msgids and msgid_plurals (one line each in the template), the header left out.
std::vector<std::string> TemplateTexts() {
    std::vector<std::string> texts;
    std::istringstream pot(ReadFile(std::string(TANDREL_PO_DIR) + "/tandrel.pot"));
    for (std::string line; std::getline(pot, line);) {
        for (const std::string key : {"msgid \"", "msgid_plural \""}) {
            if (line.starts_with(key) && line.size() > key.size() + 1) {
                texts.push_back(line.substr(key.size(), line.size() - key.size() - 1));
            }
        }
    }
    return texts;
}

// The English text with every %d made `n`, as the game builds it.
std::string WithNumber(std::string text, int n) {
    for (size_t at = text.find("%d"); at != std::string::npos; at = text.find("%d", at)) {
        text.replace(at, 2, std::to_string(n));
    }
    return text;
}

TEST(CatalogueFiles, EveryLanguageTranslatesEveryText) {
    const std::vector<std::string> texts = TemplateTexts();
    ASSERT_GT(texts.size(), 20U) << "the template po/tandrel.pot was not read";
    for (const LanguageInfo& language : Languages()) {
        if (language.File.empty()) continue;  // English: the texts themselves
        const std::string name = std::string(language.File) + ".po";
        auto catalogue = Catalogue::Parse(ReadFile(std::string(TANDREL_PO_DIR) + "/" + name), name);
        ASSERT_TRUE(catalogue) << catalogue.error();
        for (const std::string& text : texts) {
            for (const int n : {0, 1, 2, 3, 5, 11, 21, 100, 748}) {
                const std::string english = WithNumber(text, n);
                const std::string* shown = catalogue->Find(english);
                ASSERT_NE(shown, nullptr) << name << ": " << english;
                if (english != text) {
                    EXPECT_NE(shown->find(std::to_string(n)), std::string::npos) << name << ": " << *shown;
                }
                EXPECT_EQ(shown->find("%d"), std::string::npos) << name << ": " << *shown;
                if (english == text) break;  // no number: once is enough
            }
        }
    }
}

}  // namespace
}  // namespace tandrel
