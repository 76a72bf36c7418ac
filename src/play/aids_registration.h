#pragma once

namespace tandrel {
class TypeRegistry;
// Registers the play aids' component types: pinch zoom, the seconds counter, the celebration
// and the tutorial.
void RegisterAidComponents(TypeRegistry& registry);
}  // namespace tandrel
