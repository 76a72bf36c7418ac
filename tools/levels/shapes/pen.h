// The painter's pen of the scenes: cairo calls for paths and paint in colours of the scene,
// for the shapes of the catalogue in their unit box and for the backdrops in picture pixels.
#pragma once

#include <cairo.h>

#include <cmath>
#include <initializer_list>
#include <utility>

#include "raster.h"
#include "shapes/paths.h"

namespace tandrel::levels {

inline void Set(cairo_t* cr, Rgb c, double a = 1) { cairo_set_source_rgba(cr, c.R, c.G, c.B, a); }

// Paints shapes in a unit box: y from -0.5 (top) to 0.5 (bottom), x within half the aspect;
// with px 1, in picture pixels.
struct Pen {
    cairo_t* cr;
    double px;  // one picture pixel in unit coordinates

    void Fill(Rgb c, double a = 1) const {
        Set(cr, c, a);
        cairo_fill(cr);
    }
    void FillOutline(Rgb fill, Rgb line, double width = 1.6) const {
        Set(cr, fill);
        cairo_fill_preserve(cr);
        Set(cr, line);
        cairo_set_line_width(cr, width * px);
        cairo_stroke(cr);
    }
    void Stroke(Rgb c, double widthUnits, double a = 1) const {
        Set(cr, c, a);
        cairo_set_line_width(cr, widthUnits);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    }
    void Circle(double x, double y, double r) const { CirclePath(cr, x, y, r); }
    void Ellipse(double x, double y, double rx, double ry) const {
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, rx, ry);
        cairo_new_sub_path(cr);
        cairo_arc(cr, 0, 0, 1, 0, 2 * kShapePi);
        cairo_restore(cr);
    }
    void RoundRect(double x0, double y0, double x1, double y1, double r) const { RoundRectPath(cr, x0, y0, x1, y1, r); }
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
    void StarPath(double cx, double cy, double outer, double inner, int points, double turn) const {
        for (int i = 0; i < points * 2; ++i) {
            const double r = i % 2 == 0 ? outer : inner;
            const double a = turn + i * kShapePi / points - kShapePi / 2;
            if (i == 0)
                cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
            else
                cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        }
        cairo_close_path(cr);
    }
};

}  // namespace tandrel::levels
