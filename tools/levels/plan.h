// The plan of a level's scene: its family, its backdrop (stage.h) and the objects of the
// family's kit (kits.h) that stand in front of it, each where it would stand (on the ground
// plane, smaller the farther it is, on a shelf or table, in the water, in the sky), chosen from
// the level number alone. Also the rules a new object follows, for the differences that add one.
#pragma once

#include <optional>

#include "rng.h"
#include "scene.h"
#include "stage.h"

namespace tandrel::levels {

// The levels the order of the families is made for.
inline constexpr int kLevelsPlanned = 748;
// At most this many objects in a picture: a phone shows the picture about half its size, and
// more objects than these would crowd it.
inline constexpr int kMaxObjects = 20;
// Objects keep this far from the picture's edges, so that no difference is cut by them.
inline constexpr double kObjectMargin = 36;

// How far through the game a level lies, from 0 (the first) to 1 (the last planned).
double Progress(int level);

// The family of a level: every family once in each round of kThemeCount levels, and no two
// neighbouring levels share one.
Theme ThemeOf(int level);
// The level's scene of picture A; another arrangement of the same backdrop and kit, its objects
// smaller, for each `attempt`, for a level whose first one offers too few differences that show.
Scene PlanScene(int level, int attempt = 0);

// The backdrop a scene is painted on, and the stage it offers.
BackdropChoice BackdropOf(const Scene& scene);
Stage StageOfScene(const Scene& scene);

// The height of an object of the scene at the front of the ground plane, at this point of the
// game: objects grow smaller (and more of them fit) as the game goes on.
double FrontSize(int level);

// An object of the kit's kind `kind` placed where it belongs on the stage, its size from
// `frontSize`, across the picture by the scene's arrangement (0 evenly, 1 in two groups, 2 in
// the middle, 3 and 4 thinning out to one side); nothing when the stage has no place for it (a
// swimmer with no water).
std::optional<Item> PlaceKind(const Scene& scene, const Stage& stage, Rng& rng, int kind, double frontSize,
                              int arrangement = 0);
// The kit's kind standing where `item` stands, in its place and at its foot (for a swap).
Item Restand(const Scene& scene, const Item& item, int kind);

// A new object of the scene's family that could stand at (x, bottom): on the ground (or in the
// water) or, with `sky`, in the sky or on a shelf.
Item MakeItem(const Scene& scene, Rng& rng, double x, double bottom, double size, bool sky);
// Moves an object inside the picture with kObjectMargin to spare.
void KeepInPicture(Item& item);

}  // namespace tandrel::levels
