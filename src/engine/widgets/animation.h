// Named clips of keyframes on the object's scale, rotation, position and image or text alpha,
// with events that call a method by name on the object's components at given times.
#pragma once

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"

namespace tandrel {

struct AnimationKey {
    float Time = 0;
    Vec3 Value;  // scale and position use x, y, z; rotation and alpha use x
};

enum class AnimatedProperty { Scale, Rotation, Position, Alpha };

struct AnimationTrack {
    AnimatedProperty Property = AnimatedProperty::Scale;
    std::vector<AnimationKey> Keys;  // by time, linear in between
};

struct AnimationEvent {
    float Time = 0;
    std::string Method;
};

struct AnimationClip {
    std::string Name;
    float Length = 0;
    bool Loop = false;
    std::vector<AnimationTrack> Tracks;
    std::vector<AnimationEvent> Events;
};

class Animation : public Component {
    TANDREL_COMPONENT(Animation)
public:
    std::vector<AnimationClip> Clips;
    bool PlayOnStart = false;
    bool PlayOnEnable = false;  // plays the first clip from its start each time the object shows

    // Plays the named clip (the first when empty) from its start; a clip that is already
    // playing goes on undisturbed.
    void Play(const std::string& clip = {});
    void Stop();
    [[nodiscard]] bool IsPlaying() const { return playing_ >= 0; }
    [[nodiscard]] int Plays() const { return plays_; }

    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    void Apply(const AnimationClip& clip, float t);
    void PlayDefault() { Play(); }
    void RaiseEvent(const std::string& method);
    int playing_ = -1;
    float time_ = 0;
    bool fresh_ = false;  // played, and not yet advanced: events at its time 0 are still due
    int plays_ = 0;
};

}  // namespace tandrel
