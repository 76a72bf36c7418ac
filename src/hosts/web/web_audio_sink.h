// The page's sound.
#pragma once

#include "engine/widgets/audio_source.h"

namespace tandrel {

// Sound through Web Audio: clips decoded by the browser from the content, started once the
// page has had its first touch, click or key (browsers keep audio off until then).
class WebAudioSink : public AudioSink {
public:
    void Play(AudioSource& source) override;
    void Stop(AudioSource& source) override;
    void Changed(AudioSource& source) override;
};

}  // namespace tandrel
