#include "alignment.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <numbers>
#include <vector>

#include "fitting.h"

namespace tandrel::levels {
namespace {

// A grey picture; points are continuous, pixel (i, j) covering [i, i + 1) x [j, j + 1).
struct Grey {
    int W = 0;
    int H = 0;
    std::vector<float> V;
    [[nodiscard]] float At(int x, int y) const {
        return V[static_cast<size_t>(y) * static_cast<size_t>(W) + static_cast<size_t>(x)];
    }
    // Bilinear between the pixel centres around point (x, y), the edge pixels repeated outside.
    [[nodiscard]] float Sample(double x, double y) const {
        const double fx = std::clamp(x - 0.5, 0.0, W - 1.0), fy = std::clamp(y - 0.5, 0.0, H - 1.0);
        const int x0 = std::min(static_cast<int>(fx), W - 1), y0 = std::min(static_cast<int>(fy), H - 1);
        const int x1 = std::min(x0 + 1, W - 1), y1 = std::min(y0 + 1, H - 1);
        const float ax = static_cast<float>(fx - x0), ay = static_cast<float>(fy - y0);
        const float top = At(x0, y0) + (At(x1, y0) - At(x0, y0)) * ax;
        const float bottom = At(x0, y1) + (At(x1, y1) - At(x0, y1)) * ax;
        return top + (bottom - top) * ay;
    }
};

Grey GreyOf(const Raster& r) {
    Grey g{r.Width, r.Height, std::vector<float>(r.Px.size())};
    for (size_t i = 0; i < r.Px.size(); ++i) {
        const uint32_t p = r.Px[i];
        g.V[i] = static_cast<float>(Red(p) * 77 + Green(p) * 150 + Blue(p) * 29) / 256.0F;
    }
    return g;
}

Grey Half(const Grey& g) {
    Grey h{std::max(1, g.W / 2), std::max(1, g.H / 2), {}};
    h.V.resize(static_cast<size_t>(h.W) * static_cast<size_t>(h.H));
    for (int y = 0; y < h.H; ++y) {
        const int y0 = std::min(g.H - 1, 2 * y), y1 = std::min(g.H - 1, 2 * y + 1);
        for (int x = 0; x < h.W; ++x) {
            const int x0 = std::min(g.W - 1, 2 * x), x1 = std::min(g.W - 1, 2 * x + 1);
            h.V[static_cast<size_t>(y) * static_cast<size_t>(h.W) + static_cast<size_t>(x)] =
                (g.At(x0, y0) + g.At(x1, y0) + g.At(x0, y1) + g.At(x1, y1)) / 4;
        }
    }
    return h;
}

// The picture `factor` times as large (bilinear; only ever near 1 here).
Grey Scaled(const Grey& g, double factor) {
    Grey s{std::max(1, static_cast<int>(std::lround(g.W * factor))),
           std::max(1, static_cast<int>(std::lround(g.H * factor))),
           {}};
    s.V.resize(static_cast<size_t>(s.W) * static_cast<size_t>(s.H));
    for (int y = 0; y < s.H; ++y) {
        for (int x = 0; x < s.W; ++x)
            s.V[static_cast<size_t>(y) * static_cast<size_t>(s.W) + static_cast<size_t>(x)] =
                g.Sample((x + 0.5) / factor, (y + 0.5) / factor);
    }
    return s;
}

using Complex = std::complex<double>;

// In place, over `n` values `stride` apart; n a power of two.
void Fft(Complex* a, size_t n, size_t stride, bool inverse) {
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; (j & bit) != 0; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i * stride], a[j * stride]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        const double angle = 2 * std::numbers::pi / static_cast<double>(len) * (inverse ? 1 : -1);
        const Complex step(std::cos(angle), std::sin(angle));
        for (size_t i = 0; i < n; i += len) {
            Complex w(1);
            for (size_t k = 0; k < len / 2; ++k) {
                Complex& lo = a[(i + k) * stride];
                Complex& hi = a[(i + k + len / 2) * stride];
                const Complex u = lo, v = hi * w;
                lo = u + v;
                hi = u - v;
                w *= step;
            }
        }
    }
}

