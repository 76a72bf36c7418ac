// A canvas root: its object covers the screen, one unit per pixel, origin bottom-left.
// Canvases draw and take input in the order of SortOrder, then of the scene's roots.
#pragma once

#include "engine/component.h"

namespace tandrel {

class Canvas : public Component {
    TANDREL_COMPONENT(Canvas)
public:
    int SortOrder = 0;

    void OnCreate() override { FitScreen(); }
    void OnUpdate() override { FitScreen(); }
    void FitScreen();
};

}  // namespace tandrel
