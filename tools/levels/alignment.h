// Lining up a photo and its edited copy: the copy may be shifted by a few whole pixels and cut
// by a hand crop a few per cent smaller (or larger) than the original. The offset is found on
// a pyramid of grey pictures, coarse to fine; both pictures are then cut to the area they share.
#pragma once

#include <string>

#include "platform/result.h"
#include "raster.h"

namespace tandrel::levels {

// A copy may be shifted by this much beyond what a difference of size explains...
inline constexpr int kMaxShift = 16;
// ...and be this much smaller or larger than the original, per side (a share of the length).
inline constexpr double kMaxSizeDifference = 0.05;

struct Alignment {
    // Where the copy's top-left pixel lies on the original: edited(x, y) shows original(x + X, y + Y).
    int X = 0;
    int Y = 0;
    // The shared area, on the original.
    int CommonX = 0;
    int CommonY = 0;
    int CommonW = 0;
    int CommonH = 0;
    [[nodiscard]] bool Moved(const Raster& original, const Raster& edited) const {
        return X != 0 || Y != 0 || original.Width != edited.Width || original.Height != edited.Height;
    }
};

// The offset that lines the copy up with the original, or why the sizes are too far apart.
Result<Alignment> AlignPictures(const Raster& original, const Raster& edited);

}  // namespace tandrel::levels
