// The language texts are shown in, and its catalogue.
#include <fstream>
#include <sstream>

#include "engine/engine.h"
#include "engine/resources.h"

namespace tandrel {
namespace {

// A catalogue is a few kilobytes; anything this large is not one.
constexpr std::streamoff kMaxCatalogueBytes = std::streamoff{1} << 20;

}  // namespace

// Runs from the constructor. A stored tag the game lacks is logged, then the host's preferences
// decide. The pick is not written to the settings, so it is made afresh at each launch until
// SetLanguage stores a tag.
void Engine::ChooseFirstLanguage() {
    const LanguageInfo* chosen = nullptr;
    if (platform_.Settings != nullptr && platform_.Settings->Has(kLanguageSettingsKey)) {
        const std::string stored = platform_.Settings->GetString(kLanguageSettingsKey);
        chosen = FindLanguage(stored);
        if (chosen == nullptr) LogError("the stored language '" + stored + "' is not one the game has");
    }
    if (chosen == nullptr && platform_.Host != nullptr) {
        const std::vector<std::string> preferred = platform_.Host->PreferredLanguages();
        chosen = &ChooseLanguage(preferred);
    }
    if (chosen != nullptr && chosen != language_) LoadLanguage(*chosen);
}

// language_ and catalogue_ change together, and only once nothing can fail any more, so a false
// return leaves the previous pair in use. The address of `language` is kept, so it must outlive
// its use here.
bool Engine::LoadLanguage(const LanguageInfo& language) {
    if (language.File.empty()) {
        language_ = &language;
        catalogue_ = Catalogue{};
        return true;
    }
    const std::string path = "Languages/" + std::string(language.File);
    const auto file = resources_->Resolve(path, {".po"});
    if (!file) {
        LogError("no catalogue " + path + ".po for " + std::string(language.Tag) + ": the texts stay as they are");
        return false;
    }
    std::ifstream in(*file, std::ios::binary);
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0);
    // A failed seek leaves the stream false. The size is checked before the text is read into
    // memory: 1048576 bytes pass, 1048577 do not.
    if (!in || size > kMaxCatalogueBytes) {
        LogError("cannot read the catalogue " + path + ".po: the texts stay as they are");
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    auto parsed = Catalogue::Parse(text.str(), path + ".po");
    if (!parsed) {
        LogError(parsed.error() + ": the texts stay as they are");
        return false;
    }
    language_ = &language;
    // Replacing the catalogue ends the strings Shown gave out from the old one, and drops its
    // cached made and missed texts.
    catalogue_ = std::move(*parsed);
    LogInfo("language " + std::string(language.Tag));
    return true;
}

bool Engine::SetLanguage(std::string_view tag) {
    const LanguageInfo* language = FindLanguage(tag);
    if (language == nullptr) {
        LogError("no language '" + std::string(tag) + "' in the game");
        return false;
    }
    // Loading comes first, so a tag whose catalogue fails is not stored.
    if (!LoadLanguage(*language)) return false;
    if (platform_.Settings != nullptr) platform_.Settings->SetString(kLanguageSettingsKey, language->Tag);
    return true;
}

// Without a translation the result is the argument itself, so the caller's string must outlive the
// reference.
const std::string& Engine::Shown(const std::string& english) const {
    const std::string* shown = catalogue_.Find(english);
    return shown != nullptr ? *shown : english;
}

}  // namespace tandrel
