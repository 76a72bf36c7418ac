// A level from a photo pair as a designer brings it: re-saved as JPEG, shifted, cut by hand,
// larger or smaller than the view; and the pairs that are no edited copy at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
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
    // Level 7 has the first slot and any other level the second. A third level number would get
    // whatever the second slot already holds, so the tests here ask for 7 and 8 only.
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
Raster Mirrored(const Raster& r) {
    Raster out(r.Width, r.Height);
    for (int y = 0; y < r.Height; ++y) {
        for (int x = 0; x < r.Width; ++x) out.At(x, y) = r.At(r.Width - 1 - x, y);
    }
    return out;
}
// Encoding and decoding at once leaves the picture with JPEG's losses, as a re-saved photo has
// them. A failure to decode would throw from value().
Raster Jpeg(const Raster& r, int quality) { return DecodePicture(EncodeJpeg(r, quality)).value(); }

enum class Copy { Edited, Rotated, Mirrored, Unrelated };

// One row of the table below: how the copy is made from the scene, and either the number of
// differences expected or the start of the refusal. With Refusal set, Zones is not looked at.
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
// Builds original and copy from scene 7 in a fixed order: edits, turning, resizing, cutting, JPEG.
// The edits are therefore given in scene pixels but the cuts in pixels of the resized pictures,
// and the test below carries edits over by the same steps.
MadePair MakePair(const PairCase& c) {
    Raster b = Scene(7);
    for (const Rect& e : c.Edits) FillRect(b, e[0], e[1], e[2], e[3], 0xFF101820u);
    if (c.Kind == Copy::Rotated) b = Rotated180(b);
    if (c.Kind == Copy::Mirrored) b = Mirrored(b);
    // The whole copy is replaced here, so edits painted before would be lost.
    if (c.Kind == Copy::Unrelated) b = Scene(8);
    Raster a = Scene(7);
    if (c.Factor != 1) {
        // 1.5 gives 1536 x 1152 and 0.75 gives 768 x 576, so both factors keep the shape of the
        // view.
        const int w = static_cast<int>(a.Width * c.Factor), h = static_cast<int>(a.Height * c.Factor);
        a = Resize(a, w, h);
        b = Resize(b, w, h);
    }
    auto cut = [](const Raster& r, const Rect& k) {
        // Cuts of 20, 11, 7 and 16 take a 1024 x 768 picture to 997 x 741. A cut of all zeros
        // keeps the whole picture.
        return CropPicture(r, k[0], k[1], r.Width - k[0] - k[2], r.Height - k[1] - k[3]);
    };
    MadePair p{cut(a, c.OriginalCut), cut(b, c.EditedCut)};
    if (c.Quality > 0) {
        // JPEG comes last and runs on each picture separately. After different cuts its 8 x 8
        // blocks fall on different pixels, so the noise differs between the two even where nothing
        // was edited.
        p.Original = Jpeg(p.Original, c.Quality);
        p.Edited = Jpeg(p.Edited, c.Quality);
    }
    return p;
}

// Sends each pair through the whole photo path, then checks size, zones, proof and offset, or the
// wording of the refusal.
TEST(PhotoLevel, FindsEachEditOnceWhateverWasDoneToThePair) {
    const std::vector<Rect> three{{100, 100, 150, 140}, {600, 500, 640, 560}, {820, 120, 880, 170}};
    // A shift is made by cutting opposite sides. With {3, 2, 0, 0} off the original and {0, 0, 3,
    // 2} off the copy, both are 1021 x 766, but the same content lies 3 pixels further right and 2
    // further down on the copy.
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
        // The message is matched in two pieces, since the measured percentage stands between them
        // and differs from pair to pair.
        if (c.Refusal != nullptr) {
            ASSERT_FALSE(level) << c.Name;
            EXPECT_NE(level.error().find(c.Refusal), std::string::npos) << c.Name << ": " << level.error();
            EXPECT_NE(level.error().find("% of the picture): not an edited copy, or misaligned"), std::string::npos)
                << c.Name << ": " << level.error();
            // A refused pair has no level to look at, so the checks below must be skipped.
            continue;
        }
        ASSERT_TRUE(level) << c.Name << ": " << level.error();
        // The result has the size of the view whatever the size of the photos, whether they were
        // scaled up, down or not at all.
        EXPECT_EQ(level->A.Width, 1024) << c.Name;
        EXPECT_EQ(level->A.Height, 768) << c.Name;
        const std::vector<Zone>& zones = level->Found.Zones;
        // Asserted, not expected: with a wrong count the search for each edit's zone would tell
        // nothing useful.
        ASSERT_EQ(zones.size(), c.Zones) << c.Name;
        // Each edit, carried onto the fitted picture, lies inside a zone of its own.
        for (size_t i = 0; i < c.Edits.size(); ++i) {
            const Rect& e = c.Edits[i];
            // Follows a scene position through the steps of MakePair and then through the fitting.
            // At 1.5 times the size with 2 pixels cut off the left, x = 100 becomes 150 and then
            // 148 on the original. The start of the aligned common part is taken off before the
            // fit scales the rest.
            auto px = [&](int v) {
                return level->Fit.ToPictureX(v * c.Factor - c.OriginalCut[0] - level->Aligned.CommonX);
            };
            auto py = [&](int v) {
                return level->Fit.ToPictureY(v * c.Factor - c.OriginalCut[1] - level->Aligned.CommonY);
            };
            const double x0 = px(e[0]), y0 = py(e[1]), x1 = px(e[2]), y1 = py(e[3]);
            const auto holding = std::count_if(zones.begin(), zones.end(), [&](const Zone& z) {
                // One pixel of slack on each side allows for rounding when positions are scaled.
                return z.X <= x0 + 1 && z.Y <= y0 + 1 && z.X + z.W >= x1 - 1 && z.Y + z.H >= y1 - 1;
            });
            // Exactly one zone must hold the edit: none would mean a missed edit, two would mean
            // overlapping zones.
            EXPECT_EQ(holding, 1) << c.Name << ": edit " << i + 1 << " at " << x0 << ", " << y0;
        }
        // The picture proved is A with the layer over it, not the copy that was handed in, which
        // may still differ from A by JPEG noise outside the zones.
        const Raster shown = Composite(level->A, level->Found.Layer);
        const auto problems = ProveLevel(level->A, level->Found.Layer, zones, &shown);
        EXPECT_TRUE(problems.empty()) << c.Name << ": " << problems.front();
        // The offset found is the one made.
        EXPECT_EQ(level->Aligned.X, c.EditedCut[0] - c.OriginalCut[0]) << c.Name;
        // Only the cuts at the left and top move the content. Cutting 20 and 11 off the copy there
        // gives an offset of (20, 11), while 14 off the original's left and 9 off its bottom gives
        // (-14, 0).
        EXPECT_EQ(level->Aligned.Y, c.EditedCut[1] - c.OriginalCut[1]) << c.Name;
    }
}

