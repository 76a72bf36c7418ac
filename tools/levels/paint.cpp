#include "paint.h"

#include <cairo.h>

#include <cmath>
#include <numbers>

#include "rng.h"
#include "shapes/catalogue.h"
#include "shapes/pen.h"

namespace tandrel::levels {
namespace {

constexpr double kPi = std::numbers::pi;

void PaintBackdrop(cairo_t* cr, const Scene& s) {
    const Backdrop& b = s.Back;
    Rng r(b.Seed);
    const double W = kPictureWidth;
    const double H = kPictureHeight;
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, b.Horizon);
    cairo_pattern_add_color_stop_rgb(sky, 0, b.SkyTop.R, b.SkyTop.G, b.SkyTop.B);
    cairo_pattern_add_color_stop_rgb(sky, 1, b.SkyBottom.R, b.SkyBottom.G, b.SkyBottom.B);
    cairo_rectangle(cr, 0, 0, W, H);
    cairo_set_source(cr, sky);
    cairo_fill(cr);
    cairo_pattern_destroy(sky);
    Pen pen{cr, 1.0};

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
            pen.Circle(b.SunX, 110, 70);
            pen.Fill({1, 0.95, 0.7}, 0.35);
            pen.Circle(b.SunX, 110, 48);
            pen.Fill({1, 0.92, 0.55});
            hills(b.Horizon - 40, 40, b.Far, 3);
            hills(b.Horizon - 5, 22, Mix(b.Far, b.GroundFar, 0.5), 5);
            ground(b.Horizon);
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
            for (double x = -20; x < W;) {
                const double w = r.Uniform(60, 130);
                const double h = r.Uniform(90, 220);
                cairo_rectangle(cr, x, b.Horizon - h, w, h + 2);
                Set(cr, Mix(b.Far, b.SkyBottom, r.Uniform(0, 0.3)));
                cairo_fill(cr);
                // Windows every 22 pixels across and 26 down, as far as the building reaches.
                const double top = b.Horizon - h + 14;
                const double left = x + 10;
                for (int row = 0; top + 26 * row < b.Horizon - 20; ++row) {
                    for (int column = 0; left + 22 * column < x + w - 16; ++column)
                        cairo_rectangle(cr, left + 22 * column, top + 26 * row, 10, 12);
                }
                Set(cr, Light(b.Far, 0.35));
                cairo_fill(cr);
                x += w + r.Uniform(0, 12);
            }
            ground(b.Horizon);
            cairo_rectangle(cr, 0, b.Horizon, W, 14);
            Set(cr, Light(b.GroundFar, 0.3));
            cairo_fill(cr);
            for (int x = 20; x < W; x += 90) cairo_rectangle(cr, x, H - 70, 50, 8);
            Set(cr, {0.95, 0.92, 0.7});
            cairo_fill(cr);
            break;
        }
        case Theme::Harbour: {
            pen.Circle(b.SunX, 120, 40);
            pen.Fill({1, 0.93, 0.7});
            cairo_move_to(cr, b.SunX - 300, b.Horizon);
            cairo_curve_to(cr, b.SunX - 200, b.Horizon - 70, b.SunX + 50, b.Horizon - 90, b.SunX + 200, b.Horizon);
            cairo_close_path(cr);
            Set(cr, b.Far);
            cairo_fill(cr);
            ground(b.Horizon);
            for (int i = 0; i < 90; ++i) {
                const double x = r.Uniform(0, W);
                const double y = r.Uniform(b.Horizon + 8, H - 60);
                const double w = r.Uniform(10, 30) * (0.6 + (y - b.Horizon) / H);
                cairo_move_to(cr, x - w, y);
                cairo_curve_to(cr, x - w / 2, y - 4, x + w / 2, y - 4, x + w, y);
            }
            pen.Stroke(Light(b.GroundFar, 0.4), 1.6);
            cairo_rectangle(cr, 0, H - 50, W, 50);
            Set(cr, {0.5, 0.36, 0.22});
            cairo_fill(cr);
            for (int x = 0; x < W; x += 64) {
                cairo_move_to(cr, x, H - 50);
                cairo_line_to(cr, x, H);
            }
            pen.Stroke({0.32, 0.22, 0.13}, 2);
            break;
        }
        case Theme::Kitchen: {
            for (int y = 0; y < H; y += 48) {
                cairo_move_to(cr, 0, y);
                cairo_line_to(cr, W, y);
            }
            for (int x = 0; x < W; x += 48) {
                cairo_move_to(cr, x, 0);
                cairo_line_to(cr, x, b.Horizon);
            }
            pen.Stroke(Dark(b.SkyBottom, 0.12), 1.5);
            const double wx = b.SunX - 120;
            cairo_rectangle(cr, wx, 40, 240, 150);
            Set(cr, {0.55, 0.78, 0.95});
            cairo_fill_preserve(cr);
            Set(cr, kWhite);
            cairo_set_line_width(cr, 10);
            cairo_stroke(cr);
            cairo_move_to(cr, wx + 120, 40);
            cairo_line_to(cr, wx + 120, 190);
            pen.Stroke(kWhite, 8);
            for (double y : kShelfY) {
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
            for (int i = 0; i <= 32; ++i) cairo_line_to(cr, W * i / 32.0, b.Horizon + 10 + 6 * std::sin(i * 1.3));
            pen.Stroke(Light(b.GroundFar, 0.3), 3);
            for (int i = 0; i < 40; ++i) pen.Circle(r.Uniform(0, W), r.Uniform(20, b.Horizon), r.Uniform(2, 6));
            Set(cr, kWhite, 0.35);
            cairo_fill(cr);
            break;
        }
        case Theme::NightSky: {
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

Raster PaintScene(const Scene& scene) {
    Raster out(kPictureWidth, kPictureHeight, 0xFF000000u);
    cairo_surface_t* surface =
        cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(out.Px.data()), CAIRO_FORMAT_ARGB32,
                                            kPictureWidth, kPictureHeight, kPictureWidth * 4);
    cairo_t* cr = cairo_create(surface);
    PaintBackdrop(cr, scene);
    for (const Item& it : scene.Items) {
        cairo_save(cr);
        cairo_translate(cr, it.X, it.Y);
        cairo_scale(cr, it.Mirror ? -it.Size : it.Size, it.Size);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        DrawShape(Pen{cr, 1.0 / it.Size}, it);
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
    return out;
}

}  // namespace tandrel::levels
