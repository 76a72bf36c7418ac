/*
 * Turns strings into white textures and caches them under their text and layout settings. Get
 * answers from the cache or has Render draw the text, at falling sizes until it fits its box.
 * Render sends plain text to SDL_ttf's own wrapper and the rest to RenderLaidOut, which decodes
 * it, breaks lines, orders the runs and draws them piece by piece. Fonts are opened on first use
 * and shared by the labels, so settings held by a font are set again before each use. Open comes
 * first, then Get during a frame and EndFrame after it, whose count decides when a label has aged
 * out.
 */
#include "hosts/desktop/text_renderer.h"

#include <fribidi.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string_view>
#include <system_error>

namespace tandrel {
namespace {

// A label unused for this many frames is freed: a few seconds at 30 frames per second, so a
// counter that ticks once a second does not keep its old values forever.
constexpr uint64_t kLabelLifetimeFrames = 90;
constexpr int kMaxPixelSize = 512;

// The scripts the game's languages are written in, as far as fonts and shaping care; Common is
// what belongs to no script (spaces, digits, signs) and goes with its neighbours.
enum class Script : uint8_t { Common, Latin, Arabic, Hebrew, Devanagari, Cjk };

// The faces after the main font, by script: their places in TextRenderer's face list.
constexpr size_t kArabicFace = 1;
constexpr size_t kHebrewFace = 2;
constexpr size_t kDevanagariFace = 3;
constexpr size_t kCjkFace = 4;

bool In(char32_t c, char32_t lo, char32_t hi) { return c >= lo && c <= hi; }

// The blocks are tested from the narrow to the general, and what no test catches falls to Latin.
// CJK punctuation and U+3000 lie inside 0x2E80 to 0x9FFF, so they count as Cjk and not as Common.
Script ScriptOf(char32_t c) {
    // Setting bit 0x20 folds capitals onto small letters ('A' 0x41 becomes 0x61), so one range
    // test covers both.
    if (c < 0x80) return ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') ? Script::Latin : Script::Common;
    if (In(c, 0x0590, 0x05FF) || In(c, 0xFB1D, 0xFB4F)) return Script::Hebrew;
    if (In(c, 0x0600, 0x06FF) || In(c, 0x0750, 0x077F) || In(c, 0x08A0, 0x08FF) || In(c, 0xFB50, 0xFDFF) ||
        In(c, 0xFE70, 0xFEFF)) {
        return Script::Arabic;
    }
    if (In(c, 0x0900, 0x097F) || In(c, 0xA8E0, 0xA8FF)) return Script::Devanagari;
    if (In(c, 0x1100, 0x11FF) || In(c, 0x2E80, 0x9FFF) || In(c, 0xAC00, 0xD7AF) || In(c, 0xF900, 0xFAFF) ||
        In(c, 0xFE30, 0xFE4F) || In(c, 0xFF00, 0xFFEF) || In(c, 0x20000, 0x2FFFF)) {
        return Script::Cjk;
    }
    if (In(c, 0x00A0, 0x00BF) || c == 0x00D7 || c == 0x00F7 || In(c, 0x2000, 0x206F) || In(c, 0x20A0, 0x20CF)) {
        return Script::Common;
    }
    return Script::Latin;  // Latin, Greek, Cyrillic and the rest: the main font's
}

size_t FaceOf(Script script) {
    switch (script) {
        case Script::Arabic:
            return kArabicFace;
        case Script::Hebrew:
            return kHebrewFace;
        case Script::Devanagari:
            return kDevanagariFace;
        case Script::Cjk:
            return kCjkFace;
        case Script::Common:
        case Script::Latin:
            return 0;
    }
    return 0;
}

// HarfBuzz's name of the script (ISO 15924), which picks its shaper: Arabic's joining and
// Devanagari's conjuncts need theirs.
const char* ScriptName(Script script, const LanguageInfo& language) {
    switch (script) {
        case Script::Arabic:
            return "Arab";
        case Script::Hebrew:
            return "Hebr";
        case Script::Devanagari:
            return "Deva";
        case Script::Cjk:
            // One Cjk value covers three writing systems, so the language has to decide: Hangul
            // for Korean, kana for Japanese, Han for all others.
            return language.Tag == "ko" ? "Hang" : language.Tag == "ja" ? "Hira" : "Hani";
        case Script::Common:
        case Script::Latin:
            return "Latn";
    }
    return "Latn";
}

// UTF-8 to code points, so that the layout can index by character. A byte that starts no complete
// sequence becomes U+FFFD and decoding goes on behind it.
std::u32string Decode(std::string_view s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        // The high bits of the lead byte give the length: 0xC3 >> 5 is 6, so two bytes. A stray
        // continuation byte such as 0x82 matches nothing and gets 0, which makes it malformed.
        const int length = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        char32_t c = length == 1 ? b : length == 2 ? (b & 0x1F) : length == 3 ? (b & 0x0F) : (b & 0x07);
        bool ok = length > 0 && i + static_cast<size_t>(length) <= s.size();
        for (int k = 1; ok && k < length; ++k) {
            const auto next = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            ok = (next & 0xC0) == 0x80;
            // Each following byte adds six bits: for C3 A9, 0xC3 & 0x1F is 3, and 3 << 6 with 0x29
            // gives 0xE9.
            c = (c << 6) | (next & 0x3F);
        }
        out += ok ? c : U'\uFFFD';
        // Only one byte is skipped after an error, so a good character right behind it survives:
        // C3 41 gives U+FFFD and then 'A'.
        i += ok ? static_cast<size_t>(length) : 1;
    }
    return out;
}

// The way back from Decode, needed because SDL_ttf takes UTF-8. U+20AC takes the three-byte branch
// and becomes E2 82 AC.
std::string Encode(std::u32string_view s) {
    std::string out;
    for (const char32_t c : s) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// The line feed is left out because RenderLaidOut splits at it beforehand. The no-break space
// U+00A0 is left out too, so BreakBefore does not break at it.
bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

// Marks that never start a line (closing signs) or never end one (opening signs), in CJK text.
bool NoLineStart(char32_t c) {
    // ASCII signs stand beside the full-width ones, so a plain '.' after a CJK character stays on
    // that character's line.
    static constexpr std::u32string_view kSigns = U"、。，．！？）」』】〉》〜ー：；,.!?)";
    return kSigns.find(c) != std::u32string_view::npos;
}
bool NoLineEnd(char32_t c) {
    static constexpr std::u32string_view kSigns = U"（「『【〈《(";
    return kSigns.find(c) != std::u32string_view::npos;
}

// Whether a line may break before the character at `i`.
bool BreakBefore(const std::u32string& text, size_t i) {
    // Neither end of the text is a break, and ruling out 0 also keeps text[i - 1] in range.
    if (i == 0 || i >= text.size()) return false;
    const char32_t previous = text[i - 1];
    const char32_t current = text[i];
    // A stretch of spaces stays with the line before it: in "a  b" the one break is before 'b', at
    // index 3. This test must come before the next one, or a break would fall between the two
    // spaces.
    if (IsSpace(current)) return false;
    if (IsSpace(previous)) return true;
    // Reached only when no space is involved, so a closing sign that follows a space may still
    // start a line.
    if (NoLineStart(current) || NoLineEnd(previous)) return false;
    // Between CJK characters (Korean keeps its spaces, and breaks at them as Latin does).
    const bool cjk = (ScriptOf(previous) == Script::Cjk && !In(previous, 0xAC00, 0xD7AF)) ||
                     (ScriptOf(current) == Script::Cjk && !In(current, 0xAC00, 0xD7AF));
    // One CJK neighbour is enough, so a line may also break between a Latin letter and a Han
    // character.
    return cjk;
}

// The first and the last row of a surface with any ink in it; {0, -1} when it has none.
std::pair<int, int> InkRows(SDL_Surface* surface) {
    int first = -1;
    int last = -1;
    // When the surface cannot be locked, every row counts as ink, and the caller then makes the
    // line tall enough for all of it.
    if (SDL_LockSurface(surface) != 0) return {0, surface->h - 1};
    for (int y = 0; y < surface->h; ++y) {
        // Rows are stepped by pitch, which may be larger than the width times four. The four bytes
        // per pixel below are a precondition: RenderLaidOut converts other formats before it calls
        // this.
        const auto* row = static_cast<const Uint8*>(surface->pixels) + static_cast<ptrdiff_t>(y) * surface->pitch;
        bool ink = false;
        for (int x = 0; x < surface->w && !ink; ++x) {
            Uint32 pixel = 0;
            std::memcpy(&pixel, row + static_cast<ptrdiff_t>(x) * 4, 4);
            ink = (pixel & surface->format->Amask) != 0;
        }
        if (ink) {
            if (first < 0) first = y;
            last = y;
        }
    }
    SDL_UnlockSurface(surface);
    return first < 0 ? std::pair{0, -1} : std::pair{first, last};
}

// A stretch of characters that can be shaped in one call. Begin and End are a half-open range in
// the whole decoded text, not in the line. Of keeps the script even where FaceIndex has fallen
// back to 0.
struct Run {
    size_t Begin = 0;
    size_t End = 0;
    int Level = 0;  // FriBiDi's: even left to right, odd right to left
    size_t FaceIndex = 0;
    Script Of = Script::Latin;
};

}  // namespace

std::vector<std::filesystem::path> DefaultFontFolders() {
    return {"/usr/share/fonts/truetype/noto", "/usr/share/fonts/opentype/noto"};
}

// Gives four entries for any language, in the order of the face constants. A font that is not
// found keeps its place with an empty path, so the later ones do not shift, and Face reads the
// empty path as the main font.
std::vector<FontFace> ScriptFacesFor(const LanguageInfo& language, const std::vector<std::filesystem::path>& folders) {
    const auto find = [&](const char* name) {
        for (const auto& folder : folders) {
            std::error_code ec;
            // The error_code overload makes a missing or unreadable folder count as not found
            // instead of throwing. The first folder that has the file wins.
            if (std::filesystem::is_regular_file(folder / name, ec)) return folder / name;
        }
        return std::filesystem::path();
    };
    // The collection holds Japanese, Korean, Simplified and Traditional Chinese faces in this
    // order: the same characters drawn as each language draws them.
    const long cjkIndex = language.Tag == "ko" ? 1 : language.Tag == "zh-CN" ? 2 : 0;
    // This order must match kArabicFace to kCjkFace, which are one higher than the places here
    // because 0 is the main font. Only the CJK index depends on the language, so two languages can
    // yield equal lists.
    return {FontFace{find("NotoSansArabic-Regular.ttf"), 0}, FontFace{find("NotoSansHebrew-Regular.ttf"), 0},
            FontFace{find("NotoSansDevanagari-Regular.ttf"), 0}, FontFace{find("NotoSansCJK-Regular.ttc"), cjkIndex}};
}

Result<std::unique_ptr<TextRenderer>> TextRenderer::Open(SDL_Renderer* renderer,
                                                         const std::filesystem::path& fontFile) {
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        return Failure{std::string("cannot start SDL_ttf: ") + TTF_GetError()};
    }
    TTF_Font* probe = TTF_OpenFont(fontFile.c_str(), 16);
    if (probe == nullptr) {
        return Failure{"cannot read the font " + fontFile.string() + ": " + TTF_GetError()};
    }
    // The constructor is private, so make_unique cannot reach it.
    std::unique_ptr<TextRenderer> text(new TextRenderer(renderer, fontFile));
    // The probe is kept as the 16-pixel main font; from here on the destructor closes it.
    text->fonts_.emplace(16, probe);
    return text;
}

