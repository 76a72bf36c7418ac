// The build command's detection on photo pairs like a designer's: the tool's own generated
// levels (whose differences are known) resized to 1.5x-4x the view, the edited copy shifted by
// 0-5 pixels and cut by 0-20 pixels on each side, both saved as JPEG at quality 60-90.
// Prints recall (edits found, each by a zone of its own), precision (zones that hold an edit),
// the largest zone and the time per pair (decoding, aligning, fitting, finding, encoding the
// level's files), each with the bound it is held to.
//
//   photo_bench [--pairs N] [--min-change N] [--noise-factor F] [--gap PX] [--verbose] [--keep DIR]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "codecs.h"
#include "differences.h"
#include "fitting.h"
#include "level_files.h"
#include "level_maker.h"
#include "photo_level.h"
#include "rng.h"
#include "scene.h"

namespace {

using namespace tandrel::levels;

struct Pair {
    std::string A, B;         // the files, as a designer would bring them
    std::vector<Zone> Edits;  // on the level's own 1024 x 768 picture
    double Factor = 1;
    int ShiftX = 0, ShiftY = 0;
    int Quality = 0;
    int OffsetX = 0, OffsetY = 0;  // where the copy lies on the original
};

Pair MakePair(int level, Rng& r) {
    const tandrel::Result<MadeLevel> made = MakeLevel(level);
    if (!made) {
        std::fprintf(stderr, "%s\n", made.error().c_str());
        std::exit(1);
    }
    Pair p;
    p.Edits = made->Plan.Zones;
    p.Factor = r.Uniform(1.5, 4.0);
    p.Quality = r.Int(60, 91);
    p.ShiftX = r.Int(0, 6);
    p.ShiftY = r.Int(0, 6);
    const int w = static_cast<int>(kPictureWidth * p.Factor), h = static_cast<int>(kPictureHeight * p.Factor);
    const Raster a = Resize(made->A, w, h);
    const Raster b = Resize(made->B, w, h);
    const int cl = r.Int(0, 21), ct = r.Int(0, 21), cr = r.Int(0, 21), cb = r.Int(0, 21);
    p.OffsetX = cl - p.ShiftX;
    p.OffsetY = ct - p.ShiftY;
    p.A = EncodeJpeg(CropPicture(a, p.ShiftX, p.ShiftY, w - p.ShiftX, h - p.ShiftY), p.Quality);
    p.B = EncodeJpeg(CropPicture(b, cl, ct, w - cl - cr, h - ct - cb), p.Quality);
    return p;
}

// The copies that are no edit of the photo: turned half round, mirrored, or another photo.
Raster Turned(const Raster& r, bool mirrorOnly) {
    Raster out(r.Width, r.Height);
    for (int y = 0; y < r.Height; ++y) {
        for (int x = 0; x < r.Width; ++x) out.At(x, y) = r.At(r.Width - 1 - x, mirrorOnly ? y : r.Height - 1 - y);
    }
    return out;
}

int Run(int argc, char** argv) {
    int pairs = 40;
    bool verbose = false;
    std::string keep;  // a folder to keep the pairs in, to try the build command on
    DetectOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const char* v = i + 1 < argc ? argv[i + 1] : "0";
        if (a == "--pairs")
            pairs = std::atoi(v), ++i;
        else if (a == "--min-change")
            options.MinChange = std::atoi(v), ++i;
        else if (a == "--noise-factor")
            options.NoiseFactor = std::atof(v), ++i;
        else if (a == "--cell-share")
            options.CellShare = std::atof(v), ++i;
        else if (a == "--gap")
            options.Gap = std::atoi(v), ++i;
        else if (a == "--verbose")
            verbose = true;
        else if (a == "--keep")
            keep = v, ++i;
    }
    Rng r(0x9E0F0B0E5EEDULL);
    int edits = 0, editsFound = 0, zones = 0, zonesHolding = 0, refused = 0, dropped = 0;
    double largest = 0, totalTime = 0, slowest = 0, mostDiffering = 0;
    for (int i = 0; i < pairs; ++i) {
        const int level = (i * 37 + 5) % kLevelCount;
        const Pair p = MakePair(level, r);
        if (!keep.empty()) {
            const std::string name = keep + "/" + std::to_string(level);
            if (!WriteFilesAtomically({{name + "a.jpg", p.A}, {name + "b.jpg", p.B}})) return 1;
        }
        const auto started = std::chrono::steady_clock::now();
        const tandrel::Result<Raster> a = DecodePicture(p.A);
        const tandrel::Result<Raster> b = DecodePicture(p.B);
        if (!a || !b) return 1;
        const tandrel::Result<PhotoLevel> made = MakePhotoLevel(*a, *b, options);
        if (made) {
            LevelPlan plan;
            plan.Number = level;
            plan.Zones = made->Found.Zones;
            [[maybe_unused]] const auto files = EncodeLevel("bench", plan, made->A, made->Found.Layer);
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        totalTime += seconds;
        slowest = std::max(slowest, seconds);
        edits += static_cast<int>(p.Edits.size());
        if (!made) {
            ++refused;
            std::printf("level %d refused: %s\n", level, made.error().c_str());
            continue;
        }
        // The edits where the level's picture shows them.
        std::vector<Zone> truth;
        for (const Zone& e : p.Edits) {
            auto x = [&](double v) { return made->Fit.ToPictureX(v * p.Factor - p.ShiftX - made->Aligned.CommonX); };
            auto y = [&](double v) { return made->Fit.ToPictureY(v * p.Factor - p.ShiftY - made->Aligned.CommonY); };
            const int x0 = static_cast<int>(x(e.X)), y0 = static_cast<int>(y(e.Y));
            truth.push_back({x0, y0, static_cast<int>(x(e.X + e.W)) - x0, static_cast<int>(y(e.Y + e.H)) - y0});
        }
        const std::vector<Zone>& found = made->Found.Zones;
        int pairFound = 0, pairHolding = 0;
        for (const Zone& z : found) {
            largest = std::max(largest, static_cast<double>(z.W) * z.H / (kPictureWidth * kPictureHeight));
            if (std::any_of(truth.begin(), truth.end(), [&](const Zone& e) { return e.Overlaps(z); })) ++pairHolding;
        }
        for (const Zone& e : truth) {
            const bool own = std::any_of(found.begin(), found.end(), [&](const Zone& z) {
                return z.Overlaps(e) &&
                       std::count_if(truth.begin(), truth.end(), [&](const Zone& o) { return o.Overlaps(z); }) == 1;
            });
            if (own) ++pairFound;
        }
        editsFound += pairFound;
        zones += static_cast<int>(found.size());
        dropped += static_cast<int>(made->Found.Dropped.size());
        mostDiffering = std::max(mostDiffering, made->Found.DifferingShare);
        zonesHolding += pairHolding;
        if (verbose || pairFound < static_cast<int>(truth.size()) || pairHolding < static_cast<int>(found.size()) ||
            found.size() != truth.size()) {
            std::printf(
                "level %3d x%.2f q%d shift (%d,%d): %d of %zu edits, %zu zones, noise %.0f, threshold %d, "
                "%.3f s, aligned at (%d, %d) of (%d, %d)\n",
                level, p.Factor, p.Quality, p.ShiftX, p.ShiftY, pairFound, truth.size(), found.size(),
                made->Found.Noise, made->Found.Threshold, seconds, made->Aligned.X, made->Aligned.Y, p.OffsetX,
                p.OffsetY);
            if (verbose || pairFound < static_cast<int>(truth.size()) || found.size() != truth.size()) {
                for (const Zone& z : found) std::printf("    zone %d %d %dx%d\n", z.X, z.Y, z.W, z.H);
                for (const Zone& z : truth) std::printf("    edit %d %d %dx%d\n", z.X, z.Y, z.W, z.H);
                for (const std::string& d : made->Found.Dropped) std::printf("    dropped %s\n", d.c_str());
                for (const std::string& m : made->Found.Merged) std::printf("    merged %s\n", m.c_str());
            }
        }
    }
    // Copies that must be refused: each pair's copy turned, mirrored, or the next pair's photo.
    int wrong = 0, wrongRefused = 0;
    double leastDiffering = 1;
    const int wrongPairs = std::min(pairs, 8);
    for (int i = 0; i < wrongPairs; ++i) {
        const Pair p = MakePair((i * 37 + 5) % kLevelCount, r);
        const Pair other = MakePair((i * 37 + 6) % kLevelCount, r);
        const Raster a = DecodePicture(p.A).value();
        const Raster b = DecodePicture(p.B).value();
        for (const Raster& copy : {Turned(b, false), Turned(b, true), DecodePicture(other.B).value()}) {
            ++wrong;
            const tandrel::Result<PhotoLevel> made = MakePhotoLevel(a, copy, options);
            if (!made && made.error().find("differ almost everywhere") != std::string::npos) {
                ++wrongRefused;
                const size_t open = made.error().find('(');
                leastDiffering = std::min(leastDiffering, std::atof(made.error().c_str() + open + 1) / 100);
            } else if (!made) {
                ++wrongRefused;  // refused for its size
            } else {
                std::printf("level %d: a wrong copy made %zu differences, %.0f %% differing\n",
                            (i * 37 + 5) % kLevelCount, made->Found.Zones.size(), made->Found.DifferingShare * 100);
            }
        }
    }
    const double recall = edits == 0 ? 0 : static_cast<double>(editsFound) / edits;
    const double precision = zones == 0 ? 0 : static_cast<double>(zonesHolding) / zones;
    const double perPair = totalTime / pairs;
    std::printf("pairs %d (refused %d), edits %d, zones %d, specks reported as dropped %.1f a pair\n", pairs, refused,
                edits, zones, static_cast<double>(dropped) / pairs);
    std::printf("recall      %.3f  (bound >= 0.90) %s\n", recall, recall >= 0.9 ? "ok" : "MISSED");
    std::printf("precision   %.3f  (bound >= 0.90) %s\n", precision, precision >= 0.9 ? "ok" : "MISSED");
    std::printf("largest zone %.1f %% of the picture  (bound <= 25 %%) %s\n", largest * 100,
                largest <= kMaxZoneShare ? "ok" : "MISSED");
    std::printf("most of a picture that differs %.1f %%  (a pair is refused above %.0f %%)\n", mostDiffering * 100,
                kMaxDifferingShare * 100);
    std::printf(
        "turned, mirrored or other copies refused %d of %d, the least of them differing %.0f %%  (bound: all)"
        " %s\n",
        wrongRefused, wrong, leastDiffering * 100, wrongRefused == wrong ? "ok" : "MISSED");
    std::printf("time per pair %.3f s mean, %.3f s slowest  (bound < 1 s) %s\n", perPair, slowest,
                slowest < 1.0 ? "ok" : "MISSED");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "photo_bench: %s\n", e.what());
        return 1;
    }
}
