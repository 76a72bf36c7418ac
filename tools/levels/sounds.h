// The game's sounds and its music, synthesised: 16-bit PCM WAV, stereo at 44,100 Hz. Each is
// made as one voice and written to both channels alike, so it sits in the middle.
#pragma once

#include <string>
#include <vector>

namespace tandrel::levels {

inline constexpr int kSampleRate = 44100;
inline constexpr int kChannels = 2;
// The music loops seamlessly and runs at least this long before it repeats.
inline constexpr double kMinMusicSeconds = 60.0;

// The mix: each clip is levelled to a loudness (RMS over the whole clip, dB of full scale)
// and no sample passes the peak ceiling. The music plays at the game's music volume (0.2 of
// full, -14 dB), so its clip is the loudest: as heard, it sits a few dB under the effects.
inline constexpr double kPeakCeilingDb = -1.0;
inline constexpr double kMusicRmsDb = -13.0;
inline constexpr double kMusicPlayVolume = 0.2;

struct SoundLevels {
    double Rms = 0;  // linear, 1 = full scale
    double RmsDb = 0;
    double PeakDb = 0;
};
SoundLevels MeasureSound(const std::vector<float>& samples);

struct NamedSound {
    std::string Name;   // under Sounds/, without extension
    std::string Bytes;  // a whole WAV file
};

const std::vector<std::string>& SoundNames();
NamedSound SynthesiseSound(const std::string& name);
// The samples of one sound, -1 .. 1, before they are written as a WAV file.
std::vector<float> SoundSamples(const std::string& name);

// A WAV file of 16-bit samples: each of `samples` written to all `channels` of its frame.
std::string WavFile(const std::vector<float>& samples, int sampleRate, int channels = kChannels);

}  // namespace tandrel::levels