// Must run while the SDL_Renderer still exists and before SDL_ttf is shut down, since it hands
// back textures and fonts to both. Null is checked in faces_ alone: Face stores failed opens
// there, while Font stores only fonts that opened.
TextRenderer::~TextRenderer() {
    for (auto& [key, entry] : labels_) SDL_DestroyTexture(entry.Made.Texture);
    for (auto& [size, font] : fonts_) TTF_CloseFont(font);
    for (auto& [key, font] : faces_) {
        if (font != nullptr) TTF_CloseFont(font);
    }
}

// Keeps the address of `language`, which therefore has to outlive the renderer or the next call.
// The folders are searched on each call, so a changed set of fonts is noticed even when the
// language stays the same.
void TextRenderer::SetLanguage(const LanguageInfo& language, const std::vector<std::filesystem::path>& folders) {
    std::vector<FontFace> faces = ScriptFacesFor(language, folders);
    if (&language == language_ && faces == scriptFaces_) return;
    language_ = &language;
    // The cache key holds no language, so a label laid out for the former one would otherwise be
    // found again with the wrong direction or shaping.
    for (auto& [key, entry] : labels_) SDL_DestroyTexture(entry.Made.Texture);
    labels_.clear();
    if (faces != scriptFaces_) {
        for (auto& [key, font] : faces_) {
            if (font != nullptr) TTF_CloseFont(font);
        }
        // Dropping the entries also forgets the faces that failed to open, so the new list is
        // tried afresh.
        faces_.clear();
        scriptFaces_ = std::move(faces);
    }
}

