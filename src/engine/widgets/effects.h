// Outline and drop-shadow effects drawn behind their object's image or text.
#pragma once

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"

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

// Draws a graphic of colour `own` as every host does: its object's shadow and outline first,
// behind it, in their effect colour times the graphic's alpha, then the graphic itself.
// `draw(offset, colour)` draws the graphic once, moved by `offset` screen pixels.
template <class Draw>
void DrawWithEffects(const Object& object, Color own, const Draw& draw) {
    if (own.A <= 0) return;
    const auto* shadow = object.GetComponent<Shadow>();
    if (shadow != nullptr && shadow->Enabled()) {
        draw(shadow->EffectDistance, shadow->EffectColor.WithAlpha(shadow->EffectColor.A * own.A));
    }
    const auto* outline = object.GetComponent<Outline>();
    if (outline != nullptr && outline->Enabled()) {
        const Vec2 d = outline->EffectDistance;
        const Color c = outline->EffectColor.WithAlpha(outline->EffectColor.A * own.A);
        for (const Vec2 offset : {Vec2{d.X, d.Y}, Vec2{d.X, -d.Y}, Vec2{-d.X, d.Y}, Vec2{-d.X, -d.Y}}) draw(offset, c);
    }
    draw(Vec2{}, own);
}

}  // namespace tandrel
