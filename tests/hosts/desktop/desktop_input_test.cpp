/*
 * Feeds hand-built SDL events through DesktopInput and checks what the engine's Input reports in
 * its next frame. Each test passes a batch to Frame, which handles the events in order, ends the
 * batch and begins an input frame, so its results describe that one batch. Mouse, touch and wheel
 * positions are turned from SDL's downward y into engine pixels with y up. Time is a plain number
 * that the tests move by hand, which makes the release of a wheel pinch exact. Quitting and the
 * overlay's claim on input go through hooks backed by flags in the fixture.
 */
#include "hosts/desktop/desktop_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/widgets/input_field.h"
#include "engine/widgets/text.h"
#include "hosts/desktop/desktop_test_support.h"
#include "support/engine_fixture.h"

namespace tandrel {
namespace {

// Small enough to work out by hand: a mouse event at y = 20 arrives at 300 - 20 = 280.
constexpr ScreenSize kScreen{400, 300};

// The which argument is the id of the mouse. SDL uses SDL_TOUCH_MOUSEID there for mouse events it
// makes from touches, and a test passes it to build one of those.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// SDL gives finger positions as fractions of the window from 0 to 1, with y downwards, and not in
// pixels as for the mouse.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event Key(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    return e;
}

// Positive steps are a turn away from the user. The normal direction means that the sign is not to
// be flipped.
SDL_Event Wheel(int steps) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = steps;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    return e;
}

SDL_Event Window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

// The order of the members matters: SDL's dummy setup comes first, then the engine, then the
// flags, and last the input that holds the engine and hooks capturing this.
struct DesktopInputTest : ::testing::Test {
    testing::SdlDummy sdl;
    testing::EngineFixture f;
    bool quit = false;
    // Answers both overlay hooks, so one flag decides whether the overlay claims pointer events
    // and the back key.
    bool overlayTakes = false;
    DesktopInput input{*f.E,
                       {.Quit = [this] { quit = true; },
                        .ToggleFullScreen = nullptr,
                        .Overlay = [this](const PointerEvent&) { return overlayTakes; },
                        .OverlayBack = [this] { return overlayTakes; }}};
    // The time in seconds handed to the input. Frame does not advance it, so several frames can
    // share one moment until a test adds to it.
    double now = 10;

    // The input needs the screen's size and density before the first event, since every position
    // is converted with them.
    void SetUp() override { input.SetScreen(kScreen, 1); }
    // Hands the events to the input and begins the engine's next frame of input.
    Input& Frame(const std::vector<SDL_Event>& events) {
        for (const SDL_Event& e : events) input.Handle(e, now);
        // Also runs for an empty batch. That is how a pinch spreads, and later ends, in frames
        // without any events.
        input.EndEvents(now);
        // Makes the batch visible as the current frame. The reference returned is to the engine's
        // one Input, so a test that keeps it sees each later frame through it as well.
        f.E->GetInput().BeginFrame();
        return f.E->GetInput();
    }
};

// Positions are cut to whole numbers, and each entry ends in a space, which the expected strings
// must include. The mouse appears as pointer -1.
std::string Describe(const std::vector<PointerEvent>& events) {
    std::string out;
    for (const PointerEvent& e : events) {
        out += e.What == PointerEvent::Kind::Down ? "down" : e.What == PointerEvent::Kind::Up ? "up" : "move";
        out += "(" + std::to_string(e.PointerId) + " " + std::to_string(static_cast<int>(e.Position.X)) + "," +
               std::to_string(static_cast<int>(e.Position.Y)) + ") ";
    }
    return out;
}

TEST_F(DesktopInputTest, MouseIsThePointerWithYUpAndTouchMiceAreIgnored) {
    const Input& in = Frame({MouseButton(SDL_MOUSEBUTTONDOWN, 10, 20), MouseButton(SDL_MOUSEBUTTONUP, 10, 20),
                             MouseButton(SDL_MOUSEBUTTONDOWN, 50, 50, SDL_TOUCH_MOUSEID)});
    EXPECT_EQ(Describe(in.FrameEvents()), "down(-1 10,280) up(-1 10,280) ");

    // The screen size is in pixels while mouse events are in points: (10, 20) becomes (20, 40) and
    // is then flipped to 600 - 40 = 560.
    input.SetScreen({800, 600}, 2);  // a high-density screen: two pixels a point
    EXPECT_EQ(Describe(Frame({MouseButton(SDL_MOUSEBUTTONDOWN, 10, 20)}).FrameEvents()), "down(-1 20,560) ");
}

