/*
 * Runs a photo and its edited copy through a fixed chain: line the two up, cut both to the part
 * they share, plan the fit to the view, resample, and search for differences. A stage that fails
 * ends the chain with its own message, so a half-made level is not returned. The search gets the
 * cut pictures as well as the fitted ones, and also the origin of the common part within the
 * original. Drawing the preview is a separate step that works on a copy of a finished picture.
 */
#include "photo_level.h"

#include <cairo.h>

#include <cmath>
#include <cstdio>

#include "scene.h"

namespace tandrel::levels {
namespace {

// The text is cut at the buffer's 31 characters rather than overrunning it. Fixed(1.23456, 3)
// gives "1.235".
std::string Fixed(double v, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, v);
    return text;
}

// Zero gets no sign: 12 becomes "+12", 0 stays "0", and to_string supplies the minus itself.
std::string Signed(int v) { return (v > 0 ? "+" : "") + std::to_string(v); }

// Seven-segment digits, so the preview needs no font: segments a-g of each digit.
constexpr int kSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};

// Collects the lit segments of all digits in one path and strokes it once, so the caller must have
// set colour, line width and cap. The number must not be negative, because a minus sign has no
// entry in kSegments.
void DrawNumber(cairo_t* cr, double x, double y, double h, int number) {
    const std::string digits = std::to_string(number);
    const double w = h * 0.5;
    for (size_t i = 0; i < digits.size(); ++i) {
        // One digit is half as wide as high, with a gap of a quarter of the height: h = 22 gives a
        // width of 11 and a step of 16.5.
        const double ox = x + static_cast<double>(i) * (w + h * 0.25);
        const int s = kSegments[digits[i] - '0'];
        const double half = h / 2;
        // Row k is the line for bit k of the mask, so the rows must keep the order of the bits.
        const double seg[7][4] = {{0, 0, w, 0},    {w, 0, w, half}, {w, half, w, h},   {0, h, w, h},
                                  {0, half, 0, h}, {0, 0, 0, half}, {0, half, w, half}};
        for (int k = 0; k < 7; ++k) {
            if ((s & (1 << k)) == 0) continue;
            cairo_move_to(cr, ox + seg[k][0], y + seg[k][1]);
            cairo_line_to(cr, ox + seg[k][2], y + seg[k][3]);
        }
    }
    cairo_stroke(cr);
}

}  // namespace

