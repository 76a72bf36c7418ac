// Pixels in memory for the content tool: one 32-bit word per pixel, 0xAARRGGBB with straight
// (not premultiplied) alpha, rows top to bottom. Opaque pictures painted by cairo have this
// layout already, so paint, compare and encode share one buffer without conversion.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tandrel::levels {

struct Raster {
    int Width = 0;
    int Height = 0;
    std::vector<uint32_t> Px;

    Raster() = default;
    Raster(int width, int height, uint32_t fill = 0)
        : Width(width), Height(height), Px(static_cast<size_t>(width) * static_cast<size_t>(height), fill) {}

    [[nodiscard]] uint32_t At(int x, int y) const {
        return Px[static_cast<size_t>(y) * static_cast<size_t>(Width) + static_cast<size_t>(x)];
    }
    uint32_t& At(int x, int y) {
        return Px[static_cast<size_t>(y) * static_cast<size_t>(Width) + static_cast<size_t>(x)];
    }
    [[nodiscard]] bool Empty() const { return Px.empty(); }
};

constexpr uint32_t Alpha(uint32_t p) { return p >> 24; }
constexpr uint32_t Red(uint32_t p) { return (p >> 16) & 0xFF; }
constexpr uint32_t Green(uint32_t p) { return (p >> 8) & 0xFF; }
constexpr uint32_t Blue(uint32_t p) { return p & 0xFF; }
constexpr uint32_t Pack(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return (a << 24) | (r << 16) | (g << 8) | b; }
constexpr uint32_t RgbOf(uint32_t p) { return p & 0x00FFFFFF; }

// A colour as the template and the painter use it: r, g, b from 0 to 1.
struct Rgb {
    double R = 0;
    double G = 0;
    double B = 0;
};

// CIE L* (0 black .. 100 white) of an sRGB colour: the lightness a player sees regardless of
// hue, and so the measure that still works for players who cannot tell red from green.
double Lightness(uint32_t pixel);
double Lightness(Rgb c);
// CIELAB b* of an sRGB colour (D65): negative towards blue, positive towards yellow.
double BlueYellow(uint32_t pixel);
// Whether two pixels' L* (or b*) differ by `step` or more: always the answer the exact values
// above give, found for most pairs from a table of CIELAB's cube root (the proof asks it of
// every changed pixel).
bool LightnessDiffers(uint32_t a, uint32_t b, double step);
bool BlueYellowDiffers(uint32_t a, uint32_t b, double step);

// Hue (0..360), saturation and lightness (0..1) and back.
struct Hsl {
    double H = 0;
    double S = 0;
    double L = 0;
};
Hsl ToHsl(Rgb c);
Rgb FromHsl(Hsl c);
Rgb Mix(Rgb a, Rgb b, double t);

inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kWhite{1, 1, 1};
// A colour taken the share t of the way to black or to white.
inline Rgb Dark(Rgb c, double t) { return Mix(c, kBlack, t); }
inline Rgb Light(Rgb c, double t) { return Mix(c, kWhite, t); }

// Picture A drawn with the differences layer over it, as the game shows picture B.
Raster Composite(const Raster& base, const Raster& layer);

// A smaller copy by averaging whole blocks (width and height must divide evenly) or, when they
// do not, by averaging the source pixels each target pixel covers.
Raster Downscale(const Raster& source, int width, int height);

}  // namespace tandrel::levels
