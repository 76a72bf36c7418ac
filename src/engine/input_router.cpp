/*
 * Turns a frame's pointer, wheel and key events into drags, focus changes and clicks on widgets.
 * Down stores the hit object and its button as a press, Move makes it a drag once it passes the
 * threshold, and Up closes it, clicking only if it never became a drag and the same button is
 * under the pointer. Targets come from Raycast, which picks the topmost hit. Without an active
 * EventSystem no event is routed, and pointer events then drop the open presses.
 */
#include "engine/input_router.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/event_system.h"
#include "engine/widgets/image.h"
#include "engine/widgets/input_field.h"
#include "engine/widgets/mask.h"
#include "engine/widgets/scroll_rect.h"
#include "engine/widgets/text.h"

namespace tandrel {
namespace {

bool IsRaycastTarget(const Object& o) {
    if (const auto* image = o.GetComponent<Image>(); image != nullptr && image->Enabled() && image->RaycastTarget)
        return true;
    if (const auto* text = o.GetComponent<Text>(); text != nullptr && text->Enabled() && text->RaycastTarget)
        return true;
    return false;
}

// Goes through parents before children and siblings in order, and each hit replaces the last one,
// so of two overlapping siblings the later wins. The caller passes the same topmost through all
// roots.
void Visit(Object& o, Vec2 p, Object*& topmost) {
    if (!o.ActiveInHierarchy()) return;
    // A point outside an active mask rules out the masked object and everything below it.
    if (const auto* mask = o.GetComponent<Mask>(); mask != nullptr && mask->IsActiveAndEnabled() && !o.RectContains(p))
        return;
    if (IsRaycastTarget(o) && o.RectContains(p)) topmost = &o;
    // Children are tried even when the point misses their parent, as they may reach beyond its
    // rectangle.
    for (const auto& child : o.Children()) Visit(*child, p, topmost);
}

}  // namespace

bool InputRouter::InputEnabled() const {
    const auto* system = engine_.FindComponent<EventSystem>();
    return system != nullptr && system->IsActiveAndEnabled();
}

Object* InputRouter::Raycast(Vec2 p) const {
    std::vector<Object*> roots;
    for (const auto& root : engine_.Roots()) roots.push_back(root.get());
    // The last root visited wins, so higher orders go last. A root without a Canvas counts as 0,
    // and the stable sort keeps equal roots in list order: 5, none, 0 becomes none, 0, 5.
    std::stable_sort(roots.begin(), roots.end(), [](Object* a, Object* b) {
        const auto* ca = a->GetComponent<Canvas>();
        const auto* cb = b->GetComponent<Canvas>();
        return (ca ? ca->SortOrder : 0) < (cb ? cb->SortOrder : 0);
    });
    Object* topmost = nullptr;
    for (Object* root : roots) Visit(*root, p, topmost);
    return topmost;
}

// The hit is often a label or picture inside the button, so the search climbs the parents. A
// disabled button is passed over and the climb goes on.
Button* InputRouter::ButtonFor(Object* target) {
    for (Object* at = target; at != nullptr; at = at->Parent()) {
        if (auto* button = at->GetComponent<Button>(); button != nullptr && button->IsActiveAndEnabled()) return button;
    }
    return nullptr;
}

void InputRouter::Route(const std::vector<PointerEvent>& events) {
    // A frame without pointer events changes nothing here; skip the search for the EventSystem.
    if (events.empty()) return;
    if (!InputEnabled()) {
        // Dropped so that a release arriving after input is back on cannot complete an old press.
        presses_.clear();
        return;
    }
    for (const PointerEvent& e : events) {
        switch (e.What) {
            case PointerEvent::Kind::Down:
                Down(e);
                break;
            case PointerEvent::Kind::Move:
                Move(e);
                break;
            case PointerEvent::Kind::Up:
                Up(e);
                break;
        }
        if (!InputEnabled()) {  // a click may have switched input off
            presses_.clear();
            return;
        }
    }
}

void InputRouter::Down(const PointerEvent& e) {
    // Keeps at most one press for each pointer, even if a Down arrives without an Up before it.
    std::erase_if(presses_, [&](const Press& p) { return p.Pointer == e.PointerId; });
    Object* target = Raycast(e.Position);
    Press press{e.PointerId, RefTo(target), {}, e.Position, e.Position};
    if (Button* button = ButtonFor(target)) press.PressedButton = button->Handle();
    // Stored even when nothing was hit, because the release on an empty spot must still clear the
    // focus.
    presses_.push_back(press);
}

void InputRouter::Move(const PointerEvent& e) {
    auto it = std::find_if(presses_.begin(), presses_.end(), [&](const Press& p) { return p.Pointer == e.PointerId; });
    if (it == presses_.end()) return;
    // Last stays at Start below the threshold, so the first drag step covers the whole way: if the
    // crossing move ends 30 units from Start, the content moves by 30 and not just by the last
    // bit.
    if (!it->Dragging && (e.Position - it->Start).Length() > kDragThreshold) {
        it->Dragging = true;
        it->Last = it->Start;
    }
    if (it->Dragging) {
        for (Object* at = it->Target.Get(); at != nullptr; at = at->Parent()) {
            if (auto* scroll = at->GetComponent<ScrollRect>()) {
                if (scroll->IsActiveAndEnabled()) scroll->DragBy(e.Position - it->Last);
                // The nearest ScrollRect decides; if it is inactive the drag moves nothing, and no
                // outer one takes over.
                break;
            }
        }
        it->Last = e.Position;
    }
}

// Focuses the nearest field at or above the target and takes the focus from the other fields the
// walk reaches. With a null target, or no field above it, none keeps it.
void InputRouter::FocusField(Object* target) {
    InputField* focused = nullptr;
    for (Object* at = target; at != nullptr && focused == nullptr; at = at->Parent())
        focused = at->GetComponent<InputField>();
    engine_.ForEachObject([&](Object& o) {
        if (auto* field = o.GetComponent<InputField>()) field->Focused = field == focused;
    });
}

void InputRouter::Up(const PointerEvent& e) {
    auto it = std::find_if(presses_.begin(), presses_.end(), [&](const Press& p) { return p.Pointer == e.PointerId; });
    if (it == presses_.end()) return;
    // The release position counts as a last move, so a quick swipe with no Move event still
    // becomes a drag and does not click.
    Move(e);
    const Press press = *it;
    // Closed before the click, so the button's handlers run with this press already gone.
    presses_.erase(
        std::find_if(presses_.begin(), presses_.end(), [&](const Press& p) { return p.Pointer == e.PointerId; }));
    if (press.Dragging) return;
    Object* target = Raycast(e.Position);
    FocusField(target);
    Button* button = ButtonFor(target);
    // Pressing one button and releasing on another clicks neither. The Ref reads empty if the
    // pressed button was destroyed meanwhile, and Interactable counts as it stands at the release.
    if (button == nullptr || button != press.PressedButton.Get() || !button->Interactable) return;
    button->Click();
}

// ---------------------------------------------------------------------------------------------
// The wheel and the navigation keys

namespace {

// The height of the view a scroll rect shows, in screen pixels.
float ViewHeight(const ScrollRect& scroll) {
    // Without a viewport, the scroll rect's own object serves as the view.
    const Object* view = scroll.Viewport.Get() != nullptr ? scroll.Viewport.Get() : &scroll.GetObject();
    return view->ScreenRect().Height();
}

}  // namespace

ScrollRect* InputRouter::ScrollFor(Vec2 p) const {
    for (Object* at = Raycast(p); at != nullptr; at = at->Parent()) {
        // Stops at the nearest ScrollRect even if it is inactive, the same rule that Move follows.
        if (auto* scroll = at->GetComponent<ScrollRect>()) return scroll->IsActiveAndEnabled() ? scroll : nullptr;
    }
    return nullptr;
}

ScrollRect* InputRouter::LargestScroll() const {
    ScrollRect* best = nullptr;
    float bestArea = 0;
    engine_.ForEachObject([&](Object& o) {
        auto* scroll = o.GetComponent<ScrollRect>();
        if (scroll == nullptr || !scroll->IsActiveAndEnabled() || !scroll->Vertical) return;
        const Rect r = o.ScreenRect();
        // Strictly greater, starting from 0: an empty rectangle is never chosen, and of equal
        // areas the first in tree order stays. 100 by 700 beats 200 by 300, as 70000 is more than
        // 60000.
        if (const float area = r.Width() * r.Height(); area > bestArea) {
            best = scroll;
            bestArea = area;
        }
    });
    return best;
}

void InputRouter::PressDefaultButton() {
    std::vector<Ref<Component>> candidates;
    engine_.ForEachObject([&](Object& o) {
        if (auto* button = o.GetComponent<Button>(); button != nullptr && button->Default) {
            candidates.push_back(button->Handle());
        }
    });
    // Clicking happens after the walk, so handlers may change the tree without disturbing it. The
    // first candidate that passes is clicked and the rest are left alone.
    for (const Ref<Component>& ref : candidates) {
        auto* button = static_cast<Button*>(ref.Get());
        if (button == nullptr || !button->IsActiveAndEnabled() || !button->Interactable) continue;
        const Rect r = button->GetObject().ScreenRect();
        // Only a button the player can see and reach: nothing lies over its centre.
        if (ButtonFor(Raycast({(r.Left + r.Right) / 2, (r.Bottom + r.Top) / 2})) != button) continue;
        button->Click();
        return;
    }
}

void InputRouter::RouteNavigation(const std::vector<WheelEvent>& wheel, const std::vector<NavigationKey>& keys) {
    if ((wheel.empty() && keys.empty()) || !InputEnabled()) return;
    for (const WheelEvent& w : wheel) {
        if (ScrollRect* scroll = ScrollFor(w.Position)) {
            // Positive notches give a negative drag, the same direction as PageUp, and the step
            // grows with the height of the view.
            scroll->DragBy({0, -w.Notches * kWheelNotchShare * ViewHeight(*scroll)});
        }
    }
    for (const NavigationKey key : keys) {
        if (key == NavigationKey::Submit) {
            PressDefaultButton();
            continue;
        }
        ScrollRect* scroll = ScrollFor(engine_.GetInput().PointerPosition());
        // With nothing to scroll under the pointer, the keys act on the largest vertical scroll
        // rect; the wheel has no such fallback.
        if (scroll == nullptr) scroll = LargestScroll();
        if (scroll == nullptr) continue;
        switch (key) {
            case NavigationKey::PageUp:
                scroll->DragBy({0, -kPageShare * ViewHeight(*scroll)});
                break;
            case NavigationKey::PageDown:
                scroll->DragBy({0, kPageShare * ViewHeight(*scroll)});
                break;
            case NavigationKey::Home:
                // The normalized position is 1 at the top and 0 at the bottom.
                scroll->SetVerticalNormalizedPosition(1);
                break;
            case NavigationKey::End:
                scroll->SetVerticalNormalizedPosition(0);
                break;
            case NavigationKey::Submit:
                break;
        }
    }
}

}  // namespace tandrel
