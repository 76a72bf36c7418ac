// A level from a photo and an edited copy, as a designer brings them: lined up (alignment.h),
// fitted to the view (fitting.h), and their differences found on the pair as given and mapped
// onto the fitted picture (differences.h). Also the preview that shows the designer the zones.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "alignment.h"
#include "differences.h"
#include "fitting.h"
#include "platform/result.h"
#include "raster.h"

namespace tandrel::levels {

// More than this share of the picture changed: the copy is not an edit of the photo (rotated,
// flipped, another photo) or the two could not be lined up.
inline constexpr double kMaxDifferingShare = 0.35;

// Where the view's window (the picture's shape, kPictureWidth x kPictureHeight) lies on a photo
// of another shape: where it keeps the most changes (the builder's choice), in the middle, at
// the top or bottom (or left or right edge: a wide photo's window takes the same side), or
// with its top-left corner at a point of the photo.
struct CropChoice {
    enum class Kind : uint8_t { MostChanges, Centre, Top, Bottom, At };
    Kind How = Kind::MostChanges;
    int X = 0;  // for At, on the original photo
    int Y = 0;
};

struct PhotoLevel {
    Raster A;  // the level's picture A, fitted and opaque
    FoundDifferences Found;
    Alignment Aligned;
    FitPlan Fit;
    std::vector<std::string> Notes;     // what was done to the pictures, for the report
    std::vector<std::string> Warnings;  // what the designer should know before using the level
};

// The level's picture and differences, or why the pair makes none.
Result<PhotoLevel> MakePhotoLevel(const Raster& original, const Raster& edited, const DetectOptions& options,
                                  const CropChoice& crop = {});

// Picture A with every zone outlined and numbered as the report lists them, and the changes the
// colour-blind rule dropped ("faint 1", "faint 2", ...) outlined in another colour.
Raster DrawPreview(const Raster& a, const std::vector<Zone>& zones, const std::vector<Zone>& faint = {});

}  // namespace tandrel::levels
