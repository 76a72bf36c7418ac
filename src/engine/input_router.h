// Routes presses, drags and releases to the widgets (step 4 of the frame).
//
// Draw order is tree order: children above their parent, later siblings above earlier ones,
// canvases by their SortOrder. A press goes to the topmost active raycast target under it
// (an enabled Image or Text with RaycastTarget, not clipped away by a Mask), then to the
// nearest object at or above it with a Button; a Button that is not interactable takes the
// press and drops it. A press that moves more than kDragThreshold pixels becomes a drag of the
// nearest ScrollRect at or above the press target, and no click follows. A release on the
// press's Button is a click. Nothing reaches the widgets while no EventSystem is active.
//
// The wheel scrolls the nearest ScrollRect at or above the raycast target under it. Page Up and
// Page Down scroll by most of a view, Home and End to its top and bottom: the scroll view under
// the pointer, else the largest one on screen. Submit clicks the screen's main button: the
// interactable Button marked Default that a press at its centre would reach.
#pragma once

#include <vector>

#include "engine/handle.h"
#include "engine/input.h"
#include "engine/math.h"

namespace tandrel {

class Engine;
class Object;
class Component;
class Button;
class ScrollRect;

class InputRouter {
public:
    static constexpr float kDragThreshold = 10;

    explicit InputRouter(Engine& engine) : engine_(engine) {}
    void Route(const std::vector<PointerEvent>& events);
    void RouteNavigation(const std::vector<WheelEvent>& wheel, const std::vector<NavigationKey>& keys);

    // How far one notch of the wheel and one page key scroll, in shares of the view's height.
    static constexpr float kWheelNotchShare = 0.15f;
    static constexpr float kPageShare = 0.9f;

    // The topmost raycast target at a screen point, or nullptr.
    [[nodiscard]] Object* Raycast(Vec2 screenPoint) const;
    // The button a press on that target would reach, or nullptr.
    [[nodiscard]] static Button* ButtonFor(Object* target);
    [[nodiscard]] bool InputEnabled() const;

private:
    struct Press {
        int Pointer;
        Ref<Object> Target;
        Ref<Component> PressedButton;
        Vec2 Start;
        Vec2 Last;
        bool Dragging = false;
    };
    void Down(const PointerEvent& e);
    void Move(const PointerEvent& e);
    void Up(const PointerEvent& e);
    void FocusField(Object* target);
    [[nodiscard]] ScrollRect* ScrollFor(Vec2 screenPoint) const;
    [[nodiscard]] ScrollRect* LargestScroll() const;
    void PressDefaultButton();

    Engine& engine_;
    std::vector<Press> presses_;
};

}  // namespace tandrel
