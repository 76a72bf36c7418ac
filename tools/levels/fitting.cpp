/*
 * Resamples pictures one axis at a time: a table of source pixels and weights is built for the
 * columns and another for the rows, then the picture is filtered across and after that down.
 * PlanFit works out a scale and a centred crop from a photo's size alone, and FitPicture applies
 * them, so one plan lines up two photos of equal size. Resize and ResampleRegion feed other spans
 * to the same filter, while CropPicture copies pixels unfiltered. No state is kept between calls.
 */
#include "fitting.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "scene.h"

namespace tandrel::levels {
namespace {

// The source pixels each target pixel of one axis takes, with their weights.
struct Taps {
    // Holds one entry more than there are target pixels: the weights of pixel i are those from
    // First[i] up to, not including, First[i + 1].
    std::vector<int> First;  // per target pixel: index of its first weight
    std::vector<int> Source;
    std::vector<float> Weight;
};

// `count` target pixels from the source span [start, start + count / scale) of a line of
// `limit` pixels.
Taps AxisTaps(int count, double start, double scale, int limit) {
    // Source indices are clamped to the line, so a span that runs past either end repeats the edge
    // pixel; this needs a limit of at least 1.
    Taps t;
    t.First.reserve(static_cast<size_t>(count) + 1);
    for (int i = 0; i < count; ++i) {
        t.First.push_back(static_cast<int>(t.Source.size()));
        if (scale < 1) {
            // Area averaging: every source pixel by how much of it the target pixel covers.
            const double lo = start + i / scale;
            // At scale 0.4 and start 0, target pixel 0 covers 0 to 2.5, so source pixels 0, 1 and
            // 2 weigh 1, 1 and 0.5, which become 0.4, 0.4 and 0.2.
            const double hi = start + (i + 1) / scale;
            double total = 0;
            for (int s = static_cast<int>(std::floor(lo)); s < static_cast<int>(std::ceil(hi)); ++s) {
                const double w = std::min(hi, s + 1.0) - std::max(lo, static_cast<double>(s));
                if (w <= 0) continue;
                t.Source.push_back(std::clamp(s, 0, limit - 1));
                t.Weight.push_back(static_cast<float>(w));
                total += w;
            }
            // Dividing by the total makes the weights sum to 1, so flat areas keep their
            // brightness.
            for (size_t k = static_cast<size_t>(t.First.back()); k < t.Weight.size(); ++k)
                t.Weight[k] = static_cast<float>(t.Weight[k] / total);
        } else {
            // Bilinear between the two source pixels around the target pixel's centre.
            const double c = start + (i + 0.5) / scale - 0.5;
            // At scale 2 and start 0, target pixel 1 has c = 0.25 and takes 0.75 of source pixel 0
            // and 0.25 of pixel 1. Pixel 0 has c = -0.25, and both its taps clamp to source pixel
            // 0.
            const int s0 = static_cast<int>(std::floor(c));
            const double f = c - s0;
            t.Source.push_back(std::clamp(s0, 0, limit - 1));
            t.Weight.push_back(static_cast<float>(1 - f));
            t.Source.push_back(std::clamp(s0 + 1, 0, limit - 1));
            t.Weight.push_back(static_cast<float>(f));
        }
    }
    // Closes the last pixel's range, so readers can use First[i + 1] without a special case.
    t.First.push_back(static_cast<int>(t.Source.size()));
    return t;
}

Raster Resample(const Raster& src, int width, int height, double x0, double y0, double sx, double sy) {
    const Taps tx = AxisTaps(width, x0, sx, src.Width);
    const Taps ty = AxisTaps(height, y0, sy, src.Height);
    // Rows first: only the source rows some target row reads.
    const int rowLo = ty.Source.empty() ? 0 : *std::min_element(ty.Source.begin(), ty.Source.end());
    // With no target rows, -1 makes the buffer empty and skips the loop below.
    const int rowHi = ty.Source.empty() ? -1 : *std::max_element(ty.Source.begin(), ty.Source.end());
    const size_t w3 = static_cast<size_t>(width) * 3;
    // Kept as floats so that rounding happens once, after both passes; row 0 of the buffer is
    // source row rowLo.
    std::vector<float> rows(static_cast<size_t>(std::max(0, rowHi - rowLo + 1)) * w3);
    for (int y = rowLo; y <= rowHi; ++y) {
        float* out = &rows[static_cast<size_t>(y - rowLo) * w3];
        for (size_t x = 0; x < static_cast<size_t>(width); ++x) {
            float r = 0, g = 0, b = 0;
            for (int k = tx.First[x]; k < tx.First[x + 1]; ++k) {
                const uint32_t p = src.At(tx.Source[static_cast<size_t>(k)], y);
                const float w = tx.Weight[static_cast<size_t>(k)];
                r += w * static_cast<float>(Red(p));
                g += w * static_cast<float>(Green(p));
                b += w * static_cast<float>(Blue(p));
            }
            out[x * 3] = r;
            out[x * 3 + 1] = g;
            out[x * 3 + 2] = b;
        }
    }
    Raster out(width, height);
    std::vector<float> line(w3);
    for (int y = 0; y < height; ++y) {
        std::fill(line.begin(), line.end(), 0.0F);
        for (int k = ty.First[static_cast<size_t>(y)]; k < ty.First[static_cast<size_t>(y) + 1]; ++k) {
            const float* in = &rows[static_cast<size_t>(ty.Source[static_cast<size_t>(k)] - rowLo) * w3];
            const float w = ty.Weight[static_cast<size_t>(k)];
            for (size_t i = 0; i < w3; ++i) line[i] += w * in[i];
        }
        for (int x = 0; x < width; ++x) {
            auto c = [&](size_t i) {
                return static_cast<uint32_t>(std::clamp(std::lround(line[static_cast<size_t>(x) * 3 + i]), 0L, 255L));
            };
            // The result is opaque throughout: the source's alpha is not read.
            out.At(x, y) = Pack(255, c(0), c(1), c(2));
        }
    }
    return out;
}

}  // namespace

Result<FitPlan> PlanFit(int width, int height) {
    FitPlan plan;
    plan.SourceWidth = width;
    plan.SourceHeight = height;
    if (width <= 0 || height <= 0) return Failure{"the photo is empty"};
    // The larger ratio fills the target on both axes and leaves the excess on one to be cropped.
    // For a 100 x 200 target, a 300 x 400 photo gives 1/3 and 0.5; 0.5 uses 200 x 400 of it, so
    // CropX is 50 and CropY 0.
    plan.Scale = std::max(static_cast<double>(kPictureWidth) / width, static_cast<double>(kPictureHeight) / height);
    // The small allowance keeps rounding from refusing a photo exactly at the limit.
    if (plan.Scale > kMaxUpscale + 1e-9) {
        return Failure{"the photo is " + std::to_string(width) + "x" + std::to_string(height) +
                       ", too small for a level: it needs at least " +
                       std::to_string(static_cast<int>(kPictureWidth / kMaxUpscale)) + "x" +
                       std::to_string(static_cast<int>(kPictureHeight / kMaxUpscale)) + " (" +
                       std::to_string(kPictureWidth) + "x" + std::to_string(kPictureHeight) + " to stay sharp)"};
    }
    plan.CropX = (width - kPictureWidth / plan.Scale) / 2;
    plan.CropY = (height - kPictureHeight / plan.Scale) / 2;
    return plan;
}

Raster FitPicture(const Raster& photo, const FitPlan& plan) {
    return Resample(photo, kPictureWidth, kPictureHeight, plan.CropX, plan.CropY, plan.Scale, plan.Scale);
}

// Each axis has its own scale, so proportions may change, and one axis can be averaged while the
// other is interpolated.
Raster Resize(const Raster& picture, int width, int height) {
    return Resample(picture, width, height, 0, 0, static_cast<double>(width) / picture.Width,
                    static_cast<double>(height) / picture.Height);
}

// The scale is target pixels per source pixel: a width of 100 at scale 0.5 reads 200 source
// columns from x0.
Raster ResampleRegion(const Raster& picture, int width, int height, double x0, double y0, double scale) {
    return Resample(picture, width, height, x0, y0, scale, scale);
}

// The rectangle must lie inside the picture, since nothing is clamped here; pixels keep their
// alpha.
Raster CropPicture(const Raster& picture, int x, int y, int w, int h) {
    Raster out(w, h);
    for (int r = 0; r < h; ++r) {
        const auto* from =
            &picture.Px[static_cast<size_t>(y + r) * static_cast<size_t>(picture.Width) + static_cast<size_t>(x)];
        std::copy(from, from + w, &out.Px[static_cast<size_t>(r) * static_cast<size_t>(w)]);
    }
    return out;
}

}  // namespace tandrel::levels
