// The painter of the scenes: a scene's backdrop, then its objects back to front, with cairo,
// into a picture of kPictureWidth x kPictureHeight.
#pragma once

#include "raster.h"
#include "scene.h"

namespace tandrel::levels {

Raster PaintScene(const Scene& scene);

}  // namespace tandrel::levels
