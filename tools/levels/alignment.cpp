/*
 * Finds the whole-pixel offset at which an edited copy best matches its original. AlignPictures
 * turns both into pyramids of grey pictures with GreyOf and Half, scores a full range of offsets
 * at the coarsest level with Cost, and refines the winner level by level. The final offset is
 * clamped to the permitted range, and the shared area is derived from it.
 */
#include "alignment.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

namespace tandrel::levels {
namespace {

struct Grey {
    int W = 0;
    int H = 0;
    std::vector<uint8_t> V;
    [[nodiscard]] int At(int x, int y) const {
        return V[static_cast<size_t>(y) * static_cast<size_t>(W) + static_cast<size_t>(x)];
    }
};

Grey GreyOf(const Raster& r) {
    Grey g{r.Width, r.Height, std::vector<uint8_t>(r.Px.size())};
    for (size_t i = 0; i < r.Px.size(); ++i) {
        const uint32_t p = r.Px[i];
        // The weights add up to 256, so the shift by 8 divides by their sum: white gives 255 * 256
        // >> 8 = 255, which still fits the byte.
        g.V[i] = static_cast<uint8_t>((Red(p) * 77 + Green(p) * 150 + Blue(p) * 29) >> 8);
    }
    return g;
}

// Averages blocks of 2 x 2, the + 2 rounding to nearest. An odd last column or row is dropped, so
// a width of 5 becomes 2. The clamps serve a side of 1, which stays 1.
Grey Half(const Grey& g) {
    Grey h{std::max(1, g.W / 2), std::max(1, g.H / 2), {}};
    h.V.resize(static_cast<size_t>(h.W) * static_cast<size_t>(h.H));
    for (int y = 0; y < h.H; ++y) {
        const int y0 = std::min(g.H - 1, 2 * y), y1 = std::min(g.H - 1, 2 * y + 1);
        for (int x = 0; x < h.W; ++x) {
            const int x0 = std::min(g.W - 1, 2 * x), x1 = std::min(g.W - 1, 2 * x + 1);
            h.V[static_cast<size_t>(y) * static_cast<size_t>(h.W) + static_cast<size_t>(x)] =
                static_cast<uint8_t>((g.At(x0, y0) + g.At(x1, y0) + g.At(x0, y1) + g.At(x1, y1) + 2) / 4);
        }
    }
    return h;
}

// Mean absolute difference where the copy at offset (ox, oy) overlaps the original, read on a
// grid of `step` pixels; the worst value when they barely overlap.
double Cost(const Grey& a, const Grey& b, int ox, int oy, int step) {
    // x and y run over the copy, and x + ox, y + oy must lie on the original. With both 100 wide
    // and ox = 10 that leaves x from 0 to 89.
    const int x0 = std::max(0, -ox), y0 = std::max(0, -oy);
    const int x1 = std::min(b.W, a.W - ox), y1 = std::min(b.H, a.H - oy);
    if ((x1 - x0) * 2 < b.W || (y1 - y0) * 2 < b.H) return std::numeric_limits<double>::max();
    uint64_t sum = 0, n = 0;
    for (int y = y0; y < y1; y += step) {
        for (int x = x0; x < x1; x += step) {
            sum += static_cast<uint64_t>(std::abs(a.At(x + ox, y + oy) - b.At(x, y)));
            ++n;
        }
    }
    return n == 0 ? std::numeric_limits<double>::max() : static_cast<double>(sum) / static_cast<double>(n);
}

}  // namespace

Result<Alignment> AlignPictures(const Raster& original, const Raster& edited) {
    auto tooFar = [](int a, int b) {
        // The limit is rounded up: for 810 pixels it is 40.5, so 41, and a copy of 769 passes
        // while one of 768 does not.
        return std::abs(a - b) > static_cast<int>(std::ceil(kMaxSizeDifference * std::max(a, b)));
    };
    if (tooFar(original.Width, edited.Width) || tooFar(original.Height, edited.Height)) {
        return Failure{"the edited picture is " + std::to_string(edited.Width) + "x" + std::to_string(edited.Height) +
                       ", the original " + std::to_string(original.Width) + "x" + std::to_string(original.Height) +
                       ": more than " + std::to_string(static_cast<int>(kMaxSizeDifference * 100)) +
                       " % apart, not a hand crop of it"};
    }
    // The offsets to try, on the original: a smaller copy lies anywhere inside it, give or
    // take the shift.
    const int loX = std::min(0, original.Width - edited.Width) - kMaxShift;
    // An original 1000 wide and a copy of 960 give offsets from -16 to 56; a copy of 1040 gives
    // -56 to 16.
    const int hiX = std::max(0, original.Width - edited.Width) + kMaxShift;
    const int loY = std::min(0, original.Height - edited.Height) - kMaxShift;
    const int hiY = std::max(0, original.Height - edited.Height) + kMaxShift;

    std::vector<Grey> pa{GreyOf(original)}, pb{GreyOf(edited)};
    // Both are halved together, so one index means the same scale in both pyramids. 1000 x 750
    // reaches 125 x 93 in three steps.
    while (pa.back().W > 200 && pa.back().H > 150 && pb.back().W > 200 && pb.back().H > 150) {
        pa.push_back(Half(pa.back()));
        pb.push_back(Half(pb.back()));
    }
    const int top = static_cast<int>(pa.size()) - 1;
    // Everything at the coarsest level, then a small search around the doubled best at each
    // finer one; large levels are read on a sparser grid.
    int bx = 0, by = 0;
    double best = std::numeric_limits<double>::max();
    const int f = 1 << top;
    // Integer division cuts towards zero, so the range is widened by one at both ends: with f = 8,
    // -20 becomes -2 and then -3.
    for (int oy = loY / f - 1; oy <= hiY / f + 1; ++oy) {
        for (int ox = loX / f - 1; ox <= hiX / f + 1; ++ox) {
            const double c = Cost(pa[static_cast<size_t>(top)], pb[static_cast<size_t>(top)], ox, oy, 1);
            if (c < best) {
                best = c;
                bx = ox;
                by = oy;
            }
        }
    }
    for (int level = top - 1; level >= 0; --level) {
        const Grey& a = pa[static_cast<size_t>(level)];
        const Grey& b = pb[static_cast<size_t>(level)];
        const int step = std::max(1, a.W / 400);
        // Fixed before the loops, because bx and by change inside them.
        const int cx = bx * 2, cy = by * 2;
        // Costs from different levels are not comparable, so the search starts afresh.
        best = std::numeric_limits<double>::max();
        for (int oy = cy - 2; oy <= cy + 2; ++oy) {
            for (int ox = cx - 2; ox <= cx + 2; ++ox) {
                const double c = Cost(a, b, ox, oy, step);
                if (c < best) {
                    best = c;
                    bx = ox;
                    by = oy;
                }
            }
        }
    }
    Alignment al;
    // The widened coarse range and the later searches can step past the permitted offsets.
    al.X = std::clamp(bx, loX, hiX);
    al.Y = std::clamp(by, loY, hiY);
    al.CommonX = std::max(0, al.X);
    al.CommonY = std::max(0, al.Y);
    // For widths of 1000 and 960, X = 10 shares columns 10 to 969, and X = -6 shares 0 to 953.
    al.CommonW = std::min(original.Width, edited.Width + al.X) - al.CommonX;
    al.CommonH = std::min(original.Height, edited.Height + al.Y) - al.CommonY;
    return al;
}

}  // namespace tandrel::levels
