/*
 * Paints the house ads' art with cairo as plain vector shapes in fixed pixel positions. Each
 * public painter expects a context whose origin is the top-left corner of its own image, and
 * layers shapes from back to front, so the order of calls decides what covers what. The two cards
 * share one face, and the card and the banner share the landscape, drawn once with a sun and once
 * without. Colour, line width and line cap are state on the context: only the landscape saves and
 * restores it, so other helpers leave their settings behind.
 */
#include "house_ad_art.h"

#include <array>
#include <cmath>
#include <numbers>

#include "shapes/paths.h"

namespace tandrel::levels {
namespace {

constexpr double kPi = std::numbers::pi;

struct Rgb3 {
    double R, G, B;
};
constexpr Rgb3 kDeep{0.07, 0.19, 0.28};
constexpr Rgb3 kSea{0.12, 0.39, 0.50};
constexpr Rgb3 kGold{1.0, 0.77, 0.25};
constexpr Rgb3 kGoldDark{0.80, 0.52, 0.08};

void Set(cairo_t* cr, Rgb3 c, double a = 1) { cairo_set_source_rgba(cr, c.R, c.G, c.B, a); }

// Only sets the source, so it can be called while a path is waiting to be filled. Above y0 and
// below y1 the end colours continue, as cairo pads gradients by default.
void Vertical(cairo_t* cr, double y0, double y1, Rgb3 top, Rgb3 bottom) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgb(g, 0, top.R, top.G, top.B);
    cairo_pattern_add_color_stop_rgb(g, 1, bottom.R, bottom.G, bottom.B);
    cairo_set_source(cr, g);
    // The context holds its own reference to the pattern, so dropping this one here is right and
    // prevents a leak.
    cairo_pattern_destroy(g);
}

// Four curves run from tip to tip with both control points on the centre, which pulls the sides
// inwards into a thin star. Halfway along, a side is only r/8 from the centre on each axis: 2
// pixels for r = 16.
void Sparkle(cairo_t* cr, double x, double y, double r, double alpha) {
    cairo_move_to(cr, x, y - r);
    cairo_curve_to(cr, x, y, x, y, x + r, y);
    cairo_curve_to(cr, x, y, x, y, x, y + r);
    cairo_curve_to(cr, x, y, x, y, x - r, y);
    cairo_curve_to(cr, x, y, x, y, x, y - r);
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, 1, 0.95, 0.75, alpha);
    cairo_fill(cr);
}

// The card itself: a deep sea-blue face with a gold rim, a soft light from the top, and a lighter
// well below the picture where the words go.
void CardFace(cairo_t* cr) {
    RoundRectPath(cr, 8, 8, kHouseAdCardW - 8, kHouseAdCardH - 8, 56);
    Vertical(cr, 0, kHouseAdCardH, kSea, kDeep);
    // Keeps the path so that the rim can be stroked along the same outline.
    cairo_fill_preserve(cr);
    Set(cr, kGold);
    // The stroke is centred on an outline 8 pixels in, so the rim covers 4 to 12. The glow below
    // therefore starts at 12, with its corner radius reduced by the same 4 pixels (56 to 52), and
    // does not lighten the gold.
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
    cairo_pattern_t* glow = cairo_pattern_create_radial(360, 120, 20, 360, 120, 520);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 1, 1, 0.22);
    cairo_pattern_add_color_stop_rgba(glow, 1, 1, 1, 1, 0);
    RoundRectPath(cr, 12, 12, kHouseAdCardW - 12, kHouseAdCardH - 12, 52);
    cairo_set_source(cr, glow);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
    RoundRectPath(cr, 48, 700, kHouseAdCardW - 48, kHouseAdCardH - 48, 36);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.22);
    cairo_fill(cr);
    for (const auto& [x, y, r] : {std::array{70.0, 250.0, 16.0}, std::array{650.0, 230.0, 22.0},
                                  std::array{610.0, 640.0, 14.0}, std::array{104.0, 630.0, 20.0}}) {
        Sparkle(cr, x, y, r, 0.9);
    }
}

