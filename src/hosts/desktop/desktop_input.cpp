/*
 * Translates SDL events into pointer, key, focus and text input for the engine, with positions in
 * drawable pixels and y growing upwards. Pump drains SDL's queue through Handle and then calls
 * EndEvents once. Mouse, touch and simulated pinch fingers all go through Pointer, where an
 * overlay may consume them before the engine's input queue sees them. Ctrl with the wheel becomes
 * a two-finger pinch whose down, moves and release are spread over successive EndEvents calls, so
 * those calls must continue after events stop arriving. The last mouse position is shared state:
 * it places both wheel scrolling and the pinch.
 */
#include "hosts/desktop/desktop_input.h"

#include <cmath>
#include <string>

#include "engine/engine.h"
#include "engine/object.h"
#include "engine/widgets/input_field.h"
#include "engine/widgets/text.h"

namespace tandrel {

DesktopInput::DesktopInput(Engine& engine, Hooks hooks)
    : engine_(engine), input_(engine.GetInput()), hooks_(std::move(hooks)) {}

// Needed before positions are converted, and again when the size or scale changes. A scale of zero
// or less becomes 1, so mouse positions don't collapse or flip.
void DesktopInput::SetScreen(ScreenSize drawable, float pixelsPerPoint) {
    drawable_ = drawable;
    pixelsPerPoint_ = pixelsPerPoint > 0 ? pixelsPerPoint : 1;
}

Vec2 DesktopInput::FromWindow(float x, float y) const {
    // SDL counts y down from the top, so it is scaled first and then flipped: at 1080×1920 with
    // scale 2, window point (100, 50) becomes (200, 1820).
    return {x * pixelsPerPoint_, static_cast<float>(drawable_.Height) - y * pixelsPerPoint_};
}

Vec2 DesktopInput::FromTouch(float x, float y) const {
    // SDL gives touches as fractions of the window, so pixelsPerPoint_ plays no part: at
    // 1080×1920, (0.5, 0.25) becomes (540, 1440).
    return {x * static_cast<float>(drawable_.Width), static_cast<float>(drawable_.Height) * (1.0f - y)};
}

void DesktopInput::Pointer(PointerEvent::Kind kind, int pointer, Vec2 position) {
    const PointerEvent event{kind, pointer, position};
    if (hooks_.Overlay && hooks_.Overlay(event)) return;
    if (pointer == kMousePointer) {
        input_.QueuePointer(kind, position);
    } else {
        input_.QueueTouch(kind, pointer, position);
    }
}

// Maps SDL's finger id to a small slot number that stays the same until the finger lifts. Only a
// press allocates; an unknown finger otherwise gives -1.
int DesktopInput::FingerSlot(SDL_FingerID id, bool allocate) {
    if (auto it = fingers_.find(id); it != fingers_.end()) return it->second;
    if (!allocate) return -1;
    const int slot = SmallestFreeFinger(fingers_);
    fingers_.emplace(id, slot);
    return slot;
}

bool DesktopInput::NeedsRedraw(Uint8 windowEvent) {
    switch (windowEvent) {
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            return true;
        default:
            return false;
    }
}

void DesktopInput::Pump(double now) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) Handle(event, now);
    // Runs once the queue is empty, so all wheel notches of one pass add up to a single pinch
    // move.
    EndEvents(now);
}

void DesktopInput::Handle(const SDL_Event& event, double now) {
    switch (event.type) {
        case SDL_QUIT:
            if (hooks_.Quit) hooks_.Quit();
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) input_.QueueFocus(true);
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input_.QueueFocus(false);
            if (NeedsRedraw(event.window.event) && hooks_.Redraw) hooks_.Redraw();
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            if (hooks_.Redraw) hooks_.Redraw();
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // A touch screen also reports its first finger as a mouse: the finger is enough.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            // Stored even if the overlay consumes the event, because Wheel later uses it as the
            // cursor position.
            mouse_ = FromWindow(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            Pointer(event.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Kind::Down : PointerEvent::Kind::Up,
                    kMousePointer, mouse_);
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;
            mouse_ = FromWindow(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
            Pointer(PointerEvent::Kind::Move, kMousePointer, mouse_);
            break;
        case SDL_MOUSEWHEEL:
            Wheel(event.wheel, now);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const bool down = event.type == SDL_FINGERDOWN;
            const int slot = FingerSlot(event.tfinger.fingerId, down);
            // A motion or release whose press was never seen is dropped, so the engine gets no
            // finger that starts halfway.
            if (slot < 0) break;
            const Vec2 at = FromTouch(event.tfinger.x, event.tfinger.y);
            const auto kind = down                             ? PointerEvent::Kind::Down
                              : event.type == SDL_FINGERMOTION ? PointerEvent::Kind::Move
                                                               : PointerEvent::Kind::Up;
            Pointer(kind, slot, at);
            // Frees the slot for a later finger; without this the map would keep every finger ever
            // lifted.
            if (kind == PointerEvent::Kind::Up) fingers_.erase(event.tfinger.fingerId);
            break;
        }
        case SDL_KEYDOWN: {
            const SDL_Keycode key = event.key.keysym.sym;
            if (key == SDLK_F11 && event.key.repeat == 0) {
                if (hooks_.ToggleFullScreen) hooks_.ToggleFullScreen();
            } else if (key == SDLK_ESCAPE || key == SDLK_AC_BACK) {
                // Holding the key counts as one step back, not one per repeat.
                if (event.key.repeat != 0) break;
                if (hooks_.OverlayBack && hooks_.OverlayBack()) break;
                input_.QueueBack();
            } else if (key == SDLK_BACKSPACE) {
                Backspace();
            } else if (key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_SPACE) {
                // Enter ends typing in a field; otherwise Enter and Space press the main button
                // (Space types itself into a focused field).
                if (InputField* field = FocusedField()) {
                    if (key != SDLK_SPACE) field->Focused = false;
                } else if (event.key.repeat == 0) {
                    // The repeat check also covers a held Enter that has just ended typing: its
                    // repeats find the field unfocused and must not press the main button.
                    input_.QueueKey(NavigationKey::Submit);
                }
            } else if (key == SDLK_PAGEUP) {
                input_.QueueKey(NavigationKey::PageUp);
            } else if (key == SDLK_PAGEDOWN) {
                input_.QueueKey(NavigationKey::PageDown);
            } else if (key == SDLK_HOME) {
                input_.QueueKey(NavigationKey::Home);
            } else if (key == SDLK_END) {
                input_.QueueKey(NavigationKey::End);
            }
            break;
        }
        case SDL_TEXTINPUT:
            TypeText(event.text.text);
            break;
        default:
            break;
    }
}

