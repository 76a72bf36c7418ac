/*
 * Draws each Shape kind as a small vector picture and reports its proportions and bounds. Every
 * drawing works in a box centred on the origin, one unit high and the aspect wide, with y growing
 * downwards, so a foot stands near 0.48. It builds a cairo path through the Pen, paints it, and
 * goes on to the next part, so later parts cover earlier ones. DrawShape picks the drawing from
 * kCatalogue, whose rows must follow the order of Shape. The drawings read only an item's colours,
 * Detail, P and Aspect; position, size and mirroring must already be in the pen's transform.
 */
#include "shapes/catalogue.h"

#include "icons/icon_book.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <tuple>

#include "shapes/pen.h"

namespace tandrel::levels {
namespace {

// Angles are radians and y grows downwards, so a growing angle turns clockwise: -kPi / 2 points
// up, and an arc from kPi to 2 * kPi is the upper half of a circle.
constexpr double kPi = std::numbers::pi;

// The trunk goes first so that the crown hides its top: the trunk starts at 0.05, while the lowest
// crown circle reaches down to 0.22. The four crown circles form one path and take one colour
// together.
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
        // Only the first element names its type. The list takes its element type from that one,
        // and the bare braces after it convert to the same pair, so a reordered list still needs
        // one spelled-out element.
        for (const auto& [x, y] : {std::pair{-0.2, -0.05}, {0.14, -0.22}, {0.12, 0.02}, {-0.05, -0.3}, {0.0, -0.1}}) {
            p.Circle(x, y, 0.055);
        }
        p.FillOutline(it.Accent, Dark(it.Accent, 0.5), 1.0);
    }
}

// Three overlapping triangles are painted from the top down, so each lower tier covers the foot of
// the one above. Their tops lie at -0.46, -0.26 and -0.06 and their feet at -0.10, 0.10 and 0.30,
// each tier 0.08 lighter than the last.
void DrawPine(const Pen& p, const Item& it) {
    p.RoundRect(-0.05, 0.3, 0.05, 0.48, 0.01);
    p.Fill({0.4, 0.27, 0.16});
    const Rgb line = Dark(it.Body, 0.5);
    for (int i = 0; i < 3; ++i) {
        const double top = -0.46 + i * 0.2;
        const double w = 0.16 + i * 0.06;
        p.Poly({{0.0, top}, {w, top + 0.36}, {-w - 0.02 * i, top + 0.36}});
        p.FillOutline(Light(it.Body, 0.08 * i), line);
    }
    if (it.Detail) {
        p.StarPath(0, -0.44, 0.07, 0.03, 5, 0);
        p.FillOutline(it.Accent, Dark(it.Accent, 0.5), 1.0);
        for (const auto& [x, y] : {std::pair{-0.1, -0.05}, {0.12, 0.05}, {-0.15, 0.2}, {0.06, -0.2}})
            p.Circle(x, y, 0.035);
        p.Fill(it.Accent);
    }
}

