// A level from a photo pair as a designer brings it: re-saved as JPEG, shifted, cut by hand,
// larger or smaller than the view; and the pairs that are no edited copy at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <optional>

#include "codecs.h"
#include "fitting.h"
#include "levels_test_support.h"
#include "paint.h"
#include "photo_level.h"
#include "plan.h"

namespace tandrel::levels {
namespace {

using testing::FillRect;
using Rect = std::array<int, 4>;  // x0, y0, x1, y1 (exclusive) on the view-sized scene

// A busy painted scene, as the photo of the pairs below (painted once: it takes a while).
const Raster& Scene(int level) {
    static std::optional<Raster> scenes[2];
    // There are two slots: one for level 7 and one for whatever other level is asked for first.
    // The tests use 7 and 8 only; a third number would get the picture already in the second slot,
    // so it needs a slot of its own.
    std::optional<Raster>& s = scenes[level == 7 ? 0 : 1];
    if (!s) s = PaintScene(PlanScene(level));
    return *s;
}

Raster Rotated180(const Raster& r) {
    Raster out(r.Width, r.Height);
    for (int y = 0; y < r.Height; ++y) {
        for (int x = 0; x < r.Width; ++x) out.At(x, y) = r.At(r.Width - 1 - x, r.Height - 1 - y);
    }
    return out;
}
// Only left and right change places; the rows stay where they are, unlike in the half turn above,
// which swaps both.
Raster Mirrored(const Raster& r) {
    Raster out(r.Width, r.Height);
    for (int y = 0; y < r.Height; ++y) {
        for (int x = 0; x < r.Width; ++x) out.At(x, y) = r.At(r.Width - 1 - x, y);
    }
    return out;
}
// Encodes and decodes again, so the returned pixels carry the losses a designer's re-saved file
// would have.
Raster Jpeg(const Raster& r, int quality) { return DecodePicture(EncodeJpeg(r, quality)).value(); }

enum class Copy { Edited, Rotated, Mirrored, Unrelated };

// The edits are given on the 1024x768 scene, before any resizing, while the cuts count pixels of
// the resized pictures. A case that sets Refusal must fail with that text, and its Zones is then
// not looked at.
struct PairCase {
    const char* Name;
    std::vector<Rect> Edits;  // dark squares painted on the copy
    double Factor = 1;        // both pictures resized by this much...
    int Quality = 0;          // ...saved as JPEG at this quality (0: not at all)
    Rect OriginalCut{};       // pixels cut off the original: left, top, right, bottom
    Rect EditedCut{};         // and off the copy
    Copy Kind = Copy::Edited;
    size_t Zones = 0;               // differences expected, one around each edit...
    const char* Refusal = nullptr;  // ...or the refusal
};

struct MadePair {
    Raster Original, Edited;
};
// The order of the steps matters. Edits are painted while scene coordinates still hold, then the
// copy is turned, both pictures are resized, and each is cut. JPEG comes last, so pictures cut
// differently have their compression blocks starting at different points of the scene, as with
// files saved separately.
MadePair MakePair(const PairCase& c) {
    Raster b = Scene(7);
    for (const Rect& e : c.Edits) FillRect(b, e[0], e[1], e[2], e[3], 0xFF101820u);
    if (c.Kind == Copy::Rotated) b = Rotated180(b);
    if (c.Kind == Copy::Mirrored) b = Mirrored(b);
    // This replaces the painted copy altogether, so edits given for such a case would have no
    // effect.
    if (c.Kind == Copy::Unrelated) b = Scene(8);
    Raster a = Scene(7);
    // Both pictures get the same new size, so resizing alone brings no offset between them. At 1.5
    // that is 1536x1152.
    if (c.Factor != 1) {
        const int w = static_cast<int>(a.Width * c.Factor), h = static_cast<int>(a.Height * c.Factor);
        a = Resize(a, w, h);
        b = Resize(b, w, h);
    }
    // Here a Rect holds four margins and not two corners. For {20, 11, 7, 16} the crop starts at
    // (20, 11) and keeps 1024 - 27 = 997 by 768 - 27 = 741 pixels.
    auto cut = [](const Raster& r, const Rect& k) {
        return CropPicture(r, k[0], k[1], r.Width - k[0] - k[2], r.Height - k[1] - k[3]);
    };
    MadePair p{cut(a, c.OriginalCut), cut(b, c.EditedCut)};
    if (c.Quality > 0) {
        p.Original = Jpeg(p.Original, c.Quality);
        p.Edited = Jpeg(p.Edited, c.Quality);
    }
    return p;
}

TEST(PhotoLevel, FindsEachEditOnceWhateverWasDoneToThePair) {
    const std::vector<Rect> three{{100, 100, 150, 140}, {600, 500, 640, 560}, {820, 120, 880, 170}};
    // A shift is made by cutting opposite sides. With {3, 2, 0, 0} off the original and {0, 0, 3,
    // 2} off the copy, both come out at 1021x766 pixels, but the same thing lies 3 pixels further
    // right and 2 further down in the copy. The pictures' sizes therefore give no hint of the
    // shift.
    const PairCase cases[] = {
        {"exact copy", three, 1, 0, {}, {}, Copy::Edited, 3},
        {"both re-saved as JPEG at quality 60", three, 1, 60, {}, {}, Copy::Edited, 3},
        {"the copy shifted by 3 and 2 pixels", three, 1, 85, {3, 2, 0, 0}, {0, 0, 3, 2}, Copy::Edited, 3},
        {"the copy cut by hand on every side", three, 1, 80, {}, {20, 11, 7, 16}, Copy::Edited, 3},
        {"the original cut, the copy whole", three, 1, 80, {14, 0, 0, 9}, {}, Copy::Edited, 3},
        {"shifted by the most allowed", three, 1, 0, {16, 16, 0, 0}, {0, 0, 16, 16}, Copy::Edited, 3},
        {"both 1.5 times the view, cut apart", three, 1.5, 75, {2, 5, 0, 0}, {0, 0, 12, 4}, Copy::Edited, 3},
        {"both smaller than the view", three, 0.75, 0, {}, {}, Copy::Edited, 3},
        {"two edits 60 pixels apart stay two",
         {{300, 300, 340, 340}, {400, 300, 440, 340}},
         1,
         0,
         {},
         {},
         Copy::Edited,
         2},
        {"a copy turned upside down", three, 1, 0, {}, {}, Copy::Rotated, 0, "the pictures differ almost everywhere ("},
        {"a mirrored copy", three, 1, 0, {}, {}, Copy::Mirrored, 0, "the pictures differ almost everywhere ("},
        {"shifted by 30 pixels, more than is looked for",
         three,
         1,
         0,
         {30, 0, 0, 0},
         {0, 0, 30, 0},
         Copy::Edited,
         0,
         "the pictures differ almost everywhere ("},
        {"another photo", {}, 1, 85, {}, {}, Copy::Unrelated, 0, "the pictures differ almost everywhere ("},
    };
    for (const PairCase& c : cases) {
        const MadePair p = MakePair(c);
        const Result<PhotoLevel> level = MakePhotoLevel(p.Original, p.Edited, {});
        if (c.Refusal != nullptr) {
            ASSERT_FALSE(level) << c.Name;
            EXPECT_NE(level.error().find(c.Refusal), std::string::npos) << c.Name << ": " << level.error();
            // The share of the picture that stands before this text varies from case to case, so
            // only the words around it are checked.
            EXPECT_NE(level.error().find("% of the picture): not an edited copy, or misaligned"), std::string::npos)
                << c.Name << ": " << level.error();
            continue;
        }
        ASSERT_TRUE(level) << c.Name << ": " << level.error();
        EXPECT_EQ(level->A.Width, 1024) << c.Name;
        EXPECT_EQ(level->A.Height, 768) << c.Name;
        const std::vector<Zone>& zones = level->Found.Zones;
        ASSERT_EQ(zones.size(), c.Zones) << c.Name;
        // Each edit, carried onto the fitted picture, lies inside a zone of its own.
        for (size_t i = 0; i < c.Edits.size(); ++i) {
            const Rect& e = c.Edits[i];
            // Follows an x coordinate the way the picture went: scaled by Factor, less what was
            // cut off the original, less CommonX, then through the fit onto the 1024x768 picture.
            // In the case cut by {2, 5, 0, 0} at 1.5, an edit starting at 100 is at 150 after
            // resizing and at 148 after the cut.
            auto px = [&](int v) {
                return level->Fit.ToPictureX(v * c.Factor - c.OriginalCut[0] - level->Aligned.CommonX);
            };
            auto py = [&](int v) {
                return level->Fit.ToPictureY(v * c.Factor - c.OriginalCut[1] - level->Aligned.CommonY);
            };
            const double x0 = px(e[0]), y0 = py(e[1]), x1 = px(e[2]), y1 = py(e[3]);
            // The pixel of slack on each side takes up rounding in the fit and in the zone's
            // whole-number edges. A count of 0 would mean a missed edit, and 2 would mean zones
            // lying over each other.
            const auto holding = std::count_if(zones.begin(), zones.end(), [&](const Zone& z) {
                return z.X <= x0 + 1 && z.Y <= y0 + 1 && z.X + z.W >= x1 - 1 && z.Y + z.H >= y1 - 1;
            });
            EXPECT_EQ(holding, 1) << c.Name << ": edit " << i + 1 << " at " << x0 << ", " << y0;
        }
        // The level is judged as the player sees it: picture A with the found layer laid over it
        // must stand up as picture B.
        const Raster shown = Composite(level->A, level->Found.Layer);
        const auto problems = ProveLevel(level->A, level->Found.Layer, zones, &shown);
        EXPECT_TRUE(problems.empty()) << c.Name << ": " << problems.front();
        // The offset found is the one made.
        EXPECT_EQ(level->Aligned.X, c.EditedCut[0] - c.OriginalCut[0]) << c.Name;
        EXPECT_EQ(level->Aligned.Y, c.EditedCut[1] - c.OriginalCut[1]) << c.Name;
    }
}

// Where each edit of the original lies on the level's picture.
Zone OnPicture(const PhotoLevel& level, const Rect& e) {
    // There is no cut or factor to undo here, unlike in the test above, because this helper is
    // given edits in the original's own pixels.
    auto px = [&](double v) { return level.Fit.ToPictureX(v - level.Aligned.CommonX); };
    auto py = [&](double v) { return level.Fit.ToPictureY(v - level.Aligned.CommonY); };
    // Rounding the start down and the end up widens the rectangle to whole pixels, so no part of
    // the edit is lost. An edge at 99.6 becomes 99, and one at 150.2 becomes 151.
    const int x0 = static_cast<int>(std::floor(px(e[0]))), y0 = static_cast<int>(std::floor(py(e[1])));
    return {x0, y0, static_cast<int>(std::ceil(px(e[2]))) - x0, static_cast<int>(std::ceil(py(e[3]))) - y0};
}

TEST(PhotoLevel, LinesUpCopiesShiftedByFractionsOfAPixelOrExportedAtAnotherScale) {
    struct Case {
        const char* Name;
        double Scale;   // copy pixels per original pixel
        double ShiftX;  // where the copy's top-left corner lies on the original
        double ShiftY;
        int Quality;  // the copy saved as JPEG at this quality (0: not at all)
    };
    const Case cases[] = {
        {"half a pixel to the right", 1, 0.5, 0, 0},
        {"a quarter pixel down, three quarters to the left", 1, -0.75, 0.25, 85},
        {"resized by 0.2 %", 1.002, 0, 0, 0},
        {"exported at 1.5 times, cut by 7.3 and 4.6 pixels", 1.5, 7.3, 4.6, 80},
        {"exported at half the size", 0.5, 2.5, 1.25, 90},
        {"exported at 3.2 times, a crop of 2 %", 3.2, 20.4, 15.1, 75},
    };
    const std::vector<Rect> edits{{100, 100, 150, 140}, {600, 500, 640, 560}, {820, 120, 880, 170}};
    const Raster& original = Scene(7);
    // The edits are painted at full size before the copy is resampled, so their edges are blurred
    // and moved by fractions of a pixel just like the rest of the photo.
    Raster edited = original;
    for (const Rect& e : edits) FillRect(edited, e[0], e[1], e[2], e[3], 0xFF101820u);
    for (const Case& c : cases) {
        // The copy: point (x, y) of it shows the edited original's point (ShiftX + x / Scale, ...).
        const int w = static_cast<int>((original.Width - std::max(0.0, c.ShiftX)) * c.Scale) - 1;
        // The copy covers what is left of the original after the shift, less one pixel so that
        // sampling stays inside it. For 1.5 times and a shift of 4.6, (768 - 4.6) * 1.5 is 1145.1,
        // which gives 1144 rows. A negative shift starts outside the original and takes nothing
        // off the size.
        const int h = static_cast<int>((original.Height - std::max(0.0, c.ShiftY)) * c.Scale) - 1;
        Raster copy = ResampleRegion(edited, w, h, c.ShiftX, c.ShiftY, c.Scale);
        if (c.Quality > 0) copy = Jpeg(copy, c.Quality);
        const Result<PhotoLevel> level = MakePhotoLevel(original, copy, {});
        ASSERT_TRUE(level) << c.Name << ": " << level.error();
        EXPECT_NEAR(level->Aligned.ShiftX, c.ShiftX, 0.25) << c.Name;
        EXPECT_NEAR(level->Aligned.ShiftY, c.ShiftY, 0.25) << c.Name;
        // The scale to a quarter of a pixel across the picture.
        EXPECT_NEAR(level->Aligned.Scale, c.Scale, 0.25 * c.Scale / original.Width) << c.Name;
        const std::vector<Zone>& zones = level->Found.Zones;
        EXPECT_EQ(zones.size(), edits.size()) << c.Name;
        for (const Rect& e : edits) {
            const Zone z = OnPicture(*level, e);
            // Overlap is asked for here and not containment, since the edit's place comes from a
            // measured shift and scale and may be off by a fraction of a pixel.
            EXPECT_EQ(std::count_if(zones.begin(), zones.end(), [&](const Zone& o) { return o.Overlaps(z); }), 1)
                << c.Name << ": the edit at " << e[0] << ", " << e[1];
        }
        const Raster shown = Composite(level->A, level->Found.Layer);
        const auto problems = ProveLevel(level->A, level->Found.Layer, zones, &shown);
        EXPECT_TRUE(problems.empty()) << c.Name << ": " << problems.front();
        // The report gives the scale and shift found.
        ASSERT_FALSE(level->Notes.empty());
        // The pairs at scale 1 must carry this note as well, since their shift is not a whole
        // number of pixels.
        EXPECT_NE(level->Notes[0].find("scaled by "), std::string::npos) << level->Notes[0];
    }
}

TEST(PhotoLevel, RefusesPhotosTooSmallOrTooFarApartInSize) {
    const Raster& scene = Scene(7);
    // 500x375 is below the least size both ways. The same picture is then given twice, so size is
    // the only thing that can be wrong with the pair.
    const Raster small = Resize(scene, 500, 375);
    const Result<PhotoLevel> tiny = MakePhotoLevel(small, small, {});
    ASSERT_FALSE(tiny);
    EXPECT_NE(tiny.error().find("the photo is 500x375, too small for a level: it needs at least 512x384"),
              std::string::npos)
        << tiny.error();
    // A copy 6 % narrower is no hand crop.
    const Result<PhotoLevel> narrow = MakePhotoLevel(scene, CropPicture(scene, 0, 0, 962, 768), {});
    ASSERT_FALSE(narrow);
    // 1024 - 962 is 62 pixels, about 6.05 % of the width. The heights agree, so one side being too
    // far off is enough for a refusal.
    EXPECT_NE(narrow.error().find("the edited picture is 962x768, the original 1024x768: more than 5 %"),
              std::string::npos)
        << narrow.error();
}

TEST(PhotoLevel, FitsByCroppingTheMiddleAndWarnsWhenItScalesUp) {
    // A wide photo: its middle fills the view, the sides are cut and reported.
    const Raster wide = Resize(Scene(7), 1600, 900);
    // The copy is painted after the photo was resized, so the edits below are in pixels of the
    // 1600x900 photo.
    Raster edited = wide;
    FillRect(edited, 780, 420, 840, 470, 0xFF101820u);  // in the middle, kept
    FillRect(edited, 10, 400, 60, 450, 0xFF101820u);    // at the left edge, cut off
    const Result<PhotoLevel> level = MakePhotoLevel(wide, edited, {});
    ASSERT_TRUE(level) << level.error();
    // The larger of 1024 / 1600 = 0.64 and 768 / 900 = 0.853 is needed to fill the view both ways.
    // At that scale the window is 1024 * 900 / 768 = 1200 photo pixels wide, which leaves 200 to
    // cut on each side. The edit at 10 to 60 lies wholly in the left strip.
    EXPECT_DOUBLE_EQ(level->Fit.Scale, 768.0 / 900);
    EXPECT_NEAR(level->Fit.CropX, (1600 - 1024 * 900 / 768.0) / 2, 1e-9);
    EXPECT_EQ(level->Found.Zones.size(), 1u);
    ASSERT_EQ(level->Found.Dropped.size(), 1u);
    int x = 0, y = 0;
    const std::string& dropped = level->Found.Dropped[0];
    // The position is given in pixels of the designer's photo, not of the fitted picture, where a
    // change that was cut off has no place. A result of 2 means both numbers were read.
    ASSERT_EQ(std::sscanf(dropped.c_str(), "at (%d, %d) on the photo", &x, &y), 2) << dropped;
    EXPECT_NEAR(x, 10, 1) << dropped;  // where the change starts, give or take the blur
    EXPECT_NEAR(y, 400, 1) << dropped;
    EXPECT_NE(dropped.find("cut off by the crop"), std::string::npos) << dropped;
    // This photo was scaled down, to 0.853 of its size, and that calls for no warning.
    EXPECT_TRUE(level->Warnings.empty());

    // 800x600 has the shape of the view, so nothing is cropped, and 1024 / 800 gives the 1.28 the
    // warning must name.
    const Raster small = Resize(Scene(7), 800, 600);
    Raster smallEdited = small;
    FillRect(smallEdited, 300, 300, 340, 340, 0xFF101820u);
    const Result<PhotoLevel> up = MakePhotoLevel(small, smallEdited, {});
    ASSERT_TRUE(up) << up.error();
    ASSERT_EQ(up->Warnings.size(), 1u);
    EXPECT_NE(up->Warnings[0].find("scaled up by 1.28, it will look soft"), std::string::npos) << up->Warnings[0];
}

bool AnyHas(const std::vector<std::string>& lines, const std::string& text) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

TEST(FindDifferences, ReportsWhatItJoinedAndWhatItDroppedByPosition) {
    constexpr uint32_t kLight = 0xFFF0F0F0u, kInk = 0xFF101820u, kPlate = 0xFF909090u;
    struct Case {
        const char* Name;
        std::function<void(Raster& a, Raster& b)> Paint;
        size_t Zones;
        std::vector<std::array<int, 2>> Inside;  // points that must lie in one zone, the first one
        const char* Merged;                      // a line the report must hold, or nullptr for none at all
        const char* Dropped;
        // Taken from the library's own default, so a case that sets no gap keeps testing the value
        // the tool uses by itself.
        int Gap = DetectOptions{}.Gap;
    };
    const Case cases[] = {
        {"two edits 10 pixels apart are one difference, and the report says so",
         [&](Raster&, Raster& b) {
             FillRect(b, 300, 300, 340, 340, kInk);
             FillRect(b, 350, 300, 390, 340, kInk);
         },
         1,
         {{320, 320}, {370, 320}},
         "2 changes less than 48 pixels apart are one difference",
         nullptr},
        {"two narrow edits 36 pixels apart, gaps closed up to 24 only, are joined as their zones overlap",
         [&](Raster&, Raster& b) {
             // The default gap of 48 would already join edits 36 pixels apart. With this case's 24
             // they stay apart at first, so only the rule about overlapping zones can make them
             // one.
             FillRect(b, 300, 300, 310, 360, kInk);
             FillRect(b, 346, 300, 356, 360, kInk);
         },
         1,
         {{305, 330}, {351, 330}},
         "2 changes whose zones would overlap are one difference",
         nullptr,
         24},
        {"a mirrored patch whose middle (40 pixels) stays the same is not split",
         [&](Raster& a, Raster& b) {
             // The plate is painted on both pictures and the dark end sits left in A and right in
             // B. What differs is therefore 400 to 420 and 460 to 480, with 40 unchanged pixels
             // between them.
             FillRect(a, 400, 300, 480, 360, kPlate);
             FillRect(a, 400, 300, 420, 360, kInk);
             FillRect(b, 400, 300, 480, 360, kPlate);
             FillRect(b, 460, 300, 480, 360, kInk);
         },
         1,
         {{440, 330}, {405, 305}, {475, 355}},
         "at (",
         nullptr},
        {"a change of one pixel is dropped as too small, where it is",
         [&](Raster&, Raster& b) {
             // This plain edit is there to be kept. The loop below reads Zones[0] in every case,
             // so each case must leave at least one zone.
             FillRect(b, 100, 100, 150, 140, kInk);
             b.At(700, 500) = 0xFF000000u;
         },
         1,
         {{125, 120}},
         nullptr,
         "at (700, 500) on picture A, 1x1, 1 changed pixel: too small"},
        {"a small strong change is too small, not too faint",
         [&](Raster&, Raster& b) {
             FillRect(b, 100, 100, 150, 140, kInk);
             // 12x12 makes the 144 changed pixels of the report. The colour is as dark as in the
             // edit that is kept, so only size can rule it out.
             FillRect(b, 600, 400, 612, 412, kInk);
         },
         1,
         {{125, 120}},
         nullptr,
         "144 changed pixels: too small"},
        {"a large change that only swaps red for green is too faint, not too small",
         [&](Raster& a, Raster& b) {
             // Blue is 60 in both colours and the brightness is close, so nearly all of the change
             // lies between red and green. At 60x60 = 3600 pixels, size is no reason to drop it.
             FillRect(a, 600, 200, 660, 260, Pack(255, 200, 60, 60));
             FillRect(b, 600, 200, 660, 260, Pack(255, 60, 110, 60));
             FillRect(b, 100, 100, 150, 140, kInk);
         },
         1,
         {{125, 120}},
         nullptr,
         "3600 changed pixels: too faint for a colour-blind player"},
        {"yellow on pale cyan shows on the blue-yellow axis",
         [&](Raster& a, Raster& b) {
             // Blue falls from 220 to 0 here, a change that stays visible to someone who cannot
             // tell red from green, so it must be kept.
             FillRect(a, 600, 200, 660, 260, Pack(255, 180, 220, 220));
             FillRect(b, 600, 200, 660, 260, Pack(255, 255, 255, 0));
         },
         1,
         {{630, 230}},
         nullptr,
         nullptr},
    };
    for (const Case& c : cases) {
        // B starts as an exact copy of A, so whatever is found comes from the case's own painting.
        Raster a = testing::Flat(1024, 768, kLight);
        Raster b = a;
        c.Paint(a, b);
        DetectOptions options;
        options.Gap = c.Gap;
        const FoundDifferences found = FindDifferences(a, b, options);
        ASSERT_EQ(found.Zones.size(), c.Zones) << c.Name;
        const Zone& z = found.Zones[0];
        for (const auto& pt : c.Inside)
            EXPECT_TRUE(z.Contains(pt[0], pt[1])) << c.Name << ": " << pt[0] << ", " << pt[1];
        // A null text asks for an empty list, so a stray line in the report fails the case as
        // surely as a missing one. The same holds for the dropped list below.
        if (c.Merged == nullptr)
            EXPECT_TRUE(found.Merged.empty()) << c.Name << ": " << found.Merged.front();
        else
            EXPECT_TRUE(AnyHas(found.Merged, c.Merged))
                << c.Name << ": " << (found.Merged.empty() ? "" : found.Merged[0]);
        if (c.Dropped == nullptr) {
            EXPECT_TRUE(found.Dropped.empty()) << c.Name << ": " << found.Dropped.front();
        } else {
            ASSERT_EQ(found.Dropped.size(), 1u) << c.Name;
            EXPECT_NE(found.Dropped[0].find(c.Dropped), std::string::npos) << c.Name << ": " << found.Dropped[0];
        }
        const Raster shown = Composite(a, found.Layer);
        const auto problems = ProveLevel(a, found.Layer, found.Zones, &shown);
        EXPECT_TRUE(problems.empty()) << c.Name << ": " << problems.front();
    }
}

// Lines holding `text`, for the report's lists.
size_t CountHaving(const std::vector<std::string>& lines, const std::string& text) {
    // Counts lines and not occurrences: a line holding the text twice counts once.
    return static_cast<size_t>(std::count_if(lines.begin(), lines.end(),
                                             [&](const std::string& l) { return l.find(text) != std::string::npos; }));
}

TEST(FindDifferences, EveryZoneItDrawsPassesTheChecksOwnRules) {
    constexpr uint32_t kLight = 0xFFF0F0F0u, kInk = 0xFF101820u;
    struct Case {
        const char* Name;
        std::vector<Rect> Edits;
        size_t Zones;
        const char* Dropped;  // a line the drops must hold, or nullptr for none
    };
    // The strip is 100x690 pixels: 690 of 768 is 90 % of the height, but only about 9 % of the
    // area. The pair at 310 and 368 is 58 pixels apart, beyond the default gap of 48. The diagonal
    // pair is 42 apart each way, which is about 59 in a straight line. The thin edits have 44
    // pixels between neighbours, so they join into one.
    const Case cases[] = {
        {"an edit 30 pixels from the top keeps its zone off the edge", {{300, 30, 360, 80}}, 1, nullptr},
        {"an edit 30 pixels from the right keeps its zone off the edge", {{932, 400, 994, 450}}, 1, nullptr},
        {"an edit 4 pixels from the left edge is too close to it",
         {{4, 300, 60, 350}, {500, 300, 560, 350}},
         1,
         "too close to the picture's edge"},
        {"a strip the picture's height is too large, though a small share of it",
         {{500, 40, 600, 730}},
         0,
         "(a difference spans at most 50 % of the picture's width and of its height)"},
        {"two edits whose zones would touch stay two", {{300, 300, 310, 360}, {368, 300, 378, 360}}, 2, nullptr},
        {"two edits 42 pixels apart on a diagonal stay two", {{300, 300, 330, 330}, {372, 372, 402, 402}}, 2, nullptr},
        {"three thin edits in a row", {{300, 300, 306, 420}, {350, 300, 356, 420}, {400, 300, 406, 420}}, 1, nullptr},
    };
    for (const Case& c : cases) {
        const Raster a = testing::Flat(1024, 768, kLight);
        Raster b = a;
        for (const Rect& e : c.Edits) FillRect(b, e[0], e[1], e[2], e[3], kInk);
        const FoundDifferences found = FindDifferences(a, b);
        // A plain expectation is enough here, since nothing below indexes the zones and one case
        // rightly ends with none.
        EXPECT_EQ(found.Zones.size(), c.Zones) << c.Name << (found.Dropped.empty() ? "" : ": " + found.Dropped[0]);
        if (c.Dropped != nullptr) {
            EXPECT_EQ(CountHaving(found.Dropped, c.Dropped), 1u) << c.Name;
        }
        const Raster shown = Composite(a, found.Layer);
        // Each problem is reported on its own line. Those about the number of differences are left
        // out, because these cases have two zones at most.
        for (const std::string& p : ProveLevel(a, found.Layer, found.Zones, &shown)) {
            if (!p.starts_with("a level needs")) ADD_FAILURE() << c.Name << ": " << p;  // the count is the designer's
        }
        for (const std::string& p : ZonesNearEdge(a.Width, a.Height, found.Zones)) ADD_FAILURE() << c.Name << ": " << p;
        // An empty text means the zone is within the size limit.
        for (const Zone& z : found.Zones) EXPECT_EQ(ZoneTooLarge(z, a.Width, a.Height), "") << c.Name;
    }
}

TEST(FindDifferences, AChangeTooLargeForOneDifferenceIsSplitIntoItsParts) {
    // Seven squares 40 pixels apart: closer than the gaps closed inside one edit, so they make
    // one change, 520 pixels wide: too wide for one difference.
    Raster a = testing::Flat(1024, 768, 0xFFF0F0F0u);
    Raster b = a;
    // The squares start at 100, 180 and so on up to 580, and the last one ends at 620. That span
    // of 520 is just over the 512 pixels that half the picture's width allows.
    for (int i = 0; i < 7; ++i) FillRect(b, 100 + 80 * i, 300, 140 + 80 * i, 340, 0xFF101820u);
    const FoundDifferences found = FindDifferences(a, b);
    ASSERT_EQ(found.Zones.size(), 7u) << (found.Dropped.empty() ? "" : found.Dropped[0]);
    // 120 + 80 * i is the middle of square i, so this also requires the zones to come in order
    // from left to right.
    for (int i = 0; i < 7; ++i) EXPECT_TRUE(found.Zones[static_cast<size_t>(i)].Contains(120 + 80 * i, 320)) << i;
    ASSERT_EQ(found.Split.size(), 1u);
    EXPECT_NE(found.Split[0].find("taken as its 7 separate changes"), std::string::npos) << found.Split[0];
    const Raster shown = Composite(a, found.Layer);
    for (const std::string& p : ProveLevel(a, found.Layer, found.Zones, &shown)) {
        if (!p.starts_with("a level needs")) ADD_FAILURE() << p;  // seven: the designer picks five with --only
    }
}

TEST(FindDifferences, ListsEveryDropLargestFirstWithItsReason) {
    // A frame round most of the picture (one change, its zone 73 % of it) and specks of three sizes.
    Raster a = testing::Flat(1024, 768, 0xFFF0F0F0u);
    Raster b = a;
    FillRect(b, 80, 80, 940, 110, 0xFF101820u);
    FillRect(b, 80, 650, 940, 680, 0xFF101820u);
    FillRect(b, 80, 80, 110, 680, 0xFF101820u);
    FillRect(b, 910, 80, 940, 680, 0xFF101820u);
    // The specks change 1, 100 and 25 pixels and are painted in that order, while the frame
    // changes 84000. The report must read 84000, 100, 25, 1, which neither the order of painting
    // nor the position on the picture would give.
    FillRect(b, 300, 300, 301, 301, 0xFF101820u);
    FillRect(b, 500, 300, 510, 310, 0xFF101820u);
    FillRect(b, 700, 300, 705, 305, 0xFF101820u);
    const FoundDifferences found = FindDifferences(a, b);
    EXPECT_TRUE(found.Zones.empty());
    ASSERT_EQ(found.Dropped.size(), 4u);
    EXPECT_NE(found.Dropped[0].find("too large, 73 % of the picture"), std::string::npos) << found.Dropped[0];
    // Starting from the largest int lets the first line pass whatever its size.
    int previous = std::numeric_limits<int>::max();
    for (const std::string& d : found.Dropped) {
        const size_t at = d.find(" changed pixel");
        ASSERT_NE(at, std::string::npos) << d;
        // Reads the number in front of " changed pixel", going back to the last comma before it.
        // In "at (700, 500) on picture A, 1x1, 1 changed pixel" that skips the comma in the
        // position and the size, and gives 1. The text searched for fits the singular and the
        // plural.
        const int changed = std::stoi(d.substr(d.rfind(", ", at) + 2));
        EXPECT_LE(changed, previous) << d;
        previous = changed;
    }
}

TEST(FindDifferences, KeepsAFaintChangeOnlyWhenTheDesignerAsks) {
    Raster a = testing::Flat(1024, 768, 0xFFF0F0F0u);
    FillRect(a, 600, 200, 660, 260, Pack(255, 200, 60, 60));
    // B is copied after the red patch is painted, so both pictures hold it and the green painted
    // over it is a change of colour alone.
    Raster b = a;
    FillRect(b, 600, 200, 660, 260, Pack(255, 60, 110, 60));  // red to green: too faint
    FillRect(b, 100, 100, 150, 140, 0xFF101820u);
    const FoundDifferences dropped = FindDifferences(a, b);
    ASSERT_EQ(dropped.Zones.size(), 1u);
    ASSERT_EQ(dropped.Faint.size(), 1u);
    EXPECT_TRUE(dropped.Faint[0].Contains(630, 230));
    // The report numbers its faint changes, and that number is what --keep-faint takes.
    EXPECT_EQ(CountHaving(dropped.Dropped, "faint 1, "), 1u);
    EXPECT_EQ(CountHaving(dropped.Dropped, "(--keep-faint 1 keeps it)"), 1u);
    EXPECT_TRUE(dropped.KeptFaint.empty());

    DetectOptions keep;
    // This is the number from the report, counted from 1, and not an index into Faint.
    keep.KeepFaint = {1};
    const FoundDifferences kept = FindDifferences(a, b, keep);
    // With the same two pictures, the faint change moves from the dropped list to the zones. It
    // must then be gone from Faint and Dropped, so that it is not reported as both kept and
    // dropped.
    ASSERT_EQ(kept.Zones.size(), 2u);
    EXPECT_TRUE(kept.Faint.empty());
    ASSERT_EQ(kept.KeptFaint.size(), 1u);
    EXPECT_NE(kept.KeptFaint[0].find("kept as --keep-faint asks"), std::string::npos) << kept.KeptFaint[0];
    EXPECT_EQ(CountHaving(kept.Dropped, "faint"), 0u);
}

TEST(DrawPreview, OutlinesWhatTheColourBlindRuleDroppedInItsOwnColour) {
    const Raster a = testing::Flat(1024, 768, 0xFF808080u);
    const Zone kept{100, 100, 120, 100}, faint{500, 400, 120, 100};
    const Raster drawn = DrawPreview(a, {kept}, {faint});
    // Samples (102, 150), just inside the left edge at half height, where the outline runs. The
    // bounds leave room for some blending with the grey below while still telling yellow from the
    // magenta used for the faint zone.
    const uint32_t yellow = drawn.At(kept.X + 2, kept.Y + kept.H / 2);
    EXPECT_TRUE(Red(yellow) > 230 && Green(yellow) > 190 && Blue(yellow) < 60) << std::hex << yellow;
    const uint32_t magenta = drawn.At(faint.X + 8, faint.Y + 2);
    EXPECT_TRUE(Red(magenta) > 230 && Green(magenta) < 90 && Blue(magenta) > 200) << std::hex << magenta;
}

TEST(PhotoLevel, TheViewsWindowKeepsTheMostChangesOrGoesWhereTheDesignerSays) {
    // A wide photo (1600 x 900: the window is 1200 photo pixels wide, 400 to spare) with an edit
    // near its left edge and one in the middle.
    const Raster wide = Resize(Scene(7), 1600, 900);
    Raster edited = wide;
    FillRect(edited, 150, 400, 210, 450, 0xFF101820u);
    FillRect(edited, 780, 420, 840, 470, 0xFF101820u);
    struct Case {
        const char* Name;
        CropChoice Crop;
        // A negative value means the place is left to the builder and not checked; only the number
        // of zones kept counts then.
        double CropX;  // where the window starts on the photo
        size_t Zones;
        const char* Refusal = nullptr;
    };
    const double middle = (1600 - 1024 * 900 / 768.0) / 2;
    // The window is 1200 pixels wide. From 0 it ends at 1200 and from 100 at 1300, and both hold
    // the two edits. From 200 it cuts into the edit at 150 to 210, and from 400 it misses it. From
    // 500 it would end at 1700, past the photo's 1600. On a wide photo Top and Bottom mean the
    // left and the right end.
    const Case cases[] = {
        {"the builder's choice keeps both", {}, -1, 2},
        {"the middle, as asked, cuts the left one off", {CropChoice::Kind::Centre}, middle, 1},
        {"the left edge", {CropChoice::Kind::Top}, 0, 2},
        {"the right edge", {CropChoice::Kind::Bottom}, 2 * middle, 1},
        {"at a point", {CropChoice::Kind::At, 100, 0}, 100, 2},
        {"at a point past the photo's end",
         {CropChoice::Kind::At, 500, 0},
         0,
         0,
         "--crop 500,0 puts the view's window"},
    };
    for (const Case& c : cases) {
        const Result<PhotoLevel> level = MakePhotoLevel(wide, edited, {}, c.Crop);
        if (c.Refusal != nullptr) {
            ASSERT_FALSE(level) << c.Name;
            EXPECT_NE(level.error().find(c.Refusal), std::string::npos) << c.Name << ": " << level.error();
            continue;
        }
        ASSERT_TRUE(level) << c.Name << ": " << level.error();
        if (c.CropX >= 0) {
            EXPECT_NEAR(level->Fit.CropX, c.CropX, 0.5) << c.Name;
        }
        // An edit only partly inside the window counts as cut off: in the middle position, 200 to
        // 210 of the left edit would still be in view, yet one zone is expected.
        EXPECT_EQ(level->Found.Zones.size(), c.Zones)
            << c.Name << (level->Found.Dropped.empty() ? "" : ": " + level->Found.Dropped[0]);
        EXPECT_TRUE(CheckLevelPictures(level->A, level->Found.Layer, level->Found.Zones).empty()) << c.Name;
        // What the window leaves out is named.
        if (c.Zones == 1) {
            // The loss is told twice, once in the notes as a summary and once in the dropped list
            // as a reason.
            EXPECT_EQ(CountHaving(level->Notes, "change of the photo fall outside the view"), 1u) << c.Name;
            EXPECT_EQ(CountHaving(level->Found.Dropped, "crop to the view's shape"), 1u) << c.Name;
        }
    }
}

}  // namespace
}  // namespace tandrel::levels