// Covers the two refusals that rest on sizes alone. The messages must name the actual sizes, so
// that the designer can tell which picture to replace.
TEST(PhotoLevel, RefusesPhotosTooSmallOrTooFarApartInSize) {
    const Raster& scene = Scene(7);
    // Both pictures are the same small one, so only the size can be the reason for the refusal:
    // 500 x 375 is just below half the view in each direction.
    const Raster small = Resize(scene, 500, 375);
    const Result<PhotoLevel> tiny = MakePhotoLevel(small, small, {});
    ASSERT_FALSE(tiny);
    EXPECT_NE(tiny.error().find("the photo is 500x375, too small for a level: it needs at least 512x384"),
              std::string::npos)
        << tiny.error();
    // A copy 6 % narrower is no hand crop.
    const Result<PhotoLevel> narrow = MakePhotoLevel(scene, CropPicture(scene, 0, 0, 962, 768), {});
    // 962 of 1024 pixels leaves 6.05 % missing in width, just over the 5 % limit, while the
    // heights are equal.
    ASSERT_FALSE(narrow);
    EXPECT_NE(narrow.error().find("the edited picture is 962x768, the original 1024x768: more than 5 %"),
              std::string::npos)
        << narrow.error();
}

TEST(PhotoLevel, FitsByCroppingTheMiddleAndWarnsWhenItScalesUp) {
    // A wide photo: its middle fills the view, the sides are cut and reported.
    const Raster wide = Resize(Scene(7), 1600, 900);
    // At 900 pixels high the view's shape takes 1200 of the 1600 pixels in width. The crop thus
    // keeps x from 200 to 1400, with the first edit well inside and the second wholly outside.
    Raster edited = wide;
    FillRect(edited, 780, 420, 840, 470, 0xFF101820u);  // in the middle, kept
    FillRect(edited, 10, 400, 60, 450, 0xFF101820u);    // at the left edge, cut off
    const Result<PhotoLevel> level = MakePhotoLevel(wide, edited, {});
    ASSERT_TRUE(level) << level.error();
    // The larger of the two ratios is used, so that the view is filled: 768 / 900 is about 0.853,
    // while 1024 / 1600 is only 0.64 and would leave bands above and below.
    EXPECT_DOUBLE_EQ(level->Fit.Scale, 768.0 / 900);
    EXPECT_NEAR(level->Fit.CropX, (1600 - 1024 * 900 / 768.0) / 2, 1e-9);
    EXPECT_EQ(level->Found.Zones.size(), 1u);
    ASSERT_EQ(level->Found.Dropped.size(), 1u);
    int x = 0, y = 0;
    const std::string& dropped = level->Found.Dropped[0];
    // The report gives positions on the photo as handed in, before crop and scale, so they can be
    // compared directly with the rectangle painted at (10, 400). Both numbers must be read for the
    // result to be 2.
    ASSERT_EQ(std::sscanf(dropped.c_str(), "at (%d, %d) on the photo", &x, &y), 2) << dropped;
    EXPECT_NEAR(x, 10, 1) << dropped;  // where the change starts, give or take the blur
    EXPECT_NEAR(y, 400, 1) << dropped;
    EXPECT_NE(dropped.find("cut off by the crop"), std::string::npos) << dropped;
    // This photo was scaled down, which loses no sharpness worth a warning.
    EXPECT_TRUE(level->Warnings.empty());

    // 800 x 600 has the view's shape, so nothing is cut off, and 1024 / 800 gives the 1.28 in the
    // warning.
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

// Runs the search alone on flat pictures, where each changed pixel is known. A case names the
// zones that must remain and the lines the report must hold about joined and dropped changes.
TEST(FindDifferences, ReportsWhatItJoinedAndWhatItDroppedByPosition) {
    constexpr uint32_t kLight = 0xFFF0F0F0u, kInk = 0xFF101820u, kPlate = 0xFF909090u;
    struct Case {
        const char* Name;
        std::function<void(Raster& a, Raster& b)> Paint;
        size_t Zones;
        std::vector<std::array<int, 2>> Inside;  // points that must lie in one zone, the first one
        const char* Merged;                      // a line the report must hold, or nullptr for none at all
        const char* Dropped;
        // Cases that give no gap use the search's own default, so they test what a caller gets
        // without setting options.
        int Gap = DetectOptions{}.Gap;
    };
    const Case cases[] = {
        {"two edits 10 pixels apart are one difference, and the report says so",
         [&](Raster&, Raster& b) {
             // The squares end at 340 and begin at 350, so the gap of 10 is well below the default
             // limit.
             FillRect(b, 300, 300, 340, 340, kInk);
             FillRect(b, 350, 300, 390, 340, kInk);
         },
         1,
         {{320, 320}, {370, 320}},
         "2 changes less than 48 pixels apart are one difference",
         nullptr},
        {"two narrow edits 36 pixels apart, gaps closed up to 24 only, are joined as their zones overlap",
         [&](Raster&, Raster& b) {
             // The gap of 36 is too wide for the limit of 24. But changes 10 pixels wide get zones
             // of 64, about 273 to 337 and 319 to 383, and these share the strip from 319 to 337.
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
             // The dark band lies at 400 to 420 on A and at 460 to 480 on B. Both places change,
             // and the plate between them, 40 pixels wide, does not.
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
             // This plain edit is there to be kept, so that one zone remains beside the dropped
             // change.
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
             // 12 x 12 pixels make 144, too few however dark they are.
             FillRect(b, 600, 400, 612, 412, kInk);
         },
         1,
         {{125, 120}},
         nullptr,
         "144 changed pixels: too small"},
        {"a large change that only swaps red for green is too faint, not too small",
         [&](Raster& a, Raster& b) {
             // 60 x 60 pixels are plenty, so size cannot be the reason for dropping this one. The
             // two colours have nearly the same lightness.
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
             FillRect(a, 600, 200, 660, 260, Pack(255, 180, 220, 220));
             FillRect(b, 600, 200, 660, 260, Pack(255, 255, 255, 0));
         },
         1,
         {{630, 230}},
         nullptr,
         nullptr},
    };
    for (const Case& c : cases) {
        Raster a = testing::Flat(1024, 768, kLight);
        // B starts as a copy of A, so what Paint does is the only difference between them.
        Raster b = a;
        c.Paint(a, b);
        DetectOptions options;
        options.Gap = c.Gap;
        const FoundDifferences found = FindDifferences(a, b, options);
        ASSERT_EQ(found.Zones.size(), c.Zones) << c.Name;
        const Zone& z = found.Zones[0];
        // A joined change lists points from each of its parts, and all of them must lie in the one
        // zone.
        for (const auto& pt : c.Inside)
            EXPECT_TRUE(z.Contains(pt[0], pt[1])) << c.Name << ": " << pt[0] << ", " << pt[1];
        // A case without a line asks for an empty report, so an unexpected join fails as well.
        if (c.Merged == nullptr)
            EXPECT_TRUE(found.Merged.empty()) << c.Name << ": " << found.Merged.front();
        else
            EXPECT_TRUE(AnyHas(found.Merged, c.Merged))
                << c.Name << ": " << (found.Merged.empty() ? "" : found.Merged[0]);
        if (c.Dropped == nullptr) {
            EXPECT_TRUE(found.Dropped.empty()) << c.Name << ": " << found.Dropped.front();
        } else {
            // One entry exactly: a dropped change must not be reported twice or in pieces.
            ASSERT_EQ(found.Dropped.size(), 1u) << c.Name;
            EXPECT_NE(found.Dropped[0].find(c.Dropped), std::string::npos) << c.Name << ": " << found.Dropped[0];
        }
        // A dropped change is still on b, so the proof gets A with the layer over it. It would
        // fail if the layer held pixels of a dropped change outside the zones.
        const Raster shown = Composite(a, found.Layer);
        const auto problems = ProveLevel(a, found.Layer, found.Zones, &shown);
        EXPECT_TRUE(problems.empty()) << c.Name << ": " << problems.front();
    }
}

}  // namespace
}  // namespace tandrel::levels
