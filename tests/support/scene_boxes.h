// Scenes built by hand for the tests of what gets drawn (the engine's scene list, the desktop's
// scene renderer): canvases of a 200 x 100 screen and boxes of one colour on them.
#pragma once

#include <string>

#include "engine/engine.h"
#include "engine/object.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/image.h"

namespace tandrel::testing {

inline constexpr int kSceneWidth = 200;
inline constexpr int kSceneHeight = 100;

inline Object& NewCanvas(Engine& engine, const std::string& name, int sortOrder = 0) {
    Object& root = engine.CreateRoot(name);
    root.AddComponent<Canvas>().SortOrder = sortOrder;
    return root;
}

// A box of one colour by its centre and size, measured from `anchor` inside its parent (0, 0:
// the parent's bottom-left corner; on a canvas, in engine pixels with the origin bottom-left).
inline Object& Box(Engine& engine, Object& parent, const std::string& name, Vec2 centre, Vec2 size, Color colour,
                   Vec2 anchor) {
    Object& o = engine.CreateChild(parent, name);
    o.Anchor = anchor;
    o.LocalPosition = {centre.X, centre.Y, 0};
    o.Size = size;
    o.AddComponent<Image>().Color = colour;
    return o;
}

}  // namespace tandrel::testing
