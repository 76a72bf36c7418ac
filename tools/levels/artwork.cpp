/*
 * Paints small pictures with cairo: interface pictures found by name, an app icon of a given size
 * and numbered emoji faces. Each painter draws on a cairo context whose path, source colour,
 * operator and transform carry over from one call to the next, so the order of calls matters. Some
 * helpers just add to the current path, and others fill or stroke it, which empties it. Plans ties
 * a name to a size and a painter; PaintInterfacePicture looks the name up, paints on a fresh
 * Canvas and takes the raster from Finish, as the icon and emoji functions do.
 */
#include "artwork.h"

#include <cairo.h>

#include <cmath>
#include <functional>
#include <map>
#include <numbers>

#include "house_ad_art.h"
#include "rng.h"
#include "shapes/paths.h"

namespace tandrel::levels {
namespace {

constexpr double kPi = std::numbers::pi;

// A transparent cairo canvas whose pixels end up as a straight-alpha raster.
class Canvas {
public:
    Canvas(int w, int h) : raster_(w, h, 0) {
        // Cairo draws straight into the raster's own pixels, w * 4 bytes to a row, so the pixel
        // storage must not be moved or resized before Finish has let the surface go.
        surface_ = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(raster_.Px.data()),
                                                       CAIRO_FORMAT_ARGB32, w, h, w * 4);
        cr_ = cairo_create(surface_);
        cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    }
    // A copy would hold the same cairo handles, destroy them a second time and still point at the
    // first canvas's pixels.
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    // Finish leaves both handles null, so this releases them just for a canvas that was never
    // finished.
    ~Canvas() {
        if (cr_ != nullptr) cairo_destroy(cr_);
        if (surface_ != nullptr) cairo_surface_destroy(surface_);
    }
    cairo_t* operator*() const { return cr_; }

