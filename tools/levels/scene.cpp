/*
 * Composes a level's scene from its number and paints it with cairo. One generator seeded by the
 * level drives the composition in a fixed order, backdrop first and then the objects, whose places
 * and sizes depend on the horizon; an extra or missing draw changes what comes after it. Painting
 * reads only the finished scene: the backdrop's scattered details come from a seed stored in it,
 * and the objects are drawn in list order, each in a unit box that is moved, scaled and mirrored
 * into place. Tables indexed by shape and by theme tie the two halves together and rely on the
 * order of the enums.
 */
#include "scene.h"
#include "shapes.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <tuple>

namespace tandrel::levels {

// The state moves only by the odd constant, so it runs through all 64-bit values before repeating,
// and a seed of 0 works like any other. The mixing is done on a copy and never fed back.
uint64_t Rng::Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// A double holds 53 bits, so the top 53 are kept and scaled to at least 0 and less than 1. An
// output of 2^63 is 0.5, which between 10 and 20 gives 15. One draw is taken even when a equals b.
double Rng::Uniform(double a, double b) { return a + (b - a) * static_cast<double>(Next() >> 11) * 0x1.0p-53; }

int Rng::Int(int a, int b) {
    // An empty range gives a and leaves the generator where it was, so the draws that follow do
    // not shift.
    if (b <= a) return a;
    // The upper bound is left out: Int(0, 4) gives 0 to 3. The difference b - a must fit in an
    // int.
    return a + static_cast<int>(Next() % static_cast<uint64_t>(b - a));
}

const char* ThemeName(Theme theme) {
    switch (theme) {
        case Theme::Meadow:
            return "meadow";
        case Theme::Street:
            return "street";
        case Theme::Harbour:
            return "harbour";
        case Theme::Kitchen:
            return "kitchen";
        case Theme::Reef:
            return "reef";
        case Theme::NightSky:
            return "night sky";
    }
    // Reached only by a value without a case above.
    return "?";
}

namespace {

constexpr double kPi = std::numbers::pi;
const Rgb kBlack{0, 0, 0};
const Rgb kWhite{1, 1, 1};

Rgb Dark(Rgb c, double t) { return Mix(c, kBlack, t); }
Rgb Light(Rgb c, double t) { return Mix(c, kWhite, t); }
// Three draws in the order hue, saturation, lightness, which the braces guarantee. The hue range
// may pass either end of the circle, since FromHsl wraps it: 350 to 375 runs through red to 15.
Rgb Hue(Rng& r, double h0, double h1, double s0, double s1, double l0, double l1) {
    return FromHsl({r.Uniform(h0, h1), r.Uniform(s0, s1), r.Uniform(l0, l1)});
}

void Set(cairo_t* cr, Rgb c, double a = 1) { cairo_set_source_rgba(cr, c.R, c.G, c.B, a); }

// Paints shapes in a unit box: y from -0.5 (top) to 0.5 (bottom), x within half the aspect.
struct Pen {
    // Borrowed: the caller creates and destroys the context.
    cairo_t* cr;
    // The inverse of the object's size. Widths multiplied by it stay the same in the picture
    // however large the object is: 1.6 * px at size 100 is 0.016 units, or 1.6 pixels.
    double px;  // one picture pixel in unit coordinates

