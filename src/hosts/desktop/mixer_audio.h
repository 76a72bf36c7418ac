// Sound with SDL2_mixer: every AudioSource that plays gets a mixer channel. Clips are decoded
// once (kept in the clip's HostData); a pitch other than 1 plays a resampled copy, made once
// per clip and pitch, and a few of them kept per clip. Setting a source's time plays its clip from there. With no sound
// device the game goes on silently, after one info line.
//
// The mixer works in 32-bit float, so the sum of its channels never wraps or saturates on the
// way; after the sum a limiter (LimitMix) keeps it below full scale, however many sounds play
// at once. One clip started by two sources in the same frame (the two markers of a miss) is
// heard once.
//
// The device is opened by Open() or the first Update(), not by the constructor: the game shows
// its first frame first, then opens the device, and every source that is still playing then
// joins at its place in the clip.
#pragma once

#include <SDL_mixer.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/handle.h"
#include "engine/widgets/audio_source.h"
#include "platform/host.h"
#include "platform/result.h"

namespace tandrel {

class AudioClip;

// Interleaved samples resampled by 1 / pitch (pitch 2: half as many frames, an octave up),
// with linear interpolation between neighbouring frames.
std::vector<int16_t> ResampleForPitch(const int16_t* samples, size_t frames, int channels, float pitch);
std::vector<float> ResampleForPitch(const float* samples, size_t frames, int channels, float pitch);

// The mix's last stage: a fixed headroom, then a peak limiter that never lets a sample reach
// the ceiling. Its gain drops at once to what a loud frame needs and comes back over about a
// tenth of a second.
struct MixLimiter {
    static constexpr float kHeadroom = 0.7f;  // -3 dB on the sum
    static constexpr float kCeiling = 0.89f;  // -1 dBFS
    static constexpr float kReleaseSeconds = 0.1f;
    float Gain = 1;
};
void LimitMix(MixLimiter& limiter, float* samples, size_t frames, int channels, int frequency);

// The most a sound clip's file may have: the game's longest music is a few MB.
inline constexpr uint64_t kMaxClipBytes = uint64_t{64} * 1024 * 1024;
// A clip's file, whole, in a buffer of the file's size; a file over `maxBytes` is refused
// before anything is allocated for it. The failure says why, for the error line.
Result<std::string> ReadClipFile(const std::filesystem::path& file, uint64_t maxBytes = kMaxClipBytes);

class MixerAudioSink : public AudioSink {
public:
    using LogFn = std::function<void(LogLevel, std::string_view)>;

    // Makes no sound until Open.
    explicit MixerAudioSink(LogFn log);
    ~MixerAudioSink() override;
    MixerAudioSink(const MixerAudioSink&) = delete;
    MixerAudioSink& operator=(const MixerAudioSink&) = delete;

    // Opens the sound device (once; later calls do nothing). Sources that play by then join at
    // their current time. No device: one info line, and the game goes on silently.
    void Open();
    [[nodiscard]] bool Silent() const { return !open_; }
    // The device rests (its thread mixes nothing) while no sound plays.
    [[nodiscard]] bool Resting() const { return resting_; }

    void Play(AudioSource& source) override;
    void Stop(AudioSource& source) override;
    void Changed(AudioSource& source) override;
    // Call once a frame, after the frame is drawn (the first call opens the device if Open has
    // not been called): a looping source that was started part-way through its clip goes on
    // with the whole clip, and channels of sources that are gone are freed. A frame's starts
    // of one clip are one sound until the next Update.
    void Update();

    // The resampled copies a clip keeps at most; past them the one used longest ago goes.
    static constexpr size_t kMaxPitchedCopies = 4;
    // The number of distinct sounds kept for `clip` (decoded and resampled copies).
    [[nodiscard]] size_t VariantsOf(const AudioClip& clip) const;

private:
    struct Voice {
        Ref<Component> Source;
        int Channel = -1;
        float Pitch = 1;
        float Volume = 1;
        bool Loop = false;
        bool Partial = false;          // playing a tail of the clip after a seek
        Mix_Chunk* Tail = nullptr;     // that tail: a view into the clip's samples
        Mix_Chunk* Playing = nullptr;  // what the channel was given
        const AudioClip* Clip = nullptr;
        bool Echo = false;  // the same clip as another source's start in the same frame: not heard
    };
    Mix_Chunk* ChunkFor(AudioClip& clip, float pitch);
    void Start(AudioSource& source, Voice& voice);
    void Release(Voice& voice);
    Voice* StartedThisFrame(const AudioSource& source);
    static void PostMix(void* self, Uint8* stream, int bytes);
    // The device rests while nothing sounds (its thread stops mixing) and goes on before a
    // sound starts.
    void RestIfSilent();
    void Wake();

    LogFn log_;
    bool open_ = false;
    bool tried_ = false;
    int frequency_ = 44100;
    int channels_ = 2;
    std::map<const AudioSource*, Voice> voices_;
    // Sources told to play before the device was open.
    std::map<const AudioSource*, Ref<Component>> waiting_;
    std::vector<const AudioSource*> startedThisFrame_;
    uint64_t uses_ = 0;             // chunks asked for, to tell the copies used longest ago
    MixLimiter limiter_;            // the audio thread's
    SDL_AudioDeviceID device_ = 0;  // the mixer's device, 0 if it cannot be told
    bool resting_ = false;
    uint64_t restedAt_ = 0;  // SDL's performance counter when the device began to rest
    // The mixer's lifetime, shared weakly with the clips' sounds, which may outlive the sink.
    std::shared_ptr<int> alive_;
};

}  // namespace tandrel
