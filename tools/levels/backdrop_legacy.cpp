// A stand-in for the backdrop painters of stage.h while they are being written: today's one
// backdrop per family (the painter the scenes had before stages), with the stage it offers its
// objects read off the same numbers. Kept in this file alone, so that it goes as a whole when the
// painters of tools/levels/backdrops/ arrive.
#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "families.h"
#include "palettes.h"
#include "rng.h"
#include "shapes/pen.h"
#include "stage.h"

namespace tandrel::levels {
namespace {

// Turns a level number and a family into a painted background, and into the numbers that tell
// where objects may stand, float or fly on it. ChooseBackdrop draws a seed and an hour,
// LegacyScene expands them into colours, a sun position and a variant, PaintLegacy paints that
// scene, and StageOf describes the same scene without painting. Painter and description share no
// stored state: both rebuild the scene from the same choice, so they agree as long as the seeded
// draws keep their order and the offsets in both match. PaintBackdrop does both steps for a caller
// holding a cairo context.
constexpr double kPi = std::numbers::pi;

// The two shelf boards of a room, a little higher or lower with the backdrop's variant.
std::array<double, 2> ShelvesOf(const Backdrop& b) {
    // Variant 0 lifts both boards by 36 pixels, 1 lifts them by 12, 2 lowers them by 12.
    // PaintLegacy and StageOf both take the heights from here, which keeps objects on the painted
    // boards.
    const double shift = 24.0 * (b.Variant - 1.5);
    return {kShelfY[0] + shift, kShelfY[1] + shift};
}

// Paints from back to front, so each layer hides the lower part of the one before it. Random
// details come from one stream seeded with b.Seed; adding, dropping or moving a draw changes
// everything painted after it. Anything StageOf reports must be placed by the fields of b, not by
// draws made here, because StageOf never runs this stream.
void PaintLegacy(cairo_t* cr, const Scene& s) {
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

    // Fills a wavy ridge all the way down to the picture's bottom edge, so something nearer has to
    // be painted over its body afterwards. The two sine weights add up to 1, which keeps the crest
    // within amplitude of baseY. One draw per call sets the phase.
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
    // Covers everything from top downward with a gradient that reaches b.GroundFar at top and
    // b.Ground at the bottom edge. Call it after the distant layers and before details that lie on
    // the ground.
    auto ground = [&](double top) {
        cairo_pattern_t* g = cairo_pattern_create_linear(0, top, 0, H);
        cairo_pattern_add_color_stop_rgb(g, 0, b.GroundFar.R, b.GroundFar.G, b.GroundFar.B);
        cairo_pattern_add_color_stop_rgb(g, 1, b.Ground.R, b.Ground.G, b.Ground.B);
        cairo_rectangle(cr, 0, top, W, H - top);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    };

    const FamilyInfo& family = FamilyOf(s.Kind);
    const bool night = b.TimeOfDay == 2;
    // Gathers all the discs in one path and fills them once, so they share one colour and opacity.
    auto stars = [&](int n, double bottom) {
        for (int i = 0; i < n; ++i) pen.Circle(r.Uniform(0, W), r.Uniform(0, bottom), r.Uniform(0.7, 1.8));
        Set(cr, {1, 1, 0.92}, 0.85);
        cairo_fill(cr);
    };
    // The sun by day (low and red at dusk), the moon and stars by night.
    auto sunOrMoon = [&](double y) {
        // The night branch uses up draws for its stars while the day and dusk branches use none,
        // so the same seed gives differently shaped hills afterwards by night.
        if (night) {
            stars(90, b.Horizon - 30);
            pen.Circle(b.SunX, y, 34);
            pen.Fill({0.96, 0.95, 0.85});
        } else {
            const Rgb sun = b.TimeOfDay == 1 ? Rgb{1, 0.62, 0.35} : Rgb{1, 0.93, 0.6};
            // At dusk the y argument is ignored: the centre sits 70 pixels above the horizon, so
            // the halo of radius 70 just touches it. Hills painted later can hide part of the
            // disc.
            const double at = b.TimeOfDay == 1 ? b.Horizon - 70 : y;
            pen.Circle(b.SunX, at, 70);
            pen.Fill(Light(sun, 0.3), 0.35);
            pen.Circle(b.SunX, at, 46);
            pen.Fill(sun);
        }
    };
    // Blades root at least 10 pixels below the horizon and rise 6 to 14 pixels, so the tips can
    // reach slightly above it. They are stroked together after the loop, in a darker tone of the
    // ground.
    auto grass = [&](int n) {
        for (int i = 0; i < n; ++i) {
            const double x = r.Uniform(0, W);
            const double y = r.Uniform(b.Horizon + 10, H);
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x + r.Uniform(-4, 4), y - r.Uniform(6, 14));
        }
        pen.Stroke(Dark(b.Ground, 0.25), 1.5);
    };
    auto waves = [&](double top, double bottom, int n) {
        for (int i = 0; i < n; ++i) {
            const double x = r.Uniform(0, W);
            const double y = r.Uniform(top + 8, bottom);
            // Waves widen toward the viewer: the factor is 0.6 at the horizon and 1.0 once y lies
            // 0.4 of the picture's height below it. w is half the wave's width, since the curve
            // runs from x - w to x + w.
            const double w = r.Uniform(10, 30) * (0.6 + (y - b.Horizon) / H);
            cairo_move_to(cr, x - w, y);
            cairo_curve_to(cr, x - w / 2, y - 4, x + w / 2, y - 4, x + w, y);
        }
        pen.Stroke(Light(b.GroundFar, 0.4), 1.6);
    };
    // Like the ridges, this fills down to the bottom edge, so a nearer band must be painted after
    // a farther one. The edge stays within 10 pixels of top and makes about two waves across the
    // picture (32 steps of 0.4 radians).
    auto band = [&](double top, Rgb colour) {
        cairo_move_to(cr, 0, H);
        cairo_line_to(cr, 0, top);
        const double phase = r.Uniform(0, 2 * kPi);
        for (int i = 0; i <= 32; ++i) cairo_line_to(cr, W * i / 32.0, top + 10 * std::sin(phase + i * 0.4));
        cairo_line_to(cr, W, H);
        cairo_close_path(cr);
        Set(cr, colour);
        cairo_fill(cr);
    };

