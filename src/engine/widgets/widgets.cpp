// The engine's widgets: their registration tables (the file format's field names) and their
// behaviour.
#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/tree.h"
#include "engine/widgets/animation.h"
#include "engine/widgets/audio_source.h"
#include "engine/widgets/body2d.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/effects.h"
#include "engine/widgets/event_system.h"
#include "engine/widgets/image.h"
#include "engine/widgets/input_field.h"
#include "engine/widgets/mask.h"
#include "engine/widgets/scroll_rect.h"
#include "engine/widgets/text.h"

namespace tandrel {

// The table is built once, at the first call, and the same instance is returned from then on.
const TypeInfo& Canvas::StaticType() {
    static const TypeInfo info = TypeBuilder<Canvas>("Canvas")
                                     .Field("SortOrder", &Canvas::SortOrder)
                                     .Field("ReferenceWidth", &Canvas::ReferenceWidth)
                                     .Field("ReferenceHeight", &Canvas::ReferenceHeight)
                                     .Build();
    return info;
}

// Takes the smaller of the two ratios so that neither side of the reference overflows. A reference
// of 800 by 600 on a 1600 by 900 screen gives 2 and 1.5, so 1.5. The result is above zero even
// without a reference or a screen size, which FitScreen relies on when it divides by it.
float Canvas::ScaleFactor() const {
    if (ReferenceWidth <= 0 || ReferenceHeight <= 0) return 1;
    const ScreenSize screen = GetEngine().Host().Screen();
    if (screen.Width <= 0 || screen.Height <= 0) return 1;
    return std::min(static_cast<float>(screen.Width) / ReferenceWidth,
                    static_cast<float>(screen.Height) / ReferenceHeight);
}

// Runs at creation and at every update, so a changed screen size is picked up by itself, and
// whatever else writes these fields of the root is overwritten at the next update.
void Canvas::FitScreen() {
    Object& o = GetObject();
    // A canvas below another object keeps its own placement; just a root is fitted to the screen.
    if (o.Parent() != nullptr) return;
    const ScreenSize screen = GetEngine().Host().Screen();
    const Vec2 pixels{static_cast<float>(screen.Width), static_cast<float>(screen.Height)};
    const float scale = ScaleFactor();
    // Size times scale gives the screen's pixels again. In the 1600 by 900 example with scale 1.5
    // the canvas is about 1067 by 600 units: the axis with room to spare gets more units than the
    // reference.
    o.Size = {pixels.X / scale, pixels.Y / scale};
    o.Pivot = {0.5f, 0.5f};
    // The pivot is in the middle, so the object must sit at the screen's middle for its
    // bottom-left corner to fall on the origin.
    o.LocalPosition = {pixels.X / 2, pixels.Y / 2, 0};
    o.LocalScale = {scale, scale, 1};
    o.LocalRotation = 0;
}

const TypeInfo& Image::StaticType() {
    static const TypeInfo info = TypeBuilder<Image>("Image")
                                     .Field("Color", &Image::Color)
                                     .Field("Picture", &Image::Picture)
                                     .Field("RaycastTarget", &Image::RaycastTarget)
                                     .Field("PreserveAspect", &Image::PreserveAspect)
                                     .Build();
    return info;
}

const TypeInfo& Text::StaticType() {
    // The key "Text" leads to the member Value; the other keys match their members.
    static const TypeInfo info = TypeBuilder<Text>("Text")
                                     .Field("Text", &Text::Value)
                                     .Field("Color", &Text::Color)
                                     .Field("FontSize", &Text::FontSize)
                                     .Field("RaycastTarget", &Text::RaycastTarget)
                                     .Field("Alignment", &Text::Alignment)
                                     .Method("SetText", &Text::SetText)
                                     .Build();
    return info;
}

const TypeInfo& Button::StaticType() {
    static const TypeInfo info = TypeBuilder<Button>("Button")
                                     .Field("Interactable", &Button::Interactable)
                                     .Field("OnClick", &Button::OnClick)
                                     .Method("Click", &Button::Click)
                                     .Build();
    return info;
}

// The click is counted before the actions run, so an action already finds it in the count.
void Button::Click() {
    ++clicks_;
    GetEngine().RunActions(OnClick);
}

const TypeInfo& InputField::StaticType() {
    static const TypeInfo info = TypeBuilder<InputField>("InputField")
                                     .Field("Text", &InputField::Text)
                                     .Field("TextComponent", &InputField::TextComponent)
                                     .Field("CharacterLimit", &InputField::CharacterLimit)
                                     .Method("SetText", &InputField::SetText)
                                     .Build();
    return info;
}

void InputField::SetText(std::string value) {
    if (CharacterLimit > 0 && value.size() > static_cast<size_t>(CharacterLimit))
        value.resize(static_cast<size_t>(CharacterLimit));
    Text = std::move(value);
    // The label gets the text after the limit was applied, so both show the same. A missing label
    // is allowed; the entry then keeps its text alone.
    if (auto* label = TextComponent.Get()) label->Value = Text;
}

void InputField::OnCreate() {
    if (auto* label = TextComponent.Get()) label->Value = Text;
}

const TypeInfo& Mask::StaticType() {
    // There are no fields: what matters is that the component is there, and whether it is enabled.
    static const TypeInfo info = TypeBuilder<Mask>("Mask").Build();
    return info;
}

const TypeInfo& Shadow::StaticType() {
    static const TypeInfo info = TypeBuilder<Shadow>("Shadow")
                                     .Field("EffectColor", &Shadow::EffectColor)
                                     .Field("EffectDistance", &Shadow::EffectDistance)
                                     .Build();
    return info;
}

const TypeInfo& Outline::StaticType() {
    static const TypeInfo info = TypeBuilder<Outline>("Outline")
                                     .Field("EffectColor", &Outline::EffectColor)
                                     .Field("EffectDistance", &Outline::EffectDistance)
                                     .Build();
    return info;
}

const TypeInfo& EventSystem::StaticType() {
    static const TypeInfo info = TypeBuilder<EventSystem>("EventSystem").Build();
    return info;
}

// ---------------------------------------------------------------------------------------------
// ScrollRect

const TypeInfo& ScrollRect::StaticType() {
    // Listeners are not part of the table; they are added in code through AddValueChangedListener.
    static const TypeInfo info = TypeBuilder<ScrollRect>("ScrollRect")
                                     .Field("Content", &ScrollRect::Content)
                                     .Field("Viewport", &ScrollRect::Viewport)
                                     .Field("Horizontal", &ScrollRect::Horizontal)
                                     .Field("Vertical", &ScrollRect::Vertical)
                                     .Build();
    return info;
}

namespace {
struct ScrollGeometry {
    Rect ViewRect;
    Rect ContentRect;
    [[nodiscard]] float RangeX() const { return ContentRect.Width() - ViewRect.Width(); }
    [[nodiscard]] float RangeY() const { return ContentRect.Height() - ViewRect.Height(); }
};

// Both rectangles are read afresh at each call, so a caller that has moved the content must call
// this again before it measures.
bool Geometry(const ScrollRect& s, ScrollGeometry& g) {
    const Object* content = s.Content.Get();
    const Object* view = s.Viewport.Get();
    if (view == nullptr) view = &s.GetObject();
    if (content == nullptr) return false;
    g.ViewRect = view->ScreenRect();
    g.ContentRect = content->ScreenRect();
    return true;
}

// Adds a screen-space delta to the world position, which works because world positions are screen
// pixels under a canvas. Depth is kept, and a zero delta writes nothing.
void MoveContent(Object& content, Vec2 delta) {
    if (delta.X == 0 && delta.Y == 0) return;
    const Vec3 w = content.WorldPosition();
    content.SetWorldPosition({w.X + delta.X, w.Y + delta.Y, w.Z});
}

// How far the content must move so that it covers the view (or is centred in it, if smaller).
float ClampOffset(float viewMin, float viewMax, float contentMin, float contentMax) {
    const float range = (contentMax - contentMin) - (viewMax - viewMin);
    // Equal sizes also come here, where centring makes both edges meet.
    if (range <= 0) return (viewMin + viewMax) / 2 - (contentMin + contentMax) / 2;
    if (contentMin > viewMin) return viewMin - contentMin;
    if (contentMax < viewMax) return viewMax - contentMax;
    return 0;
}
}  // namespace

// Reads the position back from where the content lies and stores nothing, so it stays right when
// other code moves the content. Without content it is 0, 0.
Vec2 ScrollRect::NormalizedPosition() const {
    ScrollGeometry g;
    if (!Geometry(*this, g)) return {};
    const float rx = g.RangeX();
    const float ry = g.RangeY();
    const float x = rx > 0.001f ? (g.ViewRect.Left - g.ContentRect.Left) / rx : 0;
    const float y = ry > 0.001f ? (g.ViewRect.Bottom - g.ContentRect.Bottom) / ry : 0;
    return {std::clamp(x, 0.0f, 1.0f), std::clamp(y, 0.0f, 1.0f)};
}

void ScrollRect::SetNormalizedPosition(Vec2 value) {
    ScrollGeometry g;
    Object* content = Content.Get();
    if (content == nullptr || !Geometry(*this, g)) return;
    Vec2 delta;
    if (g.RangeX() > 0) delta.X = (g.ViewRect.Left - std::clamp(value.X, 0.0f, 1.0f) * g.RangeX()) - g.ContentRect.Left;
    // y counts from the bottom: at 1 the content's bottom lies a full range below the view's,
    // which brings the two top edges together.
    if (g.RangeY() > 0)
        delta.Y = (g.ViewRect.Bottom - std::clamp(value.Y, 0.0f, 1.0f) * g.RangeY()) - g.ContentRect.Bottom;
    MoveContent(*content, delta);
    Announce();
}

// The other axis is read and written back, so it keeps its place as long as it was within its
// bounds.
void ScrollRect::SetHorizontalNormalizedPosition(float x) { SetNormalizedPosition({x, NormalizedPosition().Y}); }
void ScrollRect::SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({NormalizedPosition().X, y}); }