// Builds the same clump twice, because painting uses up the cairo path. The lambda keeps both
// passes identical; a circle moved in only one of them would leave a stray dark edge or none.
void DrawBush(const Pen& p, const Item& it) {
    const Rgb line = Dark(it.Body, 0.5);
    auto outline = [&] {
        p.Circle(-0.38, 0.2, 0.26);
        p.Circle(-0.12, 0.02, 0.34);
        p.Circle(0.2, 0.08, 0.3);
        p.Circle(0.42, 0.26, 0.22);
        cairo_rectangle(p.cr, -0.5, 0.2, 1.0, 0.27);
    };
    // Outline first, then the fill over it: only the outer edge of the clump stays dark.
    outline();
    // A stroke lies half inside and half outside its path. The fill that follows covers the inner
    // half and the arcs within the clump, so about half of this width stays visible.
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

// The stem is painted first and the head last, so the petals hide the stem's upper end. Detail
// changes two things at once: a second leaf on the left and a heart of radius 0.11 instead of
// 0.07.
void DrawFlower(const Pen& p, const Item& it) {
    const Rgb green{0.25, 0.55, 0.2};
    cairo_move_to(p.cr, 0, 0.48);
    cairo_curve_to(p.cr, 0.03, 0.25, -0.04, 0.0, 0, -0.22);
    p.Stroke(green, 0.05);
    p.Ellipse(0.1, 0.2, 0.1, 0.05);
    p.Fill(green);
    if (it.Detail) {
        p.Ellipse(-0.1, 0.08, 0.1, 0.05);
        p.Fill(green);
    }
    // Six petals sit 60 degrees apart on a ring of radius 0.12 around (0, -0.24). With their own
    // radius of 0.1 they reach 0.22 to each side, inside the half width of 0.25 that the aspect
    // 0.5 gives.
    for (int i = 0; i < 6; ++i) {
        const double a = i * kPi / 3;
        p.Circle(0.12 * std::cos(a), -0.24 + 0.12 * std::sin(a), 0.1);
    }
    p.FillOutline(it.Body, Dark(it.Body, 0.45), 1.2);
    p.Circle(0, -0.24, it.Detail ? 0.11 : 0.07);
    p.Fill(it.Accent);
}

// The light facet lies within the outline's upper half and gives the stone its volume. Detail adds
// two accent patches along the top, filled as one path after the facet so that they lie over it.
void DrawRock(const Pen& p, const Item& it) {
    p.Poly({{-0.48, 0.47}, {-0.42, 0.05}, {-0.2, -0.3}, {0.1, -0.4}, {0.36, -0.18}, {0.48, 0.2}, {0.42, 0.47}});
    p.FillOutline(it.Body, Dark(it.Body, 0.5));
    p.Poly({{-0.2, -0.22}, {0.08, -0.32}, {0.2, -0.16}, {-0.08, -0.08}});
    p.Fill(Light(it.Body, 0.25));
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
    // Without a new sub-path, cairo_arc would draw a line from any current point to the start of
    // the arc. The arcs below that begin a figure of their own open with this call for the same
    // reason.
    cairo_new_sub_path(p.cr);
    cairo_arc(p.cr, 0, 0.02, 0.42, kPi, 2 * kPi);
    // Closing the half circle draws its flat underside, from (0.42, 0.02) back to (-0.42, 0.02).
    // The outline needs this edge as well as the curve.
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

// Upper and lower wings are separate paints because they differ in colour. The dark body comes
// last and covers the line where the left and right wings meet.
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

// Paints from the back forwards: tail, body, head, beak, eye, then the wing. The bird faces right.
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
    // Detail chooses between two poses: a raised wing, a triangle whose tip is at -0.47, or a
    // folded one, an ellipse on the flank. One of the two is drawn in either case.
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
    cairo_rectangle(p.cr, -0.26, 0.1, 0.9, 0.26);
    // All the puffs and the filling rectangle are painted in one call. At an opacity of 0.95,
    // separate fills would show a denser patch wherever two puffs overlap.
    p.Fill(it.Body, 0.95);
    if (it.Detail) {
        // A rain cloud: a grey belly and drops.
        p.Ellipse(0.2, 0.24, 0.5, 0.1);
        p.Fill(Dark(it.Body, 0.2));
        for (double x : {-0.1, 0.15, 0.4}) {
            // Each cairo_move_to begins a separate line, so the three drops collect in one path
            // and are stroked together after the loop.
            cairo_move_to(p.cr, x, 0.38);
            cairo_line_to(p.cr, x - 0.04, 0.47);
        }
        p.Stroke({0.3, 0.5, 0.9}, 0.04);
    }
}

// The legs are painted before the wool so that the fleece hides their tops: they start at 0.15,
// and the lowest wool circles reach 0.29. The head takes the colour of the legs.
void DrawSheep(const Pen& p, const Item& it) {
    const Rgb legs{0.2, 0.18, 0.18};
    for (double x : {-0.3, -0.12, 0.12, 0.3}) cairo_rectangle(p.cr, x - 0.03, 0.15, 0.06, 0.32);
    p.Fill(legs);
    for (const auto& [x, y] :
         {std::pair{-0.3, -0.02}, {-0.1, -0.14}, {0.12, -0.12}, {0.3, 0.0}, {0.0, 0.1}, {-0.22, 0.12}, {0.22, 0.12}}) {
        p.Circle(x, y, 0.17);
    }
    p.FillOutline(it.Body, Dark(it.Body, 0.35));
    p.Ellipse(0.46, -0.08, 0.14, 0.11);
    p.Fill(legs);
    if (it.Detail) {
        p.Circle(0.36, 0.1, 0.07);
        p.FillOutline(it.Accent, Dark(it.Accent, 0.5), 1.0);
    }
}

// The chimney is painted before the roof, and its foot at -0.17 lies under the roof's slope, which
// passes at about -0.35 to -0.26 there. Only the part above the slope remains visible, up to
// -0.42.
void DrawHouse(const Pen& p, const Item& it) {
    const Rgb line = Dark(it.Body, 0.55);
    cairo_rectangle(p.cr, 0.14, -0.42, 0.1, 0.25);
    p.FillOutline(Dark(it.Accent, 0.2), line);
    cairo_rectangle(p.cr, -0.38, -0.1, 0.76, 0.58);
    p.FillOutline(it.Body, line);
    p.Poly({{-0.44, -0.08}, {0.0, -0.47}, {0.44, -0.08}});
    p.FillOutline(it.Accent, Dark(it.Accent, 0.5));
    cairo_rectangle(p.cr, -0.26, 0.16, 0.17, 0.31);
    p.FillOutline({0.35, 0.22, 0.15}, line);
    // Detail changes only the colour of the glass, from dark to lit; the windows keep their places
    // and sizes.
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
    // The glow is translucent and must come before the lamp's head, or it would tint the head. It
    // does lie over the top of the post, which is already painted.
    if (it.Detail) {
        p.Circle(0, -0.36, 0.16);
        p.Fill(it.Accent, 0.55);
    }
    p.Poly({{-0.11, -0.3}, {-0.07, -0.44}, {0.07, -0.44}, {0.11, -0.3}});
    p.FillOutline(it.Detail ? it.Accent : Light(metal, 0.3), Dark(metal, 0.4));
}

// Order matters here: the lower body covers the foot of the cabin, from -0.08 to -0.05, and the
// wheels cover the lower edge of the body. Detail puts a load on the roof, and that is painted
// before all the rest.
void DrawCar(const Pen& p, const Item& it) {
    const Rgb line = Dark(it.Body, 0.55);
    if (it.Detail) {
        p.RoundRect(-0.26, -0.47, 0.16, -0.33, 0.03);
        p.FillOutline(it.Accent, Dark(it.Accent, 0.5));
    }
    p.Poly({{-0.3, -0.05}, {-0.2, -0.32}, {0.2, -0.32}, {0.34, -0.05}});
    p.FillOutline(it.Body, line);
    p.Poly({{-0.24, -0.07}, {-0.17, -0.27}, {-0.02, -0.27}, {-0.02, -0.07}});
    p.Poly({{0.02, -0.07}, {0.02, -0.27}, {0.17, -0.27}, {0.27, -0.07}});
    p.Fill({0.7, 0.85, 0.95});
    p.RoundRect(-0.48, -0.08, 0.48, 0.3, 0.08);
    p.FillOutline(it.Body, line);
    p.Circle(0.44, 0.03, 0.035);
    p.Fill({1, 0.95, 0.6});
    for (double x : {-0.27, 0.27}) p.Circle(x, 0.3, 0.15);
    p.Fill({0.15, 0.15, 0.17});
    for (double x : {-0.27, 0.27}) p.Circle(x, 0.3, 0.06);
    p.Fill({0.75, 0.75, 0.78});
}

// The string goes first and the balloon over it. The shine and the knot come after the stripe, so
// that the stripe does not cover them.
void DrawBalloon(const Pen& p, const Item& it) {
    cairo_move_to(p.cr, 0, 0.2);
    cairo_curve_to(p.cr, 0.08, 0.3, -0.08, 0.38, 0.04, 0.48);
    p.Stroke({0.3, 0.3, 0.3}, 1.2 * p.px);
    p.Ellipse(0, -0.15, 0.32, 0.34);
    p.FillOutline(it.Body, Dark(it.Body, 0.45));
    if (it.Detail) {
        // The band is a plain rectangle 0.8 wide, while the balloon is 0.64 wide at most. Clipping
        // to the same ellipse trims it to the curve, and the restore is what lifts the clip again;
        // without it the knot and everything later would be cut off.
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

// The tail is a thick stroke that starts behind the body, so the body must be painted after it.
// The ears likewise come before the head, which hides their lower edges.
void DrawCat(const Pen& p, const Item& it) {
    const Rgb line = Dark(it.Body, 0.55);
    cairo_move_to(p.cr, 0.2, 0.4);
    cairo_curve_to(p.cr, 0.5, 0.4, 0.46, 0.05, 0.36, -0.05);
    p.Stroke(it.Body, 0.09);
    p.Ellipse(0, 0.18, 0.26, 0.3);
    p.FillOutline(it.Body, line);
    p.Poly({{-0.2, -0.28}, {-0.17, -0.47}, {-0.05, -0.34}});
    p.Poly({{0.05, -0.34}, {0.17, -0.47}, {0.2, -0.28}});
    p.FillOutline(it.Body, line);
    p.Circle(0, -0.2, 0.19);
    p.FillOutline(it.Body, line);
    for (double x : {-0.07, 0.07}) p.Circle(x, -0.22, 0.035);
    p.Fill({0.2, 0.5, 0.15});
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
    p.Poly({{-0.38, -0.44}, {0.22, -0.44}, {0.38, -0.26}, {0.22, -0.08}, {-0.38, -0.08}});
    p.FillOutline(it.Body, Dark(it.Body, 0.5));
    if (it.Detail) {
        cairo_rectangle(p.cr, -0.3, -0.3, 0.46, 0.08);
        p.Fill(it.Accent);
    }
}

// The mast reaches down to 0.20 and the hull begins at 0.16, so the hull, painted later, covers
// the mast's foot. Detail adds the second sail, on the left of the mast.
void DrawBoat(const Pen& p, const Item& it) {
    const Rgb line = Dark(it.Body, 0.55);
    cairo_rectangle(p.cr, -0.02, -0.46, 0.03, 0.66);
    p.Fill({0.35, 0.25, 0.15});
    p.Poly({{0.03, -0.42}, {0.38, 0.12}, {0.03, 0.12}});
    p.FillOutline(Light(it.Accent, 0.6), Dark(it.Accent, 0.4));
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
    // The lamp on top is present either way; Detail only lights it, by changing grey to yellow.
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
    p.Stroke(line, 1.5 * p.px);
    // The two diagonals are one path of two separate lines, stroked over the plank lines. Their
    // width of 0.09 is a share of the object's height, while the plank lines have a width counted
    // in p.px.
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
    // Detail only recolours the hoops, from a darker shade of the body to the accent. The hoops
    // are there in both cases.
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
    p.Poly({{-0.5 + 0.02, -0.26}, {-0.24, 0.0}, {-0.48, 0.26}});
    p.FillOutline(Dark(it.Body, 0.15), line);
    p.Poly({{-0.05, -0.2}, {0.1, -0.44}, {0.2, -0.18}});
    p.FillOutline(Dark(it.Body, 0.15), line);
    p.Ellipse(0.04, 0.0, 0.32, 0.24);
    p.FillOutline(it.Body, line);
    if (it.Detail) {
        // The stripes are 0.6 high, taller than the fish's body of 0.48, and the clip cuts them to
        // the body's curve. The ellipse here has to stay equal to the body's ellipse above, or
        // stripes would spill out or stop short. The eye is drawn after the restore.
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

// The trunk and the branches are open lines in a single path, each branch starting at a point on
// the trunk. Lighter circles then cap the three tips; the Detail branch gets none.
void DrawCoral(const Pen& p, const Item& it) {
    const double w = 0.085;
    cairo_move_to(p.cr, 0, 0.46);
    cairo_line_to(p.cr, 0, -0.05);
    cairo_line_to(p.cr, -0.22, -0.3);
    cairo_move_to(p.cr, 0, 0.1);
    cairo_line_to(p.cr, 0.24, -0.12);
    cairo_line_to(p.cr, 0.24, -0.38);
    cairo_move_to(p.cr, 0, -0.05);
    cairo_line_to(p.cr, 0.04, -0.4);
    if (it.Detail) {
        cairo_move_to(p.cr, 0, 0.25);
        cairo_line_to(p.cr, -0.32, 0.05);
        cairo_line_to(p.cr, -0.34, -0.1);
    }
    // Set up and stroked through cairo directly, so that the caps and joins are chosen here. Round
    // ones keep the bends and branch ends smooth, without corners or flat cuts.
    Set(p.cr, it.Body);
    cairo_set_line_width(p.cr, w);
    cairo_set_line_cap(p.cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(p.cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(p.cr);
    for (const auto& [x, y] : {std::pair{-0.22, -0.3}, {0.24, -0.38}, {0.04, -0.4}}) p.Circle(x, y, 0.06);
    p.Fill(Light(it.Body, 0.3));
}

void DrawSeaweed(const Pen& p, const Item& it) {
    // The strands start at -0.08, 0 and 0.08, and each further one ends 0.06 lower: at -0.44,
    // -0.38 and -0.32. Detail adds the third.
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
    // A line from the hinge at (0, 0.4) leads into the arc, and closing the path leads back, which
    // gives a fan. It spans 0.9 of a half turn, 162 degrees, centred on straight up.
    cairo_arc(p.cr, 0, 0.4, 0.55, -kPi * 0.95, -kPi * 0.05);
    cairo_close_path(p.cr);
    p.FillOutline(it.Body, Dark(it.Body, 0.45));
    for (int i = 1; i < 6; ++i) {
        // Five ribs cut the fan into six equal parts of 27 degrees: the factors are 0.8, 0.65,
        // 0.5, 0.35 and 0.2, between the edges at 0.95 and 0.05. The third rib stands upright.
        // They end at 0.5, short of the rim at 0.55.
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
            // The 0.1 is the same turn that the star gets above, so that the dots follow the arms;
            // change both together. Subtracting a quarter turn makes the count start from straight
            // up.
            const double a = 0.1 + i * 2 * kPi / 5 - kPi / 2;
            p.Circle(0.25 * std::cos(a), 0.04 + 0.25 * std::sin(a), 0.055);
        }
        p.Fill(it.Accent);
    }
}

// The tentacles start at the height 0, just above the flat underside of the bell at 0.02, so the
// bell, painted after them, hides their ends.
void DrawJellyfish(const Pen& p, const Item& it) {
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
    // From -kPi / 2 to kPi / 2 is the right half of a circle, which makes the handle. It is
    // painted before the bowl, so that the bowl lies over the side where the handle joins it.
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

// The glass is painted first, the contents inside it in the body colour, then the lid in the
// accent colour. Detail adds a label over the contents.
void DrawJar(const Pen& p, const Item& it) {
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
        // The cut is a wedge with the fruit's own centre and radius: the line from the centre
        // leads into the arc and closing leads back. It runs from about 11 degrees above the
        // right-hand side to about 57 degrees below it.
        cairo_move_to(p.cr, 0, 0.08);
        cairo_arc(p.cr, 0, 0.08, 0.38, -0.2, 1.0);
        cairo_close_path(p.cr);
        p.Fill(Light(it.Accent, 0.3));
    }
}

void DrawPot(const Pen& p, const Item& it) {
    const Rgb line = Dark(it.Body, 0.5);
    for (double s : {-1.0, 1.0}) {
        // The sign picks the side: the handles span -0.48 to -0.36 and 0.36 to 0.48. The pot,
        // painted afterwards from -0.38 to 0.38, overlaps each by 0.02, so no gap shows between
        // them.
        p.RoundRect(s > 0 ? 0.36 : -0.48, -0.1, s > 0 ? 0.48 : -0.36, -0.02, 0.03);
    }
    p.Fill(Dark(it.Body, 0.3));
    p.RoundRect(-0.38, -0.18, 0.38, 0.46, 0.08);
    p.FillOutline(it.Body, line);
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
    if (it.Detail) {
        p.Circle(-0.1, 0.08, 0.14);
        p.Circle(0.12, 0.1, 0.12);
        p.FillOutline(it.Accent, Dark(it.Accent, 0.45), 1.0);
    }
}

// One closed outline runs round neck, shoulders and body, so there is no seam between them. The
// cap is painted last, over the top of the neck.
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
    cairo_rectangle(p.cr, -0.08, -0.5 + 0.02, 0.16, 0.06);
    p.Fill(it.Accent);
}

void DrawStar(const Pen& p, const Item& it) {
    // The glint is a thin four-pointed star, larger than the star itself (0.5 against 0.36).
    // Painted first, it shows only where its rays reach past the star in front.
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
    // Detail closes the eyes: a line across each white instead of a pupil. The whites are painted
    // before this in both cases.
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
    // Cairo transforms points as they enter the path but applies the line width when it strokes.
    // Squashing a circle to a quarter of its height and restoring before the stroke therefore
    // gives a flat ring with an even line; restored after the stroke, the line would be thinned
    // along with it.
    cairo_save(p.cr);
    cairo_rotate(p.cr, -0.3);
    cairo_scale(p.cr, 1, 0.25);
    cairo_new_sub_path(p.cr);
    // From 0 to kPi is the lower half, which passes in front of the planet. The far half of the
    // ring is not drawn, so nothing has to be hidden behind the disc.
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
    // Makes a crescent. Even-odd filling paints what lies in exactly one of the two discs, which
    // leaves out their overlap. The second disc also sticks out of the first (0.233 + 0.38 is more
    // than 0.46), and the clip removes that part. The restore puts back both the clip and the fill
    // rule.
    cairo_save(p.cr);
    p.Circle(0, 0, 0.46);
    cairo_clip(p.cr);
    p.Circle(0, 0, 0.46);
    p.Circle(0.2, -0.12, 0.38);
    cairo_set_fill_rule(p.cr, CAIRO_FILL_RULE_EVEN_ODD);
    p.Fill(it.Body);
    cairo_restore(p.cr);
    if (it.Detail) {
        p.Circle(-0.28, 0.12, 0.07);
        p.Circle(-0.12, 0.3, 0.06);
        p.Fill(Dark(it.Body, 0.25));
    }
}

// ---------------------------------------------------------------------------------------------
// Shapes drawn from parameters: P[0..2] (0 to 1) choose the parts and proportions, so that one
// drawing gives a family several kinds of its own (a jug and a teapot, a tent and a rocket).

// Which of `n` choices a parameter picks.
int Choice(float p, int n) { return std::min(n - 1, static_cast<int>(p * static_cast<float>(n))); }

// P[0] sets how full the belly is, from 0.7 to 0.95 of the half width, P[1] the neck, from 0.3 to
// 0.65 of it, and P[2] the extra part. With Aspect 0.8 and the first two at 0.5, the belly's half
// width is 0.33 and the neck's 0.19.
void DrawVessel(const Pen& p, const Item& it) {
    const double hw = it.Aspect / 2;
    const Rgb line = Dark(it.Body, 0.55);
    const double neckW = hw * (0.3 + 0.35 * it.P[1]);
    // Choice cuts 0 to 1 into equal ranges: with three choices, 0.3 gives 0, 0.5 gives 1 and 0.9
    // gives 2. A parameter of exactly 1 would give 3 and is held at 2.
    const int feature = Choice(it.P[2], 3);
    // The handle and the spout are painted before the neck and the belly, which cover their roots.
    // The lid sits on the neck and so has to wait until after them.
    if (feature == 0) {  // a handle
        cairo_new_sub_path(p.cr);
        cairo_arc(p.cr, hw * 0.6, 0.1, hw * 0.3, -kPi / 2, kPi / 2);
        p.Stroke(line, 0.05);
    } else if (feature == 1) {  // a spout
        p.Poly({{-hw * 0.7, 0.0}, {-hw * 1.0, -0.25}, {-hw * 0.95, -0.3}, {-hw * 0.55, -0.1}});
        p.FillOutline(it.Body, line);
    }
    p.RoundRect(-neckW, -0.42, neckW, 0.0, 0.03);
    p.FillOutline(Dark(it.Body, 0.1), line);
    p.Ellipse(0, 0.16, hw * (0.7 + 0.25 * it.P[0]), 0.32);
    p.FillOutline(it.Body, line);
    if (feature == 2) {  // a lid with a knob
        p.Ellipse(0, -0.42, neckW * 1.3, 0.05);
        p.FillOutline(Light(it.Body, 0.2), line);
        p.Circle(0, -0.47, 0.03);
        p.Fill(line);
    }
    p.Ellipse(-hw * 0.3, 0.05, hw * 0.12, 0.1);
    p.Fill(kWhite, 0.35);
    if (it.Detail) {
        cairo_save(p.cr);
        // The same ellipse as the belly above, with P[0] in it. Both have to change together, or
        // the band no longer ends at the belly's edge.
        p.Ellipse(0, 0.16, hw * (0.7 + 0.25 * it.P[0]), 0.32);
        cairo_clip(p.cr);
        cairo_rectangle(p.cr, -hw, 0.12, 2 * hw, 0.13);
        p.Fill(it.Accent);
        cairo_restore(p.cr);
    }
}

// P[1] picks the lid and P[2] the front, independently, so the front has to fit either height of
// box. The 0.02 taken off the half width leaves room for the outline.
void DrawChest(const Pen& p, const Item& it) {
    const double hw = it.Aspect / 2 - 0.02;
    const Rgb line = Dark(it.Body, 0.55);
    const int lid = Choice(it.P[1], 3);
    // Without a lid the box itself grows to -0.46. With one it stops at -0.28 and the lid fills
    // the rest, so every kind has about the same height.
    const double top = lid == 2 ? -0.46 : -0.28;
    p.RoundRect(-hw, top, hw, 0.48, 0.04);
    p.FillOutline(it.Body, line);
    if (lid == 0) {
        p.RoundRect(-hw - 0.01, -0.42, hw + 0.01, -0.26, 0.03);
        p.FillOutline(Dark(it.Body, 0.15), line);
    } else if (lid == 1) {
        cairo_new_sub_path(p.cr);
        cairo_save(p.cr);
        cairo_translate(p.cr, 0, -0.28);
        // Scaling turns the unit half circle into a dome hw wide to each side and 0.2 high, with
        // its top at -0.48. The restore comes before the painting, so that the outline is not
        // stretched as well.
        cairo_scale(p.cr, hw, 0.2);
        cairo_arc(p.cr, 0, 0, 1, kPi, 2 * kPi);
        cairo_restore(p.cr);
        cairo_close_path(p.cr);
        p.FillOutline(Dark(it.Body, 0.15), line);
    }
    const Rgb dark = Dark(it.Body, 0.4);
    switch (Choice(it.P[2], 4)) {
        case 0:  // drawers
            for (int i = 1; i < 3; ++i) {
                // Three drawers of equal height, whatever the box's top. For a top of -0.46 the
                // dividing lines fall at about -0.15 and 0.17, and the knobs below use i + 0.5 to
                // land in the middle of each drawer.
                const double y = top + (0.48 - top) * i / 3;
                cairo_move_to(p.cr, -hw, y);
                cairo_line_to(p.cr, hw, y);
            }
            p.Stroke(dark, 0.02);
            for (int i = 0; i < 3; ++i) p.Circle(0, top + (0.48 - top) * (i + 0.5) / 3, 0.03);
            p.Fill(dark);
            break;
        case 1:  // a screen or a window
            p.RoundRect(-hw * 0.7, top + 0.08, hw * 0.7, 0.28, 0.04);
            p.FillOutline({0.2, 0.26, 0.32}, line);
            break;
        case 2:  // a ribbon
            cairo_rectangle(p.cr, -0.05, top, 0.1, 0.48 - top);
            cairo_rectangle(p.cr, -hw, 0.05, 2 * hw, 0.1);
            p.Fill(Light(it.Body, 0.45));
            break;
        default:  // boards
            // Seams every 0.16 from the left, as many as the width allows. With hw 0.4 they stand
            // at -0.24, -0.08, 0.08 and 0.24; the next would be at 0.40, past the limit of 0.32.
            // The limit keeps the last board wider than 0.08.
            for (int i = 1; - hw + 0.16 * i < hw - 0.08; ++i) {
                cairo_move_to(p.cr, -hw + 0.16 * i, top + 0.02);
                cairo_line_to(p.cr, -hw + 0.16 * i, 0.46);
            }
            p.Stroke(dark, 0.02);
            break;
    }
    // The plate is painted after the front, so it appears on all four fronts and covers the middle
    // of each.
    if (it.Detail) {
        p.RoundRect(-0.11, 0.0, 0.11, 0.22, 0.03);
        p.FillOutline(it.Accent, Dark(it.Accent, 0.5));
    }
}

// P[0] picks the growth, P[1] the flower and P[2] whether it stands in a pot. The pot raises the
// point where the stems start from 0.48 to 0.22 and is painted last, from 0.2 down, so that it
// covers their feet.
void DrawPlant(const Pen& p, const Item& it) {
    const double hw = it.Aspect / 2;
    const bool pot = it.P[2] > 0.5;
    const double ground = pot ? 0.22 : 0.48;
    const Rgb line = Dark(it.Body, 0.55);
    switch (Choice(it.P[0], 3)) {
        case 0:  // a column with arms, like a cactus
            p.RoundRect(-0.1, -0.44, 0.1, ground, 0.1);
            p.RoundRect(-hw * 0.8, -0.2, -hw * 0.8 + 0.12, 0.02, 0.06);
            p.RoundRect(hw * 0.8 - 0.12, -0.3, hw * 0.8, -0.06, 0.06);
            // The two bars join the arms to the column. The right-hand arm sits higher than the
            // left one, so it gets a second bar at -0.12.
            cairo_rectangle(p.cr, -hw * 0.8 + 0.06, -0.04, hw * 0.8 - 0.06, 0.1);
            cairo_rectangle(p.cr, 0, -0.12, hw * 0.8 - 0.06, 0.1);
            p.FillOutline(it.Body, line);
            break;
        case 1: {  // a fan of long leaves
            // The outer leaves lean no further than the box is wide.
            const double length = 0.84 * (ground + 0.5);
            // The outermost of the seven leaves is turned by three times this angle, so its tip
            // lies hw - 0.08 to the side. With hw 0.38 and no pot, length is 0.823 and the ratio
            // 0.364, which gives about 21 degrees for that leaf and 7 per step. The minimum keeps
            // asin within its domain for a wide, short plant.
            const double lean = std::asin(std::min(1.0, (hw - 0.08) / length)) / 3;
            for (int i = 0; i < 7; ++i) {
                // Each leaf is placed in a frame of its own, with its foot at the origin, so the
                // rotation swings it about the ground point. Restoring inside the loop keeps the
                // turns from adding up, while the path keeps the points already placed.
                cairo_save(p.cr);
                cairo_translate(p.cr, 0, ground);
                cairo_rotate(p.cr, (i - 3) * lean);
                p.Ellipse(0, -length / 2, 0.07, length / 2);
                cairo_restore(p.cr);
            }
            p.FillOutline(it.Body, line);
            break;
        }
        default:  // reeds or stalks
            for (int i = 0; i < 5; ++i) {
                // Five stalks spread evenly from -0.7 to 0.7 of the half width at the top. Their
                // feet stand at 0.3 of that, so they fan out from a narrow base, and the tops
                // alternate between -0.40 and -0.34.
                const double x = -hw * 0.7 + i * hw * 0.35;
                cairo_move_to(p.cr, x * 0.3, ground);
                cairo_curve_to(p.cr, x * 0.5, 0.0, x, -0.2, x, -0.4 + 0.06 * (i % 2));
            }
            p.Stroke(it.Body, 0.06);
            break;
    }
    const int bloom = Choice(it.P[1], 3);
    const Rgb flower = it.Detail ? Light(it.Accent, 0.1) : it.Accent;
    // Choice 0 means no flower, 1 a round one and 2 a star. Detail overrides the 0: it gives three
    // flowers in every case, round ones when the choice was 0.
    if (bloom > 0 || it.Detail) {
        const std::pair<double, double> at[] = {{0.0, -0.42}, {-hw * 0.6, -0.22}, {hw * 0.6, -0.3}};
        const int n = it.Detail ? 3 : 1;
        for (int i = 0; i < n; ++i) {
            if (bloom == 2)
                p.StarPath(at[i].first, at[i].second, 0.1, 0.05, 5, 0);
            else
                p.Circle(at[i].first, at[i].second, 0.08);
        }
        p.FillOutline(flower, Dark(flower, 0.5));
    }
    if (pot) {
        p.Poly({{-hw * 0.6, 0.2}, {hw * 0.6, 0.2}, {hw * 0.45, 0.48}, {-hw * 0.45, 0.48}});
        p.FillOutline({0.72, 0.38, 0.22}, {0.4, 0.2, 0.1});
    }
}

// Faces right. The body takes 0.62 of the half width, which leaves room for the tail on the left
// and the head on the right: with hw 0.5 the snout ends at about 0.485. P[0] plays no part here
// except through the aspect.
void DrawCreature(const Pen& p, const Item& it) {
    const double hw = it.Aspect / 2;
    const Rgb line = Dark(it.Body, 0.6);
    const bool fourLegs = it.P[2] < 0.5;
    const double bodyW = hw * 0.62;
    const double bodyY = fourLegs ? 0.02 : 0.1;
    // Legs and tail, behind the body.
    const Rgb legs = Dark(it.Body, 0.3);
    if (fourLegs) {
        for (double x : {-bodyW * 0.7, -bodyW * 0.35, bodyW * 0.35, bodyW * 0.7})
            cairo_rectangle(p.cr, x - 0.035, bodyY, 0.07, 0.48 - bodyY);
    } else {
        // Both kinds of legs end at 0.48. These start 0.2 below the body's centre and are 0.28 -
        // bodyY long: with bodyY 0.1 they run from 0.30 to 0.48.
        for (double x : {-0.08, 0.08}) cairo_rectangle(p.cr, x - 0.02, bodyY + 0.2, 0.04, 0.28 - bodyY);
    }
    p.Fill(legs);
    cairo_move_to(p.cr, -bodyW * 0.9, bodyY - 0.05);
    cairo_curve_to(p.cr, -hw, bodyY - 0.2, -hw * 0.95, bodyY - 0.3, -hw * 0.85, bodyY - 0.35);
    p.Stroke(it.Body, 0.06);
    p.Ellipse(0, bodyY, bodyW, fourLegs ? 0.22 : 0.3);
    p.FillOutline(it.Body, line);
    if (it.Detail) {
        // The x values are shares of the body's full width, so the spots move with a longer or
        // shorter body, while their size and heights stay fixed.
        for (const auto& [x, y] : {std::pair{-0.4, -0.05}, {0.0, 0.06}, {0.3, -0.06}, {-0.2, 0.1}})
            p.Circle(x * bodyW * 2, bodyY + y, 0.07);
        p.Fill(it.Accent);
    }
    const double hx = bodyW * 0.95;
    const double hy = -0.16;
    // The ears are round, pointed or long. They are painted before the head, which then covers
    // their roots.
    switch (Choice(it.P[1], 3)) {
        case 0:
            p.Circle(hx - 0.1, hy - 0.14, 0.07);
            p.Circle(hx + 0.1, hy - 0.14, 0.07);
            break;
        case 1:
            p.Poly({{hx - 0.14, hy - 0.06}, {hx - 0.1, hy - 0.3}, {hx, hy - 0.1}});
            p.Poly({{hx, hy - 0.1}, {hx + 0.1, hy - 0.3}, {hx + 0.14, hy - 0.06}});
            break;
        default:
            p.Ellipse(hx - 0.06, hy - 0.2, 0.04, 0.12);
            p.Ellipse(hx + 0.06, hy - 0.2, 0.04, 0.12);
            break;
    }
    p.FillOutline(Dark(it.Body, 0.1), line);
    p.Circle(hx, hy, 0.16);
    p.FillOutline(it.Body, line);
    p.Circle(hx + 0.06, hy - 0.03, 0.035);
    p.Fill(kBlack);
    p.Ellipse(hx + 0.14, hy + 0.05, 0.05, 0.035);
    p.Fill(Dark(it.Accent, 0.2));
}

// P[0] picks the roof and P[1] one or two rows of windows. P[2] does not appear here: through the
// catalogue it sets the tower's width.
void DrawTower(const Pen& p, const Item& it) {
    const double hw = it.Aspect / 2 - 0.02;
    const Rgb line = Dark(it.Body, 0.55);
    const int roof = Choice(it.P[0], 4);
    // Battlements take little height, so their wall rises to -0.4. Under the other roofs it stops
    // at -0.12.
    const double top = roof == 2 ? -0.4 : -0.12;
    cairo_rectangle(p.cr, -hw, top, 2 * hw, 0.48 - top);
    p.FillOutline(it.Body, line);
    const Rgb roofColour = Dark(it.Accent, 0.1);
    if (roof == 0) {
        p.Poly({{-hw - 0.04, -0.1}, {0, -0.48}, {hw + 0.04, -0.1}});
        p.FillOutline(roofColour, Dark(roofColour, 0.5));
    } else if (roof == 1) {
        cairo_new_sub_path(p.cr);
        cairo_arc(p.cr, 0, -0.1, hw, kPi, 2 * kPi);
        cairo_close_path(p.cr);
        p.FillOutline(roofColour, Dark(roofColour, 0.5));
    } else if (roof == 2) {
        for (int i = 0; i < 3; ++i) {
            // Three teeth, each 0.4 of the half width wide with gaps of the same width, so the
            // outer two end flush with the walls. They reach 0.01 below the top of the wall, so no
            // gap opens between them.
            const double x0 = -hw + i * hw * 0.8;
            cairo_rectangle(p.cr, x0, -0.48, hw * 0.4, 0.09);
        }
        p.FillOutline(it.Body, line);
    } else {
        p.Poly({{-hw, -0.12}, {0, -0.48}, {hw, -0.12}});
        p.FillOutline(roofColour, Dark(roofColour, 0.5));
    }
    const Rgb glass = it.Detail ? Rgb{1.0, 0.86, 0.35} : Rgb{0.2, 0.24, 0.32};
    const int rows = 1 + Choice(it.P[1], 2);
    for (int r = 0; r < rows; ++r) {
        const double y = top + 0.08 + r * 0.16;
        if (y > 0.2) break;
        cairo_rectangle(p.cr, -hw * 0.6, y, hw * 0.4, 0.1);
        cairo_rectangle(p.cr, hw * 0.2, y, hw * 0.4, 0.1);
    }
    p.FillOutline(glass, line);
    cairo_new_sub_path(p.cr);
    // The arc ends at the right-hand side of the doorway, so the lines go down on the right, along
    // the ground to the left, and closing the path draws the left side.
    cairo_arc(p.cr, 0, 0.32, hw * 0.28, kPi, 2 * kPi);
    cairo_line_to(p.cr, hw * 0.28, 0.48);
    cairo_line_to(p.cr, -hw * 0.28, 0.48);
    cairo_close_path(p.cr);
    p.FillOutline(Dark(it.Body, 0.45), line);
}

// P[0] picks the cab, P[1] two or three wheels and P[2] a chimney, side windows or a rounded
// cover. The chimney and the cover are painted before the cab and the body, which hide their feet;
// the windows lie on the body and so come after it.
void DrawCart(const Pen& p, const Item& it) {
    const double hw = it.Aspect / 2 - 0.02;
    const Rgb line = Dark(it.Body, 0.55);
    const int topKind = Choice(it.P[2], 3);
    if (topKind == 0) {
        p.Poly({{hw * 0.35, -0.05}, {hw * 0.3, -0.4}, {hw * 0.6, -0.4}, {hw * 0.55, -0.05}});
        p.FillOutline(Dark(it.Body, 0.35), line);
    } else if (topKind == 2) {
        cairo_new_sub_path(p.cr);
        cairo_save(p.cr);
        cairo_translate(p.cr, -hw * 0.25, -0.02);
        cairo_scale(p.cr, hw * 0.6, 0.3);
        cairo_arc(p.cr, 0, 0, 1, kPi, 2 * kPi);
        cairo_restore(p.cr);
        cairo_close_path(p.cr);
        p.FillOutline(it.Accent, Dark(it.Accent, 0.5));
    }
    if (it.P[0] < 0.5) {
        cairo_rectangle(p.cr, hw * 0.1, -0.3, hw * 0.85, 0.3);
    } else {
        cairo_new_sub_path(p.cr);
        // A quarter disc from the left to the top, closed through its centre. It gives a cab with
        // a rounded back and an upright front, in place of the box.
        cairo_arc(p.cr, hw * 0.55, 0.0, hw * 0.42, kPi, 1.5 * kPi);
        cairo_line_to(p.cr, hw * 0.55, 0.0);
        cairo_close_path(p.cr);
    }
    p.FillOutline(Light(it.Body, 0.15), line);
    p.RoundRect(-hw, -0.05, hw, 0.3, 0.05);
    p.FillOutline(it.Body, line);
    if (topKind == 1) {
        for (int i = 0; i < 3; ++i) cairo_rectangle(p.cr, -hw * 0.85 + i * hw * 0.45, -0.0, hw * 0.3, 0.12);
        p.FillOutline({0.7, 0.85, 0.95}, line);
    }
    if (it.Detail) {
        cairo_rectangle(p.cr, -hw, 0.16, 2 * hw, 0.07);
        p.Fill(it.Accent);
    }
    const int wheels = 2 + Choice(it.P[1], 2);
    for (int i = 0; i < wheels; ++i) {
        // Spreads the wheels from -0.7 to 0.7 of the half width: two stand at the ends, and a
        // third goes in the middle. At least two are needed, since one would divide by zero. The
        // hubs below repeat this formula and must match it.
        const double x = -hw * 0.7 + i * (hw * 1.4) / (wheels - 1);
        p.Circle(x, 0.34, 0.13);
    }
    p.Fill({0.15, 0.15, 0.17});
    for (int i = 0; i < wheels; ++i) p.Circle(-hw * 0.7 + i * (hw * 1.4) / (wheels - 1), 0.34, 0.05);
    p.Fill({0.75, 0.75, 0.78});
}

// P[0] picks the pattern, P[1] whether it has a stand and P[2] whether the pattern is lighter or
// darker than the disc. With a stand the disc shrinks to 0.36 and moves up to -0.1, so its edge at
// 0.26 meets the post.
void DrawDisc(const Pen& p, const Item& it) {
    const bool stand = it.P[1] > 0.6;
    const double r = stand ? 0.36 : 0.46;
    const double cy = stand ? -0.1 : 0;
    const Rgb line = Dark(it.Body, 0.55);
    if (stand) {
        p.Poly({{-0.05, cy + r}, {0.05, cy + r}, {0.08, 0.42}, {-0.08, 0.42}});
        p.Fill(line);
        p.RoundRect(-0.22, 0.4, 0.22, 0.48, 0.03);
        p.Fill(line);
    }
    p.Circle(0, cy, r);
    p.FillOutline(it.Body, line, 2.0);
    const Rgb second = it.P[2] > 0.5 ? Light(it.Body, 0.5) : Dark(it.Body, 0.3);
    switch (Choice(it.P[0], 4)) {
        case 0:
            p.Circle(0, cy, r * 0.66);
            p.Circle(0, cy, r * 0.4);
            cairo_set_fill_rule(p.cr, CAIRO_FILL_RULE_EVEN_ODD);
            p.Fill(second);
            // The fill rule belongs to the cairo context and there is no save around it here. Left
            // at even-odd, it would punch holes into later paths wherever parts overlap.
            cairo_set_fill_rule(p.cr, CAIRO_FILL_RULE_WINDING);
            break;
        case 1:
            for (int i = 0; i < 8; ++i) {
                cairo_move_to(p.cr, 0, cy);
                cairo_line_to(p.cr, r * 0.9 * std::cos(i * kPi / 4), cy + r * 0.9 * std::sin(i * kPi / 4));
            }
            p.Stroke(second, 0.03);
            break;
        case 2:
            // The step of 2 paints three sectors of 60 degrees and leaves the three between them
            // in the body colour.
            for (int i = 0; i < 6; i += 2) {
                cairo_move_to(p.cr, 0, cy);
                cairo_arc(p.cr, 0, cy, r * 0.97, i * kPi / 3, (i + 1) * kPi / 3);
                cairo_close_path(p.cr);
            }
            p.Fill(second);
            break;
        default:
            for (const auto& [x, y] : {std::pair{-0.4, -0.3}, {0.3, -0.4}, {0.45, 0.15}, {-0.3, 0.4}, {0.0, 0.05}})
                p.Circle(x * r, cy + y * r, r * 0.13);
            p.Fill(second);
            break;
    }
    // The hub comes last, over the point where spokes or sectors meet. Detail enlarges it from
    // 0.08 to 0.28 of the radius and gives it the accent colour.
    p.Circle(0, cy, r * (it.Detail ? 0.28 : 0.08));
    p.FillOutline(it.Detail ? it.Accent : line, line);
}

// P[0] picks what the pole carries: a pennant, a lantern, a ball or a board. The width reaches the
// pennant and the board through Aspect, while the lantern and the ball keep a fixed size.
void DrawPole(const Pen& p, const Item& it) {
    const Rgb wood = Dark(it.Body, 0.35);
    cairo_rectangle(p.cr, -0.03, -0.3, 0.06, 0.76);
    p.Fill(wood);
    p.RoundRect(-0.1, 0.42, 0.1, 0.48, 0.02);
    p.Fill(wood);
    const double hw = it.Aspect / 2;
    switch (Choice(it.P[0], 4)) {
        case 0:
            p.Poly({{0.03, -0.46}, {hw, -0.38}, {0.03, -0.26}});
            p.FillOutline(it.Body, Dark(it.Body, 0.5));
            break;
        case 1:
            p.RoundRect(-0.1, -0.46, 0.1, -0.26, 0.03);
            // For the lantern, Detail lights the glass as well as adding the small panel below
            // that every kind gets.
            p.FillOutline(it.Detail ? Rgb{1, 0.88, 0.4} : it.Body, wood);
            break;
        case 2:
            p.Circle(0, -0.37, 0.11);
            p.FillOutline(it.Body, Dark(it.Body, 0.5));
            break;
        default:
            p.Poly({{-hw, -0.46}, {hw * 0.7, -0.46}, {hw, -0.37}, {hw * 0.7, -0.28}, {-hw, -0.28}});
            p.FillOutline(it.Body, Dark(it.Body, 0.5));
            break;
    }
    if (it.Detail) {
        p.RoundRect(-0.1, -0.12, 0.1, 0.08, 0.02);
        p.FillOutline(it.Accent, Dark(it.Accent, 0.5));
    }
}

// Four to nine points or petals, from P[0]. P[1] sets how deep the star is cut, with an inner
// radius from 0.3 to 0.7 of the outer, and has no effect on the petals.
void DrawRadial(const Pen& p, const Item& it) {
    const int points = 4 + Choice(it.P[0], 6);
    const Rgb line = Dark(it.Body, 0.5);
    if (it.P[2] > 0.5) {
        for (int i = 0; i < points; ++i) {
            const double a = i * 2 * kPi / points;
            // The petals reach out to 0.46 and inwards only to 0.08 from the centre. The disc
            // painted afterwards has a radius of at least 0.1 and so covers the gap left in the
            // middle.
            p.Circle(0.27 * std::cos(a), 0.27 * std::sin(a), 0.19);
        }
        p.FillOutline(it.Body, line);
    } else {
        p.StarPath(0, 0, 0.48, 0.48 * (0.3 + 0.4 * it.P[1]), points, 0);
        p.FillOutline(it.Body, line);
    }
    p.Circle(0, 0, it.Detail ? 0.2 : 0.1);
    p.FillOutline(it.Detail ? it.Accent : Light(it.Body, 0.4), line);
}

// P[0] picks a round or a square head, P[1] a body of two balls or a box with legs, and P[2] the
// hat. Both bodies end at 0.48, and the arms are painted first, so that their inner ends lie
// behind the body.
void DrawFigure(const Pen& p, const Item& it) {
    const Rgb line = Dark(it.Body, 0.55);
    const bool round = it.P[1] < 0.5;
    cairo_move_to(p.cr, -0.18, 0.05);
    cairo_line_to(p.cr, -0.3, -0.12);
    cairo_move_to(p.cr, 0.18, 0.05);
    cairo_line_to(p.cr, 0.3, -0.12);
    p.Stroke(Dark(it.Accent, 0.4), 0.04);
    if (round) {
        p.Circle(0, 0.28, 0.2);
        p.Circle(0, 0.02, 0.16);
    } else {
        p.RoundRect(-0.19, -0.1, 0.19, 0.34, 0.04);
        cairo_rectangle(p.cr, -0.14, 0.34, 0.1, 0.14);
        cairo_rectangle(p.cr, 0.04, 0.34, 0.1, 0.14);
    }
    p.FillOutline(it.Body, line);
    // The hats, the eyes and the head are all placed from this height, so it can change alone. The
    // tallest hat reaches 0.28 above it: -0.48 or -0.50, the top of the box.
    const double headY = round ? -0.2 : -0.22;
    if (it.P[0] < 0.5)
        p.Circle(0, headY, 0.12);
    else
        p.RoundRect(-0.12, headY - 0.11, 0.12, headY + 0.11, 0.03);
    p.FillOutline(Light(it.Body, 0.1), line);
    for (double x : {-0.05, 0.05}) p.Circle(x, headY - 0.01, 0.022);
    p.Fill(kBlack);
    switch (Choice(it.P[2], 3)) {
        case 1:
            cairo_rectangle(p.cr, -0.09, headY - 0.27, 0.18, 0.15);
            cairo_rectangle(p.cr, -0.14, headY - 0.13, 0.28, 0.03);
            p.Fill({0.15, 0.14, 0.16});
            break;
        case 2:
            p.Poly({{-0.12, headY - 0.09}, {0, headY - 0.28}, {0.12, headY - 0.09}});
            p.FillOutline(it.Accent, Dark(it.Accent, 0.5));
            break;
        default:
            break;
    }
    if (it.Detail) {
        cairo_rectangle(p.cr, -0.15, -0.1, 0.3, 0.06);
        p.Fill(it.Accent);
        for (double y : {0.08, 0.2}) p.Circle(0, y, 0.03);
        p.Fill(Dark(it.Accent, 0.3));
    }
}

// Two to five layers share a height of 0.8, so the top of the stack is at -0.32 whatever their
// number. That leaves room for the topping: the candle's flame ends 0.15 higher, at -0.47.
void DrawStack(const Pen& p, const Item& it) {
    const int layers = 2 + Choice(it.P[0], 4);
    const double hw = it.Aspect / 2 - 0.02;
    const double h = 0.8 / layers;
    const Rgb line = Dark(it.Body, 0.55);
    for (int i = 0; i < layers; ++i) {
        // The taper grows with each layer. With four layers and P[1] at 1 the widths are 1, 0.875,
        // 0.75 and 0.625 of the lowest; with P[1] at 0 all are equal.
        const double w = hw * (1 - it.P[1] * 0.5 * i / layers);
        const double y1 = 0.48 - i * h;
        p.RoundRect(-w, y1 - h, w, y1, 0.05);
        p.FillOutline(i % 2 == 0 ? it.Body : Light(it.Body, 0.3), line);
    }
    const double top = 0.48 - layers * h;
    if (it.Detail) {
        // The width of the topmost layer, by the loop's formula with i = layers - 1. The icing
        // would overhang or fall short if the two differed.
        const double w = hw * (1 - it.P[1] * 0.5 * (layers - 1) / layers);
        cairo_rectangle(p.cr, -w, top + 0.005, 2 * w, h * 0.35);
        p.Fill(it.Accent);
    }
    switch (Choice(it.P[2], 3)) {
        case 0:
            p.Circle(0, top - 0.04, 0.05);
            p.FillOutline({0.85, 0.1, 0.15}, {0.4, 0.05, 0.05});
            break;
        case 1:
            cairo_rectangle(p.cr, -0.02, top - 0.1, 0.04, 0.1);
            p.Fill({0.95, 0.92, 0.8});
            p.Ellipse(0, top - 0.12, 0.02, 0.03);
            p.Fill({1, 0.7, 0.2});
            break;
        default:
            break;
    }
}

void DrawCone(const Pen& p, const Item& it) {
    const double hw = it.Aspect / 2 - 0.02;
    const Rgb line = Dark(it.Body, 0.55);
    const bool stripes = it.P[2] > 0.5;
    // Paints light stripes inside a shape that is already painted. It takes the function that
    // builds the path rather than a path, because painting has used the first one up and the clip
    // needs it again. The parameter is auto since each of these lambdas has its own type.
    auto stripe = [&](auto path) {
        if (!stripes) return;
        cairo_save(p.cr);
        path();
        cairo_clip(p.cr);
        // Five bars, each a fifth of the half width wide and two fifths apart from start to start,
        // beginning at the left edge. They are taller than the shape, and the clip trims them.
        for (int i = 0; i < 5; ++i) cairo_rectangle(p.cr, -hw + i * hw / 2.5, -0.5, hw / 5, 1.0);
        p.Fill(Light(it.Body, 0.5));
        cairo_restore(p.cr);
    };
    switch (Choice(it.P[1], 3)) {
        case 0: {  // standing on the ground: a tent, a peak
            auto path = [&] { p.Poly({{-hw, 0.48}, {0, -0.46}, {hw, 0.48}}); };
            path();
            p.FillOutline(it.Body, line);
            stripe(path);
            p.Poly({{-0.08, 0.48}, {0, 0.22}, {0.08, 0.48}});
            p.Fill(Dark(it.Body, 0.5));
            if (it.Detail) {
                cairo_rectangle(p.cr, 0, -0.46, 0.02, -0.02);
                p.Poly({{0, -0.5}, {0.16, -0.45}, {0, -0.4}});
                p.FillOutline(it.Accent, Dark(it.Accent, 0.5));
            }
            break;
        }
        case 1: {  // on a pole: a parasol
            cairo_rectangle(p.cr, -0.02, -0.2, 0.04, 0.68);
            p.Fill(Dark(it.Body, 0.4));
            // Builds the canopy, half an ellipse from -0.46 down to -0.12. The pole, painted
            // before, starts at -0.2, so its top is hidden beneath the canopy.
            auto path = [&] {
                cairo_new_sub_path(p.cr);
                cairo_save(p.cr);
                cairo_translate(p.cr, 0, -0.12);
                cairo_scale(p.cr, hw, 0.34);
                cairo_arc(p.cr, 0, 0, 1, kPi, 2 * kPi);
                cairo_restore(p.cr);
                cairo_close_path(p.cr);
            };
            path();
            p.FillOutline(it.Body, line);
            stripe(path);
            if (it.Detail) {
                p.Circle(0, -0.47, 0.04);
                p.Fill(it.Accent);
                for (double x : {-hw * 0.9, -hw * 0.3, hw * 0.3, hw * 0.9}) p.Circle(x, -0.09, 0.035);
                p.Fill(it.Accent);
            }
            break;
        }
        default: {  // a rocket
            // The hull takes 0.55 of the half width and the fins fill the rest. The fins are
            // painted first, so that the hull's outline runs unbroken over their roots; the
            // porthole comes after the stripes, which would otherwise cross it.
            const double bw = hw * 0.55;
            p.Poly({{-bw, 0.2}, {-hw, 0.48}, {-bw, 0.42}});
            p.Poly({{bw, 0.2}, {hw, 0.48}, {bw, 0.42}});
            p.FillOutline(it.Accent, Dark(it.Accent, 0.5));
            auto path = [&] {
                cairo_move_to(p.cr, -bw, 0.42);
                cairo_line_to(p.cr, -bw, -0.1);
                cairo_curve_to(p.cr, -bw, -0.3, -bw * 0.3, -0.42, 0, -0.48);
                cairo_curve_to(p.cr, bw * 0.3, -0.42, bw, -0.3, bw, -0.1);
                cairo_line_to(p.cr, bw, 0.42);
                cairo_close_path(p.cr);
            };
            path();
            p.FillOutline(it.Body, line);
            stripe(path);
            p.Circle(0, -0.08, bw * 0.45);
            p.FillOutline(it.Detail ? Rgb{1, 0.85, 0.35} : Rgb{0.55, 0.75, 0.9}, line);
            break;
        }
    }
}

// One row of the catalogue: how wide a kind is, which function draws it and whether mirroring
// changes it. With AspectStep 0 the width is fixed and AspectParameter has no effect.
struct ShapeInfo {
    double Aspect;      // width over height; for shapes drawn from parameters, at the parameter 0...
    double AspectStep;  // ...and this much wider at the parameter 1
    void (*Draw)(const Pen&, const Item&);
    int AspectParameter;
    Shape Kind;
    bool Asymmetric;  // its mirror image differs from it
};

// Indexed by the value of Shape, so the rows must stand in the order of the enum. The fixed
// drawings above use literal coordinates made for the aspect given here, so changing an aspect
// alone does not widen the picture, only the box around it.
constexpr ShapeInfo kCatalogue[] = {
    {0.8, 0, DrawTree, 0, Shape::Tree, true},
    {0.68, 0, DrawPine, 0, Shape::Pine, false},
    {1.4, 0, DrawBush, 0, Shape::Bush, true},
    {0.5, 0, DrawFlower, 0, Shape::Flower, true},
    {1.0, 0, DrawRock, 0, Shape::Rock, true},
    {1.0, 0, DrawMushroom, 0, Shape::Mushroom, false},
    {1.2, 0, DrawButterfly, 0, Shape::Butterfly, false},
    {1.0, 0, DrawBird, 0, Shape::Bird, true},
    {1.9, 0, DrawCloud, 0, Shape::Cloud, true},
    {1.3, 0, DrawSheep, 0, Shape::Sheep, true},
    {0.95, 0, DrawHouse, 0, Shape::House, true},
    {0.36, 0, DrawLamp, 0, Shape::Lamp, false},
    {1.0, 0, DrawCar, 0, Shape::Car, true},
    {0.7, 0, DrawBalloon, 0, Shape::Balloon, true},
    {1.0, 0, DrawCat, 0, Shape::Cat, true},
    {0.8, 0, DrawSign, 0, Shape::Sign, true},
    {1.0, 0, DrawBoat, 0, Shape::Boat, true},
    {0.7, 0, DrawBuoy, 0, Shape::Buoy, false},
    {1.0, 0, DrawCrate, 0, Shape::Crate, false},
    {0.8, 0, DrawBarrel, 0, Shape::Barrel, false},
    {1.0, 0, DrawFish, 0, Shape::Fish, true},
    {0.85, 0, DrawCoral, 0, Shape::Coral, true},
    {0.42, 0, DrawSeaweed, 0, Shape::Seaweed, true},
    {1.2, 0, DrawShell, 0, Shape::Shell, false},
    {1.0, 0, DrawStarfish, 0, Shape::Starfish, false},
    {0.7, 0, DrawJellyfish, 0, Shape::Jellyfish, false},
    {1.0, 0, DrawCup, 0, Shape::Cup, true},
    {0.7, 0, DrawJar, 0, Shape::Jar, false},
    {0.85, 0, DrawFruit, 0, Shape::Fruit, true},
    {1.0, 0, DrawPot, 0, Shape::Pot, false},
    {1.0, 0, DrawPlate, 0, Shape::Plate, false},
    {0.36, 0, DrawBottle, 0, Shape::Bottle, false},
    {1.0, 0, DrawStar, 0, Shape::Star, false},
    {0.72, 0, DrawOwl, 0, Shape::Owl, false},
    {1.4, 0, DrawPlanet, 0, Shape::Planet, true},
    {1.0, 0, DrawMoon, 0, Shape::Moon, true},
    {0.6, 0.4, DrawVessel, 0, Shape::Vessel, false},
    {0.8, 0.9, DrawChest, 0, Shape::Chest, false},
    {0.6, 0.3, DrawPlant, 1, Shape::Plant, false},
    {1.0, 0.5, DrawCreature, 0, Shape::Creature, true},
    {0.45, 0.5, DrawTower, 2, Shape::Tower, false},
    {1.3, 0.5, DrawCart, 0, Shape::Cart, true},
    {1.0, 0, DrawDisc, 0, Shape::Disc, false},
    {0.4, 0.2, DrawPole, 1, Shape::Pole, true},
    {1.0, 0, DrawRadial, 0, Shape::Radial, false},
    {0.65, 0, DrawFigure, 0, Shape::Figure, false},
    {0.8, 0.3, DrawStack, 1, Shape::Stack, false},
    {0.6, 0.6, DrawCone, 0, Shape::Cone, false},
};

// Stops the build if a row is missing or out of place, which would otherwise give one kind the
// drawing of another. The count comes from Shape::Cone, so a kind added after Cone must move
// kShapeCount too, or InfoOf would read past the table.
static_assert(OneRowEach(kCatalogue, kShapeCount));

const ShapeInfo& InfoOf(Shape s) { return kCatalogue[static_cast<size_t>(s)]; }

}  // namespace

double AspectOf(Shape shape, const float (&parameters)[3]) {
    const ShapeInfo& info = InfoOf(shape);
    return info.Aspect + info.AspectStep * parameters[info.AspectParameter];
}
bool IsAsymmetric(Shape shape) { return InfoOf(shape).Asymmetric; }

// The box, in picture pixels, that an item may touch when painted. An icon name decides the
// branch: items with one are measured by IconBox, the others from their size and aspect.
Box BoundsOf(const Item& it) {
    if (it.IconName != nullptr) {
        // Antialiasing, and the contact shadow just under the foot.
        const Box b = IconBox(it);
        const double pad = 3 + 0.04 * it.Size;
        return {b.X0 - pad, b.Y0 - pad, b.X1 + pad, b.Y1 + pad};
    }
    // Shapes stay inside their unit box but for outlines and antialiasing; clouds reach a
    // little past their right edge.
    const double pad = 4 + 0.03 * it.Size;
    // Size is the height, so the width is Size times Aspect. A shape of Size 200 and Aspect 0.8 at
    // (300, 400) has half sides of 80 and 100 and a pad of 10, which gives the box from (210, 290)
    // to (390, 510).
    const double halfW = it.Size * it.Aspect / 2;
    const double halfH = it.Size / 2;
    return {it.X - halfW - pad, it.Y - halfH - pad, it.X + halfW + pad, it.Y + halfH + pad};
}

// Chooses by Kind alone and does not look at IconName, so it is for the caller to send icon items
// elsewhere. The pen must already map the unit box to the item's place, size and direction.
void DrawShape(const Pen& pen, const Item& item) { InfoOf(item.Kind).Draw(pen, item); }

}  // namespace tandrel::levels
