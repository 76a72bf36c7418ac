// The plan of a level's scene: its theme, its backdrop and the objects that stand in front of
// it, chosen from the level number alone. Also the rules a new object follows, for the
// differences that add one.
#pragma once

#include <span>

#include "rng.h"
#include "scene.h"

namespace tandrel::levels {

// The theme of a level: no two neighbouring levels share one.
Theme ThemeOf(int level);
// The level's scene of picture A.
Scene PlanScene(int level);

// The shapes a theme's objects are drawn from, for the ground and for the sky.
std::span<const Shape> GroundShapes(Theme theme);
std::span<const Shape> SkyShapes(Theme theme);
// A new object of the scene's theme that could stand at (x, bottom): for differences that add one.
Item MakeItem(const Scene& scene, Rng& rng, double x, double bottom, double size, bool sky);
// The sky's lower edge (objects of the sky stay above it) for the theme's layout.
double SkyLimit(const Scene& scene);
// Where a new object of the sky may stand: anywhere above the limit, or on a kitchen shelf.
double SkyBottom(const Scene& scene, Rng& rng, double size);

}  // namespace tandrel::levels
