/*
 * Turns a photo and its edited copy into a level's picture and differences, and draws the numbered
 * preview. MakePhotoLevel lines the pair up, cuts both to their common part, lets PlaceWindow
 * choose what the view shows, fits both pictures and then finds the differences; a step that fails
 * ends it with a Failure. The window is placed in pixels of the cut photo, and PhotoOrigin leads
 * back to the original's coordinates for messages. DrawPreview is independent of these steps and
 * needs only a picture and its zones.
 */
#include "photo_level.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "scene.h"

namespace tandrel::levels {
namespace {

std::string Fixed(double v, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, v);
    return text;
}

// Seven-segment digits, so the preview needs no font: segments a-g of each digit.
constexpr int kSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};

// Adds the strokes of all digits to one path and strokes it once, with the colour, width and caps
// the caller has set. The number must not be negative: a minus sign would index outside kSegments.
void DrawNumber(cairo_t* cr, double x, double y, double h, int number) {
    const std::string digits = std::to_string(number);
    const double w = h * 0.5;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A digit is h / 2 wide and the next starts 0.75 h further on, so at h = 22 the step is
        // 16.5. DrawPreview sizes the box behind the number with the same 0.75.
        const double ox = x + static_cast<double>(i) * (w + h * 0.25);
        const int s = kSegments[digits[i] - '0'];
        const double half = h / 2;
        // Row k is the stroke drawn when bit k is set: top, upper right, lower right, bottom,
        // lower left, upper left, middle. The order must stay in step with the bits of kSegments.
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

namespace {

std::string SizeText(int w, int h) { return std::to_string(w) + "x" + std::to_string(h); }

// The view's window on the (cut) photo `a`: fit's crop set as the designer or the changes ask.
// The changes the window leaves out are named in `outside`.
Result<void> PlaceWindow(const Raster& detectA, const Raster& b, const CropChoice& crop, PhotoOrigin origin,
                         const DetectOptions& options, FitPlan& fit, std::string& how,
                         std::vector<std::string>& outside) {
    // The window's size in photo pixels: at a scale of 0.5 it is twice the view's size each way.
    // The room is how far it can slide along each axis, held at zero where rounding would make it
    // slightly negative.
    const double winW = kPictureWidth / fit.Scale, winH = kPictureHeight / fit.Scale;
    const double roomX = std::max(0.0, detectA.Width - winW), roomY = std::max(0.0, detectA.Height - winH);
    // Centre and MostChanges leave the crop as it was passed in; Top and Bottom set both axes, so
    // whichever axis has room moves to its edge.
    switch (crop.How) {
        case CropChoice::Kind::Centre:
            how = "the middle, as --crop centre asks";
            break;
        case CropChoice::Kind::Top:
            fit.CropX = 0;
            fit.CropY = 0;
            how = "the top (or left) edge, as --crop top asks";
            break;
        case CropChoice::Kind::Bottom:
            fit.CropX = roomX;
            fit.CropY = roomY;
            how = "the bottom (or right) edge, as --crop bottom asks";
            break;
        case CropChoice::Kind::At: {
            // The point is given on the original photo, while the crop counts from the cut one:
            // with an origin of 10, a crop at 15 becomes 5.
            const double x = crop.X - origin.X, y = crop.Y - origin.Y;
            if (x < 0 || y < 0 || x > roomX + 0.5 || y > roomY + 0.5) {
                return Failure{
                    "--crop " + std::to_string(crop.X) + "," + std::to_string(crop.Y) + " puts the view's window (" +
                    SizeText(static_cast<int>(std::lround(winW)), static_cast<int>(std::lround(winH))) +
                    " photo pixels) outside the photo: its top-left corner goes from (" + std::to_string(origin.X) +
                    ", " + std::to_string(origin.Y) + ") to (" + std::to_string(origin.X + static_cast<int>(roomX)) +
                    ", " + std::to_string(origin.Y + static_cast<int>(roomY)) + ")"};
            }
            // The test above lets a point pass by up to half a pixel, and this brings it back:
            // with a room of 99.6, a point at 100 is accepted and becomes 99.6.
            fit.CropX = std::min(x, roomX);
            fit.CropY = std::min(y, roomY);
            how = "the point --crop names";
            break;
        }
        case CropChoice::Kind::MostChanges:
            how = "the middle";
            break;
    }
    // The window covers the whole photo: nothing to choose, nothing left out by it.
    if (roomX <= 0.5 && roomY <= 0.5) return {};
    const std::vector<PhotoChange> changes = FindPhotoChanges(detectA, b, fit.Scale, options);
    // A change is in the view when its zone keeps off the picture's edge, with room for the
    // soft edge that comes along with it.
    const double margin = (kZoneEdgeMargin + kMinZoneMargin + 14) / fit.Scale;
    // X1 and Y1 are the last changed pixels themselves, so the change ends one further on.
    auto inside = [&](const PhotoChange& c, double x, double y) {
        return c.X0 - margin >= x && c.Y0 - margin >= y && c.X1 + 1 + margin <= x + winW &&
               c.Y1 + 1 + margin <= y + winH;
    };
    if (crop.How == CropChoice::Kind::MostChanges && (roomX > 0.5 || roomY > 0.5)) {
        // Along the axis with room: every position that brings a change's edge to the window's.
        const bool alongX = roomX >= roomY;
        const double room = alongX ? roomX : roomY;
        const double middle = room / 2;
        std::vector<double> tried{middle};
        // A change is in view over one stretch of positions, so the best count is reached at an
        // end of some stretch, and trying those ends is enough. With a window of 1000, a room of
        // 200 and a margin of 20, a change from 1050 to 1079 gives 1030, clamped to 200, and 1080
        // + 20 - 1000 = 100: it is in view from 100 to 200.
        for (const PhotoChange& c : changes) {
            const double lo = alongX ? c.X0 : c.Y0, hi = (alongX ? c.X1 : c.Y1) + 1.0;
            tried.push_back(std::clamp(lo - margin, 0.0, room));
            tried.push_back(std::clamp(hi + margin - (alongX ? winW : winH), 0.0, room));
        }
        double best = middle;
        // Starting below zero lets the first candidate, the middle, win even when it shows no
        // change at all.
        int bestCount = -1;
        int64_t bestChanged = -1;
        for (const double at : tried) {
            int count = 0;
            int64_t changed = 0;
            for (const PhotoChange& c : changes) {
                if (inside(c, alongX ? at : fit.CropX, alongX ? fit.CropY : at)) {
                    ++count;
                    changed += c.Changed;
                }
            }
            // More changes win, then more changed pixels, then the position nearer the middle, so
            // the window does not leave the middle without a gain.
            const bool better =
                count > bestCount || (count == bestCount && changed > bestChanged) ||
                (count == bestCount && changed == bestChanged && std::fabs(at - middle) < std::fabs(best - middle));
            if (better) {
                best = at;
                bestCount = count;
                bestChanged = changed;
            }
        }
        (alongX ? fit.CropX : fit.CropY) = best;
        if (std::fabs(best - middle) > 0.5) how = "where it keeps the most changes";
    }
    // Done for each way of cropping, so a designer who fixed the window also learns what it loses.
    // Positions are given on the original photo.
    for (const PhotoChange& c : changes) {
        if (!inside(c, fit.CropX, fit.CropY)) {
            outside.push_back("at (" + std::to_string(c.X0 + origin.X) + ", " + std::to_string(c.Y0 + origin.Y) +
                              "), " + SizeText(c.X1 - c.X0 + 1, c.Y1 - c.Y0 + 1));
        }
    }
    return {};
}

// The plus in the format prints the sign of positive shifts too.
std::string Shift(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%+.2f", v);
    return text;
}

}  // namespace

Result<PhotoLevel> MakePhotoLevel(const Raster& original, const Raster& edited, const DetectOptions& asked,
                                  const CropChoice& crop) {
    // A photo that cannot be fitted is refused here, before the alignment is done. This plan is
    // dropped: cutting to the common part can change the size, so the fit is planned again below.
    if (Result<FitPlan> early = PlanFit(original.Width, original.Height); !early) return Failure{early.error()};
    Result<Alignment> aligned = AlignPictures(original, edited);
    if (!aligned) return Failure{aligned.error()};
    PhotoLevel level;
    level.Aligned = *aligned;
    const Alignment& al = level.Aligned;
    const Raster a = CropPicture(original, al.CommonX, al.CommonY, al.CommonW, al.CommonH);
    const Raster b = CopyOnOriginal(edited, al);
    if (al.Moved(original, edited)) {
        level.Notes.push_back("aligned: the edited picture (" + SizeText(edited.Width, edited.Height) +
                              ") is scaled by " + Fixed(al.Scale, 4) + " and lies at (" + Shift(al.ShiftX) + ", " +
                              Shift(al.ShiftY) + ") on the original (" + SizeText(original.Width, original.Height) +
                              "); both cut to their common " + SizeText(al.CommonW, al.CommonH) + " at (" +
                              std::to_string(al.CommonX) + ", " + std::to_string(al.CommonY) + ")" +
                              (al.WholePixels ? "" : ", the copy resampled onto the original's pixels"));
    } else {
        level.Notes.push_back("aligned: the pictures line up as they are (scale 1, shift (0, 0))");
    }
    Result<FitPlan> fit = PlanFit(a.Width, a.Height);
    if (!fit) return Failure{fit.error()};
    level.Fit = *fit;
    // A resampled copy is softer than the original: the original is compared as the copy's
    // pixels show it, taken through the same resampling both ways, so that its fine detail (and
    // the grid's phase) is not taken for changes.
    Raster softA;
    if (!al.WholePixels) {
        const Raster onCopy = ResampleRegion(original, edited.Width, edited.Height, al.ShiftX, al.ShiftY, al.Scale);
        softA = CopyOnOriginal(onCopy, al);
    }
    // Only the comparison uses the softened photo; the level's picture is fitted from the sharp
    // `a`. softA has to live as long as this reference.
    const Raster& detectA = softA.Empty() ? a : softA;
    // A pixel of a smaller copy is more than one of the original's: so is its tolerance, and its
    // JPEG's ringing at hard edges, blown up with it, moves pixels further.
    DetectOptions options = asked;
    if (al.Scale < 1) {
        // At a scale of 0.5 the tolerance becomes at least 2. The 0.05 keeps a copy only slightly
        // smaller from raising it: 0.97 gives 1.03 - 0.05, which rounds up to 1.
        options.Tolerance = std::max(asked.Tolerance, static_cast<int>(std::ceil(1 / al.Scale - 0.05)));
        // At a scale of 0.5 the least change grows by a factor of 1.41, from 20 to 28 for example,
        // and stops at 255.
        options.MinChange = std::min(255, static_cast<int>(std::lround(asked.MinChange / std::sqrt(al.Scale))));
    }
    const PhotoOrigin origin{al.CommonX, al.CommonY};
    std::string how;
    std::vector<std::string> outside;
    // Sets the crop in level.Fit, which the texts and both FitPicture calls below read, so it has
    // to come before them.
    if (Result<void> placed = PlaceWindow(detectA, b, crop, origin, options, level.Fit, how, outside); !placed)
        return Failure{placed.error()};
    std::string fitted = "fitted: " + SizeText(a.Width, a.Height) + " scaled by " + Fixed(level.Fit.Scale, 3) + " to " +
                         SizeText(kPictureWidth, kPictureHeight);
    // The total cut off along each axis. The far side is reported as this total less the near
    // side, so the two add up despite rounding: 101 in all with 50 on the left leaves 51 on the
    // right.
    const int cutX = static_cast<int>(std::lround(a.Width - kPictureWidth / level.Fit.Scale));
    const int cutY = static_cast<int>(std::lround(a.Height - kPictureHeight / level.Fit.Scale));
    const int atX = static_cast<int>(std::lround(level.Fit.CropX)),
              atY = static_cast<int>(std::lround(level.Fit.CropY));
    if (cutX > 0 || cutY > 0) {
        fitted += ", cropped to the view's shape at " + how + ": " +
                  (cutX > 0 ? std::to_string(atX) + " photo pixels cut off on the left, " + std::to_string(cutX - atX) +
                                  " on the right"
                            : std::to_string(atY) + " photo pixels cut off at the top, " + std::to_string(cutY - atY) +
                                  " at the bottom");
    }
    level.Notes.push_back(fitted);
    if (!outside.empty()) {
        std::string line = std::to_string(outside.size()) + " change" + (outside.size() == 1 ? "" : "s") +
                           " of the photo fall outside the view (--crop moves it): ";
        for (size_t i = 0; i < outside.size(); ++i) line += (i == 0 ? "" : "; ") + outside[i];
        level.Notes.push_back(line);
    }
    // The small allowance keeps a rounding error in a scale of 1 from raising the warning.
    if (level.Fit.Scale > 1.0 + 1e-9) {
        level.Warnings.push_back("the photo is " + SizeText(a.Width, a.Height) + ", smaller than the view's " +
                                 SizeText(kPictureWidth, kPictureHeight) + ": scaled up by " +
                                 Fixed(level.Fit.Scale, 2) + ", it will look soft");
    }
    level.A = FitPicture(a, level.Fit);
    // The copy goes through the same fit and crop as picture A, so the two stay aligned pixel for
    // pixel.
    const Raster fittedB = FitPicture(b, level.Fit);
    level.Found = FindPhotoDifferences(detectA, b, level.A, fittedB, level.Fit, options, origin);
    // The share is known only once the search has run. The sizes join the message only when the
    // two pictures differ in size.
    if (level.Found.DifferingShare > kMaxDifferingShare) {
        const std::string sizes = edited.Width == original.Width && edited.Height == original.Height
                                      ? ""
                                      : "the edited picture is " + SizeText(edited.Width, edited.Height) +
                                            ", the original " + SizeText(original.Width, original.Height) +
                                            ", lined up at a scale of " + Fixed(al.Scale, 3) + ": ";
        return Failure{sizes + "the pictures differ almost everywhere (" +
                       std::to_string(static_cast<int>(std::lround(level.Found.DifferingShare * 100))) +
                       " % of the picture): not an edited copy, or misaligned"};
    }
    level.Notes.push_back("noise: a pixel moves by " + Fixed(level.Found.Noise, 0) +
                          " of 255 in the middle; a change counts from " + std::to_string(level.Found.Threshold) +
                          ", unless the original matches it a pixel away");
    return level;
}

Raster DrawPreview(const Raster& a, const std::vector<Zone>& zones, const std::vector<Zone>& faint) {
    Raster out = a;
    // cairo reads the top byte as alpha, so it is set to full to make the preview opaque whatever
    // the input holds there.
    for (uint32_t& p : out.Px) p |= 0xFF000000u;
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(out.Px.data()), CAIRO_FORMAT_ARGB32, out.Width, out.Height, out.Width * 4);
    cairo_t* cr = cairo_create(surface);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Kept zones in yellow; what the colour-blind rule dropped in magenta, dashed, numbered as
    // the report's "faint N" lines.
    struct Look {
        const std::vector<Zone>* Zones;
        double R, G, B;
        bool Dashed;
    };
    for (const Look& look : {Look{&zones, 1.0, 0.85, 0.1, false}, Look{&faint, 1.0, 0.2, 0.9, true}}) {
        for (size_t i = 0; i < look.Zones->size(); ++i) {
            const Zone& z = (*look.Zones)[i];
            // A dark edge under a bright one shows on light and dark photos alike.
            for (int pass = 0; pass < 2; ++pass) {
                cairo_set_line_width(cr, pass == 0 ? 6 : 3);
                if (pass == 0)
                    cairo_set_source_rgb(cr, 0.05, 0.05, 0.1);
                else
                    cairo_set_source_rgb(cr, look.R, look.G, look.B);
                const double dash[] = {12.0, 8.0};
                // A dash count of 0 means a solid line. Only the bright pass is dashed, so the
                // dark line shows in its gaps. Round caps add 1.5 at each end of a dash, so 12 on
                // and 8 off looks like 15 on and 5 off.
                cairo_set_dash(cr, dash, look.Dashed && pass == 1 ? 2 : 0, 0);
                // The line runs 2 pixels inside the zone, so the dark stroke, 6 wide, covers from
                // 1 pixel outside the zone's edge to 5 inside.
                cairo_rectangle(cr, z.X + 2, z.Y + 2, z.W - 4, z.H - 4);
                cairo_stroke(cr);
            }
            // Without this the digits of a dashed zone would be broken up too.
            cairo_set_dash(cr, nullptr, 0, 0);
            const std::string digits = std::to_string(i + 1);
            const double h = 22;
            // One digit makes the box 24.5 wide, two make it 41.
            const double boxW = static_cast<double>(digits.size()) * h * 0.75 + 8;
            cairo_set_source_rgb(cr, 0.05, 0.05, 0.1);
            cairo_rectangle(cr, z.X + 4, z.Y + 4, boxW, h + 10);
            cairo_fill(cr);
            cairo_set_source_rgb(cr, look.R, look.G, look.B);
            cairo_set_line_width(cr, 3);
            DrawNumber(cr, z.X + 9, z.Y + 9, h, static_cast<int>(i + 1));
        }
    }
    // The context goes first, then the flush brings its drawing into out.Px before the picture is
    // returned.
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
    return out;
}

}  // namespace tandrel::levels