    // Paints the path collected so far and clears it. Shapes added before one Fill are painted in
    // one go, so a translucent colour does not build up where they overlap.
    void Fill(Rgb c, double a = 1) const {
        Set(cr, c, a);
        cairo_fill(cr);
    }
    void FillOutline(Rgb fill, Rgb line, double width = 1.6) const {
        Set(cr, fill);
        // The path has to survive the fill, because the stroke below traces the same edge. Half of
        // the line falls outside the shape.
        cairo_fill_preserve(cr);
        Set(cr, line);
        cairo_set_line_width(cr, width * px);
        cairo_stroke(cr);
    }
    // The width is in units of the box and grows with the object, unlike the outline's width
    // above. The round cap stays set for later strokes until the context is restored.
    void Stroke(Rgb c, double widthUnits, double a = 1) const {
        Set(cr, c, a);
        cairo_set_line_width(cr, widthUnits);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    }
    void Circle(double x, double y, double r) const { CirclePath(cr, x, y, r); }
    void Ellipse(double x, double y, double rx, double ry) const {
        // The scaling is undone before anything is painted. The path keeps its stretched form, but
        // a later stroke has an even width all round. Neither radius may be 0, as cairo cannot
        // invert such a scale.
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, rx, ry);
        // Without this a line would run from the previous point to the start of the arc.
        cairo_new_sub_path(cr);
        cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
        cairo_restore(cr);
    }
    void RoundRect(double x0, double y0, double x1, double y1, double r) const { RoundRectPath(cr, x0, y0, x1, y1, r); }
    // Adds a closed polygon to the current path without painting it, so several can share one
    // fill.
    void Poly(std::initializer_list<std::pair<double, double>> pts) const {
        bool first = true;
        for (const auto& [x, y] : pts) {
            if (first)
                cairo_move_to(cr, x, y);
            else
                cairo_line_to(cr, x, y);
            first = false;
        }
        cairo_close_path(cr);
    }
    // Walks round the centre in half steps, taking the outer and the inner radius in turn: five
    // points make ten corners 36 degrees apart.
    void StarPath(double cx, double cy, double outer, double inner, int points, double turn) const {
        for (int i = 0; i < points * 2; ++i) {
            const double r = i % 2 == 0 ? outer : inner;
            // y grows downwards, so a quarter turn back puts the first tip at the top when `turn`
            // is 0.
            const double a = turn + i * kPi / points - kPi / 2;
            if (i == 0)
                cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
            else
                cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        }
        cairo_close_path(cr);
    }
};

// The trunk comes first so that the crown covers its upper end. The four circles of the crown are
// one path with one fill, and the fruits appear only with Detail.
void DrawTree(const Pen& p, const Item& it) {
    const Rgb line = Dark(it.Body, 0.55);
    p.RoundRect(-0.07, 0.05, 0.07, 0.48, 0.02);
    p.FillOutline({0.45, 0.3, 0.18}, Dark({0.45, 0.3, 0.18}, 0.5));
    p.Circle(-0.14, -0.06, 0.22);
    p.Circle(0.12, -0.2, 0.24);
    p.Circle(0.1, 0.02, 0.2);
    p.Circle(-0.06, -0.26, 0.2);
    p.FillOutline(it.Body, line);
    p.Circle(0.05, -0.28, 0.09);
    p.Fill(Light(it.Body, 0.25));
    if (it.Detail) {
        for (const auto& [x, y] : {std::pair{-0.2, -0.05}, {0.14, -0.22}, {0.12, 0.02}, {-0.05, -0.3}, {0.0, -0.1}}) {
            p.Circle(x, y, 0.055);
        }
        p.FillOutline(it.Accent, Dark(it.Accent, 0.5), 1.0);
    }
}

// The trunk is drawn before the tiers, and the lowest tier hides its top.
void DrawPine(const Pen& p, const Item& it) {
    p.RoundRect(-0.05, 0.3, 0.05, 0.48, 0.01);
    p.Fill({0.4, 0.27, 0.16});
    const Rgb line = Dark(it.Body, 0.5);
    for (int i = 0; i < 3; ++i) {
        // Tiers start at -0.46, -0.26 and -0.06 and are 0.36 high, so each covers the last 0.16 of
        // the one above. They get wider and lighter downwards.
        const double top = -0.46 + i * 0.2;
        const double w = 0.16 + i * 0.06;
        p.Poly({{0.0, top}, {w, top + 0.36}, {-w - 0.02 * i, top + 0.36}});
        p.FillOutline(Light(it.Body, 0.08 * i), line);
    }
    if (it.Detail) {
        // Detail adds a star at the tip and four balls, both in the accent colour.
        p.StarPath(0, -0.44, 0.07, 0.03, 5, 0);
        p.FillOutline(it.Accent, Dark(it.Accent, 0.5), 1.0);
        for (const auto& [x, y] : {std::pair{-0.1, -0.05}, {0.12, 0.05}, {-0.15, 0.2}, {0.06, -0.2}})
            p.Circle(x, y, 0.035);
        p.Fill(it.Accent);
    }
}

void DrawBush(const Pen& p, const Item& it) {
    const Rgb line = Dark(it.Body, 0.5);
    // A lambda because the path is needed twice: the stroke uses it up before the fill.
    auto outline = [&] {
        p.Circle(-0.38, 0.2, 0.26);
        p.Circle(-0.12, 0.02, 0.34);
        p.Circle(0.2, 0.08, 0.3);
        p.Circle(0.42, 0.26, 0.22);
        cairo_rectangle(p.cr, -0.5, 0.2, 1.0, 0.27);
    };
    // Outline first, then the fill over it: only the outer edge of the clump stays dark.
    outline();
    // The fill hides the inner half of this line, leaving about 1.6 pixels of edge visible.
    p.Stroke(line, 3.2 * p.px);
    outline();
    p.Fill(it.Body);
    p.Circle(-0.14, -0.1, 0.12);
    p.Fill(Light(it.Body, 0.2));
    if (it.Detail) {
        for (const auto& [x, y] :
             {std::pair{-0.35, 0.15}, {-0.1, -0.05}, {0.18, 0.1}, {0.4, 0.25}, {0.0, 0.25}, {-0.25, 0.32}}) {
            p.Circle(x, y, 0.06);
        }
        p.FillOutline(it.Accent, Dark(it.Accent, 0.5), 1.0);
    }
}

void DrawFlower(const Pen& p, const Item& it) {
    const Rgb green{0.25, 0.55, 0.2};
    // The stem runs from the foot up to the blossom, whose petals then cover its end.
    cairo_move_to(p.cr, 0, 0.48);
    cairo_curve_to(p.cr, 0.03, 0.25, -0.04, 0.0, 0, -0.22);
    p.Stroke(green, 0.05);
    p.Ellipse(0.1, 0.2, 0.1, 0.05);
    p.Fill(green);
    if (it.Detail) {
        p.Ellipse(-0.1, 0.08, 0.1, 0.05);
        p.Fill(green);
    }
    // Six petals at 60 degree steps, with their centres 0.12 from the middle of the blossom at (0,
    // -0.24).
    for (int i = 0; i < 6; ++i) {
        const double a = i * kPi / 3;
        p.Circle(0.12 * std::cos(a), -0.24 + 0.12 * std::sin(a), 0.1);
    }
    p.FillOutline(it.Body, Dark(it.Body, 0.45), 1.2);
    // The centre goes on last, over the inner ends of the petals. Detail widens it and, above,
    // adds the second leaf.
    p.Circle(0, -0.24, it.Detail ? 0.11 : 0.07);
    p.Fill(it.Accent);
}

void DrawRock(const Pen& p, const Item& it) {
    // The flat base at 0.47 puts the rock on the ground just inside its box.
    p.Poly({{-0.48, 0.47}, {-0.42, 0.05}, {-0.2, -0.3}, {0.1, -0.4}, {0.36, -0.18}, {0.48, 0.2}, {0.42, 0.47}});
    p.FillOutline(it.Body, Dark(it.Body, 0.5));
    p.Poly({{-0.2, -0.22}, {0.08, -0.32}, {0.2, -0.16}, {-0.08, -0.08}});
    p.Fill(Light(it.Body, 0.25));
    // Detail lays two flat patches of the accent colour over the upper edge, so they may cover the
    // outline there.
    if (it.Detail) {
        p.Ellipse(-0.05, -0.3, 0.3, 0.1);
        p.Ellipse(0.25, -0.15, 0.16, 0.08);
        p.Fill(it.Accent);
    }
}

void DrawMushroom(const Pen& p, const Item& it) {
    const Rgb stem{0.95, 0.9, 0.8};
    p.RoundRect(-0.12, -0.05, 0.12, 0.48, 0.06);
    p.FillOutline(stem, Dark(stem, 0.4));
    cairo_new_sub_path(p.cr);
    // From pi to 2 pi is the upper half of the circle, as y grows downwards; closing the path
    // draws the straight underside of the cap.
    cairo_arc(p.cr, 0, 0.02, 0.42, kPi, 2 * kPi);
    cairo_close_path(p.cr);
    p.FillOutline(it.Body, Dark(it.Body, 0.5));
    if (it.Detail) {
        for (const auto& [x, y, r] :
             {std::tuple{-0.2, -0.12, 0.07}, {0.05, -0.26, 0.08}, {0.24, -0.1, 0.06}, {-0.02, -0.06, 0.05}}) {
            p.Circle(x, y, r);
        }
        p.Fill(kWhite);
    }
}

// Both wings of a pair are placed at equal distances from the middle, so mirroring does not change
// the shape. The body is painted last, over the places where the wings meet.
void DrawButterfly(const Pen& p, const Item& it) {
    const Rgb line = Dark(it.Body, 0.55);
    p.Ellipse(-0.3, -0.18, 0.27, 0.24);
    p.Ellipse(0.3, -0.18, 0.27, 0.24);
    p.FillOutline(it.Body, line);
    p.Ellipse(-0.24, 0.22, 0.2, 0.2);
    p.Ellipse(0.24, 0.22, 0.2, 0.2);
    p.FillOutline(Light(it.Body, 0.2), line);
    if (it.Detail) {
        p.Circle(-0.3, -0.2, 0.11);
        p.Circle(0.3, -0.2, 0.11);
        p.Fill(it.Accent);
    }
    p.Ellipse(0, 0.02, 0.05, 0.32);
    p.Fill({0.15, 0.12, 0.1});
}

// The bird faces right when it is not mirrored. Tail, body and head are painted in this order so
// that each covers the joint with the one before.
void DrawBird(const Pen& p, const Item& it) {
    const Rgb line = Dark(it.Body, 0.5);
    p.Poly({{-0.48, -0.15}, {-0.2, 0.02}, {-0.46, 0.16}});
    p.FillOutline(Dark(it.Body, 0.2), line);
    p.Ellipse(-0.02, 0.05, 0.3, 0.22);
    p.FillOutline(it.Body, line);
    p.Circle(0.26, -0.12, 0.15);
    p.FillOutline(it.Body, line);
    p.Poly({{0.38, -0.16}, {0.49, -0.1}, {0.38, -0.05}});
    p.Fill(it.Accent);
    p.Circle(0.29, -0.15, 0.035);
    p.Fill(kBlack);
    // A wing is drawn in either case: raised above the back with Detail, folded on the body
    // without it.
    if (it.Detail) {
        p.Poly({{-0.2, 0.0}, {0.0, -0.47}, {0.14, -0.02}});
        p.FillOutline(Dark(it.Body, 0.3), line);
    } else {
        p.Ellipse(-0.06, 0.06, 0.18, 0.09);
        p.FillOutline(Dark(it.Body, 0.3), line);
    }
}

void DrawCloud(const Pen& p, const Item& it) {
    p.Circle(-0.5 + 0.28, 0.12, 0.24);
    p.Circle(-0.15, -0.08, 0.32);
    p.Circle(0.22, -0.02, 0.36);
    p.Circle(0.62, 0.16, 0.26);
    // Fills the gaps between the circles and gives the cloud a flat lower edge. It shares their
    // fill, so the slight transparency is even throughout.
    cairo_rectangle(p.cr, -0.26, 0.1, 0.9, 0.26);
    p.Fill(it.Body, 0.95);
    if (it.Detail) {
        // A rain cloud: a grey belly and drops.
        p.Ellipse(0.2, 0.24, 0.5, 0.1);
        p.Fill(Dark(it.Body, 0.2));
        // The three slanted drops form one path and are stroked together.
        for (double x : {-0.1, 0.15, 0.4}) {
            cairo_move_to(p.cr, x, 0.38);
            cairo_line_to(p.cr, x - 0.04, 0.47);
        }
        p.Stroke({0.3, 0.5, 0.9}, 0.04);
    }
}

void DrawSheep(const Pen& p, const Item& it) {
    const Rgb legs{0.2, 0.18, 0.18};
    // The legs come before the wool so that the circles cover their upper ends.
    for (double x : {-0.3, -0.12, 0.12, 0.3}) cairo_rectangle(p.cr, x - 0.03, 0.15, 0.06, 0.32);
    p.Fill(legs);
    for (const auto& [x, y] :
         {std::pair{-0.3, -0.02}, {-0.1, -0.14}, {0.12, -0.12}, {0.3, 0.0}, {0.0, 0.1}, {-0.22, 0.12}, {0.22, 0.12}}) {
        p.Circle(x, y, 0.17);
    }
    p.FillOutline(it.Body, Dark(it.Body, 0.35));
    p.Ellipse(0.46, -0.08, 0.14, 0.11);
    p.Fill(legs);
    // The disc of the accent colour hangs just below the head, in front of the wool.
    if (it.Detail) {
        p.Circle(0.36, 0.1, 0.07);
        p.FillOutline(it.Accent, Dark(it.Accent, 0.5), 1.0);
    }
}

void DrawHouse(const Pen& p, const Item& it) {
    const Rgb line = Dark(it.Body, 0.55);
    // The chimney is painted before the walls and the roof, and the roof hides its foot.
    cairo_rectangle(p.cr, 0.14, -0.42, 0.1, 0.25);
    p.FillOutline(Dark(it.Accent, 0.2), line);
    cairo_rectangle(p.cr, -0.38, -0.1, 0.76, 0.58);
    p.FillOutline(it.Body, line);
    p.Poly({{-0.44, -0.08}, {0.0, -0.47}, {0.44, -0.08}});
    p.FillOutline(it.Accent, Dark(it.Accent, 0.5));
    cairo_rectangle(p.cr, -0.26, 0.16, 0.17, 0.31);
    p.FillOutline({0.35, 0.22, 0.15}, line);
    // Detail lights the windows; without it they are dark. The number of windows is the same
    // either way.
    const Rgb glass = it.Detail ? Rgb{1.0, 0.88, 0.35} : Rgb{0.22, 0.28, 0.38};
    cairo_rectangle(p.cr, 0.04, 0.0, 0.24, 0.2);
    cairo_rectangle(p.cr, -0.24, -0.04, 0.14, 0.13);
    p.FillOutline(glass, line);
}

void DrawLamp(const Pen& p, const Item& it) {
    const Rgb metal = it.Body;
    cairo_rectangle(p.cr, -0.025, -0.3, 0.05, 0.76);
    p.Fill(metal);
    p.RoundRect(-0.08, 0.4, 0.08, 0.48, 0.02);
    p.Fill(metal);
    // The translucent glow comes before the head of the lamp, which is painted over it. Detail
    // also gives the head the accent colour instead of a lighter metal.
    if (it.Detail) {
        p.Circle(0, -0.36, 0.16);
        p.Fill(it.Accent, 0.55);
    }
    p.Poly({{-0.11, -0.3}, {-0.07, -0.44}, {0.07, -0.44}, {0.11, -0.3}});
    p.FillOutline(it.Detail ? it.Accent : Light(metal, 0.3), Dark(metal, 0.4));
}

void DrawCar(const Pen& p, const Item& it) {
    const Rgb line = Dark(it.Body, 0.55);
    // The box on the roof ends at -0.33, just above the cabin's top edge at -0.32.
    if (it.Detail) {
        p.RoundRect(-0.26, -0.47, 0.16, -0.33, 0.03);
        p.FillOutline(it.Accent, Dark(it.Accent, 0.5));
    }
    p.Poly({{-0.3, -0.05}, {-0.2, -0.32}, {0.2, -0.32}, {0.34, -0.05}});
    p.FillOutline(it.Body, line);
    p.Poly({{-0.24, -0.07}, {-0.17, -0.27}, {-0.02, -0.27}, {-0.02, -0.07}});
    p.Poly({{0.02, -0.07}, {0.02, -0.27}, {0.17, -0.27}, {0.27, -0.07}});
    p.Fill({0.7, 0.85, 0.95});
    // The lower body follows the cabin and hides its lower edge; the wheels in turn cover the
    // lower edge of the body.
    p.RoundRect(-0.48, -0.08, 0.48, 0.3, 0.08);
    p.FillOutline(it.Body, line);
    p.Circle(0.44, 0.03, 0.035);
    p.Fill({1, 0.95, 0.6});
    // Both tyres share one fill, and both hubs the next, so the hubs are sure to lie on top.
    for (double x : {-0.27, 0.27}) p.Circle(x, 0.3, 0.15);
    p.Fill({0.15, 0.15, 0.17});
    for (double x : {-0.27, 0.27}) p.Circle(x, 0.3, 0.06);
    p.Fill({0.75, 0.75, 0.78});
}

void DrawBalloon(const Pen& p, const Item& it) {
    // The string is first, so the balloon and its knot cover the upper end. Its width is in
    // picture pixels and stays thin on large balloons.
    cairo_move_to(p.cr, 0, 0.2);
    cairo_curve_to(p.cr, 0.08, 0.3, -0.08, 0.38, 0.04, 0.48);
    p.Stroke({0.3, 0.3, 0.3}, 1.2 * p.px);
    p.Ellipse(0, -0.15, 0.32, 0.34);
    p.FillOutline(it.Body, Dark(it.Body, 0.45));
    if (it.Detail) {
        // The stripe is a plain rectangle wider than the balloon, cut to its outline by the clip.
        // A clip can only shrink, so the restore is what lets the highlight and knot be painted
        // freely.
        cairo_save(p.cr);
        p.Ellipse(0, -0.15, 0.32, 0.34);
        cairo_clip(p.cr);
        cairo_rectangle(p.cr, -0.4, -0.22, 0.8, 0.14);
        p.Fill(it.Accent);
        cairo_restore(p.cr);
    }
    p.Ellipse(-0.12, -0.28, 0.07, 0.1);
    p.Fill(kWhite, 0.6);
    p.Poly({{-0.05, 0.2}, {0.05, 0.2}, {0, 0.15}});
    p.Fill(Dark(it.Body, 0.3));
}

void DrawCat(const Pen& p, const Item& it) {
    const Rgb line = Dark(it.Body, 0.55);
    // The tail is drawn before the body, which covers the end where it is attached.
    cairo_move_to(p.cr, 0.2, 0.4);
    cairo_curve_to(p.cr, 0.5, 0.4, 0.46, 0.05, 0.36, -0.05);
    p.Stroke(it.Body, 0.09);
    p.Ellipse(0, 0.18, 0.26, 0.3);
    p.FillOutline(it.Body, line);
    // The ears come before the head so that the circle hides their lower edges.
    p.Poly({{-0.2, -0.28}, {-0.17, -0.47}, {-0.05, -0.34}});
    p.Poly({{0.05, -0.34}, {0.17, -0.47}, {0.2, -0.28}});
    p.FillOutline(it.Body, line);
    p.Circle(0, -0.2, 0.19);
    p.FillOutline(it.Body, line);
    for (double x : {-0.07, 0.07}) p.Circle(x, -0.22, 0.035);
    p.Fill({0.2, 0.5, 0.15});
    // Detail adds a collar and a tag where the head meets the body.
    if (it.Detail) {
        cairo_rectangle(p.cr, -0.17, -0.03, 0.34, 0.07);
        p.Fill(it.Accent);
        p.Circle(0, 0.04, 0.05);
        p.Fill({1, 0.85, 0.2});
    }
}

void DrawSign(const Pen& p, const Item& it) {
    cairo_rectangle(p.cr, -0.04, -0.2, 0.08, 0.68);
    p.Fill({0.45, 0.32, 0.2});
    // The board is an arrow that points right; a mirrored sign points left.
    p.Poly({{-0.38, -0.44}, {0.22, -0.44}, {0.38, -0.26}, {0.22, -0.08}, {-0.38, -0.08}});
    p.FillOutline(it.Body, Dark(it.Body, 0.5));
    if (it.Detail) {
        cairo_rectangle(p.cr, -0.3, -0.3, 0.46, 0.08);
        p.Fill(it.Accent);
    }
}

void DrawBoat(const Pen& p, const Item& it) {
    const Rgb line = Dark(it.Body, 0.55);
    cairo_rectangle(p.cr, -0.02, -0.46, 0.03, 0.66);
    p.Fill({0.35, 0.25, 0.15});
    p.Poly({{0.03, -0.42}, {0.38, 0.12}, {0.03, 0.12}});
    p.FillOutline(Light(it.Accent, 0.6), Dark(it.Accent, 0.4));
    // The second sail, left of the mast, exists only with Detail. The hull follows later and
    // covers the foot of the mast.
    if (it.Detail) {
        p.Poly({{-0.03, -0.3}, {-0.03, 0.12}, {-0.3, 0.12}});
        p.FillOutline(it.Accent, Dark(it.Accent, 0.4));
    }
    p.Poly({{-0.48, 0.16}, {0.48, 0.16}, {0.36, 0.46}, {-0.38, 0.46}});
    p.FillOutline(it.Body, line);
    cairo_rectangle(p.cr, -0.44, 0.22, 0.88, 0.05);
    p.Fill(Light(it.Body, 0.5));
}

void DrawBuoy(const Pen& p, const Item& it) {
    p.Poly({{-0.32, 0.46}, {-0.22, -0.2}, {0.22, -0.2}, {0.32, 0.46}});
    p.FillOutline(it.Body, Dark(it.Body, 0.5));
    cairo_rectangle(p.cr, -0.28, 0.05, 0.56, 0.12);
    p.Fill(kWhite);
    cairo_rectangle(p.cr, -0.04, -0.4, 0.08, 0.2);
    p.Fill({0.3, 0.3, 0.3});
    p.Circle(0, -0.4, 0.07);
    // Only the colour of the lamp shows Detail; its shape stays the same.
    p.Fill(it.Detail ? Rgb{1, 0.95, 0.4} : Rgb{0.3, 0.3, 0.3});
}

void DrawCrate(const Pen& p, const Item& it) {
    const Rgb line = Dark(it.Body, 0.5);
    cairo_rectangle(p.cr, -0.46, -0.46, 0.92, 0.92);
    p.FillOutline(it.Body, line, 2.0);
    for (double y : {-0.15, 0.15}) {
        cairo_move_to(p.cr, -0.46, y);
        cairo_line_to(p.cr, 0.46, y);
    }
    // The lines between the boards keep 1.5 pixels at any size, while the braces below are in
    // units and grow with the crate.
    p.Stroke(line, 1.5 * p.px);
    if (it.Detail) {
        cairo_move_to(p.cr, -0.4, -0.4);
        cairo_line_to(p.cr, 0.4, 0.4);
        cairo_move_to(p.cr, 0.4, -0.4);
        cairo_line_to(p.cr, -0.4, 0.4);
        p.Stroke(Dark(it.Body, 0.35), 0.09);
    }
}

void DrawBarrel(const Pen& p, const Item& it) {
    p.Ellipse(0, 0, 0.38, 0.47);
    p.FillOutline(it.Body, Dark(it.Body, 0.5));
    // Detail changes just the colour of the hoops, from a darker shade of the wood to the accent
    // colour.
    const Rgb hoop = it.Detail ? it.Accent : Dark(it.Body, 0.45);
    for (double y : {-0.28, 0.28}) {
        cairo_rectangle(p.cr, -0.36, y - 0.035, 0.72, 0.07);
    }
    p.Fill(hoop);
    cairo_rectangle(p.cr, -0.38, -0.04, 0.76, 0.08);
    p.Fill(hoop);
}

void DrawFish(const Pen& p, const Item& it) {
    const Rgb line = Dark(it.Body, 0.5);
    // Tail and fin come before the body, whose ellipse covers the edges where they join.
    p.Poly({{-0.5 + 0.02, -0.26}, {-0.24, 0.0}, {-0.48, 0.26}});
    p.FillOutline(Dark(it.Body, 0.15), line);
    p.Poly({{-0.05, -0.2}, {0.1, -0.44}, {0.2, -0.18}});
    p.FillOutline(Dark(it.Body, 0.15), line);
    p.Ellipse(0.04, 0.0, 0.32, 0.24);
    p.FillOutline(it.Body, line);
    if (it.Detail) {
        // The stripes are longer than the body is high and are trimmed by clipping to the same
        // ellipse. The restore ends the clip before the eye is drawn.
        cairo_save(p.cr);
        p.Ellipse(0.04, 0.0, 0.32, 0.24);
        cairo_clip(p.cr);
        for (double x : {-0.12, 0.04}) cairo_rectangle(p.cr, x, -0.3, 0.07, 0.6);
        p.Fill(it.Accent);
        cairo_restore(p.cr);
    }
    p.Circle(0.22, -0.05, 0.05);
    p.Fill(kWhite);
    p.Circle(0.23, -0.05, 0.025);
    p.Fill(kBlack);
}

void DrawCoral(const Pen& p, const Item& it) {
    // The width of the branches, in units of the box.
    const double w = 0.085;
    cairo_move_to(p.cr, 0, 0.46);
    cairo_line_to(p.cr, 0, -0.05);
    cairo_line_to(p.cr, -0.22, -0.3);
    cairo_move_to(p.cr, 0, 0.1);
    cairo_line_to(p.cr, 0.24, -0.12);
    cairo_line_to(p.cr, 0.24, -0.38);
    cairo_move_to(p.cr, 0, -0.05);
    cairo_line_to(p.cr, 0.04, -0.4);
    // The extra branch must join the path before the stroke below, so that it gets the same
    // colour, width and rounding as the others.
    if (it.Detail) {
        cairo_move_to(p.cr, 0, 0.25);
        cairo_line_to(p.cr, -0.32, 0.05);
        cairo_line_to(p.cr, -0.34, -0.1);
    }
    Set(p.cr, it.Body);
    cairo_set_line_width(p.cr, w);
    cairo_set_line_cap(p.cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(p.cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(p.cr);
    // Lighter dots on the ends of the three branches that are always there.
    for (const auto& [x, y] : {std::pair{-0.22, -0.3}, {0.24, -0.38}, {0.04, -0.4}}) p.Circle(x, y, 0.06);
    p.Fill(Light(it.Body, 0.3));
}

void DrawSeaweed(const Pen& p, const Item& it) {
    // The strands start at x = -0.08, 0 and 0.08, each ending 0.06 lower than the one before.
    // Without Detail the right one is missing.
    const int strands = it.Detail ? 3 : 2;
    for (int i = 0; i < strands; ++i) {
        const double x = -0.08 + i * 0.08;
        cairo_move_to(p.cr, x, 0.47);
        cairo_curve_to(p.cr, x + 0.12, 0.2, x - 0.12, -0.05, x + 0.06, -0.44 + i * 0.06);
    }
    p.Stroke(it.Body, 0.07);
}

void DrawShell(const Pen& p, const Item& it) {
    cairo_move_to(p.cr, 0, 0.4);
    // A fan of radius 0.55 around the hinge at (0, 0.4). Negative angles lie above the hinge,
    // since y grows downwards.
    cairo_arc(p.cr, 0, 0.4, 0.55, -kPi * 0.95, -kPi * 0.05);
    cairo_close_path(p.cr);
    p.FillOutline(it.Body, Dark(it.Body, 0.45));
    for (int i = 1; i < 6; ++i) {
        // Five ribs from -0.8 pi to -0.2 pi in equal steps, symmetrical about the vertical. At 0.5
        // long they stop short of the rim.
        const double a = -kPi * (0.95 - i * 0.15);
        cairo_move_to(p.cr, 0, 0.4);
        cairo_line_to(p.cr, 0.5 * std::cos(a), 0.4 + 0.5 * std::sin(a));
    }
    p.Stroke(Dark(it.Body, 0.35), 1.4 * p.px);
    if (it.Detail) {
        p.Circle(0, 0.3, 0.12);
        p.FillOutline({0.97, 0.95, 0.98}, {0.5, 0.5, 0.55}, 1.0);
    }
}

void DrawStarfish(const Pen& p, const Item& it) {
    p.StarPath(0, 0.04, 0.47, 0.2, 5, 0.1);
    cairo_set_line_join(p.cr, CAIRO_LINE_JOIN_ROUND);
    p.FillOutline(it.Body, Dark(it.Body, 0.45));
    if (it.Detail) {
        for (int i = 0; i < 5; ++i) {
            // Uses the same turn of 0.1 and the same centre as the outline, so each dot lies on
            // the axis of an arm. If one is changed, the other must follow.
            const double a = 0.1 + i * 2 * kPi / 5 - kPi / 2;
            p.Circle(0.25 * std::cos(a), 0.04 + 0.25 * std::sin(a), 0.055);
        }
        p.Fill(it.Accent);
    }
}

void DrawJellyfish(const Pen& p, const Item& it) {
    // Four tentacles from x = -0.2 in steps of 0.13, painted before the bell so that it covers
    // their upper ends.
    for (int i = 0; i < 4; ++i) {
        const double x = -0.2 + i * 0.13;
        cairo_move_to(p.cr, x, 0.0);
        cairo_curve_to(p.cr, x + 0.08, 0.15, x - 0.08, 0.3, x + 0.02, 0.46);
    }
    p.Stroke(Light(it.Body, 0.2), 0.035, 0.9);
    cairo_new_sub_path(p.cr);
    cairo_arc(p.cr, 0, 0.02, 0.3, kPi, 2 * kPi);
    cairo_close_path(p.cr);
    p.FillOutline(it.Body, Dark(it.Body, 0.35));
    if (it.Detail) {
        for (const auto& [x, y] : {std::pair{-0.12, -0.1}, {0.08, -0.16}, {0.14, -0.04}}) p.Circle(x, y, 0.05);
        p.Fill(it.Accent);
    }
}

void DrawCup(const Pen& p, const Item& it) {
    const Rgb line = Dark(it.Body, 0.5);
    cairo_new_sub_path(p.cr);
    // The right half of a circle makes the handle. The cup itself is painted next and covers the
    // ends.
    cairo_arc(p.cr, 0.26, -0.02, 0.14, -kPi / 2, kPi / 2);
    p.Stroke(it.Body, 0.07);
    p.Poly({{-0.36, -0.22}, {0.3, -0.22}, {0.22, 0.32}, {-0.28, 0.32}});
    p.FillOutline(it.Body, line);
    if (it.Detail) {
        cairo_rectangle(p.cr, -0.33, -0.06, 0.6, 0.12);
        p.Fill(it.Accent);
    }
    p.Ellipse(-0.03, 0.38, 0.44, 0.08);
    p.FillOutline(Light(it.Body, 0.3), line);
}

void DrawJar(const Pen& p, const Item& it) {
    // Glass first, then the contents inside it, then the lid. The glass has fixed colours; Body
    // colours the contents and Accent the lid.
    p.RoundRect(-0.3, -0.3, 0.3, 0.47, 0.08);
    p.FillOutline({0.82, 0.9, 0.92}, {0.45, 0.55, 0.6});
    p.RoundRect(-0.26, -0.05, 0.26, 0.43, 0.06);
    p.Fill(it.Body);
    p.RoundRect(-0.32, -0.46, 0.32, -0.3, 0.03);
    p.FillOutline(it.Accent, Dark(it.Accent, 0.5));
    if (it.Detail) {
        cairo_rectangle(p.cr, -0.22, 0.05, 0.44, 0.2);
        p.FillOutline({0.98, 0.96, 0.88}, {0.5, 0.45, 0.4}, 1.0);
    }
}

void DrawFruit(const Pen& p, const Item& it) {
    cairo_move_to(p.cr, 0, -0.25);
    cairo_line_to(p.cr, 0.04, -0.42);
    p.Stroke({0.4, 0.25, 0.1}, 0.05);
    p.Ellipse(0.14, -0.36, 0.12, 0.06);
    p.Fill({0.3, 0.6, 0.2});
    p.Circle(0, 0.08, 0.38);
    p.FillOutline(it.Body, Dark(it.Body, 0.45));
    p.Circle(-0.14, -0.06, 0.08);
    p.Fill(kWhite, 0.5);
    if (it.Detail) {
        // Starting at the centre makes the arc a wedge. Its radius is that of the fruit, so the
        // slice ends at the edge, on the right and slightly below.
        cairo_move_to(p.cr, 0, 0.08);
        cairo_arc(p.cr, 0, 0.08, 0.38, -0.2, 1.0);
        cairo_close_path(p.cr);
        p.Fill(Light(it.Accent, 0.3));
    }
}

void DrawPot(const Pen& p, const Item& it) {
    const Rgb line = Dark(it.Body, 0.5);
    // One handle on each side: -1 spans -0.48 to -0.36, 1 spans 0.36 to 0.48. The pot is painted
    // after them.
    for (double s : {-1.0, 1.0}) {
        p.RoundRect(s > 0 ? 0.36 : -0.48, -0.1, s > 0 ? 0.48 : -0.36, -0.02, 0.03);
    }
    p.Fill(Dark(it.Body, 0.3));
    p.RoundRect(-0.38, -0.18, 0.38, 0.46, 0.08);
    p.FillOutline(it.Body, line);
    // Detail adds a lid and a knob in the accent colour above the rim.
    if (it.Detail) {
        p.Ellipse(0, -0.22, 0.38, 0.08);
        p.FillOutline(Light(it.Body, 0.25), line);
        p.Circle(0, -0.34, 0.07);
        p.Fill(it.Accent);
    }
    cairo_rectangle(p.cr, -0.38, 0.1, 0.76, 0.06);
    p.Fill(Light(it.Body, 0.3));
}

void DrawPlate(const Pen& p, const Item& it) {
    p.Ellipse(0, 0.2, 0.48, 0.26);
    p.FillOutline(it.Body, Dark(it.Body, 0.35));
    p.Ellipse(0, 0.2, 0.32, 0.16);
    p.Fill(Dark(it.Body, 0.08));
    // Two overlapping rounds on the plate, filled and outlined as one path.
    if (it.Detail) {
        p.Circle(-0.1, 0.08, 0.14);
        p.Circle(0.12, 0.1, 0.12);
        p.FillOutline(it.Accent, Dark(it.Accent, 0.45), 1.0);
    }
}

void DrawBottle(const Pen& p, const Item& it) {
    p.Poly({{-0.06, -0.46},
            {0.06, -0.46},
            {0.06, -0.2},
            {0.16, -0.08},
            {0.16, 0.46},
            {-0.16, 0.46},
            {-0.16, -0.08},
            {-0.06, -0.2}});
    p.FillOutline(it.Body, Dark(it.Body, 0.5));
    if (it.Detail) {
        cairo_rectangle(p.cr, -0.15, 0.05, 0.3, 0.22);
        p.Fill({0.97, 0.94, 0.85});
    }
    // The cap comes last, over the top of the neck.
    cairo_rectangle(p.cr, -0.08, -0.5 + 0.02, 0.16, 0.06);
    p.Fill(it.Accent);
}

void DrawStar(const Pen& p, const Item& it) {
    // Four long thin rays behind the star, turned by 45 degrees so that they point along the
    // diagonals.
    if (it.Detail) {
        p.StarPath(0, 0, 0.5, 0.06, 4, kPi / 4);
        p.Fill(Light(it.Body, 0.4), 0.85);
    }
    p.StarPath(0, 0, 0.36, 0.15, 5, 0);
    p.Fill(it.Body);
}

void DrawOwl(const Pen& p, const Item& it) {
    const Rgb line = Dark(it.Body, 0.5);
    p.Poly({{-0.3, -0.3}, {-0.26, -0.46}, {-0.12, -0.34}});
    p.Poly({{0.12, -0.34}, {0.26, -0.46}, {0.3, -0.3}});
    p.Fill(it.Body);
    p.Ellipse(0, 0.05, 0.34, 0.42);
    p.FillOutline(it.Body, line);
    p.Ellipse(0, 0.18, 0.2, 0.22);
    p.Fill(Light(it.Body, 0.35));
    for (double x : {-0.14, 0.14}) p.Circle(x, -0.15, 0.12);
    p.Fill(kWhite);
    // Detail closes the eyes: a line across each white disc takes the place of the pupil.
    if (it.Detail) {
        for (double x : {-0.14, 0.14}) {
            cairo_move_to(p.cr, x - 0.09, -0.15);
            cairo_line_to(p.cr, x + 0.09, -0.15);
        }
        p.Stroke(kBlack, 0.04);
    } else {
        for (double x : {-0.14, 0.14}) p.Circle(x, -0.15, 0.06);
        p.Fill(kBlack);
    }
    p.Poly({{-0.05, -0.05}, {0.05, -0.05}, {0, 0.05}});
    p.Fill(it.Accent);
}

void DrawPlanet(const Pen& p, const Item& it) {
    p.Circle(0, 0, 0.3);
    p.FillOutline(it.Body, Dark(it.Body, 0.4));
    cairo_save(p.cr);
    // The tilt and the squashing apply only while the arc is built. They are undone before the
    // stroke, so the ring is equally thick all along.
    cairo_rotate(p.cr, -0.3);
    cairo_scale(p.cr, 1, 0.25);
    cairo_new_sub_path(p.cr);
    // Only the lower half of the ring is drawn, the half that passes in front of the planet.
    cairo_arc(p.cr, 0, 0, 0.62, 0, kPi);
    cairo_restore(p.cr);
    p.Stroke(it.Accent, 0.05);
    if (it.Detail) {
        p.Circle(0.05, -0.1, 0.1);
        p.Circle(-0.12, 0.08, 0.07);
        p.Fill(Dark(it.Body, 0.3));
    }
}

void DrawMoon(const Pen& p, const Item& it) {
    cairo_save(p.cr);
    p.Circle(0, 0, 0.46);
    // The second circle sticks out of the disc. Under the even-odd rule that part would be painted
    // too, so painting is limited to the disc.
    cairo_clip(p.cr);
    p.Circle(0, 0, 0.46);
    p.Circle(0.2, -0.12, 0.38);
    // Points inside both circles count twice and stay empty, which leaves a crescent. The restore
    // below also brings back the usual fill rule.
    cairo_set_fill_rule(p.cr, CAIRO_FILL_RULE_EVEN_ODD);
    p.Fill(it.Body);
    cairo_restore(p.cr);
    if (it.Detail) {
        p.Circle(-0.28, 0.12, 0.07);
        p.Circle(-0.12, 0.3, 0.06);
        p.Fill(Dark(it.Body, 0.25));
    }
}

struct ShapeInfo {
    // Width over height of the unit box; the height is 1.
    double Aspect;
    // Whether the shape is treated as looking different when mirrored.
    bool Asymmetric;
    void (*Draw)(const Pen&, const Item&);
};

const ShapeInfo& InfoOf(Shape s) {
    // The rows follow the order of the Shape enum, whose value is the index. There is no check, so
    // a new shape needs its row in the same position.
    static const ShapeInfo table[] = {
        {0.8, true, DrawTree},      {0.68, false, DrawPine},     {1.4, true, DrawBush},       {0.5, true, DrawFlower},
        {1.0, true, DrawRock},      {1.0, false, DrawMushroom},  {1.2, false, DrawButterfly}, {1.0, true, DrawBird},
        {1.9, true, DrawCloud},     {1.3, true, DrawSheep},      {0.95, true, DrawHouse},     {0.36, false, DrawLamp},
        {1.0, true, DrawCar},       {0.7, true, DrawBalloon},    {1.0, true, DrawCat},        {0.8, true, DrawSign},
        {1.0, true, DrawBoat},      {0.7, false, DrawBuoy},      {1.0, false, DrawCrate},     {0.8, false, DrawBarrel},
        {1.0, true, DrawFish},      {0.85, true, DrawCoral},     {0.42, true, DrawSeaweed},   {1.2, false, DrawShell},
        {1.0, false, DrawStarfish}, {0.7, false, DrawJellyfish}, {1.0, true, DrawCup},        {0.7, false, DrawJar},
        {0.85, true, DrawFruit},    {1.0, false, DrawPot},       {1.0, false, DrawPlate},     {0.36, false, DrawBottle},
        {1.0, false, DrawStar},     {0.72, false, DrawOwl},      {1.4, true, DrawPlanet},     {1.0, true, DrawMoon},
    };
    return table[static_cast<size_t>(s)];
}

// Colours that suit a shape: green trees, grey rocks, any bright car.
void NaturalColours(Shape s, Theme theme, Rng& r, Rgb& body, Rgb& accent) {
    // Drawn for all shapes, even those that replace it below, so these three draws are always
    // spent. Moving it into the cases would change the later colours of existing levels.
    accent = Hue(r, 0, 360, 0.7, 0.9, 0.45, 0.6);
    switch (s) {
        case Shape::Tree:
        case Shape::Pine:
        case Shape::Bush:
            // At night the foliage is darker and less saturated, and leans more towards
            // blue-green.
            body = theme == Theme::NightSky ? Hue(r, 120, 170, 0.3, 0.5, 0.16, 0.26)
                                            : Hue(r, 85, 145, 0.4, 0.65, 0.28, 0.45);
            accent = Hue(r, 350, 375, 0.75, 0.9, 0.45, 0.55);
            break;
        case Shape::Rock:
            body = Hue(r, 20, 60, 0.05, 0.2, 0.45, 0.62);
            accent = Hue(r, 80, 120, 0.5, 0.6, 0.35, 0.45);
            break;
        case Shape::Mushroom:
            // The negative end wraps round: -10 is the same hue as 350.
            body = Hue(r, -10, 30, 0.7, 0.85, 0.42, 0.52);
            break;
        case Shape::Cloud:
            // By day clouds have one fixed near-white and take no draws, while at night they take
            // three.
            body = theme == Theme::NightSky ? Hue(r, 220, 240, 0.2, 0.3, 0.35, 0.45) : Rgb{0.98, 0.98, 1.0};
            break;
        case Shape::Sheep:
            body = Hue(r, 40, 50, 0.2, 0.3, 0.9, 0.96);
            break;
        case Shape::House:
            body = Hue(r, 0, 360, 0.35, 0.6, 0.62, 0.8);
            accent = Hue(r, 0, 30, 0.55, 0.7, 0.35, 0.45);
            break;
        case Shape::Lamp:
            body = Hue(r, 200, 230, 0.1, 0.2, 0.18, 0.28);
            accent = Rgb{1.0, 0.88, 0.4};
            break;
        case Shape::Crate:
            body = Hue(r, 28, 38, 0.45, 0.6, 0.45, 0.58);
            break;
        case Shape::Barrel:
            body = Hue(r, 20, 32, 0.45, 0.6, 0.32, 0.42);
            accent = Hue(r, 40, 50, 0.7, 0.8, 0.5, 0.6);
            break;
        case Shape::Seaweed:
            body = Hue(r, 90, 150, 0.5, 0.7, 0.3, 0.45);
            break;
        case Shape::Star:
            body = Hue(r, 45, 60, 0.8, 1.0, 0.7, 0.85);
            break;
        case Shape::Owl:
            body = Hue(r, 20, 35, 0.35, 0.5, 0.3, 0.45);
            accent = Rgb{0.95, 0.7, 0.2};
            break;
        case Shape::Moon:
            body = Hue(r, 45, 55, 0.6, 0.8, 0.82, 0.9);
            break;
        case Shape::Plate:
            body = Hue(r, 0, 360, 0.05, 0.25, 0.88, 0.96);
            break;
        case Shape::Jar:
            body = Hue(r, 0, 360, 0.6, 0.85, 0.35, 0.55);
            break;
        case Shape::Jellyfish:
            body = Hue(r, 280, 340, 0.6, 0.8, 0.65, 0.78);
            break;
        default:
            // Shapes without natural colours of their own get any hue, kept fairly saturated and
            // of middle lightness.
            body = Hue(r, 0, 360, 0.6, 0.85, 0.42, 0.6);
            break;
    }
}

struct ThemePlan {
    std::vector<Shape> Ground;
    std::vector<Shape> Sky;
};

const ThemePlan& PlanOf(Theme t) {
    // One entry for each theme, in the order of the enum. A shape listed twice is picked twice as
    // often: Flower fills two of the first theme's eight places, so it comes up a quarter of the
    // time.
    static const ThemePlan plans[] = {
        {{Shape::Tree, Shape::Pine, Shape::Bush, Shape::Flower, Shape::Flower, Shape::Rock, Shape::Mushroom,
          Shape::Sheep},
         {Shape::Butterfly, Shape::Bird, Shape::Cloud, Shape::Balloon}},
        {{Shape::House, Shape::House, Shape::Lamp, Shape::Car, Shape::Cat, Shape::Sign, Shape::Tree, Shape::Bush},
         {Shape::Balloon, Shape::Bird, Shape::Cloud}},
        {{Shape::Boat, Shape::Boat, Shape::Buoy, Shape::Crate, Shape::Barrel, Shape::Fish, Shape::Rock},
         {Shape::Bird, Shape::Cloud, Shape::Balloon}},
        {{Shape::Cup, Shape::Jar, Shape::Fruit, Shape::Fruit, Shape::Pot, Shape::Plate, Shape::Bottle},
         {Shape::Cup, Shape::Jar, Shape::Bottle, Shape::Plate}},
        {{Shape::Coral, Shape::Seaweed, Shape::Shell, Shape::Starfish, Shape::Rock, Shape::Coral},
         {Shape::Fish, Shape::Fish, Shape::Jellyfish}},
        {{Shape::House, Shape::Pine, Shape::Tree, Shape::Owl, Shape::Cat, Shape::Lamp},
         {Shape::Star, Shape::Star, Shape::Planet, Shape::Cloud, Shape::Moon}},
    };
    return plans[static_cast<size_t>(t)];
}

// Kitchen shelves: objects of the "sky" stand on these boards.
constexpr double kShelfY[] = {236, 420};

// Goes from 0.7 at the horizon to 1.15 at the lower edge, so a foot halfway down the ground gives
// 0.925. The clamp holds feet above the horizon at the smallest scale.
double PerspectiveScale(const Scene& s, double bottom) {
    const double t = std::clamp((bottom - s.Back.Horizon) / (kPictureHeight - s.Back.Horizon), 0.0, 1.0);
    return 0.7 + 0.45 * t;
}

Item Place(const Scene& scene, Rng& r, Shape shape, double x, double bottom, double size, bool sky) {
    Item it;
    it.Sky = sky;
    it.Kind = shape;
    it.Size = size;
    it.X = x;
    // `bottom` is where the foot stands, Y the centre: a foot at 600 with size 100 gives 550.
    it.Y = bottom - size / 2;
    it.Mirror = r.Chance(0.5);
    // About a third of the objects start with their extra detail.
    it.Detail = r.Chance(0.35);
    NaturalColours(shape, scene.Kind, r, it.Body, it.Accent);
    // Half the width plus 6 pixels, so the whole object stays in the picture. The clamps need an
    // object that fits, and they may move its foot.
    const double halfW = size * AspectOf(shape) / 2 + 6;
    it.X = std::clamp(it.X, halfW, kPictureWidth - halfW);
    it.Y = std::clamp(it.Y, size / 2 + 6, kPictureHeight - size / 2 - 6);
    return it;
}

void PaintBackdrop(cairo_t* cr, const Scene& s) {
    const Backdrop& b = s.Back;
    // A generator of its own, started from the stored seed. Painting the same scene again repeats
    // the details, and changes to the objects do not disturb them.
    Rng r(b.Seed);
    const double W = kPictureWidth;
    const double H = kPictureHeight;
    // The gradient ends at the horizon, but the rectangle covers the whole picture; cairo
    // continues the last colour below it.
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, b.Horizon);
    cairo_pattern_add_color_stop_rgb(sky, 0, b.SkyTop.R, b.SkyTop.G, b.SkyTop.B);
    cairo_pattern_add_color_stop_rgb(sky, 1, b.SkyBottom.R, b.SkyBottom.G, b.SkyBottom.B);
    cairo_rectangle(cr, 0, 0, W, H);
    cairo_set_source(cr, sky);
    cairo_fill(cr);
    cairo_pattern_destroy(sky);
    // The backdrop is painted without scaling, so its units are picture pixels.
    Pen pen{cr, 1.0};

    // Paints a silhouette from a wavy upper edge down to the bottom of the picture. The two sines
    // are weighted 0.6 and 0.4, so the edge stays within `amplitude` of baseY. Each call takes one
    // draw for the phase, so the order of the calls matters.
    auto hills = [&](double baseY, double amplitude, Rgb colour, int bumps) {
        cairo_move_to(cr, 0, H);
        cairo_line_to(cr, 0, baseY);
        const double phase = r.Uniform(0, 2 * kPi);
        for (int i = 0; i <= 64; ++i) {
            const double x = W * i / 64.0;
            const double y = baseY - amplitude * (0.6 * std::sin(phase + x / W * bumps * kPi) +
                                                  0.4 * std::sin(phase * 2 + x / W * bumps * 2.3));
            cairo_line_to(cr, x, y);
        }
        cairo_line_to(cr, W, H);
        cairo_close_path(cr);
        Set(cr, colour);
        cairo_fill(cr);
    };
    // Covers all below `top`, hiding the lower parts of whatever was painted before it.
    auto ground = [&](double top) {
        cairo_pattern_t* g = cairo_pattern_create_linear(0, top, 0, H);
        cairo_pattern_add_color_stop_rgb(g, 0, b.GroundFar.R, b.GroundFar.G, b.GroundFar.B);
        cairo_pattern_add_color_stop_rgb(g, 1, b.Ground.R, b.Ground.G, b.Ground.B);
        cairo_rectangle(cr, 0, top, W, H - top);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    };

    switch (s.Kind) {
        case Theme::Meadow: {
            // A translucent halo first, then the smaller disc over it.
            pen.Circle(b.SunX, 110, 70);
            pen.Fill({1, 0.95, 0.7}, 0.35);
            pen.Circle(b.SunX, 110, 48);
            pen.Fill({1, 0.92, 0.55});
            // The farther range is painted first and the nearer one over it, in a colour between
            // the hills and the ground.
            hills(b.Horizon - 40, 40, b.Far, 3);
            hills(b.Horizon - 5, 22, Mix(b.Far, b.GroundFar, 0.5), 5);
            ground(b.Horizon);
            // All the blades go into one path and need a single stroke. Each leans up to 4 pixels
            // to a side and is 6 to 14 high.
            for (int i = 0; i < 120; ++i) {
                const double x = r.Uniform(0, W);
                const double y = r.Uniform(b.Horizon + 10, H);
                cairo_move_to(cr, x, y);
                cairo_line_to(cr, x + r.Uniform(-4, 4), y - r.Uniform(6, 14));
            }
            pen.Stroke(Dark(b.Ground, 0.25), 1.5);
            break;
        }
        case Theme::Street: {
            // The step is taken at the end of the body, as it depends on the width drawn for the
            // house. Starting at -20 lets the first one run off the left edge.
            for (double x = -20; x < W;) {
                const double w = r.Uniform(60, 130);
                const double h = r.Uniform(90, 220);
                // Two pixels deeper than the horizon, so that no gap shows where the ground is
                // painted over it.
                cairo_rectangle(cr, x, b.Horizon - h, w, h + 2);
                // A random share of the sky's colour, up to 0.3, tells neighbouring houses apart.
                Set(cr, Mix(b.Far, b.SkyBottom, r.Uniform(0, 0.3)));
                cairo_fill(cr);
                for (double wy = b.Horizon - h + 14; wy < b.Horizon - 20; wy += 26) {
                    // Windows are 10 wide at steps of 22, with at least 6 pixels left free on the
                    // right: a house 60 wide has them at 10 and 32.
                    for (double wx = x + 10; wx < x + w - 16; wx += 22) cairo_rectangle(cr, wx, wy, 10, 12);
                }
                Set(cr, Light(b.Far, 0.35));
                cairo_fill(cr);
                x += w + r.Uniform(0, 12);
            }
            ground(b.Horizon);
            cairo_rectangle(cr, 0, b.Horizon, W, 14);
            Set(cr, Light(b.GroundFar, 0.3));
            cairo_fill(cr);
            // The dashes of the road are 50 long with gaps of 40, gathered into one fill.
            for (double x = 20; x < W; x += 90) cairo_rectangle(cr, x, H - 70, 50, 8);
            Set(cr, {0.95, 0.92, 0.7});
            cairo_fill(cr);
            break;
        }
        case Theme::Harbour: {
            pen.Circle(b.SunX, 120, 40);
            pen.Fill({1, 0.93, 0.7});
            // The distant land starts and ends on the horizon, so the water painted next meets its
            // flat side.
            cairo_move_to(cr, b.SunX - 300, b.Horizon);
            cairo_curve_to(cr, b.SunX - 200, b.Horizon - 70, b.SunX + 50, b.Horizon - 90, b.SunX + 200, b.Horizon);
            cairo_close_path(cr);
            Set(cr, b.Far);
            cairo_fill(cr);
            ground(b.Horizon);
            for (int i = 0; i < 90; ++i) {
                const double x = r.Uniform(0, W);
                // The waves end 60 pixels above the lower edge, clear of the quay that takes the
                // last 50.
                const double y = r.Uniform(b.Horizon + 8, H - 60);
                // Waves get wider towards the viewer: the factor is 0.6 at the horizon and grows
                // with the distance below it.
                const double w = r.Uniform(10, 30) * (0.6 + (y - b.Horizon) / H);
                cairo_move_to(cr, x - w, y);
                cairo_curve_to(cr, x - w / 2, y - 4, x + w / 2, y - 4, x + w, y);
            }
            pen.Stroke(Light(b.GroundFar, 0.4), 1.6);
            // The quay is painted over the water along the lower edge, with joints between its
            // planks at steps of 64.
            cairo_rectangle(cr, 0, H - 50, W, 50);
            Set(cr, {0.5, 0.36, 0.22});
            cairo_fill(cr);
            for (double x = 0; x < W; x += 64) {
                cairo_move_to(cr, x, H - 50);
                cairo_line_to(cr, x, H);
            }
            pen.Stroke({0.32, 0.22, 0.13}, 2);
            break;
        }
        case Theme::Kitchen: {
            // The horizontal joints run down the whole picture. Those below the horizon vanish
            // when the ground is painted later.
            for (double y = 0; y < H; y += 48) {
                cairo_move_to(cr, 0, y);
                cairo_line_to(cr, W, y);
            }
            for (double x = 0; x < W; x += 48) {
                cairo_move_to(cr, x, 0);
                cairo_line_to(cr, x, b.Horizon);
            }
            pen.Stroke(Dark(b.SkyBottom, 0.12), 1.5);
            // SunX serves as the middle of the window, which is 240 wide.
            const double wx = b.SunX - 120;
            cairo_rectangle(cr, wx, 40, 240, 150);
            Set(cr, {0.55, 0.78, 0.95});
            // The path is kept for the white frame drawn around the same rectangle.
            cairo_fill_preserve(cr);
            Set(cr, kWhite);
            cairo_set_line_width(cr, 10);
            cairo_stroke(cr);
            cairo_move_to(cr, wx + 120, 40);
            cairo_line_to(cr, wx + 120, 190);
            pen.Stroke(kWhite, 8);
            for (double y : kShelfY) {
                // The top of the board is at y itself, which is also the foot of the objects on
                // it. The darker strip underneath is its edge in shadow.
                cairo_rectangle(cr, 20, y, W - 40, 14);
                Set(cr, b.Far);
                cairo_fill(cr);
                cairo_rectangle(cr, 20, y + 14, W - 40, 4);
                Set(cr, Dark(b.Far, 0.4));
                cairo_fill(cr);
            }
            ground(b.Horizon);
            cairo_rectangle(cr, 0, b.Horizon, W, 12);
            Set(cr, Light(b.GroundFar, 0.25));
            cairo_fill(cr);
            break;
        }
        case Theme::Reef: {
            // The five beams share one path and one fill, so they do not get brighter where they
            // cross.
            for (int i = 0; i < 5; ++i) {
                const double x = r.Uniform(0, W);
                cairo_move_to(cr, x - 30, 0);
                cairo_line_to(cr, x + 30, 0);
                cairo_line_to(cr, x + 160, b.Horizon);
                cairo_line_to(cr, x + 40, b.Horizon);
                cairo_close_path(cr);
            }
            Set(cr, kWhite, 0.08);
            cairo_fill(cr);
            hills(b.Horizon - 10, 30, b.Far, 4);
            ground(b.Horizon + 10);
            cairo_move_to(cr, 0, b.Horizon + 10);
            // A gently waving line along the top of the sand, 6 pixels up and down, that hides the
            // straight edge of the ground.
            for (int i = 0; i <= 32; ++i) cairo_line_to(cr, W * i / 32.0, b.Horizon + 10 + 6 * std::sin(i * 1.3));
            pen.Stroke(Light(b.GroundFar, 0.3), 3);
            // The bubbles are painted at the end and so lie in front of the hills.
            for (int i = 0; i < 40; ++i) pen.Circle(r.Uniform(0, W), r.Uniform(20, b.Horizon), r.Uniform(2, 6));
            Set(cr, kWhite, 0.35);
            cairo_fill(cr);
            break;
        }
        case Theme::NightSky: {
            // The stars go down to the horizon; the hills and the ground painted next cover the
            // lowest.
            for (int i = 0; i < 160; ++i) pen.Circle(r.Uniform(0, W), r.Uniform(0, b.Horizon), r.Uniform(0.7, 1.8));
            Set(cr, {1, 1, 0.92}, 0.85);
            cairo_fill(cr);
            hills(b.Horizon - 30, 35, b.Far, 3);
            ground(b.Horizon);
            break;
        }
    }
}

}  // namespace

double AspectOf(Shape shape) { return InfoOf(shape).Aspect; }
bool IsAsymmetric(Shape shape) { return InfoOf(shape).Asymmetric; }

Box BoundsOf(const Item& it) {
    // Shapes stay inside their unit box but for outlines and antialiasing; clouds reach a
    // little past their right edge.
    const double pad = 4 + 0.03 * it.Size;
    // Size is the height, so the width is Size times the aspect. For size 100 and aspect 1 the
    // padding is 7, and the box reaches 57 from the centre each way.
    const double halfW = it.Size * AspectOf(it.Kind) / 2;
    const double halfH = it.Size / 2;
    return {it.X - halfW - pad, it.Y - halfH - pad, it.X + halfW + pad, it.Y + halfH + pad};
}

// Level 0 has the first theme and level kThemeCount the second, since the quotient has become 1
// there. The level must not be negative, as the remainder would be too.
Theme ThemeOf(int level) {
    // Adding a whole cycle's worth every cycle shifts the order, and since the step between
    // neighbours is 1 or 2 (never a multiple of the theme count), neighbours always differ.
    return static_cast<Theme>((level + level / kThemeCount) % kThemeCount);
}

// The lists live in a static table, so the references stay valid for the whole run.
const std::vector<Shape>& GroundShapes(Theme theme) { return PlanOf(theme).Ground; }
const std::vector<Shape>& SkyShapes(Theme theme) { return PlanOf(theme).Sky; }

// In the kitchen this is the lower shelf; elsewhere it stays 20 pixels above the horizon.
double SkyLimit(const Scene& scene) { return scene.Kind == Theme::Kitchen ? kShelfY[1] : scene.Back.Horizon - 20; }

double SkyBottom(const Scene& scene, Rng& rng, double size) {
    // Int leaves out the 2, so one of the two boards is chosen.
    if (scene.Kind == Theme::Kitchen) return kShelfY[rng.Int(0, 2)];
    // A foot at size + 12 leaves the top of the object 12 pixels below the picture's edge. The
    // size should leave room between that and the limit.
    return rng.Uniform(size + 12, SkyLimit(scene));
}

Item MakeItem(const Scene& scene, Rng& rng, double x, double bottom, double size, bool sky) {
    // `sky` decides which list the shape comes from, and is also stored in the item. This takes
    // one draw before those made in Place.
    const Shape shape = rng.Pick(sky ? SkyShapes(scene.Kind) : GroundShapes(scene.Kind));
    return Place(scene, rng, shape, x, bottom, size, sky);
}

Scene ComposeScene(int level) {
    Scene s;
    s.Kind = ThemeOf(level);
    // The odd multiplier gives different levels different seeds, and neighbouring levels seeds
    // that are far apart.
    Rng r(0x7A3D1E5500000000ULL ^ (static_cast<uint64_t>(level) * 0x9E3779B97F4A7C15ULL));
    Backdrop& b = s.Back;
    // The first draw is set aside for the backdrop's own generator.
    b.Seed = r.Next();
    b.SunX = r.Uniform(150, kPictureWidth - 150);
    // One turn for the whole backdrop, so the hues it is added to keep their distance from each
    // other.
    const double tint = r.Uniform(-25, 25);
    switch (s.Kind) {
        case Theme::Meadow:
            b.Horizon = r.Uniform(300, 380);
            b.SkyTop = FromHsl({205 + tint, 0.65, r.Uniform(0.5, 0.62)});
            b.SkyBottom = FromHsl({195 + tint, 0.6, 0.85});
            b.Far = FromHsl({r.Uniform(95, 130), 0.35, 0.55});
            b.GroundFar = FromHsl({r.Uniform(80, 110), 0.5, 0.55});
            b.Ground = FromHsl({r.Uniform(90, 120), 0.55, 0.4});
            break;
        case Theme::Street:
            b.Horizon = r.Uniform(330, 400);
            b.SkyTop = FromHsl({210 + tint, 0.55, 0.6});
            b.SkyBottom = FromHsl({30 + tint, 0.6, 0.85});
            b.Far = FromHsl({220 + tint, 0.15, 0.45});
            b.GroundFar = FromHsl({30, 0.08, 0.62});
            b.Ground = FromHsl({220, 0.06, 0.4});
            break;
        case Theme::Harbour:
            b.Horizon = r.Uniform(280, 340);
            b.SkyTop = FromHsl({200 + tint, 0.6, 0.62});
            b.SkyBottom = FromHsl({40 + tint, 0.55, 0.86});
            b.Far = FromHsl({150, 0.25, 0.4});
            b.GroundFar = FromHsl({195 + tint, 0.55, 0.55});
            b.Ground = FromHsl({210 + tint, 0.6, 0.32});
            break;
        case Theme::Kitchen:
            // Fixed, unlike in the other themes, because the shelves hang at fixed heights above
            // it.
            b.Horizon = 560;
            b.SkyTop = FromHsl({r.Uniform(0, 360), 0.35, 0.85});
            // Derived from the wall's upper colour rather than drawn, so the two always match.
            b.SkyBottom = Mix(b.SkyTop, kWhite, 0.2);
            b.Far = FromHsl({r.Uniform(20, 40), 0.45, 0.45});
            b.GroundFar = FromHsl({r.Uniform(20, 40), 0.5, 0.55});
            b.Ground = Dark(b.GroundFar, 0.3);
            break;
        case Theme::Reef:
            b.Horizon = r.Uniform(520, 580);
            b.SkyTop = FromHsl({190 + tint, 0.7, 0.55});
            b.SkyBottom = FromHsl({205 + tint, 0.7, 0.3});
            b.Far = FromHsl({200 + tint, 0.45, 0.22});
            b.GroundFar = FromHsl({42, 0.55, 0.72});
            b.Ground = FromHsl({36, 0.45, 0.55});
            break;
        case Theme::NightSky:
            b.Horizon = r.Uniform(430, 500);
            b.SkyTop = FromHsl({235 + tint, 0.55, 0.08});
            b.SkyBottom = FromHsl({250 + tint, 0.45, 0.28});
            b.Far = FromHsl({240 + tint, 0.3, 0.14});
            b.GroundFar = FromHsl({150, 0.25, 0.16});
            b.Ground = FromHsl({150, 0.25, 0.1});
            break;
    }

    // Later levels: more and smaller objects.
    const double d = std::min(1.0, level / 320.0);
    // Level 0 has 42 to 45 objects, level 160 has 49 to 52, and from level 320 on it is 56 to 59.
    const int count = 42 + static_cast<int>(std::lround(14 * d)) + r.Int(0, 4);
    // The size before variation falls from 118 to 78 over the same levels.
    const double base = 118 - 40 * d;
    const double skyShare = s.Kind == Theme::Reef || s.Kind == Theme::Kitchen ? 0.45
                            : s.Kind == Theme::NightSky                       ? 0.35
                                                                              : 0.25;
    // The fraction is dropped: 42 objects with a share of 0.25 give 10 for the sky. These are the
    // first turns of the loop, the rest go to the ground.
    const int skyCount = static_cast<int>(count * skyShare);
    const double skyLimit = SkyLimit(s);

    std::vector<Item> sky;
    std::vector<Item> groundItems;
    for (int i = 0; i < count; ++i) {
        const bool inSky = i < skyCount;
        // A loose grid with jitter spreads the objects over the picture.
        const int column = s.Kind == Theme::Kitchen && inSky ? (i / 2) % 8 : i % 8;
        // The picture has eight columns. Leaving a tenth of the column free at each side keeps the
        // centres off its borders.
        const double x = (column + r.Uniform(0.1, 0.9)) * kPictureWidth / 8.0;
        double size = base * r.Uniform(0.7, 1.3);
        double bottom = 0;
        if (s.Kind == Theme::Kitchen) {
            if (inSky) {
                bottom = kShelfY[i % 2];
                // Objects alternate between the boards, and each board has its own largest size.
                size = std::min(size, i % 2 == 0 ? 150.0 : 140.0);
            } else {
                bottom = r.Uniform(b.Horizon + 40, kPictureHeight - 8);
            }
        } else if (inSky) {
            // Reduced before the foot is drawn, because the range for the foot depends on the
            // final size.
            size *= 0.75;
            bottom = r.Uniform(size + 10, skyLimit);
        } else {
            bottom = r.Uniform(b.Horizon + 15, kPictureHeight - 6);
            // On the ground the foot comes first, since the scale depends on how low it stands.
            size *= PerspectiveScale(s, bottom);
        }
        Item it = MakeItem(s, r, x, bottom, size, inSky);
        // One moon in a sky is enough.
        const bool moonSeen = std::any_of(sky.begin(), sky.end(), [](const Item& o) { return o.Kind == Shape::Moon; });
        // Only the shape changes; place, size and colours stay as drawn for the moon. No further
        // draws are taken, so the objects that follow are unaffected.
        if (it.Kind == Shape::Moon && moonSeen) it.Kind = Shape::Star;
        // These narrow shapes are enlarged about their centre, so size 100 becomes 110 and the
        // foot ends up 5 pixels lower.
        if (it.Kind == Shape::Flower || it.Kind == Shape::Bottle || it.Kind == Shape::Lamp) it.Size *= 1.1;
        (inSky ? sky : groundItems).push_back(it);
    }
    // Nearer objects (lower in the picture) are drawn later.
    auto byBottom = [](const Item& a, const Item& b2) { return a.Y + a.Size / 2 < b2.Y + b2.Size / 2; };
    // Stable sorting keeps objects with level feet in the order they were made.
    std::stable_sort(sky.begin(), sky.end(), byBottom);
    std::stable_sort(groundItems.begin(), groundItems.end(), byBottom);
    // Moved last, as the search for a moon above still needs the list.
    s.Items = std::move(sky);
    // Ground objects follow those of the sky, so they are painted over them.
    s.Items.insert(s.Items.end(), groundItems.begin(), groundItems.end());
    return s;
}

Raster PaintScene(const Scene& scene) {
    // Starts opaque. For opaque pixels cairo's premultiplied layout is the same as a Raster's, so
    // nothing has to be converted afterwards.
    Raster out(kPictureWidth, kPictureHeight, 0xFF000000u);
    // The surface paints directly into `out`, whose vector must keep its size and place until the
    // surface is destroyed.
    cairo_surface_t* surface =
        cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(out.Px.data()), CAIRO_FORMAT_ARGB32,
                                            kPictureWidth, kPictureHeight, kPictureWidth * 4);
    cairo_t* cr = cairo_create(surface);
    PaintBackdrop(cr, scene);
    for (const Item& it : scene.Items) {
        // Paired with the restore below, so that position, scale and line settings of one object
        // do not reach the next.
        cairo_save(cr);
        cairo_translate(cr, it.X, it.Y);
        // Follows the translation, so X and Y remain in picture pixels. A negative width mirrors
        // the shape about its own centre. The size must not be 0, here or in the division below.
        cairo_scale(cr, it.Mirror ? -it.Size : it.Size, it.Size);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        InfoOf(it.Kind).Draw(Pen{cr, 1.0 / it.Size}, it);
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    // Completes pending drawing in the vector before it is handed back.
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
    return out;
}

}  // namespace tandrel::levels