void Fft2(std::vector<Complex>& a, size_t n, size_t m, bool inverse) {
    for (size_t r = 0; r < m; ++r) Fft(&a[r * n], n, 1, inverse);
    for (size_t c = 0; c < n; ++c) Fft(&a[c], m, n, inverse);
}

size_t PowerOfTwo(int v) {
    size_t p = 1;
    while (p < static_cast<size_t>(v)) p <<= 1;
    return p;
}

// The picture less its mean, under a raised-cosine window (so its edges do not correlate), in
// an n x m grid, and its spectrum.
std::vector<Complex> Spectrum(const Grey& g, size_t n, size_t m) {
    double mean = 0;
    for (float v : g.V) mean += v;
    mean /= static_cast<double>(g.V.size());
    std::vector<Complex> out(n * m);
    for (int y = 0; y < g.H; ++y) {
        const double wy = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * (y + 0.5) / g.H);
        for (int x = 0; x < g.W; ++x) {
            const double wx = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * (x + 0.5) / g.W);
            out[static_cast<size_t>(y) * n + static_cast<size_t>(x)] = (g.At(x, y) - mean) * wx * wy;
        }
    }
    Fft2(out, n, m, false);
    return out;
}

struct Peak {
    int X = 0;
    int Y = 0;
    double Height = -1;
};

// Phase correlation: the whole-pixel shift d with a(d + u) most like b(u), looked for in
// [loX, hiX] x [loY, hiY], and how sharply it stands out.
Peak Correlate(const std::vector<Complex>& fa, const Grey& b, size_t n, size_t m, int loX, int hiX, int loY, int hiY) {
    std::vector<Complex> r = Spectrum(b, n, m);
    for (size_t i = 0; i < r.size(); ++i) {
        const Complex c = fa[i] * std::conj(r[i]);
        const double mag = std::abs(c);
        r[i] = mag > 1e-9 ? c / mag : Complex(0);
    }
    Fft2(r, n, m, true);
    Peak best;
    for (int dy = loY; dy <= hiY; ++dy) {
        const size_t row =
            static_cast<size_t>(((dy % static_cast<int>(m)) + static_cast<int>(m)) % static_cast<int>(m));
        for (int dx = loX; dx <= hiX; ++dx) {
            const size_t col =
                static_cast<size_t>(((dx % static_cast<int>(n)) + static_cast<int>(n)) % static_cast<int>(n));
            const double v = r[row * n + col].real();
            if (v > best.Height) best = {dx, dy, v};
        }
    }
    best.Height /= static_cast<double>(n * m);
    return best;
}

// A point of picture b lies at T + M * point on picture a.
struct Warp {
    double M = 1;
    double Tx = 0;
    double Ty = 0;
};

