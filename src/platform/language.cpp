/*
 * Turns the system's locale values or language tags into one entry of a fixed table.
 * ChooseLanguage takes the wishes in order, has LanguageTagOf cut each to a bare tag, and tries
 * the whole tag before its language part alone; PreferredFromEnvironment supplies such wishes from
 * the process's environment. The references and pointers handed out lead into the constant table,
 * so they stay valid for the whole run.
 */
#include "platform/language.h"

#include <array>
#include <cstdlib>

namespace tandrel {
namespace {

// The order matters: English() takes entry 0, and a match on the language part alone takes the
// first entry that fits.
constexpr std::array<LanguageInfo, 15> kLanguages{{
    {"en", "", "English", false},
    {"es", "es", "Español", false},
    {"pt-BR", "pt_BR", "Português (Brasil)", false},
    {"fr", "fr", "Français", false},
    {"de", "de", "Deutsch", false},
    {"it", "it", "Italiano", false},
    {"ru", "ru", "Русский", false},
    {"tr", "tr", "Türkçe", false},
    {"id", "id", "Bahasa Indonesia", false},
    {"ar", "ar", "العربية", true},
    {"he", "he", "עברית", true},
    {"hi", "hi", "हिन्दी", false},
    {"ja", "ja", "日本語", false},
    {"ko", "ko", "한국어", false},
    {"zh-CN", "zh_CN", "简体中文", false},
}};

// ASCII only and blind to the process's locale, so 'I' becomes 'i' even under Turkish rules.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameTag(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const char x = a[i] == '_' ? '-' : Lower(a[i]);
        const char y = b[i] == '_' ? '-' : Lower(b[i]);
        if (x != y) return false;
    }
    return true;
}

// The lower-case part before the first separator: "pt_PT" gives "pt", "iw-IL" gives "he".
std::string Primary(std::string_view tag) {
    std::string primary;
    for (const char c : tag) {
        if (c == '-' || c == '_') break;
        primary += Lower(c);
    }
    // Codes some systems still report for Hebrew and Indonesian.
    if (primary == "iw") return "he";
    if (primary == "in") return "id";
    return primary;
}

}  // namespace

std::span<const LanguageInfo> Languages() { return kLanguages; }

const LanguageInfo& English() { return kLanguages[0]; }

const LanguageInfo* FindLanguage(std::string_view tag) {
    for (const LanguageInfo& language : kLanguages) {
        if (SameTag(language.Tag, tag)) return &language;
    }
    return nullptr;
}

std::string LanguageTagOf(std::string_view locale) {
    // "language_TERRITORY.codeset@modifier": the codeset and the modifier say nothing of the
    // language.
    locale = locale.substr(0, locale.find_first_of(".@"));
    // "C.UTF-8" is already cut to "C" here. The empty result makes ChooseLanguage pass on to the
    // next wish.
    if (locale == "C" || locale == "POSIX") return {};
    std::string tag;
    for (const char c : locale) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (letter) {
            tag += c;
        } else if (c == '_' || c == '-') {
            tag += '-';
        } else {
            return {};  // not a locale name at all
        }
    }
    return tag;
}

const LanguageInfo& ChooseLanguage(std::span<const std::string> preferred) {
    for (const std::string& wanted : preferred) {
        const std::string tag = LanguageTagOf(wanted);
        if (tag.empty()) continue;
        if (const LanguageInfo* exact = FindLanguage(tag)) return *exact;
        const std::string primary = Primary(tag);
        // Runs before the next wish is looked at, so {"pt-PT", "es"} gives "pt-BR" and not "es".
        for (const LanguageInfo& language : kLanguages) {
            if (Primary(language.Tag) == primary) return language;
        }
    }
    return English();
}

std::vector<std::string> PreferredFromEnvironment(const char* lcAll, const char* lcMessages, const char* lang) {
    for (const char* value : {lcAll, lcMessages, lang}) {
        // The first value set hides the later ones even if it names no language: LC_ALL=C with
        // LANG=de gives {"C"}, and so English.
        if (value != nullptr && *value != '\0') return {value};
    }
    return {};
}

std::vector<std::string> PreferredFromEnvironment() {
    return PreferredFromEnvironment(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
}

}  // namespace tandrel
