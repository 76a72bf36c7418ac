// Animation clips: the registration table, playing, events and applying keyframes.
#include "engine/widgets/animation.h"

#include <cmath>
#include <string>

#include "engine/engine.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"

namespace tandrel {

// Built once, at the first call. "Play" is bound to PlayDefault because a pointer to a method does
// not carry its default argument; "PlayClip" is the one that takes a name.
const TypeInfo& Animation::StaticType() {
    static const TypeInfo info = TypeBuilder<Animation>("Animation")
                                     .Field("Clips", &Animation::Clips)
                                     .Field("PlayOnStart", &Animation::PlayOnStart)
                                     .Field("PlayOnEnable", &Animation::PlayOnEnable)
                                     .Method("Play", &Animation::PlayDefault)
                                     .Method("PlayClip", &Animation::Play)
                                     .Method("Stop", &Animation::Stop)
                                     .Build();
    return info;
}

// Where names repeat, the first match wins.
void Animation::Play(const std::string& clip) {
    int index = -1;
    for (size_t i = 0; i < Clips.size(); ++i) {
        if (clip.empty() || Clips[i].Name == clip) {
            index = static_cast<int>(i);
            break;
        }
    }
    if (index < 0) {
        // Silent only when no name was given and there are no clips, so a component without clips
        // may still be set to play on start.
        if (!Clips.empty() || !clip.empty())
            GetEngine().LogError(GetObject().PathFromRoot() + " has no animation clip " + clip);
        return;
    }
    if (playing_ == index) return;  // already playing: goes on undisturbed
    playing_ = index;
    time_ = 0;
    fresh_ = true;
    // Lets OnUpdate notice a clip that an event stopped and started again, when playing_ ends up
    // at the same index.
    ++plays_;
    // Shows the pose of time 0 at once, not only after the next update.
    Apply(Clips[static_cast<size_t>(index)], 0);
}

// Leaves the object in the pose last applied.
void Animation::Stop() { playing_ = -1; }

void Animation::OnStart() {
    if (PlayOnStart) Play();
}

void Animation::OnEnable() {
    if (PlayOnEnable) {
        // Without this, Play would return early for a clip still marked as playing.
        playing_ = -1;  // from the start at every showing
        Play();
    }
}

void Animation::OnDisable() {
    if (PlayOnEnable) playing_ = -1;
}

// Raises the events passed in this step, then poses the object. With a looping clip of length 1 at
// 0.9 and a step of 0.3, it fires (0.9, 1], wraps to 0.2, fires [0, 0.2] and applies 0.2.
void Animation::OnUpdate() {
    if (playing_ < 0) return;
    GetEngine().KeepAwake();  // its next frame differs from this one
    const auto clipIndex = static_cast<size_t>(playing_);
    // Kept to compare after each event, whose method may call Play or Stop or change Clips.
    const int plays = plays_;
    const float length = Clips[clipIndex].Length;
    // A clip of length 0 cannot loop: fmod by zero gives no usable time.
    const bool loop = Clips[clipIndex].Loop && length > 0;
    const float before = time_;
    const bool fresh = fresh_;
    // Cleared before events fire, so that a Play called from one can set it again.
    fresh_ = false;
    time_ += static_cast<float>(GetEngine().DeltaTime());

    // Events in (from, to], or [from, to] as a lap begins; false once an event played, replayed
    // or stopped a clip, which then owns the object from here on.
    auto fire = [&](float from, float to, bool lapStart) {
        for (size_t i = 0; i < Clips[clipIndex].Events.size(); ++i) {
            const float at = Clips[clipIndex].Events[i].Time;
            // Open at the start so that no event fires twice: one at 0.5 fires in the step 0.3 to
            // 0.5, not in the step that begins at 0.5.
            if (!(at > from || (lapStart && at >= from)) || at > to) continue;
            // A copy, because the called method may change Clips.
            const std::string method = Clips[clipIndex].Events[i].Method;
            RaiseEvent(method);
            if (playing_ != static_cast<int>(clipIndex) || plays_ != plays || clipIndex >= Clips.size()) return false;
        }
        return true;
    };

    if (time_ < length) {
        if (fire(before, time_, fresh)) Apply(Clips[clipIndex], time_);
        return;
    }
    // Stops at the length, so an event timed after it is not raised.
    if (!fire(before, length, fresh)) return;
    if (loop) {
        time_ = std::fmod(time_, length);
        if (fire(0, time_, true)) Apply(Clips[clipIndex], time_);
    } else {
        Apply(Clips[clipIndex], length);
        playing_ = -1;
    }
}

// Calls the method on each component that has it, not just the first.
void Animation::RaiseEvent(const std::string& method) {
    bool called = false;
    // By index: a called method may add components to the object.
    for (size_t i = 0; i < GetObject().Components().size(); ++i) {
        Component& c = *GetObject().Components()[i];
        if (!c.Removed() && c.Type().FindMethod(method) != nullptr) {
            c.Call(method);
            called = true;
        }
    }
    if (!called) GetEngine().LogError(GetObject().PathFromRoot() + ": no component answers " + method);
}

void Animation::Apply(const AnimationClip& clip, float t) {
    Object& o = GetObject();
    for (const AnimationTrack& track : clip.Tracks) {
        if (track.Keys.empty()) continue;
        // Past the last key its value holds, as the first key's does before it.
        Vec3 v = track.Keys.back().Value;
        if (t <= track.Keys.front().Time) {
            v = track.Keys.front().Value;
        } else {
            for (size_t i = 1; i < track.Keys.size(); ++i) {
                const AnimationKey& a = track.Keys[i - 1];
                const AnimationKey& b = track.Keys[i];
                if (t <= b.Time) {
                    const float span = b.Time - a.Time;
                    // Keys at 0.2 and 0.6 with values 1 and 3 give f = 0.25 at t = 0.3, so 1.5.
                    const float f = span > 0 ? (t - a.Time) / span : 1;
                    v = {a.Value.X + (b.Value.X - a.Value.X) * f, a.Value.Y + (b.Value.Y - a.Value.Y) * f,
                         a.Value.Z + (b.Value.Z - a.Value.Z) * f};
                    break;
                }
            }
        }
        // Values replace the object's own rather than add to them; of two tracks on one property,
        // the later wins.
        switch (track.Property) {
            case AnimatedProperty::Scale:
                o.LocalScale = v;
                break;
            case AnimatedProperty::Rotation:
                o.LocalRotation = v.X;
                break;
            case AnimatedProperty::Position:
                o.LocalPosition = v;
                break;
            case AnimatedProperty::Alpha:
                if (auto* image = o.GetComponent<Image>()) image->Color.A = v.X;
                if (auto* text = o.GetComponent<Text>()) text->Color.A = v.X;
                break;
        }
    }
}

}  // namespace tandrel
