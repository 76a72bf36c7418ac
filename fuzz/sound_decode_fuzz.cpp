// The sounds the WAV header reader lets through, decoded by the desktop's mixer (SDL_mixer on
// SDL's dummy audio driver) into the device's format, as the game plays them.
#include <SDL.h>
#include <SDL_mixer.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/resources.h"

namespace {

bool OpenMixer() {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (SDL_Init(SDL_INIT_AUDIO) != 0) return false;
    return Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = OpenMixer();
    if (!ready) __builtin_trap();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto length = tandrel::ReadWavLength(bytes, size);
    if (!length) return 0;  // refused before the mixer sees it
    // As the desktop's mixer loads a clip: made to claim no more than it holds.
    std::string fitted(bytes);
    if (!tandrel::FitWavSizesToFile(fitted)) return 0;
    SDL_RWops* stream = SDL_RWFromConstMem(fitted.data(), static_cast<int>(fitted.size()));
    Mix_Chunk* chunk = Mix_LoadWAV_RW(stream, 1);
    if (chunk == nullptr) return 0;  // a broken clip: an error line in the game
    Mix_FreeChunk(chunk);
    return 0;
}
