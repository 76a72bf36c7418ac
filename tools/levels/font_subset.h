// The browser's fonts: for each language written in a script of its own, its Noto font cut down
// with HarfBuzz's subsetter to the characters its catalogue uses (plus digits and the signs
// numbers come with), so that the page fetches a small file for the chosen language only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"

namespace tandrel::levels {

// The largest a language's font may be once cut down.
inline constexpr uintmax_t kMaxSubsetFontBytes = uintmax_t{300} * 1024;

struct FontsOptions {
    std::filesystem::path Catalogues;  // the po/ folder
    std::filesystem::path Out;         // the content folder: fonts go to Fonts/<language file>.otf
    std::vector<std::filesystem::path> FontFolders = {"/usr/share/fonts/truetype/noto",
                                                      "/usr/share/fonts/opentype/noto"};
};

// The characters a PO file's translations use, with ASCII's printable ones.
[[nodiscard]] std::set<char32_t> CharactersOf(std::string_view po);

// The font file and face index a language's script is drawn with; File empty when the
// language's letters are Latin or Cyrillic (the page's own fonts draw them).
struct ScriptFont {
    std::string File;
    unsigned Index = 0;
};
[[nodiscard]] ScriptFont ScriptFontOf(std::string_view languageFile);

// The face `index` of `fontFile` cut down to `characters`, as font file bytes.
[[nodiscard]] Result<std::string> SubsetFont(const std::filesystem::path& fontFile, unsigned index,
                                             const std::set<char32_t>& characters);

// The characters a font file's bytes (its first face) can draw.
[[nodiscard]] std::set<char32_t> CharactersIn(const std::string& fontBytes);

// Writes every language's font; fails (and says which) when a font is missing or too big.
int Fonts(const FontsOptions& options, std::ostream& out, std::ostream& err);

}  // namespace tandrel::levels
