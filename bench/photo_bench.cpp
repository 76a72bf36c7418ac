// The build command on real photo pairs: photos from Debian's wallpaper packages (made ready by
// bench/photo_pairs.sh, as PPM files), each edited here with known edits of every kind (an
// object removed, one added, recoloured, mirrored, resized), the edited copy then exported as a
// designer's would be: at 0.5x to 4x the original's size, shifted by a fraction of a pixel, cut
// by 1-3 % on each side, both saved as JPEG at quality 60-90.
//
// Prints recall (the edits above the builder's visibility rule that a zone finds), precision
// (zones that hold an edit), how many built levels pass `check` (tandrel-levels check on a
// content folder holding the level) and are won in tandrel-sim (its `solve`), the alignment's
// error against the shift and scale made, the copies that are no edit of the photo refused, and
// the time per pair, each with the bound it is held to.
//
//   photo_bench --photos DIR --work DIR [--sim PATH] [--pairs N] [--verbose]
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "codecs.h"
#include "commands.h"
#include "differences.h"
#include "fitting.h"
#include "photo_level.h"
#include "rng.h"
#include "scene.h"

namespace {

using namespace tandrel::levels;
namespace fs = std::filesystem;

// A PPM (P6, 8 bits) as djpeg writes it.
Raster ReadPpm(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string magic;
    int w = 0, h = 0, max = 0;
    in >> magic >> w >> h >> max;
    in.get();
    if (magic != "P6" || w <= 0 || h <= 0 || max != 255) return {};
    std::vector<unsigned char> bytes(static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    Raster r(w, h);
    for (size_t i = 0; i < r.Px.size(); ++i) r.Px[i] = Pack(255, bytes[i * 3], bytes[i * 3 + 1], bytes[i * 3 + 2]);
    return r;
}

enum class Kind { Removed, Added, Recoloured, Mirrored, Resized };
const char* KindName(Kind k) {
    switch (k) {
        case Kind::Removed:
            return "removed";
        case Kind::Added:
            return "added";
        case Kind::Recoloured:
            return "recoloured";
        case Kind::Mirrored:
            return "mirrored";
        case Kind::Resized:
            return "resized";
    }
    return "?";
}

struct Edit {
    Kind What = Kind::Removed;
    Zone Box;  // on the original
};

// Pixels of `from` (a box the same size as `to`) copied into `to`: what a clone stamp does.
void CopyBox(const Raster& src, Raster& dst, const Zone& from, const Zone& to, bool mirror) {
    for (int y = 0; y < to.H; ++y) {
        for (int x = 0; x < to.W; ++x)
            dst.At(to.X + x, to.Y + y) = src.At(from.X + (mirror ? from.W - 1 - x : x), from.Y + y);
    }
}

// The edits, applied to a copy of the photo: a removed object is the patch beside it cloned over
// it, an added one a patch of elsewhere pasted, a recolour turns the hues and the lightness of an
// ellipse, a mirror flips the box, a resize blows its middle up by a third.
Raster ApplyEdits(const Raster& photo, const std::vector<Edit>& edits, Rng& r) {
    Raster out = photo;
    for (const Edit& e : edits) {
        const Zone& b = e.Box;
        switch (e.What) {
            case Kind::Removed: {
                const Zone beside{b.X + b.W + 8 + b.W < photo.Width ? b.X + b.W + 8 : b.X - b.W - 8, b.Y, b.W, b.H};
                CopyBox(photo, out, beside, b, false);
                break;
            }
            case Kind::Added: {
                // A patch from the photo's other half, upside down, so that it is no copy of its surroundings.
                const Zone from{(b.X + photo.Width / 2) % (photo.Width - b.W),
                                (b.Y + photo.Height / 2) % (photo.Height - b.H), b.W, b.H};
                for (int y = 0; y < b.H; ++y) {
                    for (int x = 0; x < b.W; ++x) out.At(b.X + x, b.Y + y) = photo.At(from.X + x, from.Y + b.H - 1 - y);
                }
                break;
            }
            case Kind::Recoloured: {
                const double lighter = r.Chance(0.5) ? 1.45 : 0.55;
                for (int y = 0; y < b.H; ++y) {
                    for (int x = 0; x < b.W; ++x) {
                        const double dx = (x + 0.5) / b.W - 0.5, dy = (y + 0.5) / b.H - 0.5;
                        if (dx * dx + dy * dy > 0.25) continue;
                        const uint32_t p = photo.At(b.X + x, b.Y + y);
                        auto c = [&](uint32_t v) {
                            return static_cast<uint32_t>(std::clamp(std::lround(v * lighter), 0L, 255L));
                        };
                        out.At(b.X + x, b.Y + y) = Pack(255, c(Blue(p)), c(Red(p)), c(Green(p)));
                    }
                }
                break;
            }
            case Kind::Mirrored:
                CopyBox(photo, out, b, b, true);
                break;
            case Kind::Resized: {
                const int mx = b.W / 2, my = b.H / 2;
                for (int y = 0; y < b.H; ++y) {
                    for (int x = 0; x < b.W; ++x) {
                        const int sx = b.X + mx + static_cast<int>((x - mx) * 0.7);
                        const int sy = b.Y + my + static_cast<int>((y - my) * 0.7);
                        out.At(b.X + x, b.Y + y) = photo.At(sx, sy);
                    }
                }
                break;
            }
        }
    }
    return out;
}

struct Pair {
    std::string Name;
    Raster Base;    // the original, as the photo was
    Raster Edited;  // the same with the edits
    std::vector<Edit> Edits;
    double Scale = 1;               // the copy's export: copy pixels per original pixel...
    double ShiftX = 0, ShiftY = 0;  // ...and where its corner lies on the original
    int Quality = 0, CopyQuality = 0;
    std::string A, B;  // the files
};

// The exports the pairs cycle through: scale, and whether the shift is a fraction of a pixel.
constexpr double kScales[] = {1.0, 1.002, 1.5, 0.5, 2.0, 1.0, 3.0, 0.75, 4.0, 1.25};

Pair MakePair(const Raster& photo, const std::string& name, int index, Rng& r) {
    Pair p;
    p.Name = name;
    p.Scale = kScales[static_cast<size_t>(index) % std::size(kScales)] * r.Uniform(0.995, 1.005);
    if (index % 5 == 0) p.Scale = std::round(p.Scale);  // some copies exported at the same size
    // The original: the photo's middle at 4:3, as large as a 4x export allows.
    const int w = p.Scale > 3.1 ? 1024 : 1280, h = w * 3 / 4;
    const double side = std::min(photo.Width / 4.0, photo.Height / 3.0);
    const Raster middle = CropPicture(photo, static_cast<int>((photo.Width - side * 4) / 2),
                                      static_cast<int>((photo.Height - side * 3) / 2), static_cast<int>(side * 4),
                                      static_cast<int>(side * 3));
    p.Base = Resize(middle, w, h);
    // Five edits of 60-150 pixels, apart from each other and from the edges.
    for (int tries = 0; tries < 400 && p.Edits.size() < 5; ++tries) {
        Edit e;
        e.What = static_cast<Kind>((index + static_cast<int>(p.Edits.size())) % 5);
        const int ew = r.Int(60, 151), eh = r.Int(60, 151);
        e.Box = {r.Int(90, w - 90 - ew), r.Int(90, h - 90 - eh), ew, eh};
        const Zone wide{e.Box.X - 90, e.Box.Y - 90, e.Box.W + 180, e.Box.H + 180};
        if (std::any_of(p.Edits.begin(), p.Edits.end(), [&](const Edit& o) { return o.Box.Overlaps(wide); })) continue;
        p.Edits.push_back(e);
    }
    p.Edited = ApplyEdits(p.Base, p.Edits, r);
    // The export: cut by 1-3 % a side, shifted by a fraction of a pixel, at its scale.
    const double left = r.Uniform(0.01, 0.03) * w + r.Uniform(0, 1), top = r.Uniform(0.01, 0.03) * h + r.Uniform(0, 1);
    const double right = r.Uniform(0.01, 0.03) * w, bottom = r.Uniform(0.01, 0.03) * h;
    p.ShiftX = left;
    p.ShiftY = top;
    const int cw = std::min(4096, static_cast<int>((w - left - right) * p.Scale));
    const int ch = std::min(4096, static_cast<int>((h - top - bottom) * p.Scale));
    const Raster copy = ResampleRegion(p.Edited, cw, ch, left, top, p.Scale);
    p.Quality = r.Int(60, 91);
    p.CopyQuality = r.Int(60, 91);
    p.A = EncodeJpeg(p.Base, p.Quality);
    p.B = EncodeJpeg(copy, p.CopyQuality);
    return p;
}

// Where an edit lies on the level's picture.
Zone OnPicture(const PhotoLevel& level, const Zone& e) {
    auto px = [&](double v) { return level.Fit.ToPictureX(v - level.Aligned.CommonX); };
    auto py = [&](double v) { return level.Fit.ToPictureY(v - level.Aligned.CommonY); };
    const int x0 = static_cast<int>(std::floor(px(e.X))), y0 = static_cast<int>(std::floor(py(e.Y)));
    return {x0, y0, static_cast<int>(std::ceil(px(e.X + e.W))) - x0, static_cast<int>(std::ceil(py(e.Y + e.H))) - y0};
}

// Whether an edit is above the builder's visibility rule, with a quarter to spare: inside the
// view, off its edge, not too large, and enough of its pixels changed, plainly enough for a
// colour-blind player, between the photo and its edited version as they are (no export, no JPEG).
bool AboveTheRule(const PhotoLevel& level, const Raster& cleanB, const Zone& z) {
    constexpr int kRoom = 30;
    if (z.X < kRoom || z.Y < kRoom || z.X + z.W > kPictureWidth - kRoom || z.Y + z.H > kPictureHeight - kRoom)
        return false;
    if (!ZoneTooLarge(ZoneWellInside(z.X, z.Y, z.X + z.W - 1, z.Y + z.H - 1, kPictureWidth, kPictureHeight),
                      kPictureWidth, kPictureHeight)
             .empty())
        return false;
    int changed = 0, seen = 0;
    for (int y = z.Y; y < z.Y + z.H; ++y) {
        for (int x = z.X; x < z.X + z.W; ++x) {
            const uint32_t a = level.A.At(x, y), b = cleanB.At(x, y);
            const int move = std::max({std::abs(static_cast<int>(Red(a)) - static_cast<int>(Red(b))),
                                       std::abs(static_cast<int>(Green(a)) - static_cast<int>(Green(b))),
                                       std::abs(static_cast<int>(Blue(a)) - static_cast<int>(Blue(b)))});
            if (move < 24) continue;
            ++changed;
            if (SeenByColourBlind(a, b)) ++seen;
        }
    }
    const int least = kMinVisiblePixels * 5 / 4;
    return changed >= least && seen >= least;
}

// The zones a build run listed ("  N: x X, y Y, w W, h H; ...").
size_t ListedZones(const std::string& report) {
    std::istringstream lines(report);
    size_t n = 0;
    for (std::string line; std::getline(lines, line);) {
        int k = 0, x = 0, y = 0, w = 0, h = 0;
        if (std::sscanf(line.c_str(), "  %d: x %d, y %d, w %d, h %d;", &k, &x, &y, &w, &h) == 5) ++n;
    }
    return n;
}

struct ToolRun {
    int Status = 0;
    std::string Out, Err;
};
ToolRun Tool(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    ToolRun run;
    run.Status = RunTool(args, out, err);
    run.Out = out.str();
    run.Err = err.str();
    return run;
}

// The level played in tandrel-sim: the consent accepted, level 1 (the built level 0) opened and
// every difference tapped; whether the win panel shows.
bool WonInSim(const std::string& sim, const fs::path& content, const fs::path& work) {
    const fs::path script = work / "win.sim", data = work / "sim-data", dump = work / "sim-out.txt";
    fs::remove_all(data);
    fs::create_directories(data);
    std::ofstream(script) << "screen 1080 1920\nculture en_US\nclock 2026-01-05T18:30:00\nseed 1\nlaunch\nrun 2\n"
                             "tap ButtonAccepted\nrun 4\ntap ButtonPlay\nrun 3\nsolve\nrun 3\ndump PanelWin\n";
    const std::string command = "'" + sim + "' --content '" + content.string() + "' --data '" + data.string() + "' '" +
                                script.string() + "' > '" + dump.string() + "' 2>&1";
    if (std::system(command.c_str()) != 0) return false;
    std::ifstream in(dump);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return text.find("\"active\":true") != std::string::npos;
}

int Run(int argc, char** argv) {
    fs::path photos, work;
    std::string sim;
    int pairs = 40;
    bool verbose = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const char* v = i + 1 < argc ? argv[i + 1] : "";
        if (a == "--photos")
            photos = v, ++i;
        else if (a == "--work")
            work = v, ++i;
        else if (a == "--sim")
            sim = v, ++i;
        else if (a == "--pairs")
            pairs = std::atoi(v), ++i;
        else if (a == "--verbose")
            verbose = true;
    }
    if (photos.empty() || work.empty()) {
        std::fprintf(stderr, "usage: photo_bench --photos DIR --work DIR [--sim PATH] [--pairs N] [--verbose]\n");
        return 2;
    }
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(photos)) {
        if (entry.path().extension() == ".ppm") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    if (files.empty()) {
        std::fprintf(stderr, "photo_bench: no .ppm photos in %s (bench/photo_pairs.sh makes them)\n", photos.c_str());
        return 1;
    }
    fs::create_directories(work / "pairs");
    const fs::path content = work / "content";
    if (!fs::exists(content / "Pictures" / "Picture_0000.json")) {
        const ToolRun made = Tool({"generate", "--out", content.string(), "--levels", "0-1", "--jobs", "2"});
        if (made.Status != 0) {
            std::fprintf(stderr, "photo_bench: generate: %s\n", made.Err.c_str());
            return 1;
        }
    }
    Rng r(0x9E0F0B0E5EEDULL);
    int edits = 0, eligible = 0, found = 0, zones = 0, holding = 0, refused = 0, built = 0, checked = 0, won = 0;
    int tooMany = 0;
    double worstShift = 0, worstScale = 0, totalTime = 0, slowest = 0;
    std::vector<double> alignErrors;  // per pair: the worst of the shift's and the scale's error, in pixels
    std::vector<Raster> photoCache(files.size());
    for (int i = 0; i < pairs; ++i) {
        const size_t f = static_cast<size_t>(i) % files.size();
        if (photoCache[f].Empty()) photoCache[f] = ReadPpm(files[f]);
        const std::string name = files[f].stem().string() + "-" + std::to_string(i);
        const Pair p = MakePair(photoCache[f], name, i, r);
        const fs::path fa = work / "pairs" / (name + "a.jpg"), fb = work / "pairs" / (name + "b.jpg");
        if (!WriteFilesAtomically({{fa, p.A}, {fb, p.B}})) return 1;
        edits += static_cast<int>(p.Edits.size());

        const auto started = std::chrono::steady_clock::now();
        const tandrel::Result<Raster> a = DecodePicture(p.A), b = DecodePicture(p.B);
        if (!a || !b) return 1;
        const tandrel::Result<PhotoLevel> made = MakePhotoLevel(*a, *b, {});
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        totalTime += seconds;
        slowest = std::max(slowest, seconds);
        if (!made) {
            ++refused;
            std::printf("%s x%.3f: refused: %s\n", name.c_str(), p.Scale, made.error().c_str());
            continue;
        }
        const PhotoLevel& level = *made;
        worstShift = std::max(
            {worstShift, std::fabs(level.Aligned.ShiftX - p.ShiftX), std::fabs(level.Aligned.ShiftY - p.ShiftY)});
        worstScale = std::max(worstScale, std::fabs(level.Aligned.Scale / p.Scale - 1) * p.Base.Width);
        alignErrors.push_back(
            std::max({std::fabs(level.Aligned.ShiftX - p.ShiftX), std::fabs(level.Aligned.ShiftY - p.ShiftY),
                      std::fabs(level.Aligned.Scale / p.Scale - 1) * p.Base.Width}));
        // The edits as the picture shows them, and which are above the rule.
        const Raster cleanB = FitPicture(CropPicture(p.Edited, level.Aligned.CommonX, level.Aligned.CommonY,
                                                     level.Aligned.CommonW, level.Aligned.CommonH),
                                         level.Fit);
        const std::vector<Zone>& z = level.Found.Zones;
        std::string missed;
        for (const Edit& e : p.Edits) {
            const Zone on = OnPicture(level, e.Box);
            if (!AboveTheRule(level, cleanB, on)) continue;
            ++eligible;
            if (std::any_of(z.begin(), z.end(), [&](const Zone& o) { return o.Overlaps(on); }))
                ++found;
            else
                missed +=
                    std::string(" ") + KindName(e.What) + " at " + std::to_string(on.X) + "," + std::to_string(on.Y);
        }
        for (const Zone& o : z) {
            ++zones;
            if (std::any_of(p.Edits.begin(), p.Edits.end(),
                            [&](const Edit& e) { return OnPicture(level, e.Box).Overlaps(o); }))
                ++holding;
        }
        // The level built by the command, checked and played.
        std::vector<std::string> args{"build",    "--original", fa.string(), "--edited",      fb.string(),
                                      "--number", "0",          "--out",     content.string()};
        if (z.size() > static_cast<size_t>(kMaxDifferences)) {
            ++tooMany;
            args.insert(args.end(), {"--only", "1,2,3,4,5"});
        }
        const ToolRun build = Tool(args);
        bool passed = false, played = false;
        if (build.Status == 0) {
            ++built;
            passed = Tool({"check", content.string(), "--levels", "0-0", "--jobs", "1"}).Status == 0;
            checked += passed ? 1 : 0;
            if (!sim.empty()) played = WonInSim(sim, content, work);
            won += played ? 1 : 0;
        }
        if (verbose || !missed.empty() || build.Status != 0 || !passed || (!sim.empty() && !played)) {
            std::printf(
                "%s x%.3f (%+.2f, %+.2f) q%d/%d: found %.3f x%.4f (%+.2f, %+.2f), %zu zones (%zu listed)%s%s%s%s\n",
                name.c_str(), p.Scale, p.ShiftX, p.ShiftY, p.Quality, p.CopyQuality, level.Aligned.Match,
                level.Aligned.Scale, level.Aligned.ShiftX, level.Aligned.ShiftY, z.size(), ListedZones(build.Out),
                missed.empty() ? "" : ", missed:", missed.c_str(), build.Status == 0 ? "" : ", not built",
                build.Status == 0 && !passed ? ", FAILS CHECK" : "");
            if (build.Status != 0 || verbose) std::printf("    %s", build.Err.substr(0, 600).c_str());
        }
    }
    // Copies that must be refused: a copy turned half round, mirrored, or another photo.
    int wrong = 0, wrongRefused = 0;
    for (size_t i = 0; i + 1 < files.size() && i < 4; ++i) {
        const Pair p = MakePair(photoCache[i].Empty() ? ReadPpm(files[i]) : photoCache[i], "wrong", 0, r);
        const Pair other = MakePair(ReadPpm(files[i + 1]), "other", 0, r);
        Raster turned(p.Edited.Width, p.Edited.Height), mirrored = turned;
        for (int y = 0; y < p.Edited.Height; ++y) {
            for (int x = 0; x < p.Edited.Width; ++x) {
                turned.At(x, y) = p.Edited.At(p.Edited.Width - 1 - x, p.Edited.Height - 1 - y);
                mirrored.At(x, y) = p.Edited.At(p.Edited.Width - 1 - x, y);
            }
        }
        for (const Raster& copy : {turned, mirrored, other.Edited}) {
            ++wrong;
            const tandrel::Result<PhotoLevel> made = MakePhotoLevel(p.Base, copy, {});
            if (!made || made->Found.Zones.empty()) ++wrongRefused;
        }
    }
    const double recall = eligible == 0 ? 0 : static_cast<double>(found) / eligible;
    const double precision = zones == 0 ? 0 : static_cast<double>(holding) / zones;
    std::printf("pairs %d from %zu photos (refused %d), edits %d, above the visibility rule %d, zones %d\n", pairs,
                files.size(), refused, edits, eligible, zones);
    std::printf("recall      %.3f  (bound >= 0.90) %s\n", recall, recall >= 0.9 ? "ok" : "MISSED");
    std::printf("precision   %.3f  (bound >= 0.95) %s\n", precision, precision >= 0.95 ? "ok" : "MISSED");
    std::printf("built %d of %d pairs (%d with more than %d zones, built with --only 1,2,3,4,5)\n", built, pairs,
                tooMany, kMaxDifferences);
    std::printf("built levels passing check %d of %d  (bound: all) %s\n", checked, built,
                checked == built ? "ok" : "MISSED");
    if (!sim.empty())
        std::printf("built levels won in tandrel-sim %d of %d  (bound: all) %s\n", won, built,
                    won == built ? "ok" : "MISSED");
    std::sort(alignErrors.begin(), alignErrors.end());
    const auto within = std::count_if(alignErrors.begin(), alignErrors.end(), [](double e) { return e <= 0.25; });
    std::printf("alignment: %lld of %zu pairs within 0.25 px, median error %.3f px\n", static_cast<long long>(within),
                alignErrors.size(), alignErrors.empty() ? 0.0 : alignErrors[alignErrors.size() / 2]);
    std::printf(
        "alignment: worst shift error %.3f px, worst scale error %.3f px across the picture  (bound <= 0.25) %s\n",
        worstShift, worstScale, worstShift <= 0.25 && worstScale <= 0.25 ? "ok" : "MISSED");
    std::printf("turned, mirrored or other copies refused %d of %d  (bound: all) %s\n", wrongRefused, wrong,
                wrongRefused == wrong ? "ok" : "MISSED");
    std::printf("time per pair %.3f s mean, %.3f s slowest (decoding, aligning, finding)\n", totalTime / pairs,
                slowest);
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
