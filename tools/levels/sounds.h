// The game's sounds and its music, synthesised: 16-bit PCM WAV, mono.
#pragma once

#include <string>
#include <vector>

namespace tandrel::levels {

inline constexpr int kSampleRate = 22050;
// The music loops seamlessly and runs at least this long before it repeats.
inline constexpr double kMinMusicSeconds = 60.0;

struct NamedSound {
    std::string Name;   // under Sounds/, without extension
    std::string Bytes;  // a whole WAV file
};

const std::vector<std::string>& SoundNames();
NamedSound SynthesiseSound(const std::string& name);

// A WAV file of 16-bit mono samples.
std::string WavFile(const std::vector<float>& samples, int sampleRate);

}  // namespace tandrel::levels