    switch (family.Back) {
        case Painter::Hills: {
            sunOrMoon(110);
            hills(b.Horizon - 40, 40, b.Far, 3 + b.Variant % 2);
            // The nearer ridge is mixed halfway toward the far ground's colour, which eases the
            // step from the hills to the ground painted next.
            hills(b.Horizon - 5, 22, Mix(b.Far, b.GroundFar, 0.5), 5);
            ground(b.Horizon);
            if (s.Kind == Theme::Farm) {
                // Fields in rows toward the horizon.
                for (int i = 0; i < 6; ++i) {
                    // The square spreads the rows toward the viewer: they start 12, 19, 40, 75,
                    // 124 and 187 pixels below the horizon. The variant tilts all of them alike,
                    // for example 12 pixels up at the right edge for variant 0.
                    const double y = b.Horizon + 12 + i * i * 7.0;
                    cairo_move_to(cr, 0, y);
                    cairo_line_to(cr, W, y + (b.Variant - 2) * 6);
                }
                pen.Stroke(Dark(b.GroundFar, 0.18), 5);
            }
            if (s.Kind == Theme::GardenParty) {
                // Bunting across the sky.
                const double y0 = 40 + 30 * b.Variant;
                // Dividing by 21 puts the first and last of the 22 flags exactly on the picture's
                // edges. The sine sags the line by 30 pixels at the middle, as y grows downward.
                for (int i = 0; i < 22; ++i) {
                    const double x = i * W / 21.0;
                    const double y = y0 + 30 * std::sin(x / W * kPi);
                    pen.Poly({{x - 14, y}, {x + 14, y}, {x, y + 26}});
                    Set(cr, FromHsl({i * 47.0, 0.75, 0.6}));
                    cairo_fill(cr);
                }
            }
            grass(s.Kind == Theme::Meadow ? 120 : 60);
            break;
        }
        case Painter::Skyline: {
            if (night) stars(80, b.Horizon - 200);
            // The loop has no step of its own; x advances at the end of the body by the building's
            // width plus a gap of up to 12 pixels. The first building starts off the left edge so
            // that no bare strip shows there.
            for (double x = -20; x < W;) {
                const double w = r.Uniform(60, 130);
                const double h = r.Uniform(90, 220);
                // The two extra pixels reach below the horizon, where the ground painted later
                // covers them, so no seam of sky shows under the buildings.
                cairo_rectangle(cr, x, b.Horizon - h, w, h + 2);
                Set(cr, Mix(b.Far, b.SkyBottom, r.Uniform(0, 0.3)));
                cairo_fill(cr);
                // Windows every 22 pixels across and 26 down, as far as the building reaches.
                const double top = b.Horizon - h + 14;
                const double left = x + 10;
                // The limits keep whole windows inside the wall. A building 60 wide and 90 high
                // gets two columns, at 10 and 32 pixels from its left side, and three rows, the
                // last starting 24 pixels above the horizon.
                for (int row = 0; top + 26 * row < b.Horizon - 20; ++row) {
                    for (int column = 0; left + 22 * column < x + w - 16; ++column)
                        cairo_rectangle(cr, left + 22 * column, top + 26 * row, 10, 12);
                }
                Set(cr, night ? Rgb{1, 0.85, 0.45} : Light(b.Far, 0.35));
                cairo_fill(cr);
                x += w + r.Uniform(0, 12);
            }
            if (s.Kind == Theme::Fairground) {
                // A big wheel against the sky.
                const double cx = b.SunX;
                // With a radius of 140 the wheel's lowest point is 10 pixels above the horizon, so
                // the ground painted next doesn't cut it.
                const double cy = b.Horizon - 150;
                pen.Circle(cx, cy, 140);
                for (int i = 0; i < 12; ++i) {
                    cairo_move_to(cr, cx, cy);
                    cairo_line_to(cr, cx + 140 * std::cos(i * kPi / 6), cy + 140 * std::sin(i * kPi / 6));
                }
                pen.Stroke(Light(b.Far, 0.25), 5);
            }
            ground(b.Horizon);
            cairo_rectangle(cr, 0, b.Horizon, W, 14);
            Set(cr, Light(b.GroundFar, 0.3));
            cairo_fill(cr);
            if (s.Kind == Theme::Market) {
                // Awnings of the stalls along the street.
                for (int stall = 0; - 30 + 40 * b.Variant + 170 * stall < W; ++stall) {
                    const double x = -30 + 40 * b.Variant + 170 * stall;
                    for (int k = 0; k < 6; ++k) {
                        cairo_rectangle(cr, x + k * 20, b.Horizon - 60, 20, 34);
                        Set(cr, k % 2 == 0 ? FromHsl({x * 0.7, 0.7, 0.55}) : kWhite);
                        cairo_fill(cr);
                    }
                }
            } else {
                for (int x = 20; x < W; x += 90) cairo_rectangle(cr, x, H - 70, 50, 8);
                Set(cr, Light(b.Ground, 0.5));
                cairo_fill(cr);
            }
            break;
        }
        case Painter::Sea: {
            sunOrMoon(120);
            // The far land is 500 pixels wide and placed relative to the sun. Its curve peaks at
            // about 60 pixels, since a Bezier curve stays below its control points.
            cairo_move_to(cr, b.SunX - 300, b.Horizon);
            cairo_curve_to(cr, b.SunX - 200, b.Horizon - 70, b.SunX + 50, b.Horizon - 90, b.SunX + 200, b.Horizon);
            cairo_close_path(cr);
            Set(cr, b.Far);
            cairo_fill(cr);
            if (s.Kind == Theme::Harbour) {
                // Here the ground gradient serves as the sea, so this family's ground colours are
                // its water colours. The quay then covers the lowest 50 pixels, and StageOf puts
                // the harbour's GroundTop just inside it.
                ground(b.Horizon);
                waves(b.Horizon, H - 60, 90);
                cairo_rectangle(cr, 0, H - 50, W, 50);
                // Colours written out here have not passed through SetTheHour, so the hour's shade
                // must be mixed in by hand or the quay would stay daylit at night.
                Set(cr, Mix({0.5, 0.36, 0.22}, b.Shade, b.ShadeShare));
                cairo_fill(cr);
                for (int x = 0; x < W; x += 64) {
                    cairo_move_to(cr, x, H - 50);
                    cairo_line_to(cr, x, H);
                }
                pen.Stroke({0.32, 0.22, 0.13}, 2);
            } else {
                // A beach or a pond's bank in front of the water.
                cairo_pattern_t* g = cairo_pattern_create_linear(0, b.Horizon, 0, H);
                cairo_pattern_add_color_stop_rgb(g, 0, b.GroundFar.R, b.GroundFar.G, b.GroundFar.B);
                // The shared ground gradient would end in b.Ground, which is the colour of the
                // beach or bank here, so the water darkens its own far colour instead.
                const Rgb deep = Dark(b.GroundFar, 0.3);
                cairo_pattern_add_color_stop_rgb(g, 1, deep.R, deep.G, deep.B);
                cairo_rectangle(cr, 0, b.Horizon, W, H - b.Horizon);
                cairo_set_source(cr, g);
                cairo_fill(cr);
                cairo_pattern_destroy(g);
                const double shore = ShoreOf(b);
                waves(b.Horizon, shore, 50);
                // Painted after the waves, the shore hides the water below it. StageOf takes the
                // same ShoreOf value for its water's end and its ground, so change the two
                // together.
                band(shore, b.Ground);
                if (s.Kind == Theme::Pond) {
                    band(H - 60, Dark(b.Ground, 0.2));
                    grass(50);
                } else {
                    for (int i = 0; i < 60; ++i) pen.Circle(r.Uniform(0, W), r.Uniform(shore + 10, H), 1.6);
                    Set(cr, Dark(b.Ground, 0.2));
                    cairo_fill(cr);
                }
            }
            break;
        }
        case Painter::Room: {
            const Rgb line = Dark(b.SkyBottom, 0.12);
            switch (s.Kind) {
                case Theme::Library:
                    // Bookshelves along the wall.
                    for (int row = 0; 20 + 95 * row < b.Horizon - 40; ++row) {
                        const double y = 20 + 95 * row;
                        for (double x = 0; x < W;) {
                            const double w = r.Uniform(10, 22);
                            const double h = r.Uniform(55, 80);
                            cairo_rectangle(cr, x, y + 80 - h, w - 2, h);
                            Set(cr, FromHsl({r.Uniform(0, 360), 0.35, r.Uniform(0.3, 0.5)}), 0.55);
                            cairo_fill(cr);
                            x += w;
                        }
                        cairo_rectangle(cr, 0, y + 80, W, 8);
                        Set(cr, Dark(b.Far, 0.2));
                        cairo_fill(cr);
                    }
                    break;
                case Theme::ToyRoom:
                    for (int x = 0; x < W; x += 64) cairo_rectangle(cr, x, 0, 28, b.Horizon);
                    Set(cr, Light(b.SkyTop, 0.3));
                    cairo_fill(cr);
                    for (int i = 0; i < 30; ++i) pen.StarPath(r.Uniform(0, W), r.Uniform(0, b.Horizon), 10, 4, 5, 0);
                    Set(cr, b.Far, 0.35);
                    cairo_fill(cr);
                    break;
                case Theme::Workshop:
                    for (int y = 12; y < b.Horizon; y += 28) {
                        for (int x = 12; x < W; x += 28) pen.Circle(x, y, 3);
                    }
                    Set(cr, Dark(b.SkyTop, 0.35));
                    cairo_fill(cr);
                    break;
                default:
                    // The horizontal lines run on below the horizon, where the floor painted later
                    // hides them.
                    for (int y = 0; y < H; y += 48) {
                        cairo_move_to(cr, 0, y);
                        cairo_line_to(cr, W, y);
                    }
                    for (int x = 0; x < W; x += 48) {
                        cairo_move_to(cr, x, 0);
                        cairo_line_to(cr, x, b.Horizon);
                    }
                    pen.Stroke(line, 1.5);
                    break;
            }
            if (s.Kind != Theme::Library) {
                // The window is centred on SunX, which LegacyScene keeps at least 150 pixels from
                // either side, so the 240 pixel opening stays 30 pixels or more inside the
                // picture.
                const double wx = b.SunX - 120;
                cairo_rectangle(cr, wx, 40, 240, 150);
                // The view follows the variant's parity, not TimeOfDay, which SetTheHour holds at
                // 0 for families that are not outdoors.
                Set(cr, b.Variant % 2 == 0 ? Rgb{0.55, 0.78, 0.95} : Rgb{0.15, 0.2, 0.38});
                // The path must survive the fill, because the frame is stroked along the same
                // rectangle.
                cairo_fill_preserve(cr);
                Set(cr, kWhite);
                cairo_set_line_width(cr, 10);
                cairo_stroke(cr);
                cairo_move_to(cr, wx + 120, 40);
                cairo_line_to(cr, wx + 120, 190);
                pen.Stroke(kWhite, 8);
            }
            // Boards come after the window, so they pass in front of it. StageOf offers them from
            // 40 to 40 pixels short of the far side, which is 20 pixels inside the painted ends.
            for (double y : ShelvesOf(b)) {
                cairo_rectangle(cr, 20, y, W - 40, 14);
                Set(cr, b.Far);
                cairo_fill(cr);
                cairo_rectangle(cr, 20, y + 14, W - 40, 4);
                Set(cr, Dark(b.Far, 0.4));
                cairo_fill(cr);
            }
            ground(b.Horizon);
            if (s.Kind == Theme::Bakery) {
                for (int y = static_cast<int>(b.Horizon); y < H; y += 40) {
                    // Each row raises y / 40 by one, so its parity alternates whatever the horizon
                    // is, and odd rows start one tile further right. With a horizon of 410, the
                    // rows at 410 and 450 give 10 and 11, so they start at 0 and 40.
                    for (int x = (y / 40) % 2 * 40; x < W; x += 80) cairo_rectangle(cr, x, y, 40, 40);
                }
                Set(cr, kWhite, 0.3);
                cairo_fill(cr);
            }
            cairo_rectangle(cr, 0, b.Horizon, W, 12);
            Set(cr, Light(b.GroundFar, 0.25));
            cairo_fill(cr);
            break;
        }
        case Painter::Underwater: {
            // Each shaft of light widens from 60 pixels at the top to 120 at the horizon and leans
            // right. One faint fill for all five keeps overlaps from building up.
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
            // The rippled line runs along the sand's straight upper edge and softens it, so both
            // use the horizon plus 10.
            cairo_move_to(cr, 0, b.Horizon + 10);
            for (int i = 0; i <= 32; ++i) cairo_line_to(cr, W * i / 32.0, b.Horizon + 10 + 6 * std::sin(i * 1.3));
            pen.Stroke(Light(b.GroundFar, 0.3), 3);
            for (int i = 0; i < 40; ++i) pen.Circle(r.Uniform(0, W), r.Uniform(20, b.Horizon), r.Uniform(2, 6));
            Set(cr, kWhite, 0.35);
            cairo_fill(cr);
            break;
        }
        case Painter::Night: {
            stars(160, b.Horizon);
            hills(b.Horizon - 30, 35, b.Far, 3);
            ground(b.Horizon);
            break;
        }
        case Painter::Snow: {
            sunOrMoon(100);
            hills(b.Horizon - 50, 45, b.Far, 2 + b.Variant % 3);
            if (s.Kind == Theme::Arctic) {
                // Open water with floes before the far ice.
                cairo_rectangle(cr, 0, b.Horizon - 10, W, 40);
                Set(cr, Mix({0.15, 0.35, 0.55}, b.Shade, b.ShadeShare));
                cairo_fill(cr);
            }
            ground(b.Horizon + (s.Kind == Theme::Arctic ? 30 : 0));
            for (int i = 0; i < 140; ++i) pen.Circle(r.Uniform(0, W), r.Uniform(0, H), r.Uniform(1.2, 3));
            Set(cr, kWhite, 0.8);
            cairo_fill(cr);
            break;
        }
        case Painter::Dunes: {
            sunOrMoon(100);
            // Each of the three ridges lies 30 pixels lower, is flatter (30, 24, then 18 pixels)
            // and is closer to the ground's colour than the one behind it.
            for (int k = 0; k < 3; ++k) {
                const double y = b.Horizon - 30 + k * 30;
                hills(y, 30 - 6 * k, Mix(b.Far, b.GroundFar, k / 3.0), 2 + k);
            }
            ground(b.Horizon + 40);
            for (int i = 0; i < 14; ++i) {
                const double y = b.Horizon + 60 + i * 26;
                cairo_move_to(cr, 0, y);
                // Adding i to the angle shifts each ripple against the one above, so the lines
                // don't run in parallel.
                for (int j = 0; j <= 16; ++j) cairo_line_to(cr, W * j / 16.0, y + 6 * std::sin(j * 0.9 + i));
            }
            pen.Stroke(Dark(b.Ground, 0.12), 2);
            break;
        }
        case Painter::Mountains: {
            sunOrMoon(90);
            for (double x = -60 + 30 * b.Variant; x < W + 60;) {
                const double w = r.Uniform(160, 300);
                const double h = r.Uniform(140, 260);
                const double peak = x + w / 2;
                pen.Poly({{x, b.Horizon}, {peak, b.Horizon - h}, {x + w, b.Horizon}});
                Set(cr, Mix(b.Far, b.SkyBottom, r.Uniform(0, 0.35)));
                cairo_fill(cr);
                // The cap's lower corners lie exactly on the slopes: 24 percent of the way down,
                // half the mountain's width has grown to 0.24 * w / 2, or 0.12 * w. For a width
                // and height of 200, they are 48 below the peak and 24 to each side.
                pen.Poly({{peak - w * 0.12, b.Horizon - h * 0.76},
                          {peak, b.Horizon - h},
                          {peak + w * 0.12, b.Horizon - h * 0.76}});
                Set(cr, Mix(kWhite, b.Shade, b.ShadeShare));
                cairo_fill(cr);
                // Stepping by less than the width makes neighbouring mountains overlap, so there
                // is no gap of sky at their feet.
                x += w * r.Uniform(0.55, 0.85);
            }
            if (s.Kind == Theme::Castle) {
                // The castle's wall along the hill.
                const double top = b.Horizon - 70;
                cairo_rectangle(cr, 0, top, W, 72);
                for (int x = 0; x < W; x += 48) cairo_rectangle(cr, x, top - 22, 26, 22);
                Set(cr, Mix({0.55, 0.52, 0.5}, b.Shade, b.ShadeShare * 1.5));
                cairo_fill(cr);
            }
            // This low ridge comes after the mountains and the castle's wall to hide their
            // straight lower edges.
            hills(b.Horizon, 14, Mix(b.Far, b.GroundFar, 0.6), 5);
            ground(b.Horizon + 8);
            grass(60);
            break;
        }
        case Painter::Treeline: {
            sunOrMoon(110);
            // The back row is paler and 120 to 240 pixels high, the front row 80 to 200, so the
            // back crowns show above the front ones.
            for (int k = 0; k < 2; ++k) {
                const Rgb c = k == 0 ? Mix(b.Far, b.SkyBottom, 0.35) : b.Far;
                for (double x = -40 + k * 25; x < W + 40;) {
                    const double h = r.Uniform(120, 240) - k * 40;
                    const double w = r.Uniform(50, 90);
                    if (s.Kind == Theme::Jungle) {
                        pen.Circle(x, b.Horizon - h * 0.7, w * 0.9);
                        cairo_rectangle(cr, x - 8, b.Horizon - h * 0.7, 16, h * 0.7 + 4);
                    } else {
                        pen.Poly({{x - w / 2, b.Horizon + 4}, {x, b.Horizon - h}, {x + w / 2, b.Horizon + 4}});
                    }
                    Set(cr, c);
                    cairo_fill(cr);
                    x += w * r.Uniform(0.5, 0.9);
                }
            }
            ground(b.Horizon);
            grass(80);
            break;
        }
        case Painter::Space: {
            stars(220, b.Horizon);
            pen.Circle(b.SunX, 140, 90 + 20 * b.Variant);
            pen.Fill(FromHsl({b.Variant * 70.0 + 20, 0.45, 0.5}), 0.8);
            // The station's window frame and floor panels.
            for (int x = 0; x < W; x += 256) cairo_rectangle(cr, x - 10, 0, 20, b.Horizon);
            Set(cr, b.Far);
            cairo_fill(cr);
            ground(b.Horizon);
            for (int x = 0; x < W; x += 96) {
                cairo_move_to(cr, x, b.Horizon);
                // Lines lean outward in proportion to their distance from the middle, as floor
                // seams do in perspective. A line at W / 2 falls straight, while the one at 0 ends
                // 0.2 * W beyond the left edge.
                cairo_line_to(cr, x + (x - W / 2.0) * 0.4, H);
            }
            double seam = b.Horizon + 30;  // the seams come further apart toward the front
            for (int i = 0; i < 16 && seam < H; ++i) {
                cairo_move_to(cr, 0, seam);
                cairo_line_to(cr, W, seam);
                // Distances below the horizon grow 30, 65, 117.5, 196.25 and so on. The loop ends
                // at the bottom edge or after 16 seams.
                seam += (seam - b.Horizon) * 0.5 + 20;
            }
            pen.Stroke(Dark(b.GroundFar, 0.3), 2);
            cairo_rectangle(cr, 0, b.Horizon - 6, W, 10);
            Set(cr, Light(b.Far, 0.3));
            cairo_fill(cr);
            break;
        }
    }
}

// The shades of the hours: a dusk of warm purple, a night of deep blue.
constexpr Rgb kDusk{0.42, 0.24, 0.34};
constexpr Rgb kNight{0.06, 0.08, 0.2};

// Tints the palette already in b in place, so it must run once, after the colours are drawn; a
// second call would mix the shade in again. Indoor families get hour 0 whatever was asked for.
void SetTheHour(const FamilyInfo& family, int hour, Backdrop& b) {
    b.TimeOfDay = family.Outdoors ? hour : 0;
    if (!family.Outdoors || family.Kind == Theme::NightSky) return;  // the night sky's palette is the night's already
    if (b.TimeOfDay == 1) {
        b.SkyTop = Mix(b.SkyTop, {0.3, 0.22, 0.48}, 0.6);
        b.SkyBottom = Mix(b.SkyBottom, {1.0, 0.58, 0.32}, 0.6);
        b.Shade = kDusk;
        b.ShadeShare = 0.15;
    } else if (b.TimeOfDay == 2) {
        b.SkyTop = Mix(b.SkyTop, {0.03, 0.04, 0.12}, 0.85);
        b.SkyBottom = Mix(b.SkyBottom, {0.12, 0.14, 0.32}, 0.8);
        b.Shade = kNight;
        b.ShadeShare = 0.3;
    }
    // The sky has its own hour colours above, so just the land takes the shade here, at one and a
    // half times the share: 0.225 at dusk and 0.45 by night. The castle's wall in PaintLegacy uses
    // the same factor to match.
    for (Rgb* c : {&b.Far, &b.GroundFar, &b.Ground}) *c = Mix(*c, b.Shade, b.ShadeShare * 1.5);
}

// Rebuilds the whole scene from the choice's seed, family and hour. PaintBackdrop and StageOf each
// call it and rely on equal results, so it must depend on nothing but the choice.
Scene LegacyScene(const BackdropChoice& choice) {
    Scene s;
    s.Kind = choice.Family;
    Backdrop& b = s.Back;
    Rng r(choice.Seed);
    // The painter gets a stream of its own, so the number of details it draws can't disturb the
    // sun, variant or colours. Reordering the draws below would change the backdrops of existing
    // seeds.
    b.Seed = r.Next();
    b.SunX = r.Uniform(150, kPictureWidth - 150);
    b.Variant = r.Int(0, 4);
    DrawBackdropColours(s.Kind, r.Uniform(-25, 25), r, b);
    SetTheHour(FamilyOf(s.Kind), choice.Hour, b);
    return s;
}

}  // namespace

