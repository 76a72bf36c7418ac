// The languages the game speaks, and which of them a player gets: the stored choice when there
// is one, else the first of the system's preferred languages that the game has (a region the
// game lacks falls back to another region of the same language: pt-PT reads pt-BR), else
// English.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tandrel {

struct LanguageInfo {
    std::string_view Tag;         // "pt-BR": what the settings store keeps
    std::string_view File;        // "pt_BR": the catalogue's name, Languages/<File>.po
    std::string_view NativeName;  // the language's name in itself, for the language list
    bool RightToLeft = false;
};

// English first, then the order of the language list.
[[nodiscard]] std::span<const LanguageInfo> Languages();
[[nodiscard]] const LanguageInfo& English();
// The language of that tag, compared without regard to case and with '_' read as '-'.
[[nodiscard]] const LanguageInfo* FindLanguage(std::string_view tag);

// A POSIX locale value or a browser's language tag as a tag: "pt_PT.UTF-8@euro" -> "pt-PT",
// "de" -> "de", "zh-Hans-CN" -> "zh-Hans-CN". "C", "POSIX" and an empty value give "".
[[nodiscard]] std::string LanguageTagOf(std::string_view locale);

// The language for these preferences (tags or locale values, most wanted first).
[[nodiscard]] const LanguageInfo& ChooseLanguage(std::span<const std::string> preferred);

// The system's preferred languages from these environment values, as POSIX reads them: the
// first of LC_ALL, LC_MESSAGES and LANG that is set and not empty.
[[nodiscard]] std::vector<std::string> PreferredFromEnvironment(const char* lcAll, const char* lcMessages,
                                                                const char* lang);
// The same for this process's environment.
[[nodiscard]] std::vector<std::string> PreferredFromEnvironment();

// The settings key that keeps the player's choice (a tag; missing until the player chooses).
inline constexpr std::string_view kLanguageSettingsKey = "Language";

}  // namespace tandrel