// A small landscape: sky, sun (unless left out), two hills and a red-roofed house.
void Landscape(cairo_t* cr, double x, double y, double w, double h, bool sun) {
    cairo_save(cr);
    RoundRectPath(cr, x, y, x + w, y + h, 14);
    // Sky, hills and house are painted past the rounded corners and cut off by this clip.
    cairo_clip(cr);
    Vertical(cr, y, y + h, {0.55, 0.80, 0.97}, {0.88, 0.95, 1.0});
    cairo_paint(cr);
    if (sun) {
        CirclePath(cr, x + w * 0.78, y + h * 0.24, h * 0.11);
        cairo_set_source_rgb(cr, 1, 0.83, 0.25);
        cairo_fill(cr);
    }
    cairo_move_to(cr, x, y + h * 0.72);
    cairo_curve_to(cr, x + w * 0.25, y + h * 0.48, x + w * 0.5, y + h * 0.55, x + w * 0.7, y + h * 0.66);
    cairo_curve_to(cr, x + w * 0.85, y + h * 0.58, x + w, y + h * 0.6, x + w, y + h * 0.62);
    cairo_line_to(cr, x + w, y + h);
    cairo_line_to(cr, x, y + h);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 0.36, 0.70, 0.36);
    cairo_fill(cr);
    const double hx = x + w * 0.30, hy = y + h * 0.56, hw = w * 0.2, hh = h * 0.2;
    cairo_rectangle(cr, hx, hy, hw, hh);
    cairo_set_source_rgb(cr, 0.98, 0.93, 0.82);
    cairo_fill(cr);
    cairo_move_to(cr, hx - hw * 0.12, hy);
    cairo_line_to(cr, hx + hw / 2, hy - hh * 0.55);
    cairo_line_to(cr, hx + hw * 1.12, hy);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 0.85, 0.25, 0.2);
    cairo_fill(cr);
    // The door starts 0.45 down the wall and is 0.55 of it high, so it ends exactly at the wall's
    // foot.
    cairo_rectangle(cr, hx + hw * 0.4, hy + hh * 0.45, hw * 0.22, hh * 0.55);
    cairo_set_source_rgb(cr, 0.45, 0.28, 0.15);
    cairo_fill(cr);
    // The clip must go before the frame is stroked, or the outer half of the white line would be
    // cut away.
    cairo_restore(cr);
    RoundRectPath(cr, x, y, x + w, y + h, 14);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
}

void Magnifier(cairo_t* cr, double x, double y, double r) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // The handle is drawn first so that the ring hides its end. It starts about 1.02 r from the
    // centre (0.72 r on both axes), within the ring's band of 0.91 r to 1.09 r.
    cairo_move_to(cr, x + r * 0.72, y + r * 0.72);
    cairo_line_to(cr, x + r * 1.6, y + r * 1.6);
    cairo_set_source_rgb(cr, 0.35, 0.22, 0.12);
    cairo_set_line_width(cr, r * 0.34);
    cairo_stroke(cr);
    CirclePath(cr, x, y, r);
    cairo_set_source_rgba(cr, 0.85, 0.95, 1, 0.35);
    cairo_fill_preserve(cr);
    Set(cr, kGold);
    cairo_set_line_width(cr, r * 0.18);
    cairo_stroke(cr);
}

}  // namespace

void PaintHouseAdCard(cairo_t* cr) {
    CardFace(cr);
    Landscape(cr, 52, 300, 296, 230, true);
    Landscape(cr, 372, 300, 296, 230, false);
    // The difference: where the other picture has its sun.
    CirclePath(cr, 372 + 296 * 0.78, 300 + 230 * 0.24, 40);
    cairo_set_source_rgb(cr, 0.95, 0.2, 0.25);
    cairo_set_line_width(cr, 9);
    cairo_stroke(cr);
    Magnifier(cr, 560, 540, 62);
}