TEST_F(DesktopInputTest, FingersBecomeTouchesNumberedFromZero) {
    // 0.25 * 400 = 100 across and (1 - 0.5) * 300 = 150 up. SDL's ids 77 and 91 are arbitrary and
    // must not show up as finger numbers.
    Frame({Finger(SDL_FINGERDOWN, 77, 0.25f, 0.5f), Finger(SDL_FINGERDOWN, 91, 0.5f, 0.0f)});
    const Input& in = f.E->GetInput();
    ASSERT_EQ(in.TouchCount(), 2);
    EXPECT_EQ(in.GetTouch(0).FingerId, 0);
    EXPECT_EQ(in.GetTouch(0).Position, (Vec2{100, 150}));
    EXPECT_EQ(in.GetTouch(1).FingerId, 1);
    EXPECT_EQ(in.GetTouch(1).Position, (Vec2{200, 300}));

    // The first finger lifts; a new one takes the free number 0 again.
    Frame({Finger(SDL_FINGERUP, 77, 0.25f, 0.5f)});
    // The finger still held now comes first in the list but keeps its number 1, while the new one
    // comes second with number 0: an index is not a finger number. Moving from y = 0 to 0.5 takes
    // the held finger from 300 down to 150, hence the delta of -150.
    Frame({Finger(SDL_FINGERDOWN, 5, 0.1f, 0.1f), Finger(SDL_FINGERMOTION, 91, 0.5f, 0.5f)});
    ASSERT_EQ(in.TouchCount(), 2);
    EXPECT_EQ(in.GetTouch(0).FingerId, 1);
    EXPECT_EQ(in.GetTouch(0).DeltaPosition, (Vec2{0, -150}));
    EXPECT_EQ(in.GetTouch(1).FingerId, 0);
}

TEST_F(DesktopInputTest, CtrlWheelPinchesAboutTheCursorOverSeveralFrames) {
    // The modifier state belongs to SDL and not to the fixture, so it outlasts this test unless it
    // is set back. The tests that use the wheel set the state they need themselves.
    SDL_SetModState(KMOD_LCTRL);
    // A button release is used only because it carries a position.
    Frame({MouseButton(SDL_MOUSEBUTTONUP, 200, 100)});  // the cursor at (200, 200) in engine pixels
    const Input& in = Frame({Wheel(2)});
    const float d0 = DesktopInput::kPinchStartDistance;
    ASSERT_EQ(in.TouchCount(), 2);
    EXPECT_EQ(in.GetTouch(0).Phase, TouchPhase::Began);
    // The two fingers go down level with the cursor and half the start distance to either side,
    // which keeps the cursor at the centre of the pinch.
    EXPECT_EQ(in.GetTouch(0).Position, (Vec2{200 - d0 / 2, 200}));
    EXPECT_EQ(in.GetTouch(1).Position, (Vec2{200 + d0 / 2, 200}));

    Frame({});  // the two steps spread the fingers in the frame after they went down
    // Each wheel step multiplies the distance, so two steps apply the factor twice.
    const float d1 = d0 * DesktopInput::kPinchStepFactor * DesktopInput::kPinchStepFactor;
    ASSERT_EQ(in.TouchCount(), 2);
    EXPECT_EQ(in.GetTouch(0).Phase, TouchPhase::Moved);
    EXPECT_NEAR(in.GetTouch(1).Position.X - in.GetTouch(0).Position.X, d1, 0.01);
    // The fingers move apart evenly, so each one covers half of the growth.
    EXPECT_NEAR(in.GetTouch(1).DeltaPosition.X, (d1 - d0) / 2, 0.01);

    // The clock stops 0.01 s short of the rest time after the last wheel step, then goes 0.01 s
    // beyond it. The lift shows as Ended for that frame, although Pinching already reports false.
    now += DesktopInput::kPinchRestSeconds - 0.01;
    Frame({});
    EXPECT_EQ(in.GetTouch(0).Phase, TouchPhase::Stationary) << "still held while the wheel may go on";
    now += 0.02;
    Frame({});
    EXPECT_EQ(in.GetTouch(0).Phase, TouchPhase::Ended);
    EXPECT_FALSE(input.Pinching());

    SDL_SetModState(KMOD_NONE);
    Frame({Wheel(3)});
    EXPECT_EQ(f.E->GetInput().TouchCount(), 0) << "the wheel alone does not zoom";
}