// Grows linearly from FarScale at GroundTop to 1 at the bottom edge, and holds those values
// outside that range. With a FarScale of 0.55, a point halfway down the ground gets 0.775. The
// lower limit of 1 on the divisor guards against a GroundTop at or beyond the bottom edge.
double Stage::ScaleAt(double y) const {
    const double t = std::clamp((y - GroundTop) / std::max(1.0, kPictureHeight - GroundTop), 0.0, 1.0);
    return FarScale + (1 - FarScale) * t;
}

int LayoutCount(Theme /*family*/) { return 1; }

// The same level and family give the same choice on each call. The family isn't mixed into the
// seed, so a level keeps its seed when its family changes.
BackdropChoice ChooseBackdrop(int level, Theme family) {
    // Unsigned arithmetic lets the product wrap without undefined behaviour, and as the multiplier
    // is odd, different levels still get different seeds. Level 0 leaves the first constant alone.
    Rng r(0xB4C6D20A00000000ULL ^ (static_cast<uint64_t>(level) * 0x9E3779B97F4A7C15ULL));
    BackdropChoice c;
    c.Family = family;
    c.Seed = r.Next();
    const FamilyInfo& info = FamilyOf(family);
    const double roll = r.Uniform(0, 1);
    if (family == Theme::NightSky) {
        c.Hour = 2;
    } else if (family == Theme::ForestDusk) {
        c.Hour = 1;
    } else if (info.Outdoors) {
        // Splits the roll into 60 percent day, 25 percent dusk and 15 percent night; a roll of
        // 0.7, for example, gives dusk. Indoor families skip this and keep the hour BackdropChoice
        // starts with.
        c.Hour = roll < 0.6 ? 0 : roll < 0.85 ? 1 : 2;
    }
    return c;
}