void PaintHouseAdRewardCard(cairo_t* cr) {
    CardFace(cr);
    // A gift ribbon across the card, and the bulb of a hint glowing over it.
    cairo_rectangle(cr, 8, 470, kHouseAdCardW - 16, 70);
    Vertical(cr, 470, 540, kGold, kGoldDark);
    cairo_fill(cr);
    cairo_pattern_t* glow = cairo_pattern_create_radial(360, 420, 40, 360, 420, 250);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.95, 0.6, 0.75);
    cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.95, 0.6, 0);
    cairo_set_source(cr, glow);
    // Paints the whole surface, but the gradient is fully transparent from radius 250 outwards, so
    // only a disc well inside the card changes.
    cairo_paint(cr);
    cairo_pattern_destroy(glow);
    for (int i = 0; i < 12; ++i) {
        // Twelve rays, 30 degrees apart, are gathered into one path and stroked together. For i =
        // 3 the ray runs straight down from y = 550 to 605; its start is then hidden by the bulb's
        // base, which is painted later.
        const double a = i * kPi / 6;
        cairo_move_to(cr, 360 + 150 * std::cos(a), 400 + 150 * std::sin(a));
        cairo_line_to(cr, 360 + 205 * std::cos(a), 400 + 205 * std::sin(a));
    }
    cairo_set_source_rgba(cr, 1, 0.93, 0.6, 0.9);
    cairo_set_line_width(cr, 12);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    CirclePath(cr, 360, 380, 110);
    // The gradient spans exactly the bulb's height, 380 - 110 to 380 + 110. The base starts at
    // 470, overlapping the bulb by 20 pixels so that no gap shows.
    Vertical(cr, 270, 490, {1, 0.98, 0.8}, {1, 0.8, 0.3});
    cairo_fill(cr);
    RoundRectPath(cr, 305, 470, 415, 560, 18);
    cairo_set_source_rgb(cr, 0.55, 0.58, 0.64);
    cairo_fill(cr);
    for (double y : {495.0, 525.0}) {
        // The round cap set for the rays still applies and adds 4 pixels at each end, so the
        // grooves reach 308 to 412, just inside the base's 305 to 415.
        cairo_move_to(cr, 312, y);
        cairo_line_to(cr, 408, y);
    }
    cairo_set_source_rgb(cr, 0.38, 0.40, 0.46);
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
    Sparkle(cr, 430, 320, 26, 1);
}

void PaintHouseAdBanner(cairo_t* cr) {
    const double w = kHouseAdBannerW, h = kHouseAdBannerH;
    cairo_rectangle(cr, 0, 0, w, h);
    Vertical(cr, 0, h, kSea, kDeep);
    cairo_fill(cr);
    cairo_rectangle(cr, 0, 0, w, 6);
    Set(cr, kGold);
    cairo_fill(cr);
    Landscape(cr, 18, 24, 120, 100, true);
    Landscape(cr, 150, 24, 120, 100, false);
    // Rings the missing sun with the same fractions as on the card, here for the 120 x 100 picture
    // at (150, 24).
    CirclePath(cr, 150 + 120 * 0.78, 24 + 100 * 0.24, 18);
    cairo_set_source_rgb(cr, 0.95, 0.2, 0.25);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    for (const auto& [x, y, r] : {std::array{300.0, 40.0, 10.0}, std::array{1170.0, 110.0, 14.0}}) {
        Sparkle(cr, x, y, r, 0.9);
    }
}

void PaintHouseAdClose(cairo_t* cr) {
    const double c = kHouseAdCloseSize / 2.0;
    // The shadow is offset by 3 and 5 pixels. With c = 64 it reaches 121 to the right and 123
    // down, so the 10-pixel margin keeps it inside the 128-pixel image.
    CirclePath(cr, c + 3, c + 5, c - 10);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    cairo_fill(cr);
    CirclePath(cr, c, c, c - 10);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill_preserve(cr);
    Set(cr, kDeep);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    const double d = c * 0.36;
    cairo_move_to(cr, c - d, c - d);
    cairo_line_to(cr, c + d, c + d);
    cairo_move_to(cr, c + d, c - d);
    cairo_line_to(cr, c - d, c + d);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 14);
    cairo_stroke(cr);
}

void PaintHouseAdButton(cairo_t* cr) {
    const double w = kHouseAdButtonW, h = kHouseAdButtonH;
    // The radius is half the shape's height (116 / 2 = 58), which gives fully round ends. The face
    // has the same size but sits 6 pixels higher, so the shadow shows beneath it.
    RoundRectPath(cr, 6, 10, w - 6, h - 2, (h - 12) / 2);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.3);
    cairo_fill(cr);
    RoundRectPath(cr, 6, 4, w - 6, h - 8, (h - 12) / 2);
    Vertical(cr, 4, h - 8, {1, 0.87, 0.45}, kGoldDark);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.55, 0.33, 0.02);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
}

}  // namespace tandrel::levels
