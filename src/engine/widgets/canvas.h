// A canvas root: its object covers the screen, origin bottom-left. Without a reference size
// it is laid out one unit per pixel; with one (the size the scene was designed for), its units
// are scaled so that the reference fits the screen, and world positions stay screen pixels.
// Canvases draw and take input in the order of SortOrder, then of the scene's roots.
#pragma once

#include <vector>

#include "engine/component.h"

namespace tandrel {

class Engine;
class Object;

// The roots that carry an active, enabled canvas, in the order they are drawn: by SortOrder,
// then as the scene lists them.
[[nodiscard]] std::vector<const Object*> CanvasesInDrawOrder(const Engine& engine);

class Canvas : public Component {
    TANDREL_COMPONENT(Canvas)
public:
    int SortOrder = 0;
    float ReferenceWidth = 0;  // 0: one unit per pixel
    float ReferenceHeight = 0;

    // Screen pixels per canvas unit.
    [[nodiscard]] float ScaleFactor() const;

    void OnCreate() override { FitScreen(); }
    void OnUpdate() override { FitScreen(); }
    void FitScreen();
};

}  // namespace tandrel