void ScrollRect::DragBy(Vec2 screenDelta) {
    Object* content = Content.Get();
    if (content == nullptr) return;
    // A locked axis gets no drag, but the OnUpdate call below still clamps both axes.
    MoveContent(*content, {Horizontal ? screenDelta.X : 0, Vertical ? screenDelta.Y : 0});
    OnUpdate();
}

void ScrollRect::OnUpdate() {
    ScrollGeometry g;
    Object* content = Content.Get();
    if (content == nullptr || !Geometry(*this, g)) return;
    MoveContent(*content, {ClampOffset(g.ViewRect.Left, g.ViewRect.Right, g.ContentRect.Left, g.ContentRect.Right),
                           ClampOffset(g.ViewRect.Bottom, g.ViewRect.Top, g.ContentRect.Bottom, g.ContentRect.Top)});
    Announce();
}

void ScrollRect::Announce() {
    const Vec2 now = NormalizedPosition();
    // The tolerance keeps rounding noise in the rectangles from being announced as movement at
    // every update.
    if (std::fabs(now.X - lastAnnounced_.X) < 1e-5f && std::fabs(now.Y - lastAnnounced_.Y) < 1e-5f) return;
    lastAnnounced_ = now;
    // Copy: a listener may add listeners.
    const auto listeners = listeners_;
    for (const auto& listener : listeners) listener(now);
}

