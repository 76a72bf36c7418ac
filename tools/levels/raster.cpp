/*
 * Turns packed pixels and fractional colours into perceptual lightness and a blue-yellow value,
 * and does the raster work of layering and shrinking. The measures share one path: a channel is
 * made linear, weighted into a luminance (and a scaled Z), then passed through CIELAB's f. The two
 * threshold tests take f from an interpolated table first and call the exact measures only when
 * the result lies too near the step to trust. Both lookup tables are built on first use and never
 * change afterwards.
 */
#include "raster.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace tandrel::levels {
namespace {

// Indexed by a channel byte, so a pixel's colour needs no pow call; the power curve runs just 256
// times, at the first call.
const std::array<double, 256>& LinearTable() {
    static const std::array<double, 256> table = [] {
        std::array<double, 256> t{};
        for (int i = 0; i < 256; ++i) {
            const double c = i / 255.0;
            t[static_cast<size_t>(i)] = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        }
        return t;
    }();
    return table;
}

// CIELAB's f of a relative luminance.
double LabF(double t) { return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16) / 116.0; }

// The weights sum to 1, so white gives y = 1 and 116 - 16 = 100, while black gives f(0) = 16/116
// and so 0.
double LightnessOfLinear(double r, double g, double b) {
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    return 116.0 * LabF(y) - 16.0;
}

// The same curve as the table, for channels that are fractions and not bytes; clamping keeps a
// value outside 0 to 1 from reaching pow.
double ToLinear(double c) {
    c = std::clamp(c, 0.0, 1.0);
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

}  // namespace

double Lightness(uint32_t pixel) {
    const auto& t = LinearTable();
    return LightnessOfLinear(t[Red(pixel)], t[Green(pixel)], t[Blue(pixel)]);
}

// Positive leans to yellow, negative to blue. Dividing Z by 1.08883 brings white's Z to about 1,
// as its Y is, so greys come out close to 0.
double BlueYellow(uint32_t pixel) {
    const auto& t = LinearTable();
    const double r = t[Red(pixel)], g = t[Green(pixel)], b = t[Blue(pixel)];
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    return 200.0 * (LabF(y) - LabF(z));
}

