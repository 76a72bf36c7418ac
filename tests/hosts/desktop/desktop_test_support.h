// Helpers of the desktop tests: SDL on its dummy drivers, a software renderer drawing into a
// surface we can read back, and small picture and sound files made on the spot.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tandrel::testing {

// SDL's video and events on the dummy driver, for the life of the object.
class SdlDummy {
public:
    SdlDummy();
    ~SdlDummy();
    SdlDummy(const SdlDummy&) = delete;
    SdlDummy& operator=(const SdlDummy&) = delete;
};

// A software renderer drawing into a `width` × `height` RGBA surface.
class RenderSurface {
public:
    RenderSurface(int width, int height);
    ~RenderSurface();
    RenderSurface(const RenderSurface&) = delete;
    RenderSurface& operator=(const RenderSurface&) = delete;
    [[nodiscard]] SDL_Renderer* Renderer() const { return renderer_; }
    // The pixel at SDL's (x, y): row 0 is the top.
    [[nodiscard]] SDL_Color At(int x, int y) const;
    // The pixel at the engine's (x, y): row 0 is the bottom.
    [[nodiscard]] SDL_Color AtEngine(int x, int y) const { return At(x, height_ - 1 - y); }
    [[nodiscard]] int Width() const { return width_; }
    [[nodiscard]] int Height() const { return height_; }

private:
    int width_;
    int height_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

// A PNG of one colour (RGBA).
void WritePng(const std::filesystem::path& file, int width, int height, SDL_Color colour);
// A 16-bit PCM WAV of `frames` stereo frames at 44100 Hz, every sample `value`.
void WriteWav(const std::filesystem::path& file, int frames, int16_t value);

}  // namespace tandrel::testing
