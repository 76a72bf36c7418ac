// A text label drawn in the object's rectangle.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/math.h"

namespace tandrel {

class Text : public Component {
    TANDREL_COMPONENT(Text)
public:
    std::string Value;  // the file key is "Text"
    tandrel::Color Color{0, 0, 0, 1};
    int FontSize = 32;
    bool RaycastTarget = true;
    // "center", "left" or "right"
    std::string Alignment = "center";

    void SetText(std::string value) { Value = std::move(value); }
};

}  // namespace tandrel
