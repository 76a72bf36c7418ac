// The engine's own components, which every engine knows from the start.
#pragma once

namespace tandrel {

class TypeRegistry;

// Canvas, Image, Text, Button, InputField, ScrollRect, Mask, Shadow, Outline, Animation,
// AudioSource, Body2D, EventSystem.
void RegisterEngineComponents(TypeRegistry& registry);

}  // namespace tandrel