// How the copy's pixels move from the original's under a warp (a point of the copy at
// (u, v) + m * (point - the copy's middle)): the median move, and the blocks of the copy whose
// pixels move much more than most, left out whole: an edit (a patch cloned, an object mirrored)
// moves texture, and would pull the warp after it.
struct Residuals {
    static constexpr int kBlock = 16;
    int64_t Count = 0;
    int Median = 0;
    int Cols = 0;
    std::vector<char> Good;
    [[nodiscard]] size_t BlockOf(int x, int y) const {
        return static_cast<size_t>(y / kBlock) * static_cast<size_t>(Cols) + static_cast<size_t>(x / kBlock);
    }
};
Residuals MeasureResiduals(const Grey& a, const Grey& b, double u, double v, double m, int step) {
    Residuals res;
    const double cx = b.W / 2.0, cy = b.H / 2.0;
    res.Cols = (b.W + Residuals::kBlock - 1) / Residuals::kBlock;
    const int rows = (b.H + Residuals::kBlock - 1) / Residuals::kBlock;
    std::vector<double> sum(static_cast<size_t>(res.Cols) * static_cast<size_t>(rows), 0);
    std::vector<int> count(sum.size(), 0);
    std::array<int64_t, 256> histogram{};
    for (int y = 0; y < b.H; y += step) {
        for (int x = 0; x < b.W; x += step) {
            const double qx = u + m * (x + 0.5 - cx), qy = v + m * (y + 0.5 - cy);
            if (qx < 1 || qy < 1 || qx > a.W - 1 || qy > a.H - 1) continue;
            const double move = std::fabs(a.Sample(qx, qy) - b.At(x, y));
            ++histogram[static_cast<size_t>(std::min(static_cast<int>(move), 255))];
            ++res.Count;
            sum[res.BlockOf(x, y)] += move;
            ++count[res.BlockOf(x, y)];
        }
    }
    if (res.Count == 0) return res;
    for (int64_t seen = 0; res.Median < 255 && (seen += histogram[static_cast<size_t>(res.Median)]) * 2 < res.Count;)
        ++res.Median;
    std::vector<double> means;
    for (size_t i = 0; i < sum.size(); ++i) {
        if (count[i] > 0) means.push_back(sum[i] / count[i]);
    }
    std::nth_element(means.begin(), means.begin() + static_cast<std::ptrdiff_t>(means.size() / 2), means.end());
    const double limit = std::max(3.0, 2.5 * means[means.size() / 2]);
    res.Good.resize(sum.size());
    for (size_t i = 0; i < sum.size(); ++i) res.Good[i] = sum[i] <= limit * count[i] ? 1 : 0;
    return res;
}

// Gauss-Newton on the grey levels: the warp moved to where the copy's pixels best match the
// original's, pixels that differ much (the edits) left out; false when too little overlaps.
bool Refine(const Grey& a, const Grey& b, Warp& w, int iterations) {
    Grey gx{a.W, a.H, std::vector<float>(a.V.size())}, gy = gx;
    for (int y = 0; y < a.H; ++y) {
        for (int x = 0; x < a.W; ++x) {
            const size_t i = static_cast<size_t>(y) * static_cast<size_t>(a.W) + static_cast<size_t>(x);
            gx.V[i] = (a.At(std::min(a.W - 1, x + 1), y) - a.At(std::max(0, x - 1), y)) / 2;
            gy.V[i] = (a.At(x, std::min(a.H - 1, y + 1)) - a.At(x, std::max(0, y - 1))) / 2;
        }
    }
    const int step = std::max(1, static_cast<int>(std::sqrt(static_cast<double>(b.W) * b.H / 150000.0)));
    const double cx = b.W / 2.0, cy = b.H / 2.0;
    // Around the copy's middle, so that scale and shift are found apart.
    double u = w.Tx + w.M * cx, v = w.Ty + w.M * cy, m = w.M;
    for (int it = 0; it < iterations; ++it) {
        const Residuals res = MeasureResiduals(a, b, u, v, m, step);
        if (res.Count < 200) return false;
        const int median = res.Median;
        auto inside = [&](double qx, double qy) { return qx >= 1 && qy >= 1 && qx <= a.W - 1 && qy <= a.H - 1; };
        const double cutoff = std::max(8.0, 4.0 * median);
        double jtj[3][3] = {}, jtr[3] = {};
        for (int y = 0; y < b.H; y += step) {
            for (int x = 0; x < b.W; x += step) {
                const double px = x + 0.5 - cx, py = y + 0.5 - cy;
                const double qx = u + m * px, qy = v + m * py;
                if (!inside(qx, qy)) continue;
                const double r = a.Sample(qx, qy) - b.At(x, y);
                if (std::fabs(r) > cutoff || !res.Good[res.BlockOf(x, y)]) continue;
                const double ex = gx.Sample(qx, qy), ey = gy.Sample(qx, qy);
                const double j[3] = {ex * px + ey * py, ex, ey};
                for (int p = 0; p < 3; ++p) {
                    jtr[p] += j[p] * r;
                    for (int q = 0; q < 3; ++q) jtj[p][q] += j[p] * j[q];
                }
            }
        }
        // The 3 x 3 system by Cramer's rule.
        auto det3 = [](const double k[3][3]) {
            return k[0][0] * (k[1][1] * k[2][2] - k[1][2] * k[2][1]) -
                   k[0][1] * (k[1][0] * k[2][2] - k[1][2] * k[2][0]) +
                   k[0][2] * (k[1][0] * k[2][1] - k[1][1] * k[2][0]);
        };
        const double d = det3(jtj);
        if (!(std::fabs(d) > 1e-12)) return false;
        double delta[3];
        for (int c = 0; c < 3; ++c) {
            double k[3][3];
            for (int p = 0; p < 3; ++p) {
                for (int q = 0; q < 3; ++q) k[p][q] = q == c ? -jtr[p] : jtj[p][q];
            }
            delta[c] = det3(k) / d;
        }
        // A step is at most a pixel or two: far steps come from a bad start.
        const double limit = 2;
        delta[0] = std::clamp(delta[0], -limit / std::max(cx, 1.0), limit / std::max(cx, 1.0));
        delta[1] = std::clamp(delta[1], -limit, limit);
        delta[2] = std::clamp(delta[2], -limit, limit);
        m += delta[0];
        u += delta[1];
        v += delta[2];
        if (std::fabs(delta[0]) * std::max(cx, cy) < 0.005 && std::fabs(delta[1]) < 0.005 &&
            std::fabs(delta[2]) < 0.005)
            break;
    }
    w.M = m;
    w.Tx = u - m * cx;
    w.Ty = v - m * cy;
    return true;
}

