// Path shapes that the scenes and the interface pictures both draw with cairo.
#pragma once

#include <cairo.h>

#include <algorithm>
#include <numbers>

namespace tandrel::levels {

inline constexpr double kShapePi = std::numbers::pi;

inline void CirclePath(cairo_t* cr, double x, double y, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * kShapePi);
}

// A rectangle with rounded corners; the radius shrinks to fit a small rectangle.
inline void RoundRectPath(cairo_t* cr, double x0, double y0, double x1, double y1, double r) {
    r = std::min({r, (x1 - x0) / 2, (y1 - y0) / 2});
    cairo_new_sub_path(cr);
    cairo_arc(cr, x1 - r, y0 + r, r, -kShapePi / 2, 0);
    cairo_arc(cr, x1 - r, y1 - r, r, 0, kShapePi / 2);
    cairo_arc(cr, x0 + r, y1 - r, r, kShapePi / 2, kShapePi);
    cairo_arc(cr, x0 + r, y0 + r, r, kShapePi, 1.5 * kShapePi);
    cairo_close_path(cr);
}

}  // namespace tandrel::levels
