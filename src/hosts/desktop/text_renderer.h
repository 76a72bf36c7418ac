// Text labels with SDL2_ttf: one font file opened at each pixel size in use, and the textures
// of the labels drawn lately, kept white so that a change of colour costs nothing.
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

#include "platform/result.h"

namespace tandrel {

class TextRenderer {
public:
    struct Label {
        SDL_Texture* Texture = nullptr;  // white on transparent; owned by the cache
        int Width = 0;
        int Height = 0;
        // Tells this label from any other, also from a later one made where a freed one was.
        uint64_t Serial = 0;
    };

    // Opens the font once to prove it is there; fails when it cannot be read.
    static Result<std::unique_ptr<TextRenderer>> Open(SDL_Renderer* renderer, const std::filesystem::path& fontFile);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // The label for `text` at `pixelSize`, wrapped at `wrapWidth` pixels (0: one line per
    // '\n'), its lines aligned by `align` (-1 left, 0 centre, 1 right). Empty text or a size
    // below 1 gives nothing.
    std::optional<Label> Get(const std::string& text, int pixelSize, int wrapWidth, int align);
    // Call once per frame: labels not drawn for a while are freed.
    void EndFrame();

    [[nodiscard]] size_t CachedLabels() const { return labels_.size(); }

private:
    TextRenderer(SDL_Renderer* renderer, std::filesystem::path fontFile)
        : renderer_(renderer), fontFile_(std::move(fontFile)) {}
    TTF_Font* Font(int pixelSize);

    struct Entry {
        Label Made;
        uint64_t LastUsed = 0;
    };
    using Key = std::tuple<std::string, int, int, int>;

    SDL_Renderer* renderer_;
    std::filesystem::path fontFile_;
    std::map<int, TTF_Font*> fonts_;
    std::map<Key, Entry> labels_;
    uint64_t frame_ = 0;
    uint64_t serials_ = 0;
};

}  // namespace tandrel
