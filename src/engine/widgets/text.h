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
    // Alignment as a side: -1 left, 0 centre, 1 right.
    [[nodiscard]] int AlignmentSide() const {
        return Alignment.find("left") != std::string::npos ? -1 : Alignment.find("right") != std::string::npos ? 1 : 0;
    }
};

}  // namespace tandrel