void DesktopInput::Wheel(const SDL_MouseWheelEvent& wheel, double now) {
    // Purely horizontal scrolling is ignored.
    if (wheel.y == 0) return;
    if ((SDL_GetModState() & KMOD_CTRL) == 0) {
        // The plain wheel scrolls what lies under the cursor.
        const float notches =
            wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -static_cast<float>(wheel.y) : static_cast<float>(wheel.y);
        input_.QueueWheel(mouse_, notches);
        return;
    }
    const float steps =
        wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -static_cast<float>(wheel.y) : static_cast<float>(wheel.y);
    // Set for every notch, also during a running pinch, so the rest period counts from the latest
    // one.
    pinch_.LastWheel = now;
    if (pinch_.Active) {
        pinch_.PendingSteps += steps;
        return;
    }
    pinch_.Active = true;
    pinch_.WentDown = true;
    // The centre stays fixed for the whole pinch, even if the mouse moves meanwhile.
    pinch_.Centre = mouse_;
    pinch_.Distance = kPinchStartDistance;
    // The first notch is kept as pending; the fingers go down at the starting distance and move in
    // a later EndEvents.
    pinch_.PendingSteps = steps;
    const Vec2 half{pinch_.Distance / 2, 0};
    Pointer(PointerEvent::Kind::Down, kPinchFingerA, pinch_.Centre - half);
    Pointer(PointerEvent::Kind::Down, kPinchFingerB, pinch_.Centre + half);
}

// Advances the pinch by at most one stage per call: let the press stand, move, or release. Each
// stage returns early so that press, move and release never share a pass. `now` must come from the
// same clock as the time given to Handle.
void DesktopInput::EndEvents(double now) {
    UpdateTextInput();
    if (!pinch_.Active) return;
    if (pinch_.WentDown) {
        pinch_.WentDown = false;
        return;
    }
    if (pinch_.PendingSteps != 0) {
        // Steps multiply the distance: with a factor of 1.1, two steps would take 200 to 242. The
        // lower bound keeps the fingers from meeting, and steps beyond a bound are not saved up.
        pinch_.Distance = std::clamp(pinch_.Distance * std::pow(kPinchStepFactor, pinch_.PendingSteps), 10.0f, 4000.0f);
        pinch_.PendingSteps = 0;
        const Vec2 half{pinch_.Distance / 2, 0};
        Pointer(PointerEvent::Kind::Move, kPinchFingerA, pinch_.Centre - half);
        Pointer(PointerEvent::Kind::Move, kPinchFingerB, pinch_.Centre + half);
        return;
    }
    if (now - pinch_.LastWheel >= kPinchRestSeconds) {
        const Vec2 half{pinch_.Distance / 2, 0};
        // Lifts the fingers where they last were, so the release adds no movement.
        Pointer(PointerEvent::Kind::Up, kPinchFingerA, pinch_.Centre - half);
        Pointer(PointerEvent::Kind::Up, kPinchFingerB, pinch_.Centre + half);
        pinch_.Active = false;
    }
}

InputField* DesktopInput::FocusedField() const { return FocusedInputField(engine_); }

void DesktopInput::TypeText(const char* text) {
    InputField* field = FocusedField();
    if (field != nullptr && text != nullptr) field->Type(text);
}

void DesktopInput::Backspace() {
    if (InputField* field = FocusedField()) field->Backspace();
}

// SDL is called only when the wanted state changes. Checking on every EndEvents also catches focus
// changed outside this class, and SDL_TEXTINPUT events depend on text input being started.
void DesktopInput::UpdateTextInput() {
    const bool want = FocusedField() != nullptr;
    if (want == textInput_) return;
    textInput_ = want;
    if (want) {
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
}

}  // namespace tandrel