Result<PhotoLevel> MakePhotoLevel(const Raster& original, const Raster& edited, const DetectOptions& options) {
    // The uncut original is tried first, so a photo that cannot be fitted fails before the
    // alignment is run.
    if (Result<FitPlan> early = PlanFit(original.Width, original.Height); !early) return Failure{early.error()};
    Result<Alignment> aligned = AlignPictures(original, edited);
    if (!aligned) return Failure{aligned.error()};
    PhotoLevel level;
    level.Aligned = *aligned;
    const Alignment& al = level.Aligned;
    const Raster a = CropPicture(original, al.CommonX, al.CommonY, al.CommonW, al.CommonH);
    // The common rectangle is given in the original's coordinates. The edited picture's corner
    // lies at (X, Y) there, so that is subtracted: with X = -5 and CommonX = 0 the cut starts at
    // its column 5.
    const Raster b = CropPicture(edited, al.CommonX - al.X, al.CommonY - al.Y, al.CommonW, al.CommonH);
    if (al.Moved(original, edited)) {
        level.Notes.push_back("aligned: the edited picture (" + std::to_string(edited.Width) + "x" +
                              std::to_string(edited.Height) + ") lies at (" + Signed(al.X) + ", " + Signed(al.Y) +
                              ") on the original (" + std::to_string(original.Width) + "x" +
                              std::to_string(original.Height) + "); both cut to their common " +
                              std::to_string(al.CommonW) + "x" + std::to_string(al.CommonH) + " at (" +
                              std::to_string(al.CommonX) + ", " + std::to_string(al.CommonY) + ")");
    } else {
        level.Notes.push_back("aligned: the pictures line up as they are");
    }
    // Planned again because the cut may have made the picture smaller or changed its proportions;
    // this plan is the one that is kept.
    Result<FitPlan> fit = PlanFit(a.Width, a.Height);
    if (!fit) return Failure{fit.error()};
    level.Fit = *fit;
    std::string fitted = "fitted: " + std::to_string(a.Width) + "x" + std::to_string(a.Height) + " scaled by " +
                         Fixed(level.Fit.Scale, 3) + " to " + std::to_string(kPictureWidth) + "x" +
                         std::to_string(kPictureHeight);
    // Rounded for the report only; the plan keeps its fractions.
    const int cutX = static_cast<int>(std::lround(level.Fit.CropX));
    const int cutY = static_cast<int>(std::lround(level.Fit.CropY));
    if (cutX > 0) fitted += ", centre-cropped: " + std::to_string(cutX) + " photo pixels cut off left and right";
    if (cutY > 0) fitted += ", centre-cropped: " + std::to_string(cutY) + " photo pixels cut off top and bottom";
    level.Notes.push_back(fitted);
    // The small tolerance keeps a scale of 1 with a rounding error from raising the warning.
    if (level.Fit.Scale > 1.0 + 1e-9) {
        level.Warnings.push_back("the photo is " + std::to_string(a.Width) + "x" + std::to_string(a.Height) +
                                 ", smaller than the view's " + std::to_string(kPictureWidth) + "x" +
                                 std::to_string(kPictureHeight) + ": scaled up by " + Fixed(level.Fit.Scale, 2) +
                                 ", it will look soft");
    }
    level.A = FitPicture(a, level.Fit);
    // The edited copy goes through the same plan as picture A so that the two stay comparable. It
    // serves the search only and is not stored in the level.
    const Raster fittedB = FitPicture(b, level.Fit);
    level.Found = FindPhotoDifferences(a, b, level.A, fittedB, level.Fit, options, {al.CommonX, al.CommonY});
    // This can be tested only now, as the share comes out of the search. A share of exactly the
    // limit still passes.
    if (level.Found.DifferingShare > kMaxDifferingShare) {
        return Failure{"the pictures differ almost everywhere (" +
                       std::to_string(static_cast<int>(std::lround(level.Found.DifferingShare * 100))) +
                       " % of the picture): not an edited copy, or misaligned"};
    }
    level.Notes.push_back("noise: a pixel moves by " + Fixed(level.Found.Noise, 0) +
                          " of 255 in the middle; a change counts from " + std::to_string(level.Found.Threshold));
    return level;
}

Raster DrawPreview(const Raster& a, const std::vector<Zone>& zones) {
    Raster out = a;
    // Cairo's ARGB32 expects premultiplied colours while a Raster holds straight ones. The two
    // agree for opaque pixels, so alpha is forced to 255 before cairo draws.
    for (uint32_t& p : out.Px) p |= 0xFF000000u;
    // Cairo paints straight into the vector, which must not be resized until the surface is gone.
    // Rows have no padding, hence a stride of four bytes per pixel.
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(out.Px.data()), CAIRO_FORMAT_ARGB32, out.Width, out.Height, out.Width * 4);
    cairo_t* cr = cairo_create(surface);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (size_t i = 0; i < zones.size(); ++i) {
        const Zone& z = zones[i];
        // A dark edge under a bright one shows on light and dark photos alike.
        for (int pass = 0; pass < 2; ++pass) {
            // The 3 pixel line over the 6 pixel one leaves 1.5 pixels of dark edge on either side.
            cairo_set_line_width(cr, pass == 0 ? 6 : 3);
            if (pass == 0)
                cairo_set_source_rgb(cr, 0.05, 0.05, 0.1);
            else
                cairo_set_source_rgb(cr, 1.0, 0.85, 0.1);
            cairo_rectangle(cr, z.X + 2, z.Y + 2, z.W - 4, z.H - 4);
            cairo_stroke(cr);
        }
        const std::string digits = std::to_string(i + 1);
        const double h = 22;
        // Each digit takes 0.75 of the height, matching the step in DrawNumber, plus 8 for the
        // margins: "12" gives 33 + 8 = 41.
        const double boxW = static_cast<double>(digits.size()) * h * 0.75 + 8;
        cairo_set_source_rgb(cr, 0.05, 0.05, 0.1);
        cairo_rectangle(cr, z.X + 4, z.Y + 4, boxW, h + 10);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 1.0, 0.85, 0.1);
        cairo_set_line_width(cr, 3);
        DrawNumber(cr, z.X + 9, z.Y + 9, h, static_cast<int>(i + 1));
    }
    cairo_destroy(cr);
    // The flush completes pending drawing, so the pixels are final before the picture is returned.
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
    return out;
}

}  // namespace tandrel::levels
