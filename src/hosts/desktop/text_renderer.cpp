/*
 * Turns text into SDL textures and keeps them for reuse. Get looks a label up by text, size, wrap
 * width and alignment; on a miss it takes a font from Font, renders white text to a surface,
 * uploads it and stores the result with the current frame number. EndFrame advances that number
 * and frees labels left unused too long, so a Label's texture must be asked for again through Get
 * rather than held across frames. Fonts stay open until the destructor.
 */
#include "hosts/desktop/text_renderer.h"

#include <algorithm>

namespace tandrel {
namespace {

// A label unused for this many frames is freed: a few seconds at 30 frames per second, so a
// counter that ticks once a second does not keep its old values forever.
constexpr uint64_t kLabelLifetimeFrames = 90;
constexpr int kMaxPixelSize = 512;

}  // namespace

Result<std::unique_ptr<TextRenderer>> TextRenderer::Open(SDL_Renderer* renderer,
                                                         const std::filesystem::path& fontFile) {
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        return Failure{std::string("cannot start SDL_ttf: ") + TTF_GetError()};
    }
    TTF_Font* probe = TTF_OpenFont(fontFile.c_str(), 16);
    if (probe == nullptr) {
        return Failure{"cannot read the font " + fontFile.string() + ": " + TTF_GetError()};
    }
    std::unique_ptr<TextRenderer> text(new TextRenderer(renderer, fontFile));
    // The probe is kept as the size 16 font, so Font does not open that size a second time and the
    // destructor closes it.
    text->fonts_.emplace(16, probe);
    return text;
}

// Must run while the SDL renderer still exists, since the textures belong to it.
TextRenderer::~TextRenderer() {
    for (auto& [key, entry] : labels_) SDL_DestroyTexture(entry.Made.Texture);
    for (auto& [size, font] : fonts_) TTF_CloseFont(font);
}

TTF_Font* TextRenderer::Font(int pixelSize) {
    if (auto it = fonts_.find(pixelSize); it != fonts_.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(fontFile_.c_str(), pixelSize);
    if (font == nullptr) return nullptr;
    TTF_SetFontWrappedAlign(font, TTF_WRAPPED_ALIGN_CENTER);
    fonts_.emplace(pixelSize, font);
    return font;
}

std::optional<TextRenderer::Label> TextRenderer::Get(const std::string& text, int pixelSize, int wrapWidth, int align) {
    if (text.empty() || pixelSize < 1) return std::nullopt;
    // Clamped before the key is built, so requests for 600 and 512 pixels share one entry.
    pixelSize = std::min(pixelSize, kMaxPixelSize);
    wrapWidth = std::max(0, wrapWidth);
    const Key key{text, pixelSize, wrapWidth, align};
    if (auto it = labels_.find(key); it != labels_.end()) {
        it->second.LastUsed = frame_;
        return it->second.Made;
    }
    TTF_Font* font = Font(pixelSize);
    if (font == nullptr) return std::nullopt;
    // One font serves labels of different alignments, so the alignment is set before each render.
    TTF_SetFontWrappedAlign(font, align < 0   ? TTF_WRAPPED_ALIGN_LEFT
                                  : align > 0 ? TTF_WRAPPED_ALIGN_RIGHT
                                              : TTF_WRAPPED_ALIGN_CENTER);
    SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255},
                                                          static_cast<Uint32>(wrapWidth));
    if (surface == nullptr) return std::nullopt;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    Label made{texture, surface->w, surface->h, ++serials_};
    SDL_FreeSurface(surface);
    if (texture == nullptr) return std::nullopt;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    labels_.emplace(key, Entry{made, frame_});
    return made;
}

void TextRenderer::EndFrame() {
    ++frame_;
    for (auto it = labels_.begin(); it != labels_.end();) {
        // A label last used in frame 10 is kept while frame_ is at most 100 and freed when it
        // reaches 101.
        if (frame_ - it->second.LastUsed > kLabelLifetimeFrames) {
            SDL_DestroyTexture(it->second.Made.Texture);
            it = labels_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace tandrel
