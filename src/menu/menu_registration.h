#pragma once

namespace tandrel {
class TypeRegistry;
// Registers this folder's component types, so that scene files and tandrel-sim can name them.
void RegisterMenuComponents(TypeRegistry& registry);
}  // namespace tandrel
