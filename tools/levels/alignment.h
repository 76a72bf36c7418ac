// Lining up a photo and its edited copy: the copy may be exported at another size (half to four
// times the original's), shifted by a fraction of a pixel or a few pixels, and cut by a hand crop
// a few per cent smaller (or larger) than the original. Scale and shift are found by phase
// correlation on a pyramid of grey pictures, then refined to a fraction of a pixel; both
// pictures are then cut to the area they share.
#pragma once

#include <string>

#include "platform/result.h"
#include "raster.h"

namespace tandrel::levels {

// A copy may be shifted by this much beyond what a difference of size explains...
inline constexpr int kMaxShift = 16;
// ...and, at its scale, be this much smaller or larger than the original, per side (a share of
// the length).
inline constexpr double kMaxSizeDifference = 0.05;
// The copy's size against the original's: from half to four times.
inline constexpr double kMinCopyScale = 0.5;
inline constexpr double kMaxCopyScale = 4.0;

struct Alignment {
    // Copy pixels per original pixel, and where the copy's top-left corner lies on the original
    // (in original pixels): copy point (x, y) shows original point (ShiftX + x / Scale, ShiftY + y / Scale).
    double Scale = 1;
    double ShiftX = 0;
    double ShiftY = 0;
    // How sharply the phase correlation's peak stood out (0 when nothing in the pictures lined up).
    double Match = 0;
    // The shift to the nearest pixel.
    int X = 0;
    int Y = 0;
    // Whether the copy is the original's pixels as they are, moved by whole pixels (X, Y): then
    // it is cut, not resampled.
    bool WholePixels = true;
    // The shared area, on the original.
    int CommonX = 0;
    int CommonY = 0;
    int CommonW = 0;
    int CommonH = 0;
    [[nodiscard]] bool Moved(const Raster& original, const Raster& edited) const {
        return !WholePixels || X != 0 || Y != 0 || original.Width != edited.Width || original.Height != edited.Height;
    }
};

// The scale and shift that line the copy up with the original, or why the two are too far apart
// in shape or size.
Result<Alignment> AlignPictures(const Raster& original, const Raster& edited);

// The copy's pixels over the shared area, on the original's pixel grid: cut when it lies on whole
// pixels, resampled otherwise.
Raster CopyOnOriginal(const Raster& edited, const Alignment& aligned);

}  // namespace tandrel::levels