// Opens the main font once per size and keeps it until the destructor. A failed open is not
// stored, so the next call tries again; callers must expect null.
TTF_Font* TextRenderer::Font(int pixelSize) {
    if (auto it = fonts_.find(pixelSize); it != fonts_.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(fontFile_.c_str(), pixelSize);
    if (font == nullptr) return nullptr;
    TTF_SetFontWrappedAlign(font, TTF_WRAPPED_ALIGN_CENTER);
    fonts_.emplace(pixelSize, font);
    return font;
}

TTF_Font* TextRenderer::Face(size_t face, int pixelSize) {
    // Also covers the time before SetLanguage, when scriptFaces_ is empty and any script goes to
    // the main font.
    if (face == 0 || face > scriptFaces_.size() || scriptFaces_[face - 1].File.empty()) return Font(pixelSize);
    const auto key = std::pair{face, pixelSize};
    if (auto it = faces_.find(key); it != faces_.end()) return it->second != nullptr ? it->second : Font(pixelSize);
    const FontFace& file = scriptFaces_[face - 1];
    TTF_Font* font = TTF_OpenFontIndex(file.File.c_str(), pixelSize, file.Index);
    faces_.emplace(key, font);  // a face that cannot be opened is asked for once only
    return font != nullptr ? font : Font(pixelSize);
}

// Decides between RenderSimple and RenderLaidOut. A right-to-left language lays out even plain
// ASCII itself, because the direction changes order and alignment. Otherwise pure ASCII passes
// without decoding, and the first byte from 0x80 up has the whole text decoded once and judged
// there.
bool TextRenderer::Simple(const std::string& text) const {
    if (language_->RightToLeft) return false;
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            for (const char32_t u : Decode(text)) {
                const Script script = ScriptOf(u);
                if (script != Script::Latin && script != Script::Common) return false;
            }
            return true;
        }
    }
    return true;
}