TEST_F(DesktopInputTest, TheWheelScrollsUnderTheCursorAndKeysNavigate) {
    SDL_SetModState(KMOD_NONE);
    Frame({MouseButton(SDL_MOUSEBUTTONUP, 200, 100)});
    const Input& in = Frame({Wheel(-2)});
    ASSERT_EQ(in.FrameWheel().size(), 1u);
    EXPECT_EQ(in.FrameWheel()[0].Notches, -2);
    EXPECT_EQ(in.FrameWheel()[0].Position, (Vec2{200, 200}));
    EXPECT_TRUE(Frame({}).FrameWheel().empty()) << "a notch is delivered once";

    const std::vector<std::pair<SDL_Keycode, NavigationKey>> keys{
        {SDLK_PAGEUP, NavigationKey::PageUp}, {SDLK_PAGEDOWN, NavigationKey::PageDown},
        {SDLK_HOME, NavigationKey::Home},     {SDLK_END, NavigationKey::End},
        {SDLK_RETURN, NavigationKey::Submit}, {SDLK_KP_ENTER, NavigationKey::Submit},
        {SDLK_SPACE, NavigationKey::Submit},
    };
    for (const auto& [sdl, key] : keys) {
        // Each key gets a frame of its own, so a size of 1 also shows that the previous key was
        // not delivered again.
        const Input& frame = Frame({Key(sdl)});
        ASSERT_EQ(frame.FrameKeys().size(), 1u) << sdl;
        EXPECT_EQ(frame.FrameKeys()[0], key) << sdl;
    }

    // While a field has the keyboard, Enter ends the typing and Space is a character: neither
    // presses the main button.
    Object& o = f.E->CreateRoot("Field");
    // The same two keys gave Submit in the loop above. A focused field alone changes their
    // meaning.
    auto& field = o.AddComponent<InputField>();
    field.Focused = true;
    EXPECT_TRUE(Frame({Key(SDLK_SPACE)}).FrameKeys().empty());
    EXPECT_TRUE(field.Focused);
    EXPECT_TRUE(Frame({Key(SDLK_RETURN)}).FrameKeys().empty());
    EXPECT_FALSE(field.Focused);
}

TEST_F(DesktopInputTest, BackFocusAndQuit) {
    EXPECT_TRUE(Frame({Key(SDLK_ESCAPE)}).BackPressed());
    EXPECT_TRUE(Frame({Key(SDLK_AC_BACK)}).BackPressed());
    // A back press lasts for a single frame.
    EXPECT_FALSE(Frame({}).BackPressed());
    // Both changes arrive in one batch and are kept in order. Reporting only the final state would
    // hide that the focus was lost in between.
    const Input& in = Frame({Window(SDL_WINDOWEVENT_FOCUS_LOST), Window(SDL_WINDOWEVENT_FOCUS_GAINED)});
    EXPECT_EQ(in.FrameFocusChanges(), (std::vector<bool>{false, true}));
    SDL_Event q{};
    q.type = SDL_QUIT;
    Frame({q});
    EXPECT_TRUE(quit);
}

TEST_F(DesktopInputTest, AnAdOverTheGameTakesPointerAndBack) {
    overlayTakes = true;
    // One event of each kind the overlay can claim: mouse, finger and the back key. None may reach
    // the engine.
    const Input& in =
        Frame({MouseButton(SDL_MOUSEBUTTONDOWN, 10, 20), Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f), Key(SDLK_ESCAPE)});
    EXPECT_TRUE(in.FrameEvents().empty());
    EXPECT_EQ(in.TouchCount(), 0);
    EXPECT_FALSE(in.BackPressed());
}

TEST_F(DesktopInputTest, TypingGoesIntoTheFocusedFieldWholeCharactersOnly) {
    Object& o = f.E->CreateRoot("Field");
    auto& label = o.AddComponent<Text>();
    auto& field = o.AddComponent<InputField>();
    field.TextComponent = label.HandleAs<Text>();
    field.CharacterLimit = 4;
    // SDL delivers typed text as UTF-8 in a fixed array inside the event, so the text is copied
    // with a bound and always terminated.
    auto typed = [](const char* text) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        SDL_strlcpy(e.text.text, text, sizeof(e.text.text));
        return e;
    };
    Frame({typed("ignored")});
    EXPECT_EQ(field.Text, "") << "no field has the keyboard";
    field.Focused = true;
    // Two events share the limit of 4 characters. The first adds two, the second has room for the
    // tick and "z", and its last character is dropped whole.
    Frame({typed("a\xC3\xA9"), typed("\xE2\x9C\x93z\xC3\xA9")});  // "aé", then "✓zé"
    EXPECT_EQ(field.Text, "a\xC3\xA9\xE2\x9C\x93z");
    EXPECT_EQ(label.Value, field.Text);
    // Removes "z" and then the three-byte tick, one character for each key press.
    Frame({Key(SDLK_BACKSPACE), Key(SDLK_BACKSPACE)});
    EXPECT_EQ(field.Text, "a\xC3\xA9");
    // Events are handled in order, so Return has already ended the typing when the "b" arrives,
    // even though both are in one batch.
    Frame({Key(SDLK_RETURN), typed("b")});
    EXPECT_FALSE(field.Focused);
    EXPECT_EQ(field.Text, "a\xC3\xA9");
}

}  // namespace
}  // namespace tandrel
