// Checks a screenshot of the game for what must be seen, for the end-to-end test:
//   tandrel_shot_check SHOT.png CHECK...
//     not-blank                    the picture is not one flat colour
//     varied L,T,R,B               the region holds a picture, not a plain fill
//     alike L,T,R,B L,T,R,B        two regions of the same size look alike (the same photo)
//     changed OTHER.png L,T,R,B    the region, or one of its nine cells, differs from the same
//                                  region of another shot
// Regions are in pixels of the shot, origin top-left. Prints one line per check; exits 1 if
// any fails, 2 on bad arguments.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Region {
    int L = 0, T = 0, R = 0, B = 0;
};

bool ParseRegion(const char* text, Region& r) { return std::sscanf(text, "%d,%d,%d,%d", &r.L, &r.T, &r.R, &r.B) == 4; }

struct Shot {
    SDL_Surface* Pixels = nullptr;
    explicit Shot(const char* file) {
        if (SDL_Surface* loaded = IMG_Load(file)) {
            Pixels = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(loaded);
        }
    }
    ~Shot() { SDL_FreeSurface(Pixels); }
    Shot(const Shot&) = delete;
    Shot& operator=(const Shot&) = delete;
    [[nodiscard]] Region Clamp(Region r) const {
        r.L = std::max(0, r.L);
        r.T = std::max(0, r.T);
        r.R = std::min(Pixels->w, r.R);
        r.B = std::min(Pixels->h, r.B);
        return r;
    }
    [[nodiscard]] double Luma(int x, int y) const {
        const auto* p = static_cast<const Uint8*>(Pixels->pixels) + y * Pixels->pitch + x * 4;
        return 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
    }
    // Standard deviation of the brightness in the region.
    [[nodiscard]] double Spread(Region r) const {
        r = Clamp(r);
        double sum = 0, sq = 0;
        long n = 0;
        for (int y = r.T; y < r.B; ++y) {
            for (int x = r.L; x < r.R; ++x) {
                const double v = Luma(x, y);
                sum += v;
                sq += v * v;
                ++n;
            }
        }
        if (n == 0) return 0;
        const double mean = sum / static_cast<double>(n);
        return std::sqrt(std::max(0.0, sq / static_cast<double>(n) - mean * mean));
    }
};

// Mean brightness difference between region a of one shot and region b of another.
double Difference(const Shot& s1, Region a, const Shot& s2, Region b) {
    a = s1.Clamp(a);
    b = s2.Clamp(b);
    const int w = std::min(a.R - a.L, b.R - b.L);
    const int h = std::min(a.B - a.T, b.B - b.T);
    if (w <= 0 || h <= 0) return 0;
    double sum = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) sum += std::fabs(s1.Luma(a.L + x, a.T + y) - s2.Luma(b.L + x, b.T + y));
    }
    return sum / (static_cast<double>(w) * h);
}

// The largest change between the same region of two shots, over the whole region and each of
// its nine cells: a find's mark is a ring around its zone, and a ring wider than the region
// changes only its cells near the edge, not the middle.
double LargestChange(const Shot& s1, const Shot& s2, Region a) {
    double largest = Difference(s1, a, s2, a);
    const int cw = (a.R - a.L) / 3;
    const int ch = (a.B - a.T) / 3;
    for (int row = 0; row < 3 && cw > 0 && ch > 0; ++row) {
        for (int column = 0; column < 3; ++column) {
            const Region cell{a.L + column * cw, a.T + row * ch, a.L + (column + 1) * cw, a.T + (row + 1) * ch};
            largest = std::max(largest, Difference(s1, cell, s2, cell));
        }
    }
    return largest;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: tandrel_shot_check SHOT.png CHECK...\n");
        return 2;
    }
    Shot shot(argv[1]);
    if (shot.Pixels == nullptr) {
        std::fprintf(stderr, "%s: cannot read: %s\n", argv[1], IMG_GetError());
        return 1;
    }
    bool ok = true;
    auto report = [&](bool pass, const std::string& what, double value) {
        std::printf("%s %s: %s (%.1f)\n", pass ? "ok" : "FAIL", argv[1], what.c_str(), value);
        ok = ok && pass;
    };
    for (int i = 2; i < argc; ++i) {
        const std::string check = argv[i];
        Region a;
        Region b;
        if (check == "not-blank") {
            const double spread = shot.Spread({0, 0, shot.Pixels->w, shot.Pixels->h});
            report(spread > 8, "not blank", spread);
        } else if (check == "varied" && i + 1 < argc && ParseRegion(argv[i + 1], a)) {
            const double spread = shot.Spread(a);
            report(spread > 8, std::string("varied ") + argv[i + 1], spread);
            i += 1;
        } else if (check == "alike" && i + 2 < argc && ParseRegion(argv[i + 1], a) && ParseRegion(argv[i + 2], b)) {
            const double d = Difference(shot, a, shot, b);
            report(d < 12, std::string("alike ") + argv[i + 1] + " " + argv[i + 2], d);
            i += 2;
        } else if (check == "changed" && i + 2 < argc && ParseRegion(argv[i + 2], a)) {
            Shot other(argv[i + 1]);
            if (other.Pixels == nullptr) {
                report(false, std::string("readable ") + argv[i + 1], 0);
            } else {
                const double d = LargestChange(shot, other, a);
                report(d > 4, std::string("changed from ") + argv[i + 1] + " in " + argv[i + 2], d);
            }
            i += 2;
        } else {
            std::fprintf(stderr, "bad check \"%s\"\n", check.c_str());
            return 2;
        }
    }
    return ok ? 0 : 1;
}
