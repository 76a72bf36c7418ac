// The objects of the active canvases in the order the renderers draw them: canvases by sort
// order, then scene order, each tree in tree order (a parent before its children).
#pragma once

#include <vector>

#include "engine/engine.h"
#include "engine/object.h"
#include "engine/widgets/canvas.h"

namespace tandrel::testing {

inline std::vector<const Object*> ObjectsInDrawOrder(const Engine& engine) {
    std::vector<const Object*> out;
    auto walk = [&out](auto&& self, const Object& o) -> void {
        if (!o.ActiveInHierarchy()) return;
        out.push_back(&o);
        for (const auto& child : o.Children()) self(self, *child);
    };
    for (const Object* canvas : CanvasesInDrawOrder(engine)) walk(walk, *canvas);
    return out;
}

}  // namespace tandrel::testing