    // Call it once, as the last step: it gives up the cairo context and moves the raster out, and
    // operator* returns null afterwards.
    Raster Finish() {
        cairo_destroy(cr_);
        cr_ = nullptr;
        // The flush makes cairo complete pending drawing, so the loop below reads final pixels.
        cairo_surface_flush(surface_);
        cairo_surface_destroy(surface_);
        surface_ = nullptr;
        // cairo keeps colours multiplied by alpha; PNG wants them plain.
        for (uint32_t& p : raster_.Px) {
            const uint32_t a = Alpha(p);
            if (a == 0) {
                p = 0;
            } else if (a < 255) {
                // Adding a / 2 rounds to the nearest value: with alpha 128 a stored 64 becomes
                // (16320 + 64) / 128 = 128. Fully transparent pixels were handled above, so a is
                // never zero here.
                auto un = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
                p = Pack(a, un(Red(p)), un(Green(p)), un(Blue(p)));
            }
        }
        // A member is not moved out by a plain return, so without std::move the whole picture
        // would be copied.
        return std::move(raster_);
    }

private:
    Raster raster_;
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
};

void Rgba(cairo_t* cr, double r, double g, double b, double a = 1) { cairo_set_source_rgba(cr, r, g, b, a); }
void White(cairo_t* cr, double a = 1) { Rgba(cr, 1, 1, 1, a); }
// Like RoundRect, Star, Line and Heart, this just adds to the path. Several shapes can be gathered
// and then painted by one fill or stroke.
void Circle(cairo_t* cr, double x, double y, double r) { CirclePath(cr, x, y, r); }
// Takes two opposite corners, not a width and a height: (6, 6, 506, 154) is 500 wide and 148 high.
void RoundRect(cairo_t* cr, double x0, double y0, double x1, double y1, double r) {
    RoundRectPath(cr, x0, y0, x1, y1, r);
}
// Walks points * 2 corners, even ones on the outer radius and odd ones on the inner. Five points
// give ten corners, 36 degrees apart.
void Star(cairo_t* cr, double cx, double cy, double outer, double inner, int points) {
    for (int i = 0; i < points * 2; ++i) {
        const double r = i % 2 == 0 ? outer : inner;
        // The quarter turn taken off puts the first tip straight up, since y grows downwards.
        const double a = i * kPi / points - kPi / 2;
        if (i == 0)
            cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        else
            cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}
void Line(cairo_t* cr, double x0, double y0, double x1, double y1) {
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
}
// Uses up the current path, so a shape that is both filled and outlined needs cairo_fill_preserve
// first. The width is in the units of the transform in force and is scaled with it.
void Stroke(cairo_t* cr, double width) {
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

// A soft white face with a slightly darker lower rim, so a tinted button still reads as raised.
void ButtonFace(cairo_t* cr, const std::function<void()>& path, double height) {
    // The callback must add a path and leave it unpainted, as the fill and the outline below both
    // use it.
    path();
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, height);
    cairo_pattern_add_color_stop_rgb(g, 0, 1, 1, 1);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.86, 0.86, 0.88);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    // The context holds its own reference to the pattern, so this drops just the one obtained at
    // creation.
    cairo_pattern_destroy(g);
    Rgba(cr, 0.7, 0.7, 0.74);
    Stroke(cr, 4);
}

// ---- icons: white glyphs on 128 x 128 ----

void IconPlay(cairo_t* cr) {
    cairo_move_to(cr, 44, 28);
    cairo_line_to(cr, 104, 64);
    cairo_line_to(cr, 44, 100);
    cairo_close_path(cr);
    White(cr);
    cairo_fill(cr);
}
void IconQuit(cairo_t* cr) {
    cairo_new_sub_path(cr);
    // The arc leaves out 0.6 radians on either side of straight up, and the upright line drawn
    // next stands in that gap.
    cairo_arc(cr, 64, 68, 38, -kPi / 2 + 0.6, 1.5 * kPi - 0.6);
    White(cr);
    Stroke(cr, 12);
    Line(cr, 64, 18, 64, 64);
    Stroke(cr, 12);
}
void Note(cairo_t* cr) {
    White(cr);
    cairo_save(cr);
    cairo_translate(cr, 42, 96);
    // The stretch makes each note head an ellipse, 18.2 by 14 in radius. Points are transformed as
    // they join the path, so restoring the transform before the fill keeps that shape.
    cairo_scale(cr, 1.3, 1);
    Circle(cr, 0, 0, 14);
    cairo_restore(cr);
    cairo_save(cr);
    cairo_translate(cr, 92, 84);
    cairo_scale(cr, 1.3, 1);
    Circle(cr, 0, 0, 14);
    cairo_restore(cr);
    cairo_fill(cr);
    cairo_move_to(cr, 54, 96);
    cairo_line_to(cr, 54, 26);
    cairo_line_to(cr, 104, 16);
    cairo_line_to(cr, 104, 84);
    Stroke(cr, 8);
    Line(cr, 54, 40, 104, 30);
    Stroke(cr, 12);
}
void Slash(cairo_t* cr) {
    Rgba(cr, 0, 0, 0, 0);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    Line(cr, 20, 20, 108, 108);
    Stroke(cr, 22);
    // Without the return to OVER the white line would erase as well.
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    White(cr);
    Line(cr, 20, 20, 108, 108);
    Stroke(cr, 10);
}
void Speaker(cairo_t* cr) {
    cairo_move_to(cr, 18, 50);
    cairo_line_to(cr, 40, 50);
    cairo_line_to(cr, 68, 24);
    cairo_line_to(cr, 68, 104);
    cairo_line_to(cr, 40, 78);
    cairo_line_to(cr, 18, 78);
    cairo_close_path(cr);
    White(cr);
    cairo_fill(cr);
}
void Waves(cairo_t* cr) {
    White(cr);
    for (double r : {22.0, 40.0}) {
        // cairo_arc draws a line from the current point to its start; a new sub-path keeps the two
        // waves from being joined.
        cairo_new_sub_path(cr);
        cairo_arc(cr, 70, 64, r, -0.8, 0.8);
    }
    Stroke(cr, 9);
}
// Two mirrored curves run from the lower tip at cy + 0.9 * s to the notch at cy - 0.45 * s and
// back. For IconLike (cy 62, s 46) these are at about y = 103 and y = 41.
void Heart(cairo_t* cr, double cx, double cy, double s) {
    cairo_move_to(cr, cx, cy + 0.9 * s);
    cairo_curve_to(cr, cx - 1.6 * s, cy - 0.2 * s, cx - 0.8 * s, cy - 1.2 * s, cx, cy - 0.45 * s);
    cairo_curve_to(cr, cx + 0.8 * s, cy - 1.2 * s, cx + 1.6 * s, cy - 0.2 * s, cx, cy + 0.9 * s);
    cairo_close_path(cr);
}
void IconLike(cairo_t* cr) {
    Heart(cr, 64, 62, 46);
    White(cr);
    cairo_fill(cr);
}
void IconPolicy(cairo_t* cr) {
    cairo_move_to(cr, 64, 12);
    cairo_line_to(cr, 108, 28);
    cairo_curve_to(cr, 108, 76, 90, 100, 64, 116);
    cairo_curve_to(cr, 38, 100, 20, 76, 20, 28);
    cairo_close_path(cr);
    White(cr);
    cairo_fill(cr);
    // CLEAR removes what is already painted, so the tick is a hole through the shield and the
    // background shows through it.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_move_to(cr, 42, 62);
    cairo_line_to(cr, 58, 78);
    cairo_line_to(cr, 88, 46);
    Stroke(cr, 11);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}
void IconExit(cairo_t* cr) {
    White(cr);
    cairo_move_to(cr, 70, 24);
    cairo_line_to(cr, 24, 24);
    cairo_line_to(cr, 24, 104);
    cairo_line_to(cr, 70, 104);
    Stroke(cr, 10);
    Line(cr, 50, 64, 108, 64);
    Stroke(cr, 10);
    cairo_move_to(cr, 88, 44);
    cairo_line_to(cr, 108, 64);
    cairo_line_to(cr, 88, 84);
    Stroke(cr, 10);
}
void IconNext(cairo_t* cr) {
    White(cr);
    for (double x : {30.0, 62.0}) {
        cairo_move_to(cr, x, 28);
        cairo_line_to(cr, x + 36, 64);
        cairo_line_to(cr, x, 100);
    }
    Stroke(cr, 14);
}
void Magnifier(cairo_t* cr, bool plus) {
    White(cr);
    Circle(cr, 54, 54, 34);
    Stroke(cr, 10);
    Line(cr, 80, 80, 110, 110);
    Stroke(cr, 16);
    Line(cr, 38, 54, 70, 54);
    // The upright bar joins the level one in the same path, so a single stroke draws a plus or a
    // minus.
    if (plus) Line(cr, 54, 38, 54, 70);
    Stroke(cr, 9);
}
void IconHelp(cairo_t* cr) {
    White(cr);
    Circle(cr, 64, 52, 34);
    cairo_fill(cr);
    RoundRect(cr, 48, 80, 80, 104, 6);
    cairo_fill(cr);
    Line(cr, 52, 114, 76, 114);
    Stroke(cr, 7);
    // The zigzag is cut out of the white disc, so it must come after the disc is filled.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_move_to(cr, 52, 54);
    cairo_line_to(cr, 60, 70);
    cairo_line_to(cr, 68, 54);
    cairo_line_to(cr, 76, 70);
    Stroke(cr, 4);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}
void IconAds(cairo_t* cr) {
    White(cr);
    RoundRect(cr, 14, 30, 114, 98, 14);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_move_to(cr, 54, 46);
    cairo_line_to(cr, 84, 64);
    cairo_line_to(cr, 54, 82);
    cairo_close_path(cr);
    cairo_fill(cr);
    // The star is painted in colour over the card's corner, so the operator has to be back at OVER
    // first.
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    Star(cr, 104, 28, 20, 9, 5);
    Rgba(cr, 1, 0.85, 0.2);
    cairo_fill(cr);
}
void IconLock(cairo_t* cr) {
    White(cr);
    cairo_new_sub_path(cr);
    // Half a turn from pi to 2 pi passes over the top, as y points down. It ends at x = 40 and x =
    // 88, where the two legs begin; they reach y = 62, just inside the body that starts at 60.
    cairo_arc(cr, 64, 52, 24, kPi, 2 * kPi);
    Line(cr, 40, 52, 40, 62);
    Line(cr, 88, 52, 88, 62);
    Stroke(cr, 11);
    RoundRect(cr, 26, 60, 102, 114, 10);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    Circle(cr, 64, 82, 8);
    cairo_fill(cr);
    Line(cr, 64, 84, 64, 100);
    Stroke(cr, 6);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

// ---- larger pictures ----

const double kMedal[5][3] = {
    {0.72, 0.45, 0.25}, {0.75, 0.77, 0.8}, {0.95, 0.75, 0.2}, {0.35, 0.75, 0.65}, {0.6, 0.45, 0.95}};

// k picks the row of kMedal and must be from 0 to 4.
void Badge(cairo_t* cr, int k) {
    const auto& c = kMedal[k];
    // The two ribbon tails are mirror images about x = 128. They are painted before the disc,
    // which covers their upper ends.
    for (double side : {-1.0, 1.0}) {
        cairo_move_to(cr, 128 + side * 20, 120);
        cairo_line_to(cr, 128 + side * 70, 250);
        cairo_line_to(cr, 128 + side * 40, 232);
        cairo_line_to(cr, 128 + side * 20, 252);
        cairo_line_to(cr, 128 + side * 0, 130);
        cairo_close_path(cr);
    }
    Rgba(cr, 0.85, 0.25, 0.3);
    cairo_fill(cr);
    Circle(cr, 128, 110, 96);
    // The inner circle sits up and to the left of the disc's centre, which places the highlight
    // there. The lightened colour is capped at 1: 0.95 + 0.3 becomes 1.
    cairo_pattern_t* g = cairo_pattern_create_radial(100, 80, 10, 128, 110, 100);
    cairo_pattern_add_color_stop_rgb(g, 0, std::min(1.0, c[0] + 0.3), std::min(1.0, c[1] + 0.3),
                                     std::min(1.0, c[2] + 0.3));
    cairo_pattern_add_color_stop_rgb(g, 1, c[0] * 0.7, c[1] * 0.7, c[2] * 0.7);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    Rgba(cr, c[0] * 0.5, c[1] * 0.5, c[2] * 0.5);
    Stroke(cr, 6);
    Circle(cr, 128, 110, 76);
    Rgba(cr, 1, 1, 1, 0.5);
    Stroke(cr, 3);
    // One to five stars in a row: the better the pace, the more.
    const int stars = k + 1;
    // The spacing shrinks once the row would grow wider than 128: three stars stand 44 apart, five
    // stand 32 apart, from x = 64 to x = 192. A single star is handled apart, which avoids a
    // division by zero.
    const double spacing = stars == 1 ? 0 : std::min(44.0, 128.0 / (stars - 1));
    const double outer = stars == 1 ? 46 : spacing * 0.52 + 4;
    for (int i = 0; i < stars; ++i) {
        const double x = 128 + (i - (stars - 1) / 2.0) * spacing;
        // Rows of three or more are arched: with five stars the middle one is at y = 112 and the
        // outer ones, two steps away, at 124.
        const double y = 112 + (stars > 2 ? std::fabs(i - (stars - 1) / 2.0) * 6 : 0);
        Star(cr, x, y, outer, outer * 0.42, 5);
    }
    Rgba(cr, 1, 1, 0.92);
    cairo_fill(cr);
}

// A seal: a scalloped rim, a ring and a tick cut out of its face. Painted in white and greys,
// so that the level's icon colour it is tinted with shows, and the tick shows what lies behind.
void Stamp(cairo_t* cr) {
    // The origin moves to the centre of the 320 x 320 picture and stays there. The rim's 152
    // leaves a margin of 8.
    cairo_translate(cr, 160, 160);
    constexpr int kScallops = 24;
    // Radii of 152 and 138 alternate every 7.5 degrees, giving 24 tips. The last step, at a full
    // turn, lands on the starting point again.
    for (int i = 0; i <= kScallops * 2; ++i) {
        const double a = i * kPi / kScallops;
        const double r = i % 2 == 0 ? 152 : 138;
        if (i == 0)
            cairo_move_to(cr, r * std::cos(a), r * std::sin(a));
        else
            cairo_line_to(cr, r * std::cos(a), r * std::sin(a));
    }
    cairo_close_path(cr);
    White(cr);
    cairo_fill(cr);
    Circle(cr, 0, 0, 118);
    Rgba(cr, 0.78, 0.78, 0.8);
    Stroke(cr, 8);
    Circle(cr, 0, 0, 100);
    Rgba(cr, 0.9, 0.9, 0.92);
    Stroke(cr, 3);
    for (int i = 0; i < 2; ++i) {
        const double x = i == 0 ? -78 : 78;
        Star(cr, x, -58, 14, 6, 5);
    }
    Rgba(cr, 0.78, 0.78, 0.8);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_move_to(cr, -52, 6);
    cairo_line_to(cr, -14, 44);
    cairo_line_to(cr, 58, -40);
    Stroke(cr, 34);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

// The logo: two photo frames side by side and a magnifier between them, on a round badge.
void Logo(cairo_t* cr) {
    // All coordinates are for a 540 x 540 picture; PaintAppIcon scales them and the logo pieces
    // shift them. With half its outline the badge reaches 268 from the centre at 270, so it just
    // fits.
    Circle(cr, 270, 270, 262);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, 540);
    cairo_pattern_add_color_stop_rgb(g, 0, 1.0, 0.78, 0.3);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.95, 0.42, 0.25);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    Rgba(cr, 0.55, 0.2, 0.12);
    Stroke(cr, 12);
    // Both frames are 180 wide, at 78 to 258 and 282 to 462, which is symmetrical about the middle
    // at 270.
    for (int side = 0; side < 2; ++side) {
        const double x0 = side == 0 ? 78 : 282;
        RoundRect(cr, x0, 150, x0 + 180, 330, 16);
        White(cr);
        cairo_fill_preserve(cr);
        Rgba(cr, 0.4, 0.18, 0.1);
        Stroke(cr, 8);
        RoundRect(cr, x0 + 16, 166, x0 + 164, 314, 8);
        Rgba(cr, 0.45, 0.75, 0.95);
        cairo_fill(cr);
        cairo_move_to(cr, x0 + 16, 314);
        cairo_line_to(cr, x0 + 70, 240);
        cairo_line_to(cr, x0 + 110, 290);
        cairo_line_to(cr, x0 + 130, 262);
        cairo_line_to(cr, x0 + 164, 314);
        cairo_close_path(cr);
        Rgba(cr, 0.3, 0.62, 0.3);
        cairo_fill(cr);
        // The sun's radius, 18 on the left and 11 on the right, is the one difference between the
        // two photos.
        Circle(cr, x0 + 128, 204, side == 0 ? 18 : 11);
        Rgba(cr, 1, 0.9, 0.3);
        cairo_fill(cr);
    }
    Circle(cr, 300, 340, 74);
    // The lens is partly transparent and painted after the frames, so the photos stay visible
    // through it.
    Rgba(cr, 0.8, 0.93, 1.0, 0.55);
    cairo_fill_preserve(cr);
    Rgba(cr, 0.25, 0.2, 0.35);
    Stroke(cr, 18);
    // The handle takes the colour of the lens's ring, which is still the source.
    Line(cr, 352, 392, 430, 470);
    Stroke(cr, 34);
    for (int i = 0; i < 3; ++i) Star(cr, 120 + i * 150, 96 + (i == 1 ? -18 : 0), 22, 9, 5);
    White(cr);
    cairo_fill(cr);
}

void Curtain(cairo_t* cr, bool left) {
    // These repeat the size given to both curtains in Plans, so the two places have to change
    // together.
    const double w = 360, h = 1280;
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, w, 0);
    for (int i = 0; i <= 12; ++i) {
        const double t = i / 12.0;
        // The sine's angle is i quarter turns, so its square is 0 at even stops and 1 at odd ones.
        // The shade swings between 0.55 and 1, making six bright folds.
        const double shade = 0.55 + 0.45 * std::pow(std::sin(t * kPi * 6), 2);
        cairo_pattern_add_color_stop_rgb(g, t, 0.62 * shade, 0.05 * shade, 0.1 * shade);
    }
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // The gold strip lies on the side where the two curtains meet: x = 338 to 360 on the left one,
    // 0 to 22 on the right one.
    const double edge = left ? w - 22 : 0;
    cairo_rectangle(cr, edge, 0, 22, h);
    Rgba(cr, 0.92, 0.72, 0.25);
    cairo_fill(cr);
    for (int y = 12; y < h; y += 24) Circle(cr, edge + 11, y, 5);
    Rgba(cr, 0.7, 0.5, 0.12);
    cairo_fill(cr);
    // Painted last, so that the top band covers the upper end of the strip and its studs.
    cairo_rectangle(cr, 0, 0, w, 36);
    Rgba(cr, 0.45, 0.03, 0.07);
    cairo_fill(cr);
}

