// The colours of the scenes: for each theme its sky, middle ground and ground and where its
// horizon lies, and for each shape the colours that suit it (green trees, grey rocks, any
// bright car). The palettes are tables; these functions draw one level's colours from them.
#pragma once

#include "rng.h"
#include "scene.h"

namespace tandrel::levels {

// The backdrop's horizon and colours for a level of the theme; `tint` turns the hues of the
// sky (and of the sea) a little from level to level.
void DrawBackdropColours(Theme theme, double tint, Rng& rng, Backdrop& backdrop);

struct ShapeColours {
    Rgb Body;
    Rgb Accent;
};
// The colours of one new object of the shape in the theme.
ShapeColours DrawShapeColours(Shape shape, Theme theme, Rng& rng);

}  // namespace tandrel::levels
