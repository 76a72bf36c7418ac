// tandrel-backdrops: contact sheets of the backdrops, every family's layouts at the hours of the
// day, to look at them side by side; and the time all the game's backdrops take to paint.
//
//   tandrel-backdrops --out DIR         DIR/<family>.png (layouts across, day, dusk and night
//                                       down) and DIR/all.png (every layout by day)
//   tandrel-backdrops --level N --out DIR   the level's backdrop at full size
//   tandrel-backdrops --time            paints the backdrops of all levels and says how long
#include <cairo.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "codecs.h"
#include "plan.h"
#include "stage.h"

namespace tandrel::levels {
namespace {

// Paints backdrops into rasters, then either writes them as PNG files or times the painting. The
// arguments lead main to one of three ways: Time, a single level at full size, or Sheets. They
// share Painted, where cairo draws straight into the Raster's own pixels, so the surface is
// flushed and destroyed before the raster is handed on. Sheets shrinks full paintings into cells
// and copies them onto one sheet per family and a common one. The exit code is 0 for success, 1
// for a failed write and 2 for wrong arguments.
Raster Painted(const BackdropChoice& choice) {
    Raster out(kPictureWidth, kPictureHeight, 0xFF000000u);
    cairo_surface_t* s =
        cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(out.Px.data()), CAIRO_FORMAT_ARGB32,
                                            kPictureWidth, kPictureHeight, kPictureWidth * 4);
    cairo_t* cr = cairo_create(s);
    PaintBackdrop(cr, choice);
    cairo_destroy(cr);
    cairo_surface_flush(s);
    cairo_surface_destroy(s);
    return out;
}

// The n-th level of the family.
int LevelOf(Theme family, int n) {
    for (int level = 0; level < kLevelsPlanned; ++level) {
        // The && leaves n alone on levels of other families, so n counts down over matching levels
        // alone: with n = 2 the first two matches lower it to 0 and the third is returned.
        if (ThemeOf(level) == family && n-- == 0) return level;
    }
    // Reached when the family has n levels or fewer. Sheets still passes the family to
    // ChooseBackdrop itself, so the cell shows the right family even if level 0 belongs to
    // another.
    return 0;
}

// The caller must keep the whole of from inside to, since nothing is clipped here. The alpha byte
// is forced to opaque.
void Blit(Raster& to, const Raster& from, int x0, int y0) {
    for (int y = 0; y < from.Height; ++y) {
        for (int x = 0; x < from.Width; ++x) to.At(x0 + x, y0 + y) = from.At(x, y) | 0xFF000000u;
    }
}

// A sheet's stage outline: the horizon and the top of the ground (red), the surfaces (yellow).
void MarkStage(Raster& cell, const Stage& s, double scale) {
    auto line = [&](double y, double x0, double x1, uint32_t colour) {
        const int yy = static_cast<int>(y * scale);
        if (yy < 0 || yy >= cell.Height) return;
        // Steps of two pixels make a dotted line, so the painting stays visible under the mark.
        for (int x = static_cast<int>(x0 * scale); x < static_cast<int>(x1 * scale) && x < cell.Width; x += 2) {
            if (x >= 0) cell.At(x, yy) = colour;
        }
    };
    line(s.GroundTop, 0, kPictureWidth, 0xFFFF3030u);
    for (const Surface& f : s.Surfaces) line(f.Y, f.X0, f.X1, 0xFFFFE000u);
    // The water's upper edge is drawn in blue over the left third of the picture.
    if (s.Water) line(s.Water->Y0, 0, kPictureWidth / 3.0, 0xFF30A0FFu);
}

bool Write(const std::filesystem::path& file, const Raster& r) {
    const auto done = WriteFilesAtomically({{file, EncodePng(r, true)}});
    if (!done) {
        std::fprintf(stderr, "tandrel-backdrops: %s\n", done.error().c_str());
        return false;
    }
    std::printf("%s\n", file.string().c_str());
    return true;
}

int Sheets(const std::filesystem::path& out, bool marks) {
    std::filesystem::create_directories(out);
    constexpr int kCellW = kPictureWidth / 4;
    constexpr int kCellH = kPictureHeight / 4;
    constexpr int kSmallW = kPictureWidth / 8;
    constexpr int kSmallH = kPictureHeight / 8;
    // Twelve columns are four families of three layouts, and six rows make room for 24 families.
    // Family 5 with layout 1 lands in column 5 % 4 * 3 + 1 = 4 of row 1.
    Raster all(kSmallW * 12, kSmallH * 6, 0xFF202020u);
    for (int f = 0; f < kThemeCount; ++f) {
        const Theme family = static_cast<Theme>(f);
        const int layouts = LayoutCount(family);
        Raster sheet(kCellW * layouts, kCellH * 3, 0xFF202020u);
        for (int l = 0; l < layouts; ++l) {
            for (int hour = 0; hour < 3; ++hour) {
                // The season and the weather of one of the family's own levels, at the row's hour.
                BackdropChoice b = ChooseBackdrop(LevelOf(family, l + 3 * hour + 3), family);
                b.Layout = l;
                // These two families keep the hour ChooseBackdrop gave them, so their rows differ
                // by season, seed and weather instead.
                if (family != Theme::NightSky && family != Theme::ForestDusk) b.Hour = hour;
                if (hour == 0) b.Weather = 0;
                // The third layout's night cell is given weather 2 whatever was drawn for it, so a
                // sheet does not depend on chance to show it.
                if (hour == 2 && l == 2) b.Weather = 2;
                const Raster full = Painted(b);
                Raster cell = Downscale(full, kCellW, kCellH);
                // The scale must match the quarter-size cell. StageOf gets the changed choice b,
                // the same one that was painted, and mirrors the surfaces where the painting is
                // mirrored.
                if (marks) MarkStage(cell, StageOf(b), 0.25);
                Blit(sheet, cell, l * kCellW, hour * kCellH);
                if (hour == 0) Blit(all, Downscale(full, kSmallW, kSmallH), (f % 4 * 3 + l) * kSmallW, f / 4 * kSmallH);
            }
        }
        std::string name = ThemeName(family);
        for (char& ch : name) ch = ch == ' ' ? '_' : ch;
        if (!Write(out / (name + ".png"), sheet)) return 1;
    }
    return Write(out / "all.png", all) ? 0 : 1;
}

int Time() {
    std::array<double, kThemeCount> byFamily{};
    std::array<int, kThemeCount> count{};
    const auto start = std::chrono::steady_clock::now();
    for (int level = 0; level < kLevelsPlanned; ++level) {
        const auto one = std::chrono::steady_clock::now();
        const Theme family = ThemeOf(level);
        (void)Painted(ChooseBackdrop(level, family));
        // The span covers ChooseBackdrop and the raster's allocation too, and the first level also
        // pays for the tables that ChooseBackdrop builds once.
        byFamily[static_cast<size_t>(family)] +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - one).count();
        ++count[static_cast<size_t>(family)];
    }
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    for (int f = 0; f < kThemeCount; ++f) {
        const auto i = static_cast<size_t>(f);
        // The max keeps a family without levels from dividing by zero; it prints 0.0 ms.
        std::printf("  %-16s %5.1f ms\n", ThemeName(static_cast<Theme>(f)), 1000 * byFamily[i] / std::max(1, count[i]));
    }
    std::printf("%d backdrops in %.2f s (%.1f ms each)\n", kLevelsPlanned, s, 1000 * s / kLevelsPlanned);
    return 0;
}

}  // namespace
}  // namespace tandrel::levels

int main(int argc, char** argv) {
    using namespace tandrel::levels;
    std::filesystem::path out;
    // -1 stands for no level asked for, which leads to the sheets.
    int level = -1;
    bool time = false;
    bool marks = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        // The test for a following argument sends a trailing --out without a value to the usage
        // message.
        if (a == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else if (a == "--level" && i + 1 < argc) {
            level = std::atoi(argv[++i]);
        } else if (a == "--time") {
            time = true;
        } else if (a == "--marks") {
            marks = true;
        } else {
            std::fprintf(stderr, "usage: tandrel-backdrops [--out DIR [--marks]] [--level N] [--time]\n");
            return 2;
        }
    }
    // Timing comes before the check of --out because it writes no files.
    if (time) return Time();
    if (out.empty()) {
        std::fprintf(stderr, "tandrel-backdrops: --out DIR is missing\n");
        return 2;
    }
    if (level >= 0) {
        std::filesystem::create_directories(out);
        const BackdropChoice b = ChooseBackdrop(level, ThemeOf(level));
        return Write(out / ("level_" + std::to_string(level) + ".png"), Painted(b)) ? 0 : 1;
    }
    return Sheets(out, marks);
}