// Describes the scene without drawing it, by repeating the painter's offsets from the horizon and
// the shore. Moving something in PaintLegacy that objects rest on means changing its case here
// too. The values set first are defaults that the cases below override.
Stage StageOf(const BackdropChoice& choice) {
    const Scene s = LegacyScene(choice);
    const Backdrop& b = s.Back;
    const FamilyInfo& family = FamilyOf(s.Kind);
    Stage st;
    st.Horizon = b.Horizon;
    st.GroundTop = b.Horizon + 24;
    st.FarScale = 0.55;
    st.Light = b.Shade;
    st.LightShare = b.ShadeShare;
    switch (family.Back) {
        case Painter::Room:
            st.GroundTop = b.Horizon + 50;
            st.FarScale = 0.75;
            for (const double y : ShelvesOf(b)) st.Surfaces.push_back({y, 40, kPictureWidth - 40.0, 0.72});
            break;
        case Painter::Sea:
            st.Sky = Band{30, b.Horizon - 20};
            if (s.Kind == Theme::Harbour) {
                // The sea down to the quay along the bottom edge.
                st.Water = Band{b.Horizon + 8, kPictureHeight - 60.0};
                st.GroundTop = kPictureHeight - 46.0;
                // The quay leaves just 46 pixels of ground, too little depth for a visible change
                // of size, so the far scale is almost 1.
                st.FarScale = 0.95;
                // Leaves before the shore values below, which would replace the quay's with those
                // of a beach.
                break;
            }
            // The painted shoreline waves up to 10 pixels either way, so the water band runs to
            // its lowest point and the ground starts 20 pixels further down.
            st.Water = Band{b.Horizon + 8, ShoreOf(b) + 10};
            st.GroundTop = ShoreOf(b) + 30;
            break;
        case Painter::Underwater:
            st.Water = Band{40, b.Horizon + 20};
            // The sand is painted from 10 pixels below the horizon, so objects start 20 pixels
            // inside it. The water band overlaps its upper edge.
            st.GroundTop = b.Horizon + 30;
            st.ShadowAlpha = 0;
            break;
        case Painter::Space:
            st.Sky = Band{30, b.Horizon - 20};
            st.FarScale = 0.7;
            break;
        default:
            st.Sky = Band{30, b.Horizon - 20};
            if (s.Kind == Theme::Arctic) {
                // The ground starts further down than the default 24 pixels, because this family
                // has a strip of water in front of the horizon.
                st.GroundTop = b.Horizon + 50;
                st.Water = Band{b.Horizon + 4, b.Horizon + 46};
            }
            break;
    }
    return st;
}

// Builds the scene twice, once to paint and once inside StageOf, so the returned stage equals what
// StageOf alone gives for this choice. Callers can therefore plan objects first and paint later.
Stage PaintBackdrop(cairo_t* cr, const BackdropChoice& choice) {
    PaintLegacy(cr, LegacyScene(choice));
    return StageOf(choice);
}

}  // namespace tandrel::levels
