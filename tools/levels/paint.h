// The painter of the scenes: a scene's backdrop, then its objects back to front, with cairo,
// into a picture of kPictureWidth x kPictureHeight.
#pragma once

#include <vector>

#include "differences.h"
#include "raster.h"
#include "scene.h"

namespace tandrel::levels {

Raster PaintScene(const Scene& scene);

// The scene's backdrop alone.
Raster PaintBackdropOf(const Scene& scene);
// The scene's objects painted over its backdrop (the same pixels as PaintScene).
Raster PaintObjectsOver(const Raster& backdrop, const Scene& scene);
// A picture of the scene that equals `base` outside `regions` and inside them is the scene
// painted afresh: for picture B, whose changes all lie inside their regions, at the cost of the
// few objects there.
Raster RepaintInside(const Raster& base, const Raster& backdrop, const Scene& scene, const std::vector<Zone>& regions);

}  // namespace tandrel::levels