void Bubble(cairo_t* cr, bool alt) {
    if (!alt) {
        Circle(cr, 128, 128, 120);
        // The gradient runs from radius 60 to 120, so the stop at 0.85 lies at radius 111. Opacity
        // grows from 0.35 in the middle to 0.95 at the rim.
        cairo_pattern_t* g = cairo_pattern_create_radial(128, 128, 60, 128, 128, 120);
        cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.35);
        cairo_pattern_add_color_stop_rgba(g, 0.85, 1, 1, 1, 0.75);
        cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0.95);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    } else {
        Circle(cr, 128, 128, 110);
        White(cr, 0.8);
        Stroke(cr, 14);
    }
    cairo_save(cr);
    // The gloss is a tilted ellipse, 34 by 18.7 in radius, at the upper left. Both kinds of bubble
    // get it.
    cairo_translate(cr, 88, 78);
    cairo_rotate(cr, -0.6);
    cairo_scale(cr, 1, 0.55);
    Circle(cr, 0, 0, 34);
    cairo_restore(cr);
    White(cr, 0.95);
    cairo_fill(cr);
}

void HintPointer(cairo_t* cr) {
    Circle(cr, 80, 80, 66);
    White(cr);
    Stroke(cr, 10);
    Circle(cr, 80, 80, 44);
    White(cr, 0.6);
    Stroke(cr, 6);
    Circle(cr, 80, 80, 12);
    White(cr);
    cairo_fill(cr);
}

