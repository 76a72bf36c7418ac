// Outline and drop-shadow effects drawn behind their object's image or text.
#pragma once

#include "engine/component.h"
#include "engine/math.h"

namespace tandrel {

class Shadow : public Component {
    TANDREL_COMPONENT(Shadow)
public:
    tandrel::Color EffectColor{0, 0, 0, 0.5f};
    Vec2 EffectDistance{1, -1};
};

class Outline : public Component {
    TANDREL_COMPONENT(Outline)
public:
    tandrel::Color EffectColor{0, 0, 0, 0.5f};
    Vec2 EffectDistance{1, -1};
};

}  // namespace tandrel