SDL_Surface* TextRenderer::RenderSimple(const std::string& text, int pixelSize, int wrapWidth, int align) {
    TTF_Font* font = Font(pixelSize);
    if (font == nullptr) return nullptr;
    // Alignment is a setting of the font, which labels with other alignments share, so it is set
    // before each drawing.
    TTF_SetFontWrappedAlign(font, align < 0   ? TTF_WRAPPED_ALIGN_LEFT
                                  : align > 0 ? TTF_WRAPPED_ALIGN_RIGHT
                                              : TTF_WRAPPED_ALIGN_CENTER);
    // A width of 0 makes SDL_ttf break at line feeds only. The cast relies on Get having raised
    // negative widths to 0.
    return TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255},
                                          static_cast<Uint32>(wrapWidth));
}

// Works in three passes: the text is cut into lines by measured width, each line is drawn on a
// surface of its own, and the lines are stacked into one. The caller owns the result, which is
// null when the main font or the final surface is not to be had. `widest` receives the width of
// the widest line.
SDL_Surface* TextRenderer::RenderLaidOut(const std::string& utf8, int pixelSize, int wrapWidth, int align,
                                         int& widest) {
    const std::u32string text = Decode(utf8);
    const bool rtl = language_->RightToLeft;

    // Runs of one level, one face and one script, in logical order, for text[begin, end).
    const auto runsOf = [&](size_t begin, size_t end) {
        std::vector<Run> runs;
        const auto n = static_cast<FriBidiStrIndex>(end - begin);
        if (n <= 0) return runs;
        std::vector<FriBidiChar> chars(text.begin() + static_cast<std::ptrdiff_t>(begin),
                                       text.begin() + static_cast<std::ptrdiff_t>(end));
        std::vector<FriBidiCharType> types(chars.size());
        std::vector<FriBidiBracketType> brackets(chars.size());
        std::vector<FriBidiLevel> levels(chars.size());
        fribidi_get_bidi_types(chars.data(), n, types.data());
        fribidi_get_bracket_types(chars.data(), n, types.data(), brackets.data());
        // The paragraph direction comes from the language and not from the first letter, so an
        // English line in an Arabic interface is still a right-to-left paragraph.
        FriBidiParType direction = rtl ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_LTR;
        // FriBiDi returns 0 on failure; the whole stretch then gets the language's own direction,
        // level 1 or 0.
        if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &direction, levels.data()) == 0) {
            std::fill(levels.begin(), levels.end(), static_cast<FriBidiLevel>(rtl ? 1 : 0));
        }
        // A sign or a space takes the script before it (or after it, at the start).
        std::vector<Script> scripts(chars.size());
        Script last = Script::Common;
        for (size_t i = 0; i < chars.size(); ++i) {
            scripts[i] = ScriptOf(chars[i]);
            if (scripts[i] != Script::Common)
                last = scripts[i];
            else
                scripts[i] = last;
        }
        // Going backwards, the right neighbour is already settled. In "12 " before Hebrew letters
        // the space takes Hebrew first, then the digits; a stretch of nothing but signs ends up
        // Latin.
        for (size_t i = chars.size(); i-- > 0;) {
            if (scripts[i] == Script::Common) scripts[i] = i + 1 < chars.size() ? scripts[i + 1] : Script::Latin;
        }
        for (size_t i = 0; i < chars.size(); ++i) {
            const int level = static_cast<unsigned char>(levels[i]);
            size_t face = FaceOf(scripts[i]);
            if (face != 0) {
                TTF_Font* font = Face(face, pixelSize);
                // A sign that took its neighbour's script may be absent from that script's font.
                // It then goes to the main font, which splits it off into a run of its own.
                if (font == nullptr || TTF_GlyphIsProvided32(font, chars[i]) == 0) face = 0;
            }
            if (!runs.empty() && runs.back().Level == level && runs.back().FaceIndex == face &&
                runs.back().Of == scripts[i]) {
                runs.back().End = begin + i + 1;
            } else {
                runs.push_back(Run{begin + i, begin + i + 1, level, face, scripts[i]});
            }
        }
        return runs;
    };
    // Direction and script name are settings of a shared font, so measuring and drawing both fetch
    // the font here, right before each run. An odd level means right to left.
    const auto fontOf = [&](const Run& run) {
        TTF_Font* font = Face(run.FaceIndex, pixelSize);
        if (font == nullptr) return font;
        TTF_SetFontDirection(font, (run.Level & 1) != 0 ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
        TTF_SetFontScriptName(font, ScriptName(run.Of, *language_));
        return font;
    };
    // Width in pixels of a stretch as it would be drawn, without its trailing spaces. A run that
    // cannot be measured adds nothing.
    const auto widthOf = [&](size_t begin, size_t end) {
        while (end > begin && IsSpace(text[end - 1])) --end;
        int width = 0;
        for (const Run& run : runsOf(begin, end)) {
            int w = 0;
            TTF_Font* font = fontOf(run);
            const std::string piece = Encode(std::u32string_view(text).substr(run.Begin, run.End - run.Begin));
            if (font != nullptr && TTF_SizeUTF8(font, piece.c_str(), &w, nullptr) == 0) width += w;
        }
        return width;
    };

    // Lines in logical order: [begin, end) of the text.
    std::vector<std::pair<size_t, size_t>> lines;
    // The bound includes text.size() so that a final line feed yields its empty line: for "a\n"
    // the second round starts at 2 and adds [2, 2).
    for (size_t start = 0; start <= text.size();) {
        size_t paragraphEnd = text.find(U'\n', start);
        if (paragraphEnd == std::u32string::npos) paragraphEnd = text.size();
        size_t lineStart = start;
        while (lineStart < paragraphEnd) {
            size_t lineEnd = paragraphEnd;
            // The rest of the paragraph is measured first, so the search for a break runs only
            // when it is too wide. A wrapWidth of 0 skips both.
            if (wrapWidth > 0 && widthOf(lineStart, paragraphEnd) > wrapWidth) {
                size_t fitted = 0;  // the last break that fits
                // Starting past lineStart means each line takes at least one character, so the
                // outer loop advances, and leaves 0 free to mean that nothing fitted. With a limit
                // of 100 and breaks at widths 40, 90 and 130, the one at 90 is kept.
                for (size_t i = lineStart + 1; i < paragraphEnd; ++i) {
                    if (!BreakBefore(text, i)) continue;
                    if (widthOf(lineStart, i) > wrapWidth) break;
                    fitted = i;
                }
                if (fitted == 0) {  // no break fits: the first break, the word overflows
                    // Stays at the paragraph's end if the word has no break at all. The overflow
                    // shows in `widest`, which makes Render try a smaller size.
                    fitted = paragraphEnd;
                    for (size_t i = lineStart + 1; i < paragraphEnd; ++i) {
                        if (BreakBefore(text, i)) {
                            fitted = i;
                            break;
                        }
                    }
                }
                lineEnd = fitted;
            }
            lines.emplace_back(lineStart, lineEnd);
            lineStart = lineEnd;
            while (lineStart < paragraphEnd && IsSpace(text[lineStart])) ++lineStart;
        }
        if (paragraphEnd == start) lines.emplace_back(start, start);  // an empty line
        start = paragraphEnd + 1;
    }

    // Each line drawn: its runs in visual order, side by side on one baseline.
    struct Line {
        SDL_Surface* Surface = nullptr;
        int Ascent = 0;
    };
    std::vector<Line> drawn;
    TTF_Font* main = Font(pixelSize);
    // Returns before any line surface exists, so there is nothing to free.
    if (main == nullptr) return nullptr;
    const int lineSkip = TTF_FontLineSkip(main);
    int height = 0;
    widest = 0;
    for (auto [begin, end] : lines) {
        while (end > begin && IsSpace(text[end - 1])) --end;
        std::vector<Run> runs = runsOf(begin, end);
        // Visual order: from the highest level down to the lowest odd one, every stretch of
        // runs at that level or higher is reversed.
        int highest = 0;
        // Higher than any level FriBiDi gives, so a line without odd levels skips the reversal
        // below.
        int lowestOdd = 127;
        for (const Run& run : runs) {
            highest = std::max(highest, run.Level);
            if ((run.Level & 1) != 0) lowestOdd = std::min(lowestOdd, run.Level);
        }
        // Take runs A, x, y, B at levels 1, 2, 2, 1. Level 2 swaps x and y, then level 1 reverses
        // the whole, giving B, x, y, A: the line reads from the right while x and y keep their
        // left-to-right order. The letters within a run are ordered by the shaping.
        for (int level = highest; level >= lowestOdd && level > 0; --level) {
            for (size_t i = 0; i < runs.size();) {
                if (runs[i].Level < level) {
                    ++i;
                    continue;
                }
                size_t j = i;
                while (j < runs.size() && runs[j].Level >= level) ++j;
                std::reverse(runs.begin() + static_cast<std::ptrdiff_t>(i),
                             runs.begin() + static_cast<std::ptrdiff_t>(j));
                i = j;
            }
        }
        std::vector<SDL_Surface*> pieces;
        std::vector<int> ascents;
        int width = 0;
        int ascent = TTF_FontAscent(main);
        // SDL_ttf reports the descent as a negative number; here it is a height below the
        // baseline.
        int descent = -TTF_FontDescent(main);
        for (const Run& run : runs) {
            TTF_Font* font = fontOf(run);
            if (font == nullptr) continue;
            const std::string piece = Encode(std::u32string_view(text).substr(run.Begin, run.End - run.Begin));
            SDL_Surface* surface = TTF_RenderUTF8_Blended(font, piece.c_str(), SDL_Color{255, 255, 255, 255});
            if (surface == nullptr) continue;
            if (surface->format->BytesPerPixel != 4) {
                SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
                SDL_FreeSurface(surface);
                if (converted == nullptr) continue;
                surface = converted;
            }
            // Pieces and ascents grow together, and a run that failed has skipped both, so one
            // index serves the two lists.
            pieces.push_back(surface);
            const int pieceAscent = TTF_FontAscent(font);
            ascents.push_back(pieceAscent);
            // The line is as tall as the main font's, or as the ink of a script whose font
            // claims more room than its letters take (Noto's Arabic and Devanagari do).
            if (run.FaceIndex != 0) {
                const auto [top, bottom] = InkRows(surface);
                if (bottom >= top) {
                    // With a font ascent of 30 and ink in rows 4 to 35, the line needs 30 - 4 = 26
                    // rows above the baseline and 36 - 30 = 6 below it.
                    ascent = std::max(ascent, pieceAscent - top);
                    descent = std::max(descent, bottom + 1 - pieceAscent);
                }
            }
            width += surface->w;
        }
        const int lineHeight = std::max(lineSkip, ascent + descent);
        // An empty line has no pieces but still gets a surface one pixel wide, so it keeps its
        // height in the stack.
        SDL_Surface* line =
            SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), lineHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        if (line != nullptr) {
            SDL_FillRect(line, nullptr, 0);
            int x = 0;
            for (size_t k = 0; k < pieces.size(); ++k) {
                // Without blending the pixels are copied with their alpha. Blending onto the
                // transparent ground would darken the soft edges of the white letters.
                SDL_SetSurfaceBlendMode(pieces[k], SDL_BLENDMODE_NONE);
                // Puts every piece's baseline on the same row. The offset can be negative: a piece
                // ascent of 30 in a line ascent of 20 starts at -10, and the blit clips only rows
                // that InkRows found empty.
                SDL_Rect at{x, ascent - ascents[k], pieces[k]->w, pieces[k]->h};
                SDL_BlitSurface(pieces[k], nullptr, line, &at);
                x += pieces[k]->w;
            }
        }
        for (SDL_Surface* piece : pieces) SDL_FreeSurface(piece);
        // A line whose surface could not be made is left out and adds no height.
        if (line == nullptr) continue;
        drawn.push_back(Line{line, ascent});
        widest = std::max(widest, width);
        height += lineHeight;
    }
    // At least one pixel each way, since SDL makes no texture of size zero; text of spaces alone
    // has a width of 0.
    SDL_Surface* out =
        SDL_CreateRGBSurfaceWithFormat(0, std::max(1, widest), std::max(1, height), 32, SDL_PIXELFORMAT_ARGB8888);
    int y = 0;
    for (const Line& line : drawn) {
        if (out != nullptr) {
            const int free = widest - line.Surface->w;
            // In a right-to-left language -1 means the right edge, where reading starts. With a
            // widest line of 200 and this one 140, 60 are free: -1 gives x = 0 or, right to left,
            // 60, while 0 gives 30 in both.
            const int x = align < 0 ? (rtl ? free : 0) : align > 0 ? (rtl ? 0 : free) : free / 2;
            SDL_SetSurfaceBlendMode(line.Surface, SDL_BLENDMODE_NONE);
            SDL_Rect at{x, y, line.Surface->w, line.Surface->h};
            SDL_BlitSurface(line.Surface, nullptr, out, &at);
        }
        // Runs even when `out` is null, so the line surfaces are freed in that case too.
        y += line.Surface->h;
        SDL_FreeSurface(line.Surface);
    }
    return out;
}