void MissMarker(cairo_t* cr) {
    // The same cross is stroked twice, dark at 26 and then white at 16, which leaves a dark edge
    // of 5 all round. Both lines share one stroke, so the half-transparent dark does not double
    // where they cross.
    for (int pass = 0; pass < 2; ++pass) {
        Line(cr, 30, 30, 98, 98);
        Line(cr, 98, 30, 30, 98);
        if (pass == 0)
            Rgba(cr, 0.15, 0.05, 0.05, 0.8);
        else
            White(cr);
        Stroke(cr, pass == 0 ? 26 : 16);
    }
}

// Painted from the largest shape to the smallest, each covering the middle of the last. Twelve and
// ten points line up just at the top and the bottom, so the tips of both stars show.
void Explosion(cairo_t* cr) {
    Star(cr, 128, 128, 124, 56, 12);
    Rgba(cr, 1, 0.55, 0.1);
    cairo_fill(cr);
    Star(cr, 128, 128, 90, 44, 10);
    Rgba(cr, 1, 0.85, 0.2);
    cairo_fill(cr);
    Circle(cr, 128, 128, 36);
    Rgba(cr, 1, 1, 0.85);
    cairo_fill(cr);
}

void DiffIcon(cairo_t* cr) {
    Circle(cr, 64, 64, 52);
    White(cr);
    Stroke(cr, 10);
}

