// Plays a sound clip: volume, pitch, and a playback clock that advances with game time while
// playing. Hosts that make sound are told of every change through an AudioSink.
#pragma once

#include <memory>

#include "engine/component.h"
#include "engine/resources.h"

namespace tandrel {

class AudioSource;

class AudioSink {
public:
    virtual ~AudioSink() = default;
    virtual void Play(AudioSource& source) = 0;
    virtual void Stop(AudioSource& source) = 0;
    virtual void Changed(AudioSource& source) = 0;  // volume, pitch or time
};

class AudioSource : public Component {
    TANDREL_COMPONENT(AudioSource)
public:
    std::shared_ptr<AudioClip> Clip;
    float Volume = 1;
    float Pitch = 1;
    bool Loop = false;
    bool PlayOnAwake = false;

    // Plays only while the source is active in the hierarchy and enabled.
    void Play();
    void Stop();
    [[nodiscard]] bool IsPlaying() const { return playing_; }
    [[nodiscard]] float GetTime() const { return static_cast<float>(time_); }
    void SetTime(float seconds);
    void SetVolume(float volume);
    void SetPitch(float pitch);
    [[nodiscard]] int Plays() const { return plays_; }

    void OnCreate() override;
    void OnUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    AudioSink* Sink() const;
    bool playing_ = false;
    double time_ = 0;
    int plays_ = 0;
};

}  // namespace tandrel