const Grey& LevelOf(const std::vector<Grey>& pyramid, int level) { return pyramid[static_cast<size_t>(level)]; }

// The least peak of phase correlation that says the two pictures line up somewhere.
constexpr double kLeastMatch = 0.02;

// How far the copy's grey lies from the original's under a warp: the mean move of the pixels
// that overlap, each capped (an edit weighs as much as a plain mismatch), on a sparse grid.
double Mismatch(const Grey& a, const Grey& b, const Warp& w) {
    const int step = std::max(1, static_cast<int>(std::sqrt(static_cast<double>(b.W) * b.H / 150000.0)));
    double sum = 0;
    int64_t n = 0;
    for (int y = 0; y < b.H; y += step) {
        for (int x = 0; x < b.W; x += step) {
            const double qx = w.Tx + w.M * (x + 0.5), qy = w.Ty + w.M * (y + 0.5);
            if (qx < 1 || qy < 1 || qx > a.W - 1 || qy > a.H - 1) continue;
            sum += std::min(24.0, std::fabs(static_cast<double>(a.Sample(qx, qy) - b.At(x, y))));
            ++n;
        }
    }
    return n == 0 ? std::numeric_limits<double>::max() : sum / static_cast<double>(n);
}

std::string SizeOf(const Raster& r) { return std::to_string(r.Width) + "x" + std::to_string(r.Height); }

}  // namespace