// Draws the text at pixelSize and then smaller, until it fits or the floor is reached. The caller
// owns the surface; `fits` and `drawnSize` describe the one returned.
SDL_Surface* TextRenderer::Render(const std::string& text, int pixelSize, int wrapWidth, int align, int boxHeight,
                                  bool& fits, int& drawnSize) {
    // A size of 40 may shrink to 24, and 20 to 14 because of the pixel minimum. A size of 10 is
    // already below that minimum, and the outer min keeps it at 10.
    const int floor =
        std::min(pixelSize, std::max(kMinFitPixels, static_cast<int>(std::ceil(pixelSize * kMinFitFraction))));
    const bool simple = Simple(text);
    for (int size = pixelSize;;) {
        int widest = 0;
        SDL_Surface* surface =
            simple ? RenderSimple(text, size, wrapWidth, align) : RenderLaidOut(text, size, wrapWidth, align, widest);
        if (surface == nullptr) return nullptr;
        if (simple) widest = surface->w;
        // A limit of 0 counts as no limit, so with neither a box height nor a wrap width the first
        // size is taken.
        fits = (boxHeight <= 0 || surface->h <= boxHeight) && (wrapWidth <= 0 || widest <= wrapWidth);
        drawnSize = size;
        // At the floor the surface is returned even if it overflows, with `fits` left false.
        if (fits || size <= floor) return surface;
        SDL_FreeSurface(surface);
        // From 40 the sizes run 37, 34, 31, 29, 27, 25 and 24. Each step takes off at least one
        // pixel and stops at the floor, so the loop ends.
        size = std::max(floor, std::min(size - 1, static_cast<int>(size * 0.94)));
    }
}