namespace {

// CIELAB's f on a grid of relative luminance, for linear interpolation between its points.
// The largest curvature of f, at its knee (t = 216/24389), bounds the interpolation's error to
// about 1.2e-6 (1.4e-4 of L*, 5e-4 of b*); kSlack is far above that, and a difference that
// lies within kSlack of its step is worked out exactly.
constexpr int kLabFCells = 8192;
constexpr double kLabFTop = 1.0625;  // a luminance or a scaled Z never reaches it
constexpr double kSlack = 0.01;

// Two entries beyond the cell count: a t just under kLabFTop may round up to cell 8192, and its
// right neighbour, 8193, must still exist.
const std::array<double, kLabFCells + 2>& LabFTable() {
    static const std::array<double, kLabFCells + 2> table = [] {
        std::array<double, kLabFCells + 2> t{};
        for (size_t i = 0; i < t.size(); ++i) t[i] = LabF(static_cast<double>(i) * kLabFTop / kLabFCells);
        return t;
    }();
    return table;
}

double LabFNear(double t) {
    // Written as a negation so that NaN also goes to LabF and is never cast to an index.
    if (!(t >= 0 && t < kLabFTop)) return LabF(t);
    const double at = t * (kLabFCells / kLabFTop);
    const auto i = static_cast<size_t>(at);
    const auto& f = LabFTable();
    return f[i] + (f[i + 1] - f[i]) * (at - static_cast<double>(i));
}

struct Luminances {
    double Y;
    double Z;
};
Luminances LuminancesOf(uint32_t pixel) {
    const auto& t = LinearTable();
    const double r = t[Red(pixel)], g = t[Green(pixel)], b = t[Blue(pixel)];
    return {0.2126 * r + 0.7152 * g + 0.0722 * b, (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883};
}

// The answer of |difference| >= step when the near difference settles it, else nothing.
std::optional<bool> Settled(double nearDifference, double step) {
    const double d = std::fabs(nearDifference);
    // With a step of 2, a near difference of 2.02 is settled as true and 1.98 as false, while
    // 2.005 is left to the exact formula.
    if (d >= step + kSlack) return true;
    if (d < step - kSlack) return false;
    return std::nullopt;
}

}  // namespace

bool LightnessDiffers(uint32_t a, uint32_t b, double step) {
    // The constant -16 of L* cancels in a difference, so only the factor 116 remains.
    const double near = 116.0 * (LabFNear(LuminancesOf(a).Y) - LabFNear(LuminancesOf(b).Y));
    if (const std::optional<bool> settled = Settled(near, step)) return *settled;
    return std::fabs(Lightness(a) - Lightness(b)) >= step;
}

bool BlueYellowDiffers(uint32_t a, uint32_t b, double step) {
    const Luminances la = LuminancesOf(a);
    const Luminances lb = LuminancesOf(b);
    const double near = 200.0 * ((LabFNear(la.Y) - LabFNear(la.Z)) - (LabFNear(lb.Y) - LabFNear(lb.Z)));
    if (const std::optional<bool> settled = Settled(near, step)) return *settled;
    return std::fabs(BlueYellow(a) - BlueYellow(b)) >= step;
}

double Lightness(Rgb c) { return LightnessOfLinear(ToLinear(c.R), ToLinear(c.G), ToLinear(c.B)); }

Hsl ToHsl(Rgb c) {
    const double mx = std::max({c.R, c.G, c.B});
    const double mn = std::min({c.R, c.G, c.B});
    Hsl out;
    out.L = (mx + mn) / 2;
    const double d = mx - mn;
    // A grey has no hue, and black or white would divide by zero below, so H and S keep their
    // defaults.
    if (d < 1e-9) return out;
    out.S = out.L > 0.5 ? d / (2 - mx - mn) : d / (mx + mn);
    double h = 0;
    if (mx == c.R)
        h = (c.G - c.B) / d + (c.G < c.B ? 6 : 0);
    else if (mx == c.G)
        h = (c.B - c.R) / d + 2;
    else
        h = (c.R - c.G) / d + 4;
    // For (1, 0, 0.5) red is largest and G < B, so h = -0.5 + 6 = 5.5 and the hue is 330; without
    // the 6 it would be negative.
    out.H = h * 60;
    return out;
}

Rgb FromHsl(Hsl c) {
    // The inner fmod may be negative, so a turn is added and taken off again: -30 becomes 330, and
    // 390 becomes 30.
    const double h = std::fmod(std::fmod(c.H, 360.0) + 360.0, 360.0) / 360.0;
    const double s = std::clamp(c.S, 0.0, 1.0);
    const double l = std::clamp(c.L, 0.0, 1.0);
    if (s < 1e-9) return {l, l, l};
    const double q = l < 0.5 ? l * (1 + s) : l + s - l * s;
    const double p = 2 * l - q;
    // h lies in [0, 1) and is shifted by a third at most, so one turn either way brings t back
    // into range.
    auto channel = [&](double t) {
        if (t < 0) t += 1;
        if (t > 1) t -= 1;
        if (t < 1.0 / 6) return p + (q - p) * 6 * t;
        if (t < 0.5) return q;
        if (t < 2.0 / 3) return p + (q - p) * (2.0 / 3 - t) * 6;
        return p;
    };
    return {channel(h + 1.0 / 3), channel(h), channel(h - 1.0 / 3)};
}

Rgb Mix(Rgb a, Rgb b, double t) { return {a.R + (b.R - a.R) * t, a.G + (b.G - a.G) * t, a.B + (b.B - a.B) * t}; }

Raster Composite(const Raster& base, const Raster& layer) {
    Raster out = base;
    // Layers of another size leave the base as it is; the loop relies on this, since it indexes
    // both rasters with one i.
    if (layer.Width != base.Width || layer.Height != base.Height) return out;
    for (size_t i = 0; i < out.Px.size(); ++i) {
        const uint32_t top = layer.Px[i];
        const uint32_t a = Alpha(top);
        if (a == 0) continue;
        if (a == 255) {
            out.Px[i] = top;
            continue;
        }
        const uint32_t under = out.Px[i];
        // Adding 127 rounds to the nearest value: 200 over 100 at alpha 128 gives 38427 / 255 =
        // 150.
        auto blend = [a](uint32_t over, uint32_t below) { return (over * a + below * (255 - a) + 127) / 255; };
        out.Px[i] =
            Pack(255, blend(Red(top), Red(under)), blend(Green(top), Green(under)), blend(Blue(top), Blue(under)));
    }
    return out;
}

Raster Downscale(const Raster& source, int width, int height) {
    Raster out(width, height);
    for (int y = 0; y < height; ++y) {
        const int y0 = y * source.Height / height;
        // Each box ends where the next begins: 10 rows shrunk to 4 give 0-2, 2-5, 5-7 and 7-10,
        // the end excluded. When enlarging, both ends can coincide, and the max keeps one row so
        // that n is never zero.
        const int y1 = std::max(y0 + 1, (y + 1) * source.Height / height);
        for (int x = 0; x < width; ++x) {
            const int x0 = x * source.Width / width;
            const int x1 = std::max(x0 + 1, (x + 1) * source.Width / width);
            uint64_t a = 0, r = 0, g = 0, b = 0;
            for (int sy = y0; sy < y1; ++sy) {
                for (int sx = x0; sx < x1; ++sx) {
                    const uint32_t p = source.At(sx, sy);
                    a += Alpha(p);
                    r += Red(p);
                    g += Green(p);
                    b += Blue(p);
                }
            }
            const uint64_t n = static_cast<uint64_t>(y1 - y0) * static_cast<uint64_t>(x1 - x0);
            out.At(x, y) = Pack(static_cast<uint32_t>((a + n / 2) / n), static_cast<uint32_t>((r + n / 2) / n),
                                static_cast<uint32_t>((g + n / 2) / n), static_cast<uint32_t>((b + n / 2) / n));
        }
    }
    return out;
}

}  // namespace tandrel::levels
