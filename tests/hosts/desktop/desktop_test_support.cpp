/*
 * Brings SDL up without a display, gives tests a software renderer whose output they can read back
 * pixel by pixel, and writes one-colour PNGs and constant-sample WAVs. At reads the surface's
 * memory directly, so it sees whatever the renderer has drawn there so far.
 */
#include "hosts/desktop/desktop_test_support.h"

#include <SDL_image.h>

#include <fstream>
#include <stdexcept>

namespace tandrel::testing {

SdlDummy::SdlDummy() {
    // SDL_Init picks the video driver, so the hint has to be set before it.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) throw std::runtime_error(SDL_GetError());
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
}

SdlDummy::~SdlDummy() {
    IMG_Quit();
    SDL_Quit();
}

RenderSurface::RenderSurface(int width, int height) : width_(width), height_(height) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (renderer_ == nullptr) throw std::runtime_error(SDL_GetError());
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

RenderSurface::~RenderSurface() {
    // The renderer draws into the surface, so it goes before the memory it points at.
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
}

SDL_Color RenderSurface::At(int x, int y) const {
    // The pitch is the length of a row in bytes and may exceed width * 4, so rows are stepped by
    // it. x and y must lie inside the surface.
    const auto* row = static_cast<const Uint8*>(surface_->pixels) + static_cast<ptrdiff_t>(y) * surface_->pitch;
    const Uint32 pixel = *reinterpret_cast<const Uint32*>(row + static_cast<ptrdiff_t>(x) * 4);
    SDL_Color c{};
    SDL_GetRGBA(pixel, surface_->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

void WritePng(const std::filesystem::path& file, int width, int height, SDL_Color colour) {
    std::filesystem::create_directories(file.parent_path());
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, colour.r, colour.g, colour.b, colour.a));
    IMG_SavePNG(s, file.c_str());
    SDL_FreeSurface(s);
}

void WriteWav(const std::filesystem::path& file, int frames, int16_t value) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    // Two channels of two bytes make 4 bytes a frame: 4410 frames give 17640 bytes.
    const uint32_t data = static_cast<uint32_t>(frames) * 4;
    out.write("RIFF", 4);
    // The RIFF size leaves out the 8 bytes up to and including itself, so 36 bytes of the 44-byte
    // header are counted.
    u32(36 + data);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(2);
    u32(44100);
    u32(44100 * 4);
    u16(4);
    u16(16);
    out.write("data", 4);
    u32(data);
    for (int i = 0; i < frames * 2; ++i) out.write(reinterpret_cast<const char*>(&value), 2);
}

}  // namespace tandrel::testing
