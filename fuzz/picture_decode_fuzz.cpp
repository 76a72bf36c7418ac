// The pictures the header reader lets through, decoded by the desktop's decoders (SDL_image:
// libpng, libjpeg): a picture that decodes must have the size its header gave, since the
// game lays out by that size.
#include <SDL.h>
#include <SDL_image.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/resources.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG) != 0;
    if (!ready) __builtin_trap();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto picture = tandrel::ReadPictureSize(bytes, size);
    if (!picture) return 0;  // refused before any decoder sees it
    SDL_RWops* stream = SDL_RWFromConstMem(data, static_cast<int>(size));
    SDL_Surface* surface = IMG_Load_RW(stream, 1);
    if (surface == nullptr) return 0;  // a broken picture: an error line in the game
    const bool sameSize = surface->w == picture->Width && surface->h == picture->Height;
    SDL_FreeSurface(surface);
    if (!sameSize) __builtin_trap();
    return 0;
}
