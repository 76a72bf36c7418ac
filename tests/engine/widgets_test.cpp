// The engine's widgets that keep time or geometry: ScrollRect's normalised position and its
// value-changed event, Animation clips and their events, AudioSource's playback clock, and
// Body2D's gravity.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/widgets/animation.h"
#include "engine/widgets/audio_source.h"
#include "engine/widgets/body2d.h"
#include "engine/widgets/input_field.h"
#include "engine/widgets/scroll_rect.h"
#include "recorder.h"
#include "support/engine_fixture.h"

namespace tandrel {
namespace {

using testing::AddRecorder;
using testing::Journal;
using Lines = std::vector<std::string>;

// ---------------------------------------------------------------------------------------------
// ScrollRect: a 400 x 400 view over a 1000 x 1200 content, so 600 and 800 pixels of travel.

struct Scroller {
    testing::EngineFixture F;
    Object& View = F.E->CreateRoot("View");
    Object& Content = F.E->CreateChild(View, "Content");
    ScrollRect& Scroll = View.AddComponent<ScrollRect>();
    // Every value the listener receives, in order. The listener captures this, so a Scroller must
    // stay where it was built for as long as events can arrive.
    std::vector<Vec2> Heard;
    Scroller() {
        View.Size = {400, 400};
        // Placed away from the origin, so mixing up screen and view coordinates shows in the
        // measured offsets.
        View.LocalPosition = {500, 500, 0};
        Content.Size = {1000, 1200};
        Scroll.Content = Content.Handle();
        Scroll.AddValueChangedListener([this](Vec2 v) { Heard.push_back(v); });
    }
};

TEST(ScrollRectPosition, ReadsBackWhatIsSetAndPlacesTheContent) {
    struct Case {
        Vec2 Set;
        Vec2 ContentLeftBottom;  // relative to the view's left-bottom corner
    };
    // The offset is minus the clamped position times the travel: {0.5, 0.25} gives -0.5 * 600 =
    // -300 and -0.25 * 800 = -200. Out-of-range input is held per axis, so {2, -1} acts as {1, 0}
    // and gives {-600, 0}.
    for (const Case& c : {Case{{0, 0}, {0, 0}}, Case{{1, 1}, {-600, -800}}, Case{{0.5f, 0.25f}, {-300, -200}},
                          Case{{2, -1}, {-600, 0}}}) {
        Scroller s;
        s.Scroll.SetNormalizedPosition(c.Set);
        const Rect view = s.View.ScreenRect();
        const Rect content = s.Content.ScreenRect();
        EXPECT_NEAR(content.Left - view.Left, c.ContentLeftBottom.X, 1e-3) << c.Set.X;
        EXPECT_NEAR(content.Bottom - view.Bottom, c.ContentLeftBottom.Y, 1e-3) << c.Set.Y;
        const Vec2 read = s.Scroll.NormalizedPosition();
        EXPECT_NEAR(read.X, std::clamp(c.Set.X, 0.0f, 1.0f), 1e-4);
        EXPECT_NEAR(read.Y, std::clamp(c.Set.Y, 0.0f, 1.0f), 1e-4);
    }
}

TEST(ScrollRectPosition, AnnouncesEachChangeOnceAndNothingWhenItStays) {
    Scroller s;
    // Moves to a known position and lets its announcement pass before Heard is cleared, so that
    // only the changes below are counted.
    s.Scroll.SetNormalizedPosition({0, 1});
    s.F.Frames(2);
    s.Heard.clear();
    // The second call sets the value already there, so the two together must yield a single event.
    s.Scroll.SetVerticalNormalizedPosition(0.5f);
    s.Scroll.SetVerticalNormalizedPosition(0.5f);
    s.F.Frames(2);
    ASSERT_EQ(s.Heard.size(), 1u);
    EXPECT_NEAR(s.Heard[0].Y, 0.5f, 1e-4);
    s.Scroll.DragBy({-60, 0});  // content left by 60 px: a tenth of the travel to the right
    ASSERT_EQ(s.Heard.size(), 2u);
    EXPECT_NEAR(s.Heard[1].X, 0.1f, 1e-4);
    // A drag to the right lowers the horizontal position. It stops at 0 however far the drag goes.
    s.Scroll.DragBy({5000, 0});  // beyond the edge: held at it
    EXPECT_NEAR(s.Scroll.NormalizedPosition().X, 0, 1e-4);
}

TEST(ScrollRectPosition, ScrollsOnlyAlongItsEnabledAxes) {
    Scroller s;
    // Horizontal governs dragging only: setting the position by code still moves X to 0.5, and the
    // drag then leaves it there. Dragging the content down by 100 of its 800 pixels of travel
    // raises Y by 0.125.
    s.Scroll.Horizontal = false;
    s.Scroll.SetNormalizedPosition({0.5f, 0.5f});
    s.Scroll.DragBy({-100, -100});
    EXPECT_NEAR(s.Scroll.NormalizedPosition().X, 0.5f, 1e-4);
    EXPECT_NEAR(s.Scroll.NormalizedPosition().Y, 0.5f + 100.0f / 800, 1e-4);
}

// ---------------------------------------------------------------------------------------------
// Animation: clips on the virtual clock. Times are set between frames so that no event falls
// on a frame boundary.

AnimationClip Clip(std::string name, float length, bool loop, std::vector<AnimationEvent> events) {
    AnimationClip clip;
    clip.Name = std::move(name);
    clip.Length = length;
    clip.Loop = loop;
    clip.Events = std::move(events);
    // The scale runs from 1 to 3 over the clip's length, so an object's LocalScale shows how far
    // its clip has got: 2 means halfway.
    AnimationTrack scale;
    scale.Property = AnimatedProperty::Scale;
    scale.Keys = {{0, {1, 1, 1}}, {length, {3, 3, 3}}};
    clip.Tracks.push_back(scale);
    return clip;
}

// The Recorder sits on the same object as the Animation, so events that name Ping or Say reach its
// methods and land in the journal. The first frame's lifecycle lines are cleared away.
struct Animated {
    testing::EngineFixture F;
    Journal J;
    Object& O = F.E->CreateRoot("O");
    Animation& Anim = O.AddComponent<Animation>();
    Animated() {
        AddRecorder(O, "r");
        F.Frames(1);
        J.Clear();
    }
};

TEST(AnimationClips, EventsFireOnTheFrameTheirTimeIsReachedAndTheClipEndsAtItsLength) {
    Animated a;
    // The events sit at the start, in the middle and exactly at the length. The last one must
    // still fire although the clip ends in that same update.
    a.Anim.Clips.push_back(Clip("pop", 0.55f, false, {{0, "Ping"}, {0.25f, "Ping"}, {0.55f, "Ping"}}));
    a.Anim.Play();  // t = 1/30; updates from frame 2 add 1/30 each
    EXPECT_TRUE(a.Anim.IsPlaying());
    a.F.Frames(20);
    // 0.25 s is passed by the eighth update (frame 9), 0.55 s by the seventeenth (frame 18).
    EXPECT_EQ(a.J.Lines(), (Lines{"r:ping@2", "r:ping@9", "r:ping@18"}));
    EXPECT_FALSE(a.Anim.IsPlaying());
    EXPECT_FLOAT_EQ(a.O.LocalScale.X, 3) << "an ended clip rests on its last key";
}

TEST(AnimationClips, ALoopingClipFiresItsEventsEveryLap) {
    Animated a;
    a.Anim.Clips.push_back(Clip("spin", 0.24f, true, {{0, "Ping"}, {0.11f, "Say"}}));
    a.Anim.Play("spin");
    // Seventeen updates come to 0.567 s. That is inside the third lap but short of its Say at 0.48
    // + 0.11 = 0.59 s, which is why ping is heard three times and say only twice.
    a.F.Frames(17);
    // Laps start at 0, 0.24 and 0.48: reached by updates 1, 8 (0.2667) and 15 (0.5); 0.11 s
    // into a lap by updates 4 (0.1333) and 11 (0.24 + 0.1267).
    EXPECT_EQ(a.J.With("ping"), (Lines{"r:ping@2", "r:ping@9", "r:ping@16"}));
    EXPECT_EQ(a.J.With("say"), (Lines{"r:say:@5", "r:say:@12"}));
    EXPECT_TRUE(a.Anim.IsPlaying());
}

// An event at a clip's end that plays another clip, as an end-of-animation hook does.
class Chainer : public Component {
    TANDREL_COMPONENT(Chainer)
public:
    // Runs as an event of the clip that is ending, so Play is called while the Animation is still
    // in the middle of its own update.
    void EndAnim() { GetObject().GetComponent<Animation>()->Play("second"); }
};
// The name given to Method is what an animation event is matched against, so it must equal the
// string in the clip's event. The type info is built on the first call and shared from then on.
const TypeInfo& Chainer::StaticType() {
    static const TypeInfo info = TypeBuilder<Chainer>("Chainer").Method("EndAnim", &Chainer::EndAnim).Build();
    return info;
}

TEST(AnimationClips, AnEventThatPlaysAnotherClipHandsTheObjectToIt) {
    Animated a;
    a.O.AddComponent<Chainer>();
    a.Anim.Clips.push_back(Clip("first", 0.1f, false, {{0.1f, "EndAnim"}}));
    a.Anim.Clips.push_back(Clip("second", 1, false, {}));
    a.Anim.Play("first");
    // Four frames are 0.133 s, enough to pass the first clip's end at 0.1 s. The second clip has
    // then run for a few hundredths of a second at most, so its scale is still close to 1. If the
    // first clip wrote its last key after the event, the scale would read 3.
    a.F.Frames(4);
    EXPECT_TRUE(a.Anim.IsPlaying());
    EXPECT_EQ(a.Anim.Plays(), 2);
    EXPECT_LT(a.O.LocalScale.X, 1.5f) << "the second clip's start, not the first one's end";
}

TEST(AnimationClips, PlayingTheClipThatPlaysGoesOnUndisturbedAndStopHalts) {
    Animated a;
    a.Anim.Clips.push_back(Clip("grow", 1, false, {}));
    a.Anim.Play("grow");
    // Fifteen updates bring the one-second clip to 0.5 s and its scale to 1 + 2 * 0.5 = 2. A
    // restart by the second Play would raise Plays to 2 and take the clip back to its start.
    a.F.Frames(15);
    a.Anim.Play("grow");
    EXPECT_EQ(a.Anim.Plays(), 1);
    EXPECT_NEAR(a.O.LocalScale.X, 2, 1e-3);
    // Stop leaves the scale where it is, neither at the first key nor at the last. Five more
    // updates of a running clip would have brought it to about 2.33.
    a.Anim.Stop();
    a.F.Frames(5);
    EXPECT_NEAR(a.O.LocalScale.X, 2, 1e-3);
    // Asking for a clip the component lacks logs an error line with the object's path.
    a.Anim.Play("missing");
    EXPECT_TRUE(a.F.LogHas("/O has no animation clip missing"));
}

// ---------------------------------------------------------------------------------------------
// AudioSource: a one-second clip.

struct Sound {
    testing::EngineFixture F;
    Object& O = F.E->CreateRoot("Music");
    AudioSource& Source = O.AddComponent<AudioSource>();
    Sound() {
        // The clip's length of 1.0 s is passed in directly, and the playback cases below are
        // worked out from it.
        Source.Clip = std::make_shared<AudioClip>("Sounds/Tune", "", 1.0);
        F.Frames(1);
    }
};

TEST(AudioPlayback, TheClockRunsWithGameTimeTimesPitchUntilTheClipEnds) {
    struct Case {
        float Pitch;
        bool Loop;
        int Frames;
        bool Playing;
        double Time;
    };
    // The expected time is frames / 30 * pitch. Twelve frames at pitch 2 give 0.8 s. Sixteen give
    // 1.07 s, past the end, so the source stops and its time reads 0. With looping, 36 frames give
    // 1.2 s, which wraps to 0.2 s.
    for (const Case& c : {Case{1, false, 15, true, 0.5}, Case{2, false, 12, true, 0.8}, Case{2, false, 16, false, 0},
                          Case{1, true, 36, true, 0.2}, Case{0.5f, false, 30, true, 0.5}}) {
        Sound s;
        s.Source.SetPitch(c.Pitch);
        s.Source.Loop = c.Loop;
        s.Source.Play();
        s.F.Frames(c.Frames);
        EXPECT_EQ(s.Source.IsPlaying(), c.Playing) << c.Pitch << " " << c.Frames;
        EXPECT_NEAR(s.Source.GetTime(), c.Time, 1e-4) << c.Pitch << " " << c.Frames;
    }
}

TEST(AudioPlayback, StopRestartAndDeactivation) {
    Sound s;
    s.Source.Play();
    s.F.Frames(9);
    // Play on a source that is already playing starts it over and counts as a new play, unlike
    // Animation, where playing the current clip again changes nothing.
    s.Source.Play();  // again: from the start
    EXPECT_FLOAT_EQ(s.Source.GetTime(), 0);
    EXPECT_EQ(s.Source.Plays(), 2);
    s.F.Frames(3);
    // Seeking replaces the 0.1 s played since the restart, and the clock goes on from there: 0.75
    // + 3/30 = 0.85 s.
    s.Source.SetTime(0.75f);
    s.F.Frames(3);
    EXPECT_NEAR(s.Source.GetTime(), 0.85, 1e-4);
    // Deactivation stops the source and rewinds it, so it is not a pause.
    s.O.SetActive(false);
    EXPECT_FALSE(s.Source.IsPlaying());
    EXPECT_FLOAT_EQ(s.Source.GetTime(), 0);
    // A volume above the range is held at 1.
    s.Source.SetVolume(3);
    EXPECT_FLOAT_EQ(s.Source.Volume, 1);
}

TEST(AudioPlayback, ASourceThatIsNotActiveInTheHierarchyOrIsDisabledDoesNotPlay) {
    Sound s;
    Object& parent = s.F.E->CreateRoot("Panel");
    Object& child = s.F.E->CreateChild(parent, "Jingle");
    auto& jingle = child.AddComponent<AudioSource>();
    jingle.Clip = s.Source.Clip;
    s.F.Frames(1);
    // Play has to look at the whole chain of parents, since the child's own active flag is still
    // set.
    parent.SetActive(false);  // the child itself stays active
    jingle.Play();
    EXPECT_FALSE(jingle.IsPlaying());
    EXPECT_EQ(jingle.Plays(), 0);
    parent.SetActive(true);
    // With the parent active again, the component's own enabled flag is now the only thing that
    // prevents playing.
    jingle.SetEnabled(false);
    jingle.Play();
    EXPECT_FALSE(jingle.IsPlaying());
    jingle.SetEnabled(true);
    jingle.Play();
    EXPECT_TRUE(jingle.IsPlaying());
    // The two refused calls neither counted nor waited for the source to become able to play: only
    // the last Play adds to the count.
    EXPECT_EQ(jingle.Plays(), 1);
}

// ---------------------------------------------------------------------------------------------
// Body2D: semi-implicit Euler steps of 1/30 s; after n steps a body has fallen
// g * scale * dt^2 * n (n + 1) / 2.

TEST(BodyGravity, TheGravityScaleScalesTheFallAndANegativeOneLifts) {
    testing::EngineFixture f;
    std::vector<std::pair<float, Body2D*>> bodies;
    for (float scale : {0.0f, 1.0f, 2.0f, -1.0f}) {
        auto& body = f.E->CreateRoot("Bubble").AddComponent<Body2D>();
        body.GravityScale = scale;
        bodies.emplace_back(scale, &body);
    }
    Object& still = f.E->CreateRoot("Still");
    // Keeps its default gravity scale, so it is Simulated alone that holds it in place.
    still.AddComponent<Body2D>().Simulated = false;
    f.Frames(30);
    // With dt^2 = 1/900 and n = 30 the factor is 465 / 900 = 0.517, slightly more than the 0.5 of
    // exact free fall because each step moves the body with the velocity it has just updated.
    // kGravity is a magnitude, hence the minus signs below.
    const double fall = Body2D::kGravity / 900.0 * 30 * 31 / 2;
    for (const auto& [scale, body] : bodies) {
        EXPECT_NEAR(body->GetObject().LocalPosition.Y, -fall * scale, 1e-2) << scale;
        // Thirty steps make one second, so the speed equals the gravity times the scale.
        EXPECT_NEAR(body->Velocity.Y, -Body2D::kGravity * scale, 1e-3) << scale;
    }
    EXPECT_FLOAT_EQ(still.LocalPosition.Y, 0);
}

TEST(BodyGravity, VelocityCarriesTheBodyAndAnInactiveBodyRests) {
    testing::EngineFixture f;
    Object& o = f.E->CreateRoot("Bubble");
    auto& body = o.AddComponent<Body2D>();
    // Without gravity the velocity stays constant, and 30 units per second for 30 frames is a move
    // of 30. One more second of motion would reach 60, which the check after the deactivation
    // rules out.
    body.GravityScale = 0;
    body.Velocity = {30, 0};
    f.Frames(30);
    EXPECT_NEAR(o.LocalPosition.X, 30, 1e-3);
    o.SetActive(false);
    f.Frames(30);
    EXPECT_NEAR(o.LocalPosition.X, 30, 1e-3);
}

TEST(InputFieldTyping, AddsWholeCharactersUpToTheLimitAndBackspaceTakesTheLastOne) {
    // A limit of 0 means no limit. Input that does not fit is cut and not refused: "abc" with a
    // limit of 4 takes only the "d" of "de". Backspace on an empty field changes nothing.
    struct Case {
        const char* Before;
        int Limit;
        const char* Typed;  // nullptr: Backspace
        const char* After;
    };
    const Case cases[] = {
        {"", 0, "a", "a"},
        {"ab", 0, "\xC3\xA9", "ab\xC3\xA9"},
        {"abc", 4, "de", "abcd"},
        {"ab", 3, "\xD0\x96\xD0\x96", "ab\xD0\x96"},  // the limit counts characters, not bytes
        {"ab", 2, "x", "ab"},
        {"a\xE2\x82\xAC", 0, nullptr, "a"},  // a three-byte character goes whole
        {"ab", 0, nullptr, "a"},
        {"", 0, nullptr, ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.Before) + " + " + (k.Typed != nullptr ? k.Typed : "Backspace"));
        testing::EngineFixture f;
        Object& o = f.E->CreateRoot("Field");
        Object& label = f.E->CreateChild(o, "Label");
        auto& text = label.AddComponent<Text>();
        auto& field = o.AddComponent<InputField>();
        // The label is linked before any typing, because Type and Backspace are what must bring it
        // up to date. The assignment to Text below only sets the starting value.
        field.TextComponent = text.HandleAs<Text>();
        field.CharacterLimit = k.Limit;
        field.Text = k.Before;
        if (k.Typed != nullptr) {
            field.Type(k.Typed);
        } else {
            field.Backspace();
        }
        EXPECT_EQ(field.Text, k.After);
        EXPECT_EQ(text.Value, k.After) << "the label shows it";
    }
}

TEST(InputFieldTyping, OnlyAFocusedActiveEnabledFieldHasTheKeyboard) {
    testing::EngineFixture f;
    auto& a = f.E->CreateRoot("A").AddComponent<InputField>();
    auto& b = f.E->CreateRoot("B").AddComponent<InputField>();
    EXPECT_EQ(FocusedInputField(*f.E), nullptr);
    b.Focused = true;
    EXPECT_EQ(FocusedInputField(*f.E), &b);
    b.SetEnabled(false);
    EXPECT_EQ(FocusedInputField(*f.E), nullptr);
    // B still has its Focused flag but is disabled, and A is focused but about to sit on an
    // inactive object. Neither may be returned, so the flag alone is not enough.
    a.Focused = true;
    a.GetObject().SetActive(false);
    EXPECT_EQ(FocusedInputField(*f.E), nullptr);
}

}  // namespace
}  // namespace tandrel
