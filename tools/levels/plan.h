// The plan of a level's scene: its family, its backdrop (with the hour of the day outdoors) and
// the objects that stand in front of it, chosen from the level number alone. Also the rules a
// new object follows, for the differences that add one.
#pragma once

#include "rng.h"
#include "scene.h"

namespace tandrel::levels {

// The levels the order of the families is made for.
inline constexpr int kLevelsPlanned = 748;
// At most this many objects in a picture: a phone shows the picture about half its size, and
// more objects than these would crowd it.
inline constexpr int kMaxObjects = 20;
// Objects keep this far from the picture's edges, so that no difference is cut by them.
inline constexpr double kObjectMargin = 36;

// The family of a level: every family once in each round of kThemeCount levels, and no two
// neighbouring levels share one.
Theme ThemeOf(int level);
// The level's scene of picture A.
Scene PlanScene(int level);

// A new object of the scene's family that could stand at (x, bottom): for differences that add one.
Item MakeItem(const Scene& scene, Rng& rng, double x, double bottom, double size, bool sky);
// Moves an object inside the picture with kObjectMargin to spare.
void KeepInPicture(Item& item);
// Whether the family's "sky" objects stand on shelves on a wall.
bool HasShelves(const Scene& scene);
// The highest a ground object's foot may stand: below the horizon, the shore or the wall.
double GroundTop(const Scene& scene);
// The sky's lower edge (objects of the sky stay above it) for the family's layout.
double SkyLimit(const Scene& scene);
// Where a new object of the sky may stand: anywhere above the limit, or on a shelf.
double SkyBottom(const Scene& scene, Rng& rng, double size);

}  // namespace tandrel::levels