void DiffMark(cairo_t* cr) {
    Circle(cr, 64, 64, 50);
    White(cr);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_move_to(cr, 38, 66);
    cairo_line_to(cr, 56, 84);
    cairo_line_to(cr, 90, 44);
    Stroke(cr, 13);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

// A ring that stays visible on any picture: dark outside, light inside.
void ZoneMark(cairo_t* cr) {
    Circle(cr, 128, 128, 112);
    Rgba(cr, 0, 0, 0, 0.55);
    Stroke(cr, 22);
    // The first stroke used up the path, so the circle is added again. Dark covers radii 101 to
    // 123 and white 106 to 118, so 5 of dark remains on either side.
    Circle(cr, 128, 128, 112);
    White(cr);
    Stroke(cr, 12);
}

void Tutorial(cairo_t* cr) {
    for (int i = 0; i < 3; ++i) {
        Circle(cr, 200, 170, 40 + i * 34);
        White(cr, 0.8 - i * 0.22);
        Stroke(cr, 10);
    }
    // A hand pointing up-left at the ripples.
    cairo_translate(cr, 300, 330);
    // All that follows is in the hand's own coordinates. The finger's tip at (0, -170) lands at
    // about (204, 190), just under the rings' centre at (200, 170).
    cairo_rotate(cr, -0.6);
    const double skin[3] = {1.0, 0.84, 0.7};
    RoundRect(cr, -26, -170, 26, 20, 26);
    RoundRect(cr, -80, -40, 130, 150, 50);
    // The three folded fingers are 34 wide and side by side, each starting 8 lower than the one
    // before.
    for (int f = 0; f < 3; ++f) RoundRect(cr, 28 + f * 34 - 2, -70 + f * 8, 60 + f * 34, 40, 16);
    Rgba(cr, skin[0], skin[1], skin[2]);
    // One fill covers all the overlapping parts. The stroke after it outlines each part
    // separately, which draws the lines between the fingers.
    cairo_fill_preserve(cr);
    Rgba(cr, 0.55, 0.38, 0.3);
    Stroke(cr, 7);
    RoundRect(cr, -80, 150, 130, 200, 10);
    Rgba(cr, 0.3, 0.5, 0.85);
    cairo_fill(cr);
}

// The consent panel: a card with a shield at its top; the title and the text are the scene's.
void ConsentPanel(cairo_t* cr) {
    RoundRect(cr, 8, 8, 632, 792, 36);
    White(cr);
    cairo_fill_preserve(cr);
    Rgba(cr, 0.75, 0.78, 0.85);
    Stroke(cr, 8);
    // Scaled by 0.7, the shield's middle at x = 64 comes to 275 + 44.8, about 320, the centre of
    // the card. The tick's stroke of 12 shrinks to 8.4.
    cairo_translate(cr, 275, 20);
    cairo_scale(cr, 0.7, 0.7);
    cairo_move_to(cr, 64, 12);
    cairo_line_to(cr, 118, 30);
    cairo_curve_to(cr, 118, 90, 96, 124, 64, 142);
    cairo_curve_to(cr, 32, 124, 10, 90, 10, 30);
    cairo_close_path(cr);
    Rgba(cr, 0.3, 0.6, 0.9);
    cairo_fill(cr);
    cairo_move_to(cr, 38, 74);
    cairo_line_to(cr, 58, 94);
    cairo_line_to(cr, 94, 52);
    White(cr);
    Stroke(cr, 12);
}

// W and H are the canvas size in pixels, and Paint draws in those same coordinates from the
// top-left corner.
struct Plan {
    int W;
    int H;
    std::function<void(cairo_t*)> Paint;
};

// Built once, on the first call, and kept for the life of the program, so references to its plans
// stay valid. To add a picture, add an entry here; InterfacePictureNames then lists it too.
const std::map<std::string, Plan>& Plans() {
    static const std::map<std::string, Plan> plans = [] {
        std::map<std::string, Plan> m;
        m["button_round"] = {256, 256, [](cairo_t* cr) {
                                 ButtonFace(
                                     cr, [cr] { Circle(cr, 128, 128, 120); }, 256);
                             }};
        m["button_wide"] = {512, 160, [](cairo_t* cr) {
                                ButtonFace(
                                    cr, [cr] { RoundRect(cr, 6, 6, 506, 154, 48); }, 160);
                            }};
        m["panel"] = {512, 512, [](cairo_t* cr) {
                          RoundRect(cr, 6, 6, 506, 506, 40);
                          White(cr);
                          cairo_fill_preserve(cr);
                          Rgba(cr, 0.8, 0.8, 0.84);
                          Stroke(cr, 8);
                      }};
        // A frame with a wider band below the photo, where the tile's number stands.
        m["tile_frame"] = {256, 224, [](cairo_t* cr) {
                               RoundRect(cr, 6, 6, 250, 218, 22);
                               RoundRect(cr, 22, 22, 234, 166, 10);
                               // Even-odd turns the inner rectangle into a hole whichever way the
                               // two outlines run. The frame is 16 thick at the top and sides and
                               // 52 at the bottom.
                               cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
                               White(cr);
                               cairo_fill(cr);
                           }};
        // The house ads' cards, banner and buttons (house_ad_art.cpp).
        m["house_ad_card"] = {kHouseAdCardW, kHouseAdCardH, PaintHouseAdCard};
        m["house_ad_reward_card"] = {kHouseAdCardW, kHouseAdCardH, PaintHouseAdRewardCard};
        m["house_ad_banner"] = {kHouseAdBannerW, kHouseAdBannerH, PaintHouseAdBanner};
        m["house_ad_close"] = {kHouseAdCloseSize, kHouseAdCloseSize, PaintHouseAdClose};
        m["house_ad_button"] = {kHouseAdButtonW, kHouseAdButtonH, PaintHouseAdButton};
        m["icon_play"] = {128, 128, IconPlay};
        m["icon_quit"] = {128, 128, IconQuit};
        m["icon_music_on"] = {128, 128, Note};
        m["icon_music_off"] = {128, 128, [](cairo_t* cr) {
                                   Note(cr);
                                   Slash(cr);
                               }};
        m["icon_sound_on"] = {128, 128, [](cairo_t* cr) {
                                  Speaker(cr);
                                  Waves(cr);
                              }};
        m["icon_sound_off"] = {128, 128, [](cairo_t* cr) {
                                   Speaker(cr);
                                   White(cr);
                                   Line(cr, 84, 48, 112, 80);
                                   Line(cr, 112, 48, 84, 80);
                                   Stroke(cr, 9);
                               }};
        m["icon_like"] = {128, 128, IconLike};
        m["icon_policy"] = {128, 128, IconPolicy};
        m["icon_exit"] = {128, 128, IconExit};
        m["icon_next"] = {128, 128, IconNext};
        m["icon_zoom_in"] = {128, 128, [](cairo_t* cr) { Magnifier(cr, true); }};
        m["icon_zoom_out"] = {128, 128, [](cairo_t* cr) { Magnifier(cr, false); }};
        m["icon_help"] = {128, 128, IconHelp};
        m["icon_ads"] = {128, 128, IconAds};
        // k is captured by value, since the painter runs long after the loop has ended. The bound
        // must match the five rows of kMedal.
        for (int k = 0; k < 5; ++k) m["badge_" + std::to_string(k)] = {256, 256, [k](cairo_t* cr) { Badge(cr, k); }};
        m["stamp"] = {320, 320, Stamp};
        m["lock"] = {128, 128, IconLock};
        for (int k = 0; k < 9; ++k) {
            // Piece k of the 3 x 3 logo, row by row from the top left.
            const int column = k % 3;
            const int row = k / 3;
            m["logo_" + std::to_string(k)] = {180, 180, [column, row](cairo_t* cr) {
                                                  // The whole logo is painted on each piece and the
                                                  // canvas edges cut off the rest. Piece 5 has column
                                                  // 2 and row 1, so it shows x from 360 to 540 and y
                                                  // from 180 to 360.
                                                  cairo_translate(cr, -180.0 * column, -180.0 * row);
                                                  Logo(cr);
                                              }};
        }
        m["curtain_left"] = {360, 1280, [](cairo_t* cr) { Curtain(cr, true); }};
        m["curtain_right"] = {360, 1280, [](cairo_t* cr) { Curtain(cr, false); }};
        m["bubble"] = {256, 256, [](cairo_t* cr) { Bubble(cr, false); }};
        m["bubble_alt"] = {256, 256, [](cairo_t* cr) { Bubble(cr, true); }};
        m["hint_pointer"] = {160, 160, HintPointer};
        m["miss_marker"] = {128, 128, MissMarker};
        m["explosion"] = {256, 256, Explosion};
        m["diff_icon"] = {128, 128, DiffIcon};
        m["diff_mark"] = {128, 128, DiffMark};
        m["zone_mark"] = {256, 256, ZoneMark};
        m["tutorial"] = {512, 512, Tutorial};
        m["consent_panel"] = {640, 800, ConsentPanel};
        return m;
    }();
    return plans;
}

}  // namespace