// ---------------------------------------------------------------------------------------------
// Animation

const TypeInfo& Animation::StaticType() {
    // The method names differ from the members: "Play" calls PlayDefault, while "PlayClip" calls
    // Play, which takes the clip's name.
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

// Starts the first clip with the given name, or the first clip of all for an empty name. The time,
// the fresh mark and the play count are reset here together; OnUpdate then carries the clip on.
void Animation::Play(const std::string& clip) {
    int index = -1;
    for (size_t i = 0; i < Clips.size(); ++i) {
        if (clip.empty() || Clips[i].Name == clip) {
            index = static_cast<int>(i);
            break;
        }
    }
    if (index < 0) {
        // Asking for no particular clip on an object without clips is no error and passes
        // silently.
        if (!Clips.empty() || !clip.empty())
            GetEngine().LogError(GetObject().PathFromRoot() + " has no animation clip " + clip);
        return;
    }
    if (playing_ == index) return;  // already playing: goes on undisturbed
    playing_ = index;
    time_ = 0;
    // Makes the first update include events at time 0, which an interval open at its start would
    // miss.
    fresh_ = true;
    // The index alone cannot show that an event stopped and replayed the same clip; OnUpdate
    // compares this count to find out.
    ++plays_;
    // Shows the first pose at once, so that the object is not seen in its old state until the next
    // update.
    Apply(Clips[static_cast<size_t>(index)], 0);
}

// The object stays in the pose it had reached; nothing is put back.
void Animation::Stop() { playing_ = -1; }

void Animation::OnStart() {
    if (PlayOnStart) Play();
}

void Animation::OnEnable() {
    if (PlayOnEnable) {
        // Without this, Play would see the same clip as already playing and leave it where it was.
        playing_ = -1;  // from the start at every showing
        Play();
    }
}

void Animation::OnDisable() {
    if (PlayOnEnable) playing_ = -1;
}

// Advances the time, fires the events that were passed and then applies the pose. An event's
// method may play, stop or change clips, so the clip's values are copied first and the clip is
// looked up by index each time.
void Animation::OnUpdate() {
    if (playing_ < 0) return;
    const auto clipIndex = static_cast<size_t>(playing_);
    const int plays = plays_;
    const float length = Clips[clipIndex].Length;
    // A looping clip of no length is treated as one that plays once, since fmod by zero gives no
    // usable time.
    const bool loop = Clips[clipIndex].Loop && length > 0;
    const float before = time_;
    const bool fresh = fresh_;
    // Cleared before any event fires; a Play called from an event sets it again, and that mark
    // must last until the next update.
    fresh_ = false;
    time_ += static_cast<float>(GetEngine().DeltaTime());

    // Events in (from, to], or [from, to] as a lap begins; false once an event played, replayed
    // or stopped a clip, which then owns the object from here on.
    auto fire = [&](float from, float to, bool lapStart) {
        for (size_t i = 0; i < Clips[clipIndex].Events.size(); ++i) {
            const float at = Clips[clipIndex].Events[i].Time;
            // The end belongs to the interval and the start does not, so neighbouring updates
            // share no event: one at 0.5 fires in the step from 0.4 to 0.5 and not in the step
            // from 0.5 to 0.6.
            if (!(at > from || (lapStart && at >= from)) || at > to) continue;
            // A copy, because the called method may change Clips and with it the string.
            const std::string method = Clips[clipIndex].Events[i].Method;
            RaiseEvent(method);
            if (playing_ != static_cast<int>(clipIndex) || plays_ != plays || clipIndex >= Clips.size()) return false;
        }
        return true;
    };

    if (time_ < length) {
        // Events go first: if one starts another clip, that clip has already applied its pose, and
        // this one must not write over it.
        if (fire(before, time_, fresh)) Apply(Clips[clipIndex], time_);
        return;
    }
    // The rest of the lap is played out up to and including the clip's end before it wraps or
    // stops.
    if (!fire(before, length, fresh)) return;
    if (loop) {
        // With length 1, a step from 0.9 to 1.2 fires the events in (0.9, 1], then those in [0,
        // 0.2], and shows the pose at 0.2.
        time_ = std::fmod(time_, length);
        if (fire(0, time_, true)) Apply(Clips[clipIndex], time_);
    } else {
        // The step has usually gone past the end, so the pose is taken at the exact length; the
        // object then rests in it.
        Apply(Clips[clipIndex], length);
        playing_ = -1;
    }
}

// Calls the method on every component of the object that has it, not just the first, and logs an
// error if none does.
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

// Writes the clip's pose at time t into the object, track by track. Properties without a track, or
// with a track without keys, keep their values. Keys are expected in ascending time.
void Animation::Apply(const AnimationClip& clip, float t) {
    Object& o = GetObject();
    for (const AnimationTrack& track : clip.Tracks) {
        if (track.Keys.empty()) continue;
        // Stands if the search below finds no later key, so the last value is held after the last
        // key, as the first is held before the first.
        Vec3 v = track.Keys.back().Value;
        if (t <= track.Keys.front().Time) {
            v = track.Keys.front().Value;
        } else {
            for (size_t i = 1; i < track.Keys.size(); ++i) {
                const AnimationKey& a = track.Keys[i - 1];
                const AnimationKey& b = track.Keys[i];
                // The first key at or after t ends the segment. With X 1 at time 0 and X 3 at time
                // 2, t 0.5 gives f 0.25 and X 1.5. Two keys at one time make a jump: the earlier
                // counts at that time, the later just after it.
                if (t <= b.Time) {
                    const float span = b.Time - a.Time;
                    const float f = span > 0 ? (t - a.Time) / span : 1;
                    v = {a.Value.X + (b.Value.X - a.Value.X) * f, a.Value.Y + (b.Value.Y - a.Value.Y) * f,
                         a.Value.Z + (b.Value.Z - a.Value.Z) * f};
                    break;
                }
            }
        }
        switch (track.Property) {
            case AnimatedProperty::Scale:
                o.LocalScale = v;
                break;
            case AnimatedProperty::Rotation:
                // Rotation and alpha are single numbers and travel in the key's X; Y and Z are
                // ignored.
                o.LocalRotation = v.X;
                break;
            case AnimatedProperty::Position:
                o.LocalPosition = v;
                break;
            case AnimatedProperty::Alpha:
                // An object may carry a picture, a label or both; whichever is there fades, and
                // the colour itself is kept.
                if (auto* image = o.GetComponent<Image>()) image->Color.A = v.X;
                if (auto* text = o.GetComponent<Text>()) text->Color.A = v.X;
                break;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// AudioSource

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

// May be null, so callers check it; the playing state and the time run on without a sink.
AudioSink* AudioSource::Sink() const { return GetEngine().GetAudioSink(); }

// Starts from the current time, so a SetTime before the first Play is honoured, while a Play
// during playback goes back to 0. The state is set before the sink is called, so a sink that reads
// the source sees the new one.
void AudioSource::Play() {
    if (!Clip) return;
    if (playing_) time_ = 0;  // playing again restarts
    playing_ = true;
    ++plays_;
    if (auto* sink = Sink()) sink->Play(*this);
}

void AudioSource::Stop() {
    const bool was = playing_;
    playing_ = false;
    time_ = 0;
    // The sink is told just once: disabling and then destroying the source calls Stop twice, but
    // the second finds nothing playing.
    if (was) {
        if (auto* sink = Sink()) sink->Stop(*this);
    }
}

void AudioSource::SetTime(float seconds) {
    time_ = std::max(0.0f, seconds);
    // With a clip the time is held between 0 and its length; without one, only the lower bound
    // applies.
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
    // Pitch is also the playback speed; a negative one holds the time still. With a 2 second clip
    // at 1.9, a step of 0.1 at pitch 2 reaches 2.1, which a loop wraps to 0.1.
    time_ += GetEngine().DeltaTime() * std::max(0.0f, Pitch);
    if (time_ < Clip->Length()) return;
    if (Loop && Clip->Length() > 0) {
        time_ = std::fmod(time_, Clip->Length());
    } else {
        playing_ = false;
        time_ = 0;
    }
}

void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }

// ---------------------------------------------------------------------------------------------
// Body2D

const TypeInfo& Body2D::StaticType() {
    static const TypeInfo info = TypeBuilder<Body2D>("Body2D")
                                     .Field("GravityScale", &Body2D::GravityScale)
                                     .Field("Velocity", &Body2D::Velocity)
                                     .Field("Simulated", &Body2D::Simulated)
                                     .Build();
    return info;
}

// Puts the body on the engine's list, which StepPhysics walks; until then it does not move.
void Body2D::OnStart() { GetEngine().EnrolBody(*this); }

void StepPhysics(Engine& engine, double dt) {
    auto& bodies = engine.Bodies();
    const auto step = static_cast<float>(dt);
    for (const Ref<Component>& ref : bodies) {
        // The cast is unchecked, so nothing but a Body2D may be enrolled in this list.
        auto* body = static_cast<Body2D*>(ref.Get());
        // A body that is switched off stays on the list with its velocity and moves on with it
        // when switched on again.
        if (body == nullptr || !body->Simulated || !body->IsActiveAndEnabled()) continue;
        // Velocity changes before position, so gravity acts within the same step. If gravity times
        // scale is 10 and the step 0.1, a resting body gets velocity -1 and drops by 0.1 at once.
        body->Velocity.Y -= Body2D::kGravity * body->GravityScale * step;
        Object& o = body->GetObject();
        o.LocalPosition.X += body->Velocity.X * step;
        o.LocalPosition.Y += body->Velocity.Y * step;
    }
    // Entries of bodies that are gone are dropped after the loop, because erasing inside it would
    // invalidate its iterators.
    std::erase_if(bodies, [](const Ref<Component>& r) { return r.Get() == nullptr; });
}

void RegisterEngineComponents(TypeRegistry& registry) {
    registry.Register<Canvas>();
    registry.Register<Image>();
    registry.Register<Text>();
    registry.Register<Button>();
    registry.Register<InputField>();
    registry.Register<ScrollRect>();
    registry.Register<Mask>();
    registry.Register<Shadow>();
    registry.Register<Outline>();
    registry.Register<Animation>();
    registry.Register<AudioSource>();
    registry.Register<Body2D>();
    registry.Register<EventSystem>();
}

}  // namespace tandrel
