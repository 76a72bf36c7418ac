// How scenario scripts name scene objects (the TARGET of tap, drag, call and dump):
//   /CanvasMenu/ButtonPlay        a path of names from a scene root
//   ButtonPlay, PhotoThumb_7/PanelFrame/ImageP
//                                 a name, or a trailing path of names, matched against every
//                                 object in tree order, active ones first
//   #Gameplay                     the object carrying the first component of that type
//                                 (active objects first)
//   tag:Bubble                    every active object with that tag, in tree order
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"
#include "platform/result.h"

namespace tandrel {

class Engine;
class Object;

struct ResolvedTarget {
    // The objects the target names: at most one, but for a tag.
    std::vector<Object*> Objects;
    // A tag target names a list (its dump entry is a list, even when empty).
    bool List = false;

    [[nodiscard]] Object* First() const { return Objects.empty() ? nullptr : Objects.front(); }
};

// Fails when the target itself is malformed: an empty name or tag, an unknown type.
Result<ResolvedTarget> ResolveTarget(Engine& engine, std::string_view target);

// Where a tap on the object lands: the centre of its rectangle on the screen.
Vec2 TapPoint(const Object& object);

}  // namespace tandrel
