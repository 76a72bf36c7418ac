// Sound with SDL2_mixer: every AudioSource that plays gets a mixer channel. Clips are decoded
// once (kept in the clip's HostData); a pitch other than 1 plays a resampled copy, made once
// per clip and pitch. Setting a source's time plays its clip from there. With no sound device
// the game goes on silently, after one info line.
#pragma once

#include <SDL_mixer.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/handle.h"
#include "engine/widgets/audio_source.h"
#include "platform/host.h"

namespace tandrel {

class AudioClip;

// Interleaved signed 16-bit samples resampled by 1 / pitch (pitch 2: half as many frames, an
// octave up), with linear interpolation between neighbouring frames.
std::vector<int16_t> ResampleForPitch(const int16_t* samples, size_t frames, int channels, float pitch);

class MixerAudioSink : public AudioSink {
public:
    using LogFn = std::function<void(LogLevel, std::string_view)>;

    explicit MixerAudioSink(LogFn log);
    ~MixerAudioSink() override;
    MixerAudioSink(const MixerAudioSink&) = delete;
    MixerAudioSink& operator=(const MixerAudioSink&) = delete;

    [[nodiscard]] bool Silent() const { return !open_; }

    void Play(AudioSource& source) override;
    void Stop(AudioSource& source) override;
    void Changed(AudioSource& source) override;
    // Call once a frame: a looping source that was started part-way through its clip goes on
    // with the whole clip, and channels of sources that are gone are freed.
    void Update();

    // The number of distinct sounds made for `clip` so far (decoded and resampled copies).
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
    };
    Mix_Chunk* ChunkFor(AudioClip& clip, float pitch);
    void Start(AudioSource& source, Voice& voice);
    void Release(Voice& voice);

    LogFn log_;
    bool open_ = false;
    int frequency_ = 44100;
    int channels_ = 2;
    std::map<const AudioSource*, Voice> voices_;
    // The mixer's lifetime, shared weakly with the clips' sounds, which may outlive the sink.
    std::shared_ptr<int> alive_;
};

}  // namespace tandrel
