/*
 * Turns browser events into the engine's queued input. The callbacks unpack each event and pass it
 * to the one installed WebInput, which converts CSS positions to canvas pixels counted from the
 * bottom. Pointer events, including those of a pinch made with the wheel, are offered to the
 * overlay before they are queued; a plain wheel turn is queued directly. Install must run before
 * anything arrives, and EndEvents after each frame's events so that a wheel pinch can move on or
 * end.
 */
#include "hosts/web/web_input.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <string>
#include <utility>

#include "engine/widgets/input_field.h"
#include "hosts/web/typed_character.h"
#include "hosts/web/web_page.h"

namespace tandrel {

namespace {

WebInput* g_input = nullptr;  // the one input the page's callbacks feed

// A cancelled touch falls to the default with touch end and mouse up, so the engine sees the
// finger lifted and none stays down.
PointerEvent::Kind KindOf(int type) {
    switch (type) {
        case EMSCRIPTEN_EVENT_TOUCHSTART:
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
            return PointerEvent::Kind::Down;
        case EMSCRIPTEN_EVENT_TOUCHMOVE:
        case EMSCRIPTEN_EVENT_MOUSEMOVE:
            return PointerEvent::Kind::Move;
        default:
            return PointerEvent::Kind::Up;
    }
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* /*data*/) {
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        // The browser lists the other fingers on the screen too; only those that changed belong to
        // this event.
        if (t.isChanged == 0) continue;
        g_input->Touch(KindOf(type), t.identifier, static_cast<float>(t.targetX), static_cast<float>(t.targetY));
    }
    return EM_TRUE;  // no mouse events made up from the touch, no scrolling of the page
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* /*data*/) {
    // Presses and releases count for the main button only; a move passes whatever its button field
    // holds.
    if (e->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
    g_input->Mouse(KindOf(type), static_cast<float>(e->targetX), static_cast<float>(e->targetY));
    return EM_TRUE;
}

EM_BOOL OnWheel(int /*type*/, const EmscriptenWheelEvent* e, void* /*data*/) {
    if (e->deltaY == 0) return EM_TRUE;
    // One notch per 100 pixels (a line is about 33), and at least one.
    double notches = e->deltaMode == DOM_DELTA_PIXEL  ? e->deltaY / 100.0
                     : e->deltaMode == DOM_DELTA_LINE ? e->deltaY / 3.0
                                                      : e->deltaY;
    // A turn of 40 pixels is 0.4 and becomes 1. The browser counts downward turns as positive and
    // the engine gets the opposite sign, so it is passed on as -1.
    if (std::fabs(notches) < 1) notches = notches < 0 ? -1 : 1;
    g_input->Wheel(static_cast<float>(e->mouse.targetX), static_cast<float>(e->mouse.targetY),
                   static_cast<float>(-notches), e->mouse.ctrlKey != 0, WebNowSeconds());
    return EM_TRUE;  // Ctrl+wheel must not zoom the page
}

EM_BOOL OnKey(int /*type*/, const EmscriptenKeyboardEvent* e, void* /*data*/) {
    const std::string key = e->key;
    // AltGr comes as Ctrl+Alt and types ("@" on many layouts).
    const bool modified = (e->ctrlKey != 0 && e->altKey == 0) || e->metaKey != 0;
    const bool taken = g_input->Key(key, e->repeat != 0, modified);
    // The scrolling keys are held back from the page even when Key returns false for them, or the
    // browser would scroll. Other keys not taken, such as Tab or Ctrl shortcuts, keep their
    // browser meaning.
    return taken || key == "Escape" || key == "PageUp" || key == "PageDown" || key == "Home" || key == "End" ||
                   key == " "
               ? EM_TRUE
               : EM_FALSE;
}

EM_BOOL OnVisibility(int /*type*/, const EmscriptenVisibilityChangeEvent* e, void* /*data*/) {
    g_input->Focus(e->hidden == 0);
    return EM_FALSE;
}

}  // namespace

WebInput::WebInput(Input& input, Hooks hooks) : input_(input), hooks_(std::move(hooks)) {}

// An event the overlay takes never reaches the engine. The rest split by pointer: kMousePointer
// goes to the mouse queue, any other number is a finger's slot.
void WebInput::Pointer(PointerEvent::Kind kind, int pointer, Vec2 position) {
    if (hooks_.Overlay && hooks_.Overlay(PointerEvent{kind, pointer, position})) return;
    if (pointer == kMousePointer) {
        input_.QueuePointer(kind, position);
    } else {
        input_.QueueTouch(kind, pointer, position);
    }
}

void WebInput::Install() {
    // Set before the callbacks are registered, since they use it without a null check; this object
    // must therefore outlive them.
    g_input = this;
    const char* canvas = "#canvas";
    emscripten_set_touchstart_callback(canvas, nullptr, EM_FALSE, OnTouch);
    emscripten_set_touchmove_callback(canvas, nullptr, EM_FALSE, OnTouch);
    emscripten_set_touchend_callback(canvas, nullptr, EM_FALSE, OnTouch);
    emscripten_set_touchcancel_callback(canvas, nullptr, EM_FALSE, OnTouch);
    emscripten_set_mousedown_callback(canvas, nullptr, EM_FALSE, OnMouse);
    // Listened for on the document, so a drag released outside the canvas still ends.
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_FALSE, OnMouse);
    emscripten_set_mousemove_callback(canvas, nullptr, EM_FALSE, OnMouse);
    emscripten_set_wheel_callback(canvas, nullptr, EM_FALSE, OnWheel);
    // Keys are taken from the window, as a canvas gets no key events unless it has the focus.
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnKey);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
}

