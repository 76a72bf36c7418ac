/*
 * Makes one small font per language: the characters a catalogue's translations use are collected,
 * the script's Noto face is looked up by the catalogue's file name, and HarfBuzz cuts that face
 * down to those characters. Fonts() drives the other functions for each catalogue and writes the
 * results under the output folder. A language that fails is reported and counted while the rest
 * still get their fonts, and the exit status then becomes 1. CharactersIn reads the character set
 * back out of finished font bytes.
 */
#include "font_subset.h"

#include <hb-subset.h>
#include <hb.h>

#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>

namespace tandrel::levels {
namespace {

// Turns UTF-8 into code points. The lead byte's high bits give the sequence length and the
// remaining bits start the value; each following byte adds six more. For C3 A9, 0xC3 >> 5 is 6, so
// the length is 2, and (3 << 6) | 0x29 gives U+00E9.
std::u32string Decode(std::string_view s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        const size_t length = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        char32_t c = length == 1 ? b : length == 2 ? (b & 0x1F) : length == 3 ? (b & 0x0F) : (b & 0x07);
        bool ok = length > 0 && i + length <= s.size();
        for (size_t k = 1; ok && k < length; ++k) {
            const auto next = static_cast<unsigned char>(s[i + k]);
            ok = (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        if (ok) out += c;
        // A bad lead byte, a wrong continuation byte or a sequence cut off by the end of the text
        // adds nothing and moves on by one byte, so decoding picks up again at the next valid
        // character.
        i += ok ? length : 1;
    }
    return out;
}

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

std::set<char32_t> CharactersOf(std::string_view po) {
    std::set<char32_t> characters;
    // Printable ASCII goes in whatever the catalogue holds, because numbers and signs are filled
    // in at run time. It also covers PO escapes such as \n, whose backslash and letter are read
    // here as two plain characters.
    for (char32_t c = 0x20; c < 0x7F; ++c) characters.insert(c);
    // The strings of msgstr lines and their continuations; msgids are English.
    bool inTranslation = false;
    size_t pos = 0;
    while (pos < po.size()) {
        size_t end = po.find('\n', pos);
        if (end == std::string_view::npos) end = po.size();
        const std::string_view line = po.substr(pos, end - pos);
        pos = end + 1;
        // The prefix also matches plural forms such as msgstr[0]. A line starting with a quote
        // continues whichever entry came before it, so the flag is left alone there; any other
        // line ends the translation.
        if (line.starts_with("msgstr")) {
            inTranslation = true;
        } else if (!line.starts_with("\"")) {
            inTranslation = false;
        }
        if (!inTranslation) continue;
        const size_t open = line.find('"');
        const size_t close = line.rfind('"');
        // A line with no quote, or with a single one (both searches then find the same position),
        // has no string to read. An empty pair of quotes passes and adds nothing.
        if (open == std::string_view::npos || close <= open) continue;
        for (const char32_t c : Decode(line.substr(open + 1, close - open - 1))) characters.insert(c);
    }
    return characters;
}

// The key is the catalogue's file name without its extension, so it must match exactly: "zh_CN" is
// known, "zh" is not. The index picks a face inside a .ttc collection and is 0 for single-face
// files.
ScriptFont ScriptFontOf(std::string_view languageFile) {
    if (languageFile == "ar") return {"NotoSansArabic-Regular.ttf", 0};
    if (languageFile == "he") return {"NotoSansHebrew-Regular.ttf", 0};
    if (languageFile == "hi") return {"NotoSansDevanagari-Regular.ttf", 0};
    // The collection's faces: Japanese, Korean, Simplified Chinese, Traditional Chinese.
    if (languageFile == "ja") return {"NotoSansCJK-Regular.ttc", 0};
    if (languageFile == "ko") return {"NotoSansCJK-Regular.ttc", 1};
    if (languageFile == "zh_CN") return {"NotoSansCJK-Regular.ttc", 2};
    return {};
}

// The HarfBuzz objects are held by unique_ptr with their own destroy functions, so each early
// return releases what was made so far.
Result<std::string> SubsetFont(const std::filesystem::path& fontFile, unsigned index,
                               const std::set<char32_t>& characters) {
    const std::unique_ptr<hb_blob_t, decltype(&hb_blob_destroy)> blob(
        hb_blob_create_from_file_or_fail(fontFile.c_str()), hb_blob_destroy);
    if (blob == nullptr) return Failure{"cannot read the font " + fontFile.string()};
    // Checked here because hb_face_create reports no error for a missing face; it hands back an
    // empty one, which would be cut down to a useless font.
    if (index >= hb_face_count(blob.get())) {
        return Failure{fontFile.string() + " has no face " + std::to_string(index)};
    }
    const std::unique_ptr<hb_face_t, decltype(&hb_face_destroy)> face(hb_face_create(blob.get(), index),
                                                                      hb_face_destroy);
    const std::unique_ptr<hb_subset_input_t, decltype(&hb_subset_input_destroy)> input(hb_subset_input_create_or_fail(),
                                                                                       hb_subset_input_destroy);
    if (input == nullptr) return Failure{"cannot start HarfBuzz's subsetter"};
    // The set belongs to the subset input, so it is filled in place and not destroyed here.
    hb_set_t* unicodes = hb_subset_input_unicode_set(input.get());
    for (const char32_t c : characters) hb_set_add(unicodes, c);
    const std::unique_ptr<hb_face_t, decltype(&hb_face_destroy)> cut(hb_subset_or_fail(face.get(), input.get()),
                                                                     hb_face_destroy);
    if (cut == nullptr) return Failure{"HarfBuzz could not cut down " + fontFile.string()};
    const std::unique_ptr<hb_blob_t, decltype(&hb_blob_destroy)> bytes(hb_face_reference_blob(cut.get()),
                                                                       hb_blob_destroy);
    unsigned length = 0;
    const char* data = hb_blob_get_data(bytes.get(), &length);
    // The data pointer is only valid while the blob lives, so the bytes are copied into a string
    // before the blob is released on return.
    return std::string(data, length);
}

std::set<char32_t> CharactersIn(const std::string& fontBytes) {
    std::set<char32_t> characters;
    // Read-only mode lets the blob point at the string's own bytes without copying, so fontBytes
    // must outlive the blob and the face, as it does within this function.
    const std::unique_ptr<hb_blob_t, decltype(&hb_blob_destroy)> blob(
        hb_blob_create(fontBytes.data(), static_cast<unsigned>(fontBytes.size()), HB_MEMORY_MODE_READONLY, nullptr,
                       nullptr),
        hb_blob_destroy);
    const std::unique_ptr<hb_face_t, decltype(&hb_face_destroy)> face(hb_face_create(blob.get(), 0), hb_face_destroy);
    const std::unique_ptr<hb_set_t, decltype(&hb_set_destroy)> set(hb_set_create(), hb_set_destroy);
    hb_face_collect_unicodes(face.get(), set.get());
    // Starting from HB_SET_VALUE_INVALID makes the first hb_set_next return the smallest member;
    // each later call moves on to the next one, until it returns 0.
    for (hb_codepoint_t c = HB_SET_VALUE_INVALID; hb_set_next(set.get(), &c) != 0;) characters.insert(c);
    return characters;
}

int Fonts(const FontsOptions& options, std::ostream& out, std::ostream& err) {
    std::error_code ec;
    std::filesystem::create_directories(options.Out / "Fonts", ec);
    if (ec) {
        err << "tandrel-levels fonts: cannot make " << (options.Out / "Fonts").string() << ": " << ec.message() << '\n';
        return 1;
    }
    int failed = 0;
    int written = 0;
    for (const auto& entry : std::filesystem::directory_iterator(options.Catalogues, ec)) {
        if (entry.path().extension() != ".po") continue;
        const std::string language = entry.path().stem().string();
        const ScriptFont script = ScriptFontOf(language);
        // Latin and Cyrillic languages are skipped quietly: they count neither as written nor as
        // failed.
        if (script.File.empty()) continue;
        std::filesystem::path fontFile;
        // Folders are tried in the order given and the first one holding the file wins.
        for (const auto& folder : options.FontFolders) {
            if (std::filesystem::is_regular_file(folder / script.File, ec)) {
                fontFile = folder / script.File;
                break;
            }
        }
        if (fontFile.empty()) {
            err << "tandrel-levels fonts: no " << script.File << " for " << language
                << " (install fonts-noto-core and fonts-noto-cjk)\n";
            ++failed;
            continue;
        }
        const auto bytes = SubsetFont(fontFile, script.Index, CharactersOf(ReadAll(entry.path())));
        if (!bytes) {
            err << "tandrel-levels fonts: " << language << ": " << bytes.error() << '\n';
            ++failed;
            continue;
        }
        // The limit is 300 * 1024 = 307200 bytes; a font of exactly that size still passes.
        if (bytes->size() > kMaxSubsetFontBytes) {
            err << "tandrel-levels fonts: " << language << ": " << bytes->size() << " bytes, more than the "
                << kMaxSubsetFontBytes << " a page should fetch\n";
            ++failed;
            continue;
        }
        // The output name follows the catalogue, not the source font: ja.po gives Fonts/ja.otf
        // although its face comes from a .ttc collection.
        const std::filesystem::path file = options.Out / "Fonts" / (language + ".otf");
        const std::filesystem::path part = file.string() + ".part";
        {
            // The bytes go to a .part file first, so a write that fails leaves the font from an
            // earlier run in place. The enclosing block closes the stream, which flushes it,
            // before the rename.
            std::ofstream write(part, std::ios::binary | std::ios::trunc);
            write.write(bytes->data(), static_cast<std::streamsize>(bytes->size()));
            if (!write) {
                err << "tandrel-levels fonts: cannot write " << part.string() << '\n';
                ++failed;
                continue;
            }
        }
        std::filesystem::rename(part, file, ec);
        if (ec) {
            err << "tandrel-levels fonts: cannot write " << file.string() << ": " << ec.message() << '\n';
            ++failed;
            continue;
        }
        out << "fonts: " << file.filename().string() << " " << bytes->size() << " bytes\n";
        ++written;
    }
    if (ec) {
        err << "tandrel-levels fonts: cannot read the catalogues in " << options.Catalogues.string() << ": "
            << ec.message() << '\n';
        return 1;
    }
    return failed == 0 ? 0 : 1;
}

}  // namespace tandrel::levels
