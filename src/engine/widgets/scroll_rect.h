// A scroll view: Content moves inside Viewport by drags. The normalised position is x and y
// from 0 to 1 (x 0 left, y 1 top); every change of it is announced to the listeners. Disabling
// the component pauses scrolling.
#pragma once

#include <functional>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"

namespace tandrel {

class ScrollRect : public Component {
    TANDREL_COMPONENT(ScrollRect)
public:
    Ref<Object> Content;
    Ref<Object> Viewport;
    bool Horizontal = true;
    bool Vertical = true;

    using Listener = std::function<void(Vec2)>;
    void AddValueChangedListener(Listener listener) { listeners_.push_back(std::move(listener)); }

    [[nodiscard]] Vec2 NormalizedPosition() const;
    void SetNormalizedPosition(Vec2 value);
    void SetHorizontalNormalizedPosition(float x);
    void SetVerticalNormalizedPosition(float y);

    // Moves the content by a screen-space delta, clamped to its bounds (the router's drag).
    void DragBy(Vec2 screenDelta);

    void OnUpdate() override;  // keeps the content inside its bounds and announces changes

private:
    void Announce();
    std::vector<Listener> listeners_;
    Vec2 lastAnnounced_{-1, -1};
};

}  // namespace tandrel
