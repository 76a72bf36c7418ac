// One celebration bubble: random colours, size and rising speed; a tap pops it, counts it on
// the "TextBubblesCount" label, and now and then pops it with the louder `pow` sound.
#pragma once

#include <memory>

#include "engine/component.h"

namespace tandrel {

class AudioClip;
class AudioSource;
class Template;

class Bubble : public Component {
    TANDREL_COMPONENT(Bubble)
public:
    std::shared_ptr<AudioClip> pow;
    Ref<AudioSource> BubbleBurstSound;         // the audio source of the child "AudioSourceBurst"
    std::shared_ptr<const Template> DropPref;  // set in the template; nothing reads it
    float Caliber = 1;

    void Click();

    void OnCreate() override;
    void OnStart() override;

private:
    bool popped_ = false;  // a bubble pops once, though it lingers 0.1 s after the tap
};

}  // namespace tandrel
