// Fitting a photo to the game's picture (kPictureWidth x kPictureHeight): scaled so that it
// covers the view and centre-cropped where its shape differs. Cropping, not letterboxing: a
// level's picture fills both scroll views edge to edge, and bars inside picture A would be
// part of the photo the player searches. What the crop cuts off is reported by the caller.
#pragma once

#include "platform/result.h"
#include "raster.h"

namespace tandrel::levels {

// A photo may be scaled up to this factor (half the view's size) before it looks too soft.
inline constexpr double kMaxUpscale = 2.0;

// Where the view's picture comes from in the photo: the source rectangle (in photo pixels,
// fractional) and the factor from photo pixels to picture pixels.
struct FitPlan {
    int SourceWidth = 0;
    int SourceHeight = 0;
    double Scale = 1;  // picture pixels per photo pixel
    double CropX = 0;  // the source rectangle's top-left corner, in photo pixels
    double CropY = 0;
    [[nodiscard]] double ToPictureX(double x) const { return (x - CropX) * Scale; }
    [[nodiscard]] double ToPictureY(double y) const { return (y - CropY) * Scale; }
    [[nodiscard]] double ToPhotoX(double x) const { return x / Scale + CropX; }
    [[nodiscard]] double ToPhotoY(double y) const { return y / Scale + CropY; }
};

// The fit of a photo of this size, or why it is too small ("needs at least 512x384").
Result<FitPlan> PlanFit(int width, int height);

// The photo resampled into the view's picture: area averaging where it shrinks, bilinear where
// it grows. The result is opaque.
Raster FitPicture(const Raster& photo, const FitPlan& plan);

// Any resize of a whole picture with the same filters (used to make test and benchmark photos).
Raster Resize(const Raster& picture, int width, int height);

// `width` x `height` pixels of a picture from its point (x0, y0) on, `scale` new pixels to one of
// its own, with the same filters (area averaging where it shrinks, bilinear where it grows).
Raster ResampleRegion(const Raster& picture, int width, int height, double x0, double y0, double scale);

// A rectangle of a picture (inside it).
Raster CropPicture(const Raster& picture, int x, int y, int w, int h);

}  // namespace tandrel::levels
