// The audio source: its registration table and its playback clock.
#include "engine/widgets/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"

namespace tandrel {

// Keeps a playback clock in game time and passes changes to the host's sink if there is one. Play
// and Stop switch the clock, the setters adjust it, and OnUpdate moves it on until the clip wraps
// or ends. The sink is called after the source's own state is set, so it can read the new values
// from it.
const TypeInfo& AudioSource::StaticType() {
    static const TypeInfo info = TypeBuilder<AudioSource>("AudioSource")
                                     .Field("Clip", &AudioSource::Clip)
                                     .Field("Volume", &AudioSource::Volume)
                                     .Field("Pitch", &AudioSource::Pitch)
                                     .Field("Loop", &AudioSource::Loop)
                                     .Field("PlayOnAwake", &AudioSource::PlayOnAwake)
                                     .Method("Play", &AudioSource::Play)
                                     .Method("Stop", &AudioSource::Stop)
                                     .Build();
    return info;
}

AudioSink* AudioSource::Sink() const { return GetEngine().GetAudioSink(); }

void AudioSource::Play() {
    // A source on a hidden object, or a disabled one, makes no sound.
    if (!Clip || !IsActiveAndEnabled()) return;
    // A stopped source keeps the time given by SetTime, so it can start partway into the clip.
    if (playing_) time_ = 0;  // playing again restarts
    playing_ = true;
    ++plays_;
    if (auto* sink = Sink()) sink->Play(*this);
}

void AudioSource::Stop() {
    const bool was = playing_;
    playing_ = false;
    time_ = 0;
    // The sink hears of a stop only if the source was playing, so OnDisable followed by OnDestroy
    // reports it once.
    if (was) {
        if (auto* sink = Sink()) sink->Stop(*this);
    }
}

void AudioSource::SetTime(float seconds) {
    time_ = std::max(0.0f, seconds);
    if (Clip && time_ > Clip->Length()) time_ = Clip->Length();
    if (auto* sink = Sink()) sink->Changed(*this);
}

void AudioSource::SetVolume(float volume) {
    Volume = std::clamp(volume, 0.0f, 1.0f);
    if (auto* sink = Sink()) sink->Changed(*this);
}

void AudioSource::SetPitch(float pitch) {
    Pitch = pitch;
    if (auto* sink = Sink()) sink->Changed(*this);
}

void AudioSource::OnCreate() {
    if (PlayOnAwake) Play();
}

void AudioSource::OnUpdate() {
    if (!playing_ || !Clip) return;
    // A negative pitch holds the clock still instead of running it backwards.
    time_ += GetEngine().DeltaTime() * std::max(0.0f, Pitch);
    if (time_ < Clip->Length()) return;
    if (Loop && Clip->Length() > 0) {
        // Keeps the overshoot: 2.1 seconds into a 2 second loop goes on from about 0.1.
        time_ = std::fmod(time_, Clip->Length());
    } else {
        playing_ = false;
        time_ = 0;
    }
}

void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }

}  // namespace tandrel