std::optional<TextRenderer::Label> TextRenderer::Get(const std::string& text, int pixelSize, int wrapWidth, int align,
                                                     int boxHeight) {
    if (text.empty() || pixelSize < 1) return std::nullopt;
    // The values are clamped before the key is made, so requests for 600 and 900 pixels share the
    // label drawn at 512.
    pixelSize = std::min(pixelSize, kMaxPixelSize);
    wrapWidth = std::max(0, wrapWidth);
    boxHeight = std::max(0, boxHeight);
    const Key key{text, pixelSize, wrapWidth, align, boxHeight};
    if (auto it = labels_.find(key); it != labels_.end()) {
        it->second.LastUsed = frame_;
        // The copy carries a texture the cache still owns. EndFrame or SetLanguage may destroy it,
        // so callers should ask again each frame, which also keeps the label alive.
        return it->second.Made;
    }
    bool fits = true;
    int drawnSize = pixelSize;
    SDL_Surface* surface = Render(text, pixelSize, wrapWidth, align, boxHeight, fits, drawnSize);
    if (surface == nullptr) return std::nullopt;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    // The size is read before the surface is freed. Serials start at 1, so the default 0 belongs
    // to no label made here.
    Label made{texture, surface->w, surface->h, ++serials_, drawnSize, fits};
    SDL_FreeSurface(surface);
    // A failure is not cached, so the next request draws the text again.
    if (texture == nullptr) return std::nullopt;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    labels_.emplace(key, Entry{made, frame_});
    return made;
}

void TextRenderer::EndFrame() {
    ++frame_;
    for (auto it = labels_.begin(); it != labels_.end();) {
        // A label last used in frame 10 is kept while the count is up to 100 and freed when it
        // reaches 101. One used in the frame just ended has a difference of 1 and stays.
        if (frame_ - it->second.LastUsed > kLabelLifetimeFrames) {
            SDL_DestroyTexture(it->second.Made.Texture);
            it = labels_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace tandrel
