// Every component type of the game, for the composition roots (tandrel, tandrel-sim, the
// content tool's checker). The engine registers its own widgets itself.
#pragma once

namespace tandrel {
class TypeRegistry;
void RegisterGameComponents(TypeRegistry& registry);
}  // namespace tandrel