// CSS pixels run down from the top, the engine's run up from the bottom. On a canvas 1600 pixels
// high with a ratio of 2, a CSS y of 100 becomes 1600 - 200 = 1400.
Vec2 WebInput::FromCss(float x, float y) const {
    const float ratio = WebPixelRatio();
    const ScreenSize screen = WebCanvasSize();
    return {x * ratio, static_cast<float>(screen.Height) - y * ratio};
}

// Maps the browser's touch identifier, which may be any number, to the finger number the engine
// sees. An unknown identifier gets a new slot only when allocate is set, else -1.
int WebInput::Slot(long identifier, bool allocate) {
    if (auto it = fingers_.find(identifier); it != fingers_.end()) return it->second;
    if (!allocate) return -1;
    const int slot = SmallestFreeFinger(fingers_);
    fingers_.emplace(identifier, slot);
    return slot;
}

void WebInput::Touch(PointerEvent::Kind kind, long identifier, float cssX, float cssY) {
    // Only a Down may open a slot, so a move or lift of a finger whose press was not seen here is
    // dropped.
    const int slot = Slot(identifier, kind == PointerEvent::Kind::Down);
    if (slot < 0) return;
    Pointer(kind, slot, FromCss(cssX, cssY));
    // Erased after the event is passed on, so that the Up still carries the finger's number; from
    // then on the number can be given to another finger.
    if (kind == PointerEvent::Kind::Up) fingers_.erase(identifier);
}

void WebInput::Mouse(PointerEvent::Kind kind, float cssX, float cssY) {
    mouse_ = FromCss(cssX, cssY);
    Pointer(kind, kMousePointer, mouse_);
}

void WebInput::Wheel(float cssX, float cssY, float notches, bool ctrl, double now) {
    mouse_ = FromCss(cssX, cssY);
    if (!ctrl) {
        input_.QueueWheel(mouse_, notches);
        return;
    }
    // One turn can yield several pointer events; they go through Pointer like real fingers, so the
    // overlay can take them too.
    for (const PointerEvent& e : pinch_.Turn(mouse_, notches, now)) Pointer(e.What, e.PointerId, e.Position);
}

void WebInput::EndEvents(double now) {
    for (const PointerEvent& e : pinch_.EndEvents(now)) Pointer(e.What, e.PointerId, e.Position);
}

bool WebInput::Key(const std::string& key, bool repeat, bool modified) {
    if (key == "Escape" || key == "GoBack" || key == "BrowserBack") {
        // A held key repeats, but goes back only once; the repeats still count as taken so that
        // the page does not act on them.
        if (repeat || (hooks_.OverlayBack && hooks_.OverlayBack())) return true;
        input_.QueueBack();
        return true;
    }
    // A focused field takes what is typed; Enter ends the typing (Space types itself).
    if (InputField* field = hooks_.Field ? hooks_.Field() : nullptr) {
        if (key == "Backspace") {
            field->Backspace();
            return true;
        }
        if (key == "Enter") {
            field->Focused = false;
            return true;
        }
        // Shortcuts and keys that are not characters fall through, so PageUp still navigates while
        // a field has the focus.
        if (!modified && IsTypedCharacter(key)) {
            field->Type(key);
            return true;
        }
    }
    // Holding Enter or Space submits once, while the paging keys below repeat as long as they are
    // held.
    if ((key == "Enter" || key == " ") && !repeat) {
        input_.QueueKey(NavigationKey::Submit);
    } else if (key == "PageUp") {
        input_.QueueKey(NavigationKey::PageUp);
    } else if (key == "PageDown") {
        input_.QueueKey(NavigationKey::PageDown);
    } else if (key == "Home") {
        input_.QueueKey(NavigationKey::Home);
    } else if (key == "End") {
        input_.QueueKey(NavigationKey::End);
    }
    return false;
}

}  // namespace tandrel
