// Text labels with SDL2_ttf: one font file opened at each pixel size in use, and the textures
// of the labels drawn lately, kept white so that a change of colour costs nothing.
//
// Texts of the Latin and Cyrillic scripts in a left-to-right language are drawn by SDL_ttf's
// own wrapping with the main font, as they always were. Every other text is laid out here:
// lines broken at spaces (and between CJK characters), each line cut into runs of one
// direction (FriBiDi's levels, so that numbers and Latin names stay left to right inside
// Arabic or Hebrew) and one script, each run shaped by HarfBuzz through SDL_ttf in the font of
// its script (Noto from Debian's fonts-noto-core and fonts-noto-cjk), the runs put in visual
// order.
//
// A label given a box height that it would overflow, or with a word wider than its wrap width,
// is drawn smaller, down to a floor (kMinFitFraction of its size, never under kMinFitPixels).
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/language.h"
#include "platform/result.h"

namespace tandrel {

// The smallest a fitted text is drawn: this share of its size, and never under so many pixels
// (readable on a phone held at arm's length).
inline constexpr double kMinFitFraction = 0.6;
inline constexpr int kMinFitPixels = 14;

// A font file and the face in it (a collection such as NotoSansCJK-Regular.ttc holds several).
struct FontFace {
    std::filesystem::path File;
    long Index = 0;
    friend bool operator==(const FontFace&, const FontFace&) = default;
};

// The Noto faces a language's own script is drawn with, in `folders` (by default Debian's);
// empty for the languages the main font draws.
std::vector<FontFace> ScriptFacesFor(const LanguageInfo& language, const std::vector<std::filesystem::path>& folders);
std::vector<std::filesystem::path> DefaultFontFolders();

class TextRenderer {
public:
    struct Label {
        SDL_Texture* Texture = nullptr;  // white on transparent; owned by the cache
        int Width = 0;
        int Height = 0;
        // Tells this label from any other, also from a later one made where a freed one was.
        uint64_t Serial = 0;
        // The pixel size drawn: the one asked for, or smaller where the text was fitted.
        int PixelSize = 0;
        // Whether the text fits its box at PixelSize (false: cut at the floor).
        bool Fits = true;
    };

    // Opens the font once to prove it is there; fails when it cannot be read.
    static Result<std::unique_ptr<TextRenderer>> Open(SDL_Renderer* renderer, const std::filesystem::path& fontFile);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // The language whose script and direction the texts are laid out for; its fonts are found
    // in `folders` (by default Debian's). A font that is missing leaves that script to the
    // main font. Labels made for another language are dropped.
    void SetLanguage(const LanguageInfo& language, const std::vector<std::filesystem::path>& folders);
    void SetLanguage(const LanguageInfo& language) { SetLanguage(language, DefaultFontFolders()); }
    [[nodiscard]] const LanguageInfo& CurrentLanguage() const { return *language_; }
    [[nodiscard]] const std::vector<FontFace>& ScriptFaces() const { return scriptFaces_; }

    // The label for `text` at `pixelSize`, wrapped at `wrapWidth` pixels (0: one line per
    // '\n'), its lines aligned by `align` (-1 left, 0 centre, 1 right). With a `boxHeight`
    // (pixels, 0: none) the text is fitted into wrapWidth x boxHeight. Empty text or a size
    // below 1 gives nothing.
    std::optional<Label> Get(const std::string& text, int pixelSize, int wrapWidth, int align, int boxHeight = 0);
    // Call once per frame: labels not drawn for a while are freed.
    void EndFrame();

    [[nodiscard]] size_t CachedLabels() const { return labels_.size(); }

private:
    TextRenderer(SDL_Renderer* renderer, std::filesystem::path fontFile)
        : renderer_(renderer), fontFile_(std::move(fontFile)) {}
    TTF_Font* Font(int pixelSize);               // the main font
    TTF_Font* Face(size_t face, int pixelSize);  // 0: the main font, i: scriptFaces_[i - 1]
    // The surface of the whole text at one size, and whether it fits.
    SDL_Surface* Render(const std::string& text, int pixelSize, int wrapWidth, int align, int boxHeight, bool& fits,
                        int& drawnSize);
    SDL_Surface* RenderSimple(const std::string& text, int pixelSize, int wrapWidth, int align);
    SDL_Surface* RenderLaidOut(const std::string& text, int pixelSize, int wrapWidth, int align, int& widest);
    [[nodiscard]] bool Simple(const std::string& text) const;

    struct Entry {
        Label Made;
        uint64_t LastUsed = 0;
    };
    using Key = std::tuple<std::string, int, int, int, int>;

    SDL_Renderer* renderer_;
    std::filesystem::path fontFile_;
    const LanguageInfo* language_ = &English();
    std::vector<FontFace> scriptFaces_;
    std::map<int, TTF_Font*> fonts_;
    std::map<std::pair<size_t, int>, TTF_Font*> faces_;
    std::map<Key, Entry> labels_;
    uint64_t frame_ = 0;
    uint64_t serials_ = 0;
};

}  // namespace tandrel