Result<Alignment> AlignPictures(const Raster& original, const Raster& edited) {
    const double shapeA = static_cast<double>(original.Width) / original.Height;
    const double shapeB = static_cast<double>(edited.Width) / edited.Height;
    const std::string sizes = "the edited picture is " + SizeOf(edited) + ", the original " + SizeOf(original) + ": ";
    if (std::fabs(shapeB / shapeA - 1) > kMaxSizeDifference + 1e-9) {
        return Failure{sizes + "more than " + std::to_string(static_cast<int>(kMaxSizeDifference * 100)) +
                       " % apart, not a hand crop of it"};
    }
    // The size ratio; a hand crop moves it by a few per cent at most.
    const double ratio = std::sqrt(static_cast<double>(edited.Width) / original.Width *
                                   static_cast<double>(edited.Height) / original.Height);
    // (Cut on both sides, the copy is up to twice the per-side share smaller or larger.)
    if (ratio < kMinCopyScale * (1 - 2 * kMaxSizeDifference) || ratio > kMaxCopyScale * (1 + 2 * kMaxSizeDifference)) {
        char text[64];
        std::snprintf(text, sizeof text, "%.2f", ratio);
        return Failure{sizes + "an export at " + text + " times the original's size, outside " +
                       std::to_string(kMinCopyScale).substr(0, 3) + " to " +
                       std::to_string(kMaxCopyScale).substr(0, 3) + " times"};
    }

    std::vector<Grey> pa{GreyOf(original)}, pb{GreyOf(edited)};
    while (pa.back().W >= 64 && pa.back().H >= 48) pa.push_back(Half(pa.back()));
    while (pb.back().W >= 64 && pb.back().H >= 48) pb.push_back(Half(pb.back()));
    // The finest pair of levels of about the same size, then coarser pairs up to about 160
    // pixels across.
    // The copy's level is never coarser than the original's, so that the original is read
    // between its pixels (smooth) rather than across them (aliased).
    // (A hand crop makes the size ratio a few per cent smaller than the scale.)
    const double full = ratio / (1 - kMaxSizeDifference - 0.01);
    const int k =
        full >= 1 ? static_cast<int>(std::floor(std::log2(full))) : -static_cast<int>(std::ceil(-std::log2(full)));
    const int a0 = std::max(0, -k), b0 = std::max(0, k);
    const int levelsA = static_cast<int>(pa.size()), levelsB = static_cast<int>(pb.size());
    if (a0 >= levelsA || b0 >= levelsB) return Failure{sizes + "too small to be lined up"};
    int coarse = 0;
    while (a0 + coarse + 1 < levelsA && b0 + coarse + 1 < levelsB && LevelOf(pa, a0 + coarse).W > 200) ++coarse;
    const Grey& ca = LevelOf(pa, a0 + coarse);
    const Grey& cb = LevelOf(pb, b0 + coarse);
    const double levelFactor = std::ldexp(1.0, b0 - a0);  // copy pixels per original pixel between the two levels

    // Phase correlation at a few scales around the size ratio: the sharpest peak wins.
    const double unit = std::ldexp(1.0, a0 + coarse);  // original pixels per coarse pixel
    Warp warp;
    double bestHeight = -1;
    for (int j = -6; j <= 10; ++j) {  // a copy cut by hand is smaller than its scale says
        const double scale = ratio * (1 + 0.01 * j);
        const double m = levelFactor / scale;  // coarse original pixels per coarse copy pixel
        const Grey scaled = Scaled(cb, m);
        const size_t n = PowerOfTwo(std::max(ca.W, scaled.W)), rows = PowerOfTwo(std::max(ca.H, scaled.H));
        const std::vector<Complex> fa = Spectrum(ca, n, rows);
        const double spanX = original.Width - edited.Width / scale, spanY = original.Height - edited.Height / scale;
        const int loX = static_cast<int>(std::floor((std::min(0.0, spanX) - kMaxShift) / unit)) - 1;
        const int hiX = static_cast<int>(std::ceil((std::max(0.0, spanX) + kMaxShift) / unit)) + 1;
        const int loY = static_cast<int>(std::floor((std::min(0.0, spanY) - kMaxShift) / unit)) - 1;
        const int hiY = static_cast<int>(std::ceil((std::max(0.0, spanY) + kMaxShift) / unit)) + 1;
        const Peak p = Correlate(fa, scaled, n, rows, loX, hiX, loY, hiY);
        if (p.Height > bestHeight) {
            bestHeight = p.Height;
            warp = {m, static_cast<double>(p.X), static_cast<double>(p.Y)};
        }
    }
    // A copy of the original's own size that nothing lines up with is compared as it lies (the
    // differences will say it is another picture); one of another size is refused.
    const bool sameSize = original.Width == edited.Width && original.Height == edited.Height;
    if (bestHeight < kLeastMatch) {
        if (!sameSize) return Failure{sizes + "nothing in the two lines up at any scale from 0.5 to 4 times"};
        Alignment al;
        al.Match = std::max(0.0, bestHeight);
        al.CommonW = original.Width;
        al.CommonH = original.Height;
        return al;
    }
    // Then refined level by level, finer and finer; a shift beyond what is looked for is no
    // alignment, whatever matches there.
    const Warp correlated = warp;
    for (int level = coarse; level >= 0; --level) {
        const Warp before = warp;
        if (!Refine(LevelOf(pa, a0 + level), LevelOf(pb, b0 + level), warp, level == coarse ? 12 : 10)) warp = before;
        if (level > 0) {
            warp.Tx *= 2;
            warp.Ty *= 2;
        }
    }
    const double baseUnit = std::ldexp(1.0, a0);
    {
        const double scale = levelFactor / warp.M;
        const double spanX = original.Width - edited.Width / scale, spanY = original.Height - edited.Height / scale;
        const double sx = warp.Tx * baseUnit, sy = warp.Ty * baseUnit;
        const bool within = scale >= ratio * 0.92 && scale <= ratio * 1.12 &&
                            sx >= std::min(0.0, spanX) - kMaxShift - 1 && sx <= std::max(0.0, spanX) + kMaxShift + 1 &&
                            sy >= std::min(0.0, spanY) - kMaxShift - 1 && sy <= std::max(0.0, spanY) + kMaxShift + 1;
        if (!within) warp = {correlated.M, correlated.Tx * unit / baseUnit, correlated.Ty * unit / baseUnit};
    }
    Alignment al;
    al.Match = bestHeight;
    al.Scale = levelFactor / warp.M;
    al.ShiftX = warp.Tx * baseUnit;
    al.ShiftY = warp.Ty * baseUnit;
    al.X = static_cast<int>(std::lround(al.ShiftX));
    al.Y = static_cast<int>(std::lround(al.ShiftY));
    // Near enough to whole pixels at the same size, or matching as well there: the copy's
    // pixels are used as they are.
    const double longest = std::max(original.Width, original.Height);
    constexpr double kNear = 0.15;
    al.WholePixels = std::fabs(al.Scale - 1) * longest < kNear && std::fabs(al.ShiftX - al.X) < kNear &&
                     std::fabs(al.ShiftY - al.Y) < kNear;
    if (!al.WholePixels && k == 0 && std::fabs(al.Scale - 1) * longest < 0.5 && std::fabs(al.ShiftX - al.X) < 0.35 &&
        std::fabs(al.ShiftY - al.Y) < 0.35) {
        const Warp whole{1, static_cast<double>(al.X), static_cast<double>(al.Y)};
        al.WholePixels = Mismatch(pa[0], pb[0], whole) <= Mismatch(pa[0], pb[0], warp) + 0.01;
    }
    if (al.WholePixels) {
        al.Scale = 1;
        al.ShiftX = al.X;
        al.ShiftY = al.Y;
        al.CommonX = std::max(0, al.X);
        al.CommonY = std::max(0, al.Y);
        al.CommonW = std::min(original.Width, edited.Width + al.X) - al.CommonX;
        al.CommonH = std::min(original.Height, edited.Height + al.Y) - al.CommonY;
    } else {
        al.CommonX = static_cast<int>(std::ceil(std::max(0.0, al.ShiftX) + 0.01));
        al.CommonY = static_cast<int>(std::ceil(std::max(0.0, al.ShiftY) + 0.01));
        al.CommonW =
            static_cast<int>(std::floor(std::min<double>(original.Width, al.ShiftX + edited.Width / al.Scale) - 0.01)) -
            al.CommonX;
        al.CommonH = static_cast<int>(
                         std::floor(std::min<double>(original.Height, al.ShiftY + edited.Height / al.Scale) - 0.01)) -
                     al.CommonY;
    }
    if (al.CommonW < original.Width / 2 || al.CommonH < original.Height / 2) {
        return Failure{sizes + "no scale from 0.5 to 4 times and shift of a few pixels lines the two up"};
    }
    return al;
}

Raster CopyOnOriginal(const Raster& edited, const Alignment& al) {
    if (al.WholePixels) return CropPicture(edited, al.CommonX - al.X, al.CommonY - al.Y, al.CommonW, al.CommonH);
    return ResampleRegion(edited, al.CommonW, al.CommonH, (al.CommonX - al.ShiftX) * al.Scale,
                          (al.CommonY - al.ShiftY) * al.Scale, 1 / al.Scale);
}

}  // namespace tandrel::levels