// The names come out in the map's sorted order, not in the order in which Plans adds them.
const std::vector<std::string>& InterfacePictureNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const auto& [name, plan] : Plans()) n.push_back(name);
        return n;
    }();
    return names;
}

// The name must be one from InterfacePictureNames; at() throws std::out_of_range for any other.
// The canvas is new for each picture, so a painter may leave its transform or fill rule changed.
NamedPicture PaintInterfacePicture(const std::string& name) {
    const Plan& plan = Plans().at(name);
    Canvas canvas(plan.W, plan.H);
    plan.Paint(*canvas);
    return {name, canvas.Finish()};
}

const std::vector<int>& AppIconSizes() {
    static const std::vector<int> sizes{16, 22, 24, 32, 48, 64, 128, 256, 512};
    return sizes;
}

// The size must be above zero, as cairo treats a scale of 0 as an error. Line widths shrink with
// the drawing: at 16 pixels the badge's outline of 12 is about 0.36 wide.
Raster PaintAppIcon(int size) {
    Canvas canvas(size, size);
    cairo_t* cr = *canvas;
    // The logo is drawn on 540 x 540.
    const double scale = size / 540.0;
    cairo_scale(cr, scale, scale);
    Logo(cr);
    return canvas.Finish();
}

// The number is read as digits in base five: the eyes change fastest, then the mouth, then the
// extras. Number 37 gives eyes 2 (hearts), mouth 2 (a round open one) and extra 1.
Raster PaintEmoji(int number) {
    Canvas canvas(256, 256);
    cairo_t* cr = *canvas;
    Rng r(0xE1101Eull + static_cast<uint64_t>(number) * 7919);
    const int eyes = number % 5;
    const int mouth = (number / 5) % 5;
    const int extra = number / 25;
    // Values inside braces are evaluated from left to right, so the hue is drawn from r before the
    // lightness. Swapping the draws would change the colour of the faces.
    const Rgb face = FromHsl({r.Uniform(38, 52), 0.95, r.Uniform(0.55, 0.62)});
    Circle(cr, 128, 128, 116);
    cairo_pattern_t* g = cairo_pattern_create_radial(96, 84, 20, 128, 128, 120);
    const Rgb light = Mix(face, {1, 1, 1}, 0.45);
    cairo_pattern_add_color_stop_rgb(g, 0, light.R, light.G, light.B);
    // Blue is cut the most and red the least, so the rim turns warmer as well as darker.
    cairo_pattern_add_color_stop_rgb(g, 1, face.R * 0.9, face.G * 0.8, face.B * 0.6);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    Rgba(cr, 0.6, 0.38, 0.05);
    Stroke(cr, 5);
    const double dark[3] = {0.27, 0.17, 0.08};
    // Cheeks are painted before the eyes and mouth, which therefore lie over them. The wavy mouth
    // goes without.
    if (extra == 1 && mouth != 4) {
        for (double x : {78.0, 178.0}) Circle(cr, x, 150, 18);
        Rgba(cr, 1, 0.4, 0.45, 0.5);
        cairo_fill(cr);
    }
    for (double x : {90.0, 166.0}) {
        // Set anew for each eye, because the hearts, stars and glasses leave another colour
        // behind.
        Rgba(cr, dark[0], dark[1], dark[2]);
        switch (eyes) {
            case 0:
                cairo_save(cr);
                cairo_translate(cr, x, 100);
                cairo_scale(cr, 1, 1.5);
                Circle(cr, 0, 0, 12);
                cairo_restore(cr);
                cairo_fill(cr);
                break;
            case 1:
                cairo_new_sub_path(cr);
                cairo_arc(cr, x, 108, 18, kPi * 1.1, kPi * 1.9);
                Stroke(cr, 9);
                break;
            case 2:
                Heart(cr, x, 102, 22);
                Rgba(cr, 0.9, 0.15, 0.25);
                cairo_fill(cr);
                break;
            case 3:
                Star(cr, x, 100, 24, 10, 5);
                Rgba(cr, 1, 0.95, 0.6);
                cairo_fill_preserve(cr);
                Rgba(cr, 0.75, 0.45, 0.05);
                Stroke(cr, 3);
                break;
            default:
                // The lenses span x = 58 to 122 and 134 to 198; the bridge between them is drawn
                // once, after the loop.
                RoundRect(cr, x - 32, 84, x + 32, 118, 12);
                Rgba(cr, 0.1, 0.1, 0.14);
                cairo_fill(cr);
                break;
        }
    }
    if (eyes == 4) {
        Line(cr, 122, 96, 134, 96);
        Rgba(cr, 0.1, 0.1, 0.14);
        Stroke(cr, 6);
    }
    // The eyes may have changed the source, so the dark colour is set again for the mouth.
    Rgba(cr, dark[0], dark[1], dark[2]);
    switch (mouth) {
        case 0:
            cairo_new_sub_path(cr);
            // With y pointing down, angles between 0 and pi lie below the centre, so this arc is a
            // smile.
            cairo_arc(cr, 128, 150, 48, 0.25, kPi - 0.25);
            Stroke(cr, 9);
            break;
        case 1:
            cairo_move_to(cr, 78, 156);
            cairo_curve_to(cr, 90, 220, 166, 220, 178, 156);
            cairo_close_path(cr);
            cairo_fill_preserve(cr);
            Stroke(cr, 4);
            cairo_move_to(cr, 100, 190);
            cairo_curve_to(cr, 112, 206, 144, 206, 156, 190);
            cairo_close_path(cr);
            Rgba(cr, 0.95, 0.4, 0.4);
            cairo_fill(cr);
            break;
        case 2:
            Circle(cr, 128, 178, 20);
            cairo_fill(cr);
            break;
        case 3:
            cairo_new_sub_path(cr);
            cairo_arc(cr, 128, 156, 40, 0.3, kPi - 0.3);
            Stroke(cr, 8);
            // The tongue is painted after the smile's line and hangs from it, a little right of
            // the middle.
            RoundRect(cr, 134, 184, 162, 222, 12);
            Rgba(cr, 0.95, 0.35, 0.4);
            cairo_fill(cr);
            break;
        default:
            cairo_move_to(cr, 84, 170);
            cairo_curve_to(cr, 110, 150, 146, 194, 172, 166);
            Stroke(cr, 9);
            break;
    }
    // Sparkles appear for even numbers from 26 to 48, as extra is 1 from 25 to 49.
    if (extra == 1 && number % 2 == 0) {
        for (double x : {40.0, 216.0}) Star(cr, x, 40, 16, 6, 4);
        Rgba(cr, 1, 0.9, 0.3);
        cairo_fill(cr);
    }
    return canvas.Finish();
}

}  // namespace tandrel::levels
