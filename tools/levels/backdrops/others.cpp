// The layouts of the families beyond towns and rooms: the reef under water, the night sky, the
// space station and the arctic.
#include <algorithm>
#include <cmath>

#include "backdrops/layouts.h"
#include "shapes/paths.h"

namespace tandrel::levels::backdrops {
namespace {

// Paints one picture for each row of the tables near the end and hands those tables out through
// OtherFamilies. A layout function gets a Canvas, reads the horizon from c.S and the look from
// c.L, and paints from back to front, so that a later call covers what an earlier one drew. Shapes
// are cairo paths, which a following Fill, FillV or Stroke paints and clears. Random places and
// tints come from the generator c.R, so adding, removing or moving a draw changes what is drawn
// after it in the same picture. The rows hold pixel positions that must agree with what their
// function paints.
constexpr Rgb kSnow{0.93, 0.95, 0.99};
constexpr Rgb kIce{0.75, 0.88, 0.96};
constexpr Rgb kSeabed{0.96, 0.84, 0.56};
constexpr Rgb kHull{0.24, 0.26, 0.3};
constexpr Rgb kPanel{0.72, 0.75, 0.8};

// --- reef ---

// Under water the "sky" is the water itself: bright under the surface, deep blue below, and
// everything far fades into that blue.
void Sea(Canvas& c, double floor) {
    // Read before the flags are cleared below. After that, a dusk or night choice lives on only as
    // darker water, fainter rays and a stronger shade.
    const bool dim = c.L.Dusk || c.L.Night;
    c.L.SkyTop = dim ? Rgb{0.12, 0.42, 0.55} : Rgb{0.35, 0.8, 0.88};
    c.L.SkyBottom = dim ? Rgb{0.03, 0.16, 0.3} : Rgb{0.06, 0.32, 0.52};
    // Each level's water its own: clearer and greener near a shore, deeper and bluer farther out.
    const double clear = c.R.Uniform(-1, 1);
    // The sign of the draw picks the direction and its size the strength: 0.5 moves the surface
    // colour by 0.175 and the depth colour by 0.15 toward green, and -0.5 moves them as far toward
    // dark blue.
    const Rgb toward = clear >= 0 ? Rgb{0.45, 0.85, 0.7} : Rgb{0.02, 0.12, 0.35};
    c.L.SkyTop = Mix(c.L.SkyTop, toward, 0.35 * std::fabs(clear));
    c.L.SkyBottom = Mix(c.L.SkyBottom, toward, 0.3 * std::fabs(clear));
    // Has to follow the two mixes above, as it is made from their results. Tone fades distant
    // things into it: at distance 0.9 the share is 0.9 * 0.85 = 0.765.
    c.L.Haze = Mix(c.L.SkyTop, c.L.SkyBottom, 0.6);
    c.L.HazeShare = 0.85;
    c.L.Shade = {0.05, 0.25, 0.4};
    c.L.ShadeShare = dim ? 0.35 : 0.15;
    // With hour and weather cleared, the shared stages called later take their plain day branches;
    // the hour is already in the colours above. This is why a reef layout calls Sea before it
    // paints anything else.
    c.L.Night = false;
    c.L.Dusk = false;
    c.L.Weather = 0;
    c.L.SunY = -100;
    // Runs four pixels past the floor, so that no gap shows where the ground's top edge meets the
    // water.
    cairo_rectangle(c.cr, 0, 0, kW, floor + 4);
    c.FillV(0, c.L.SkyTop, floor, c.L.SkyBottom);
    // Rays of light from the surface, and its ripples.
    for (int i = 0; i < 6; ++i) {
        const double x = c.R.Uniform(-100, kW);
        const double w = c.R.Uniform(30, 80);
        // The six beams form one path and are filled together, so the light does not double where
        // two of them cross. Each leans to the right and widens: with w = 50 it is 50 wide at the
        // surface and 140 at the floor.
        cairo_move_to(c.cr, x, 0);
        cairo_line_to(c.cr, x + w, 0);
        cairo_line_to(c.cr, x + w * 3 + 180, floor);
        cairo_line_to(c.cr, x + w + 140, floor);
        cairo_close_path(c.cr);
    }
    c.Fill(kWhite, dim ? 0.04 : 0.08);
    for (int i = 0; i < 40; ++i) {
        const double x = c.R.Uniform(0, kW);
        const double y = c.R.Uniform(4, 40);
        cairo_move_to(c.cr, x, y);
        cairo_curve_to(c.cr, x + 10, y - 4, x + 20, y + 4, x + 34, y);
    }
    c.Stroke(kWhite, 1.5, 0.25);
}

void Bubbles(Canvas& c, double floor) {
    for (int i = 0; i < 30; ++i) {
        const double x = c.R.Uniform(0, kW);
        // The range holds only for a floor below y 100; the reef layouts pass 360 to 380.
        const double y = c.R.Uniform(60, floor - 40);
        CirclePath(c.cr, x, y, c.R.Uniform(2, 6));
    }
    c.Stroke(kWhite, 1.2, 0.45);
}

// The level's sand: pale in the shallows, darker with weed and silt deeper down, so that no two
// levels of a layout share one floor.
Rgb Seabed(Canvas& c) {
    // One draw serves both directions: 0.5 lightens the sand by 0.175, -0.5 mixes in 0.275 of the
    // darker silt. Callers keep the result in a variable, since a second call would give the far
    // and the near ground different sands. The colour is left untoned because Ground tones it.
    const double u = c.R.Uniform(-1, 1);
    return u >= 0 ? Light(kSeabed, 0.35 * u) : Mix(kSeabed, {0.45, 0.42, 0.32}, 0.55 * -u);
}

// Five branches fan out from one root, the middle one tallest. With h = 100 its tip is 90 above
// the base, the outermost tips are 80 above it and 44 to the side, and the line is 7 wide.
void Coral(Canvas& c, double x, double base, double h, double hue, double d) {
    for (int k = -2; k <= 2; ++k) {
        cairo_move_to(c.cr, x, base);
        cairo_curve_to(c.cr, x + k * h * 0.1, base - h * 0.4, x + k * h * 0.25, base - h * 0.6, x + k * h * 0.22,
                       base - h * (0.8 + 0.05 * (2 - std::abs(k))));
    }
    c.Stroke(c.Tone(FromHsl({hue, 0.55, 0.6}), d), h * 0.07);
}

// Eight straight pieces sway by up to 14 pixels around x. The phase comes from x itself, so
// neighbouring stems bend differently without taking a number from c.R.
void Kelp(Canvas& c, double x, double base, double h, double d) {
    cairo_move_to(c.cr, x, base);
    for (int k = 1; k <= 8; ++k) cairo_line_to(c.cr, x + 14 * std::sin(k * 0.9 + x), base - h * k / 8);
    c.Stroke(c.Tone({0.35, 0.5, 0.2}, d), 7);
}

// Half-ellipses with their flat side near y. With size 40 a rock is 24 to 48 high, and its
// half-width is 1.2 to 1.8 times that height.
void Rocks(Canvas& c, double y, double x0, double x1, double size, double d, int count) {
    for (int i = 0; i < count; ++i) {
        const double x = c.R.Uniform(x0, x1);
        const double r = size * c.R.Uniform(0.6, 1.2);
        cairo_save(c.cr);
        cairo_translate(c.cr, x, y + c.R.Uniform(-4, 4));
        cairo_scale(c.cr, r * c.R.Uniform(1.2, 1.8), r);
        // Without a new subpath, cairo would join this arc to the end of the previous rock with a
        // straight line.
        cairo_new_sub_path(c.cr);
        cairo_arc(c.cr, 0, 0, 1, kShapePi, 2 * kShapePi);
        // Restoring drops the scaling but keeps the path, as cairo stores points already
        // transformed. The gradient below can therefore be given in picture coordinates.
        cairo_restore(c.cr);
    }
    // Starts at the height of the largest possible rock, so the same light-to-dark run covers
    // rocks of different sizes.
    c.FillV(y - size * 1.2, c.Tone({0.55, 0.5, 0.48}, d), y, c.Tone({0.36, 0.34, 0.34}, d));
}

void ReefGarden(Canvas& c) {
    const double hz = c.S.Horizon;
    Sea(c, hz);
    Ridge(c, {.BaseY = hz - 10, .Amp = 70, .Rough = 0.8, .Waves = 3, .Colour = {0.5, 0.45, 0.5}, .Distance = 0.9});
    Rocks(c, hz + 6, 0, kW, 40, 0.7, 9);
    // Rooted eight pixels below the horizon and painted before the ground, so the sand covers the
    // feet. Hues from -30 to 50 reach FromHsl as they are, without being wrapped into 0 to 360.
    for (int k = 0; k < 14; ++k) Coral(c, c.R.Uniform(0, kW), hz + 8, c.R.Uniform(60, 130), c.R.Uniform(-30, 50), 0.6);
    const Rgb sand = Seabed(c);
    Ground(c, hz, sand, Dark(sand, 0.05), Texture::Seabed);
    Bubbles(c, hz);
}

// The hull is painted before the sand and reaches below the horizon on its left, so the ground
// buries its lower edge. The coral and the kelp come after the ground and stand on top of it.
void ReefWreck(Canvas& c) {
    const double hz = c.S.Horizon;
    Sea(c, hz);
    Ridge(c, {.BaseY = hz, .Amp = 40, .Rough = 0.5, .Waves = 2, .Colour = {0.45, 0.45, 0.5}, .Distance = 0.9});
    // The hull lying on its side, its mast across the water.
    cairo_move_to(c.cr, 20, hz + 14);
    cairo_curve_to(c.cr, 20, hz - 190, 300, hz - 240, 640, hz - 220);
    cairo_line_to(c.cr, 730, hz - 90);
    cairo_curve_to(c.cr, 680, hz + 4, 420, hz + 20, 20, hz + 14);
    cairo_close_path(c.cr);
    c.FillV(hz - 240, c.Tone({0.46, 0.34, 0.24}, 0.5), hz, c.Tone({0.3, 0.24, 0.2}, 0.5));
    for (int k = 0; k < 8; ++k) {
        cairo_move_to(c.cr, 60 + k * 80, hz - 150 - k * 6);
        cairo_line_to(c.cr, 60 + k * 80, hz);
    }
    c.Stroke(c.Tone({0.22, 0.17, 0.14}, 0.5), 2);
    for (int k = 0; k < 4; ++k) CirclePath(c.cr, 200 + k * 110, hz - 110 - k * 8, 13);
    c.Fill(c.Tone({0.1, 0.12, 0.15}, 0.5));
    // The mast gets distance 0.6 against the hull's 0.5, so it sinks a little further into the
    // haze.
    cairo_move_to(c.cr, 520, hz - 200);
    cairo_line_to(c.cr, 900, hz - 330);
    c.Stroke(c.Tone({0.35, 0.28, 0.2}, 0.6), 10);
    const Rgb sand = Seabed(c);
    Ground(c, hz, sand, Dark(sand, 0.05), Texture::Seabed);
    Coral(c, 780, hz + 6, 90, 10, 0.5);
    Kelp(c, 940, hz + 6, 200, 0.5);
    Bubbles(c, hz);
}

void ReefKelp(Canvas& c) {
    const double hz = c.S.Horizon;
    Sea(c, hz);
    // Distance 0.8 puts these stems behind the arch; the seven painted after it use 0.45. The near
    // ones also keep to x 480 or less, left of the arch, which starts at 560.
    for (int k = 0; k < 18; ++k) Kelp(c, c.R.Uniform(0, kW), hz + 4, c.R.Uniform(180, 330), 0.8);
    // A rock arch on the right.
    cairo_move_to(c.cr, 560, hz + 10);
    cairo_curve_to(c.cr, 540, hz - 300, 1000, hz - 330, 1040, hz - 290);
    cairo_line_to(c.cr, 1040, hz + 10);
    cairo_line_to(c.cr, 950, hz + 10);
    // The second curve runs back along the inside, which leaves the opening as part of one
    // outline. At its foot the left leg spans 560 to 680 and the right one 950 to 1040.
    cairo_curve_to(c.cr, 950, hz - 170, 700, hz - 180, 680, hz + 10);
    cairo_close_path(c.cr);
    c.FillV(hz - 330, c.Tone({0.52, 0.48, 0.46}, 0.4), hz, c.Tone({0.34, 0.32, 0.34}, 0.4));
    for (int k = 0; k < 7; ++k) Kelp(c, c.R.Uniform(0, 480), hz + 10, c.R.Uniform(240, 340), 0.45);
    const Rgb sand = Seabed(c);
    // The far edge is mixed toward a pale grey-green while the near edge stays sand, which makes
    // the floor seem to fade into the water.
    Ground(c, hz, Mix(sand, {0.6, 0.65, 0.6}, 0.4), Dark(sand, 0.1), Texture::Seabed);
    Rocks(c, hz + 30, 0, 300, 30, 0.35, 4);
    Bubbles(c, hz);
}

// --- night sky ---

void MilkyWay(Canvas& c, double bottom) {
    cairo_save(c.cr);
    cairo_translate(c.cr, kW / 2, bottom * 0.45);
    cairo_rotate(c.cr, -0.45);
    // The glow is round in its own coordinates; this squeezes its radius of 700 to 112 across the
    // band. The part that falls below the horizon is covered by the ridge and the ground in
    // NightHill.
    cairo_scale(c.cr, 1, 0.16);
    Glow(c, 0, 0, 700, {0.75, 0.72, 0.95}, 0.25);
    cairo_restore(c.cr);
    for (int i = 0; i < 500; ++i) {
        const double u = c.R.Uniform(-1, 1) * 650;
        // The sum of two draws gathers the stars near the axis and thins them toward 90 pixels on
        // either side.
        const double v = (c.R.Uniform(-1, 1) + c.R.Uniform(-1, 1)) * 45;
        // The rotation is worked out by hand here, so the stars stay upright squares and y can be
        // compared with the horizon. For u = 650 and v = 0 the star lands about 585 to the right
        // of the centre and 283 above it.
        const double x = kW / 2 + u * std::cos(-0.45) - v * std::sin(-0.45);
        const double y = bottom * 0.45 + u * std::sin(-0.45) + v * std::cos(-0.45);
        if (y < bottom) cairo_rectangle(c.cr, x, y, 1.3, 1.3);
    }
    c.Fill({1, 1, 0.95}, 0.7);
}

void NightHill(Canvas& c) {
    const double hz = c.S.Horizon;
    Sky(c, hz);
    MilkyWay(c, hz);
    Ridge(c, {.BaseY = hz, .Amp = 60, .Rough = 0.2, .Waves = 2, .Colour = {0.25, 0.3, 0.4}, .Distance = 0.6});
    Ground(c, hz, {0.3, 0.45, 0.34}, {0.26, 0.4, 0.3}, Texture::Grass);
    Tree(c, TreeKind::Round, 820, hz + 40, 230, 0.3);
}

void NightLake(Canvas& c) {
    const double hz = c.S.Horizon;
    Sky(c, hz);
    Ridge(c, {.BaseY = hz - 10, .Amp = 90, .Rough = 0.6, .Waves = 2, .Colour = {0.25, 0.3, 0.42}, .Distance = 0.7});
    Trees(c, {.Kind = TreeKind::Pine, .BaseY = hz + 2, .Height = 70, .Gap = 0.3, .Distance = 0.5});
    Water(c, hz, hz + 150, {0.08, 0.12, 0.25});
    // Sparkles on the water, kept inside its band, which is 150 high. They are drawn before the
    // bank, which starts where the water ends.
    for (int i = 0; i < 60; ++i) cairo_rectangle(c.cr, c.R.Uniform(0, kW), c.R.Uniform(hz + 4, hz + 140), 1.5, 1);
    c.Fill({1, 1, 0.9}, 0.5);
    Ground(c, hz + 150, {0.28, 0.42, 0.32}, {0.24, 0.38, 0.28}, Texture::Grass);
}

void NightObservatory(Canvas& c) {
    const double hz = c.S.Horizon;
    Sky(c, hz);
    Ridge(c, {.BaseY = hz - 20,
              .Amp = 120,
              .Rough = 0.9,
              .Waves = 2,
              .Colour = {0.3, 0.32, 0.42},
              .Distance = 0.8,
              .Snow = 0.7});
    Ridge(c, {.BaseY = hz + 10, .Amp = 70, .Rough = 0.1, .Waves = 1, .Colour = {0.22, 0.28, 0.3}, .Distance = 0.4});
    // With the horizon at 330 the base is 290: the walls stand from 230 to 290 and the dome, a
    // half circle as wide as the walls, tops out at 180. The slit and the door are offset from the
    // same two values.
    const double x = 760;
    const double base = hz - 40;
    cairo_rectangle(c.cr, x - 50, base - 60, 100, 60);
    c.Fill(c.Tone({0.85, 0.85, 0.85}, 0.35));
    cairo_new_sub_path(c.cr);
    cairo_arc(c.cr, x, base - 60, 50, kShapePi, 2 * kShapePi);
    c.Fill(c.Tone({0.8, 0.82, 0.86}, 0.35));
    cairo_rectangle(c.cr, x - 8, base - 110, 16, 50);
    // The slit and the lit door skip Tone, so neither haze nor the night's shade changes their
    // colours.
    c.Fill({0.05, 0.05, 0.1});
    cairo_rectangle(c.cr, x - 12, base - 30, 24, 30);
    c.Fill({1, 0.85, 0.5}, 0.9);
    Ground(c, hz + 10, {0.3, 0.44, 0.34}, {0.25, 0.38, 0.28}, Texture::Grass);
    // Tall pines close by on both sides, against the stars.
    Trees(
        c,
        {.Kind = TreeKind::Pine, .BaseY = hz + 90, .Height = 420, .Gap = 0.25, .X0 = -80, .X1 = 150, .Distance = 0.1});
    Trees(
        c,
        {.Kind = TreeKind::Pine, .BaseY = hz + 80, .Height = 380, .Gap = 0.25, .X0 = 900, .X1 = 1100, .Distance = 0.1});
}

// --- space station ---

void Space(Canvas& c, double x0, double y0, double x1, double y1, double planet) {
    cairo_save(c.cr);
    cairo_rectangle(c.cr, x0, y0, x1 - x0, y1 - y0);
    cairo_clip(c.cr);
    // Clipping used up the first rectangle, so the same one is laid down again for the fill.
    cairo_rectangle(c.cr, x0, y0, x1 - x0, y1 - y0);
    c.FillV(y0, {0.01, 0.02, 0.06}, y1, {0.05, 0.05, 0.14});
    for (int i = 0; i < 160; ++i) cairo_rectangle(c.cr, c.R.Uniform(x0, x1), c.R.Uniform(y0, y1), 1.4, 1.4);
    c.Fill({1, 1, 0.95}, 0.85);
    if (planet > 0) {
        const double px = x0 + (x1 - x0) * c.R.Uniform(0.25, 0.75);
        // The centre lies 0.3 of a radius above the lower edge and the clip cuts off the rest.
        // With radius 170 and the edge at 300 the centre is at 249, the top at 79, and nothing
        // shows below 300.
        const double py = y1 - planet * 0.3;
        cairo_pattern_t* g =
            cairo_pattern_create_radial(px - planet * 0.4, py - planet * 0.4, planet * 0.1, px, py, planet);
        const Rgb p = FromHsl({c.R.Uniform(0, 360), 0.45, 0.55});
        cairo_pattern_add_color_stop_rgb(g, 0, Light(p, 0.3).R, Light(p, 0.3).G, Light(p, 0.3).B);
        cairo_pattern_add_color_stop_rgb(g, 1, Dark(p, 0.75).R, Dark(p, 0.75).G, Dark(p, 0.75).B);
        CirclePath(c.cr, px, py, planet);
        cairo_set_source(c.cr, g);
        cairo_fill(c.cr);
        cairo_pattern_destroy(g);
    }
    // Also lifts the clip; cairo can only narrow a clip otherwise, and later shapes would be cut
    // to the window.
    cairo_restore(c.cr);
}

// Strip lights: cool by day, dimmed with a blue cast in the station's night.
void Strips(Canvas& c, double y, double x0, double x1) {
    cairo_rectangle(c.cr, x0, y, x1 - x0, 8);
    c.Fill(c.L.Night ? Rgb{0.5, 0.65, 1} : Rgb{0.9, 0.97, 1});
    Glow(c, (x0 + x1) / 2, y + 4, (x1 - x0) * 0.6, c.L.Night ? Rgb{0.4, 0.55, 1} : Rgb{0.85, 0.95, 1}, 0.18);
}

// The stage's consoles: metal benches with their lit panels, each level's lit its own way.
void Consoles(Canvas& c) {
    const double hue = c.R.Uniform(0, 360);
    for (const Surface& sf : c.S.Surfaces) {
        // Nearer consoles are taller: depth 0.66 gives 60 pixels, 0.86 about 93 and 0.96 would
        // give 110.
        const double h = 60 + 50 * (sf.Depth - 0.66) / 0.3;
        const Rgb front = Mix(Dark(kPanel, 0.15), FromHsl({hue, 0.35, 0.45}), c.R.Uniform(0.15, 0.5));
        Counter(c, sf.Y, sf.Y + h, sf.X0, sf.X1, Light(kPanel, 0.2), front, 0);
        const int lights = c.R.Int(3, 9);
        for (int k = 0; k < lights; ++k) {
            // Spreads the lights evenly between 24 pixels inside either end. On a console from 40
            // to 400, four lights are centred at 64, 168, 272 and 376. The count starts at 3, so
            // the divisor is not zero.
            const double x = sf.X0 + 24 + k * (sf.X1 - sf.X0 - 48) / (lights - 1);
            RoundRectPath(c.cr, x - 8, sf.Y + h * 0.45, x + 8, sf.Y + h * 0.45 + c.R.Uniform(6, h * 0.4), 3);
            c.Fill(c.Tone(FromHsl({hue + c.R.Uniform(-60, 60), 0.7, 0.6})), 0.9);
        }
    }
}

void SpaceCorridor(Canvas& c) {
    const double hz = c.S.Horizon;
    const double bx0 = 372;
    const double bx1 = 652;
    const double by0 = 160;
    // The wall fills the whole height because the corridor is then built over it: first the far
    // window, then the four slanting sides.
    Wall(c, kH, kPanel, Wallpaper::Metal);
    Space(c, bx0, by0, bx1, hz, 60);
    cairo_rectangle(c.cr, bx0, by0, bx1 - bx0, hz - by0);
    // Half of this line's width lies outside the window and is covered by the sides painted next,
    // which leaves a frame about five pixels wide.
    c.Stroke(c.Tone(Dark(kPanel, 0.4)), 10);
    // The walls, the ceiling and the floor closing in on the far end.
    const double quads[4][8] = {{0, 0, bx0, by0, bx0, hz, 0, kH + 300},
                                {kW, 0, bx1, by0, bx1, hz, kW, kH + 300},
                                {0, 0, kW, 0, bx1, by0, bx0, by0},
                                {0, kH, kW, kH, bx1, hz, bx0, hz}};
    // One shade for each row of quads, in the same order: left wall, right wall, ceiling, floor.
    // The floor comes last and covers the lower part of the walls, whose outer corners lie 300
    // pixels below the picture.
    const double shade[4] = {0.15, 0.22, 0.3, 0.05};
    for (size_t q = 0; q < 4; ++q) {
        cairo_move_to(c.cr, quads[q][0], quads[q][1]);
        for (size_t k = 1; k < 4; ++k) cairo_line_to(c.cr, quads[q][2 * k], quads[q][2 * k + 1]);
        cairo_close_path(c.cr);
        c.Fill(c.Tone(Dark(kPanel, shade[q])));
    }
    for (int k = 1; k < 6; ++k) {
        // Each step covers 0.3 of the way left to the far end: t is 0.3, 0.51, 0.657 and so on.
        // The ceiling lights crowd together with distance; the first is at y 160 * 0.3 + 4 = 52.
        const double t = 1 - std::pow(0.7, k);
        const double xl = bx0 * t;
        const double xr = kW - (kW - bx1) * t;
        cairo_move_to(c.cr, xl, by0 * t);
        cairo_line_to(c.cr, xl, kH + (hz - kH) * t + 300 * (1 - t));
        cairo_move_to(c.cr, xr, by0 * t);
        cairo_line_to(c.cr, xr, kH + (hz - kH) * t + 300 * (1 - t));
        cairo_move_to(c.cr, xl, kH + (hz - kH) * t);
        cairo_line_to(c.cr, xr, kH + (hz - kH) * t);
        Strips(c, by0 * t + 4, xl + 40 * (1 - t), xr - 40 * (1 - t));
    }
    c.Stroke(c.Tone(Dark(kPanel, 0.45)), 2);
    // The consoles along the walls the station's instruments stand on.
    Consoles(c);
}

void SpaceDeck(Canvas& c) {
    const double hz = c.S.Horizon;
    Wall(c, hz, kPanel, Wallpaper::Metal);
    Space(c, 60, 40, 964, 300, 170);
    RoundRectPath(c.cr, 60, 40, 964, 300, 30);
    c.Stroke(c.Tone(Dark(kPanel, 0.4)), 14);
    // The posts are 226 pixels apart and split the window from 60 to 964 into four equal panes.
    for (double x : {286.0, 512.0, 738.0}) {
        cairo_move_to(c.cr, x, 40);
        cairo_line_to(c.cr, x, 300);
    }
    c.Stroke(c.Tone(Dark(kPanel, 0.4)), 8);
    FloorPlane(c, hz, 512, {0.45, 0.48, 0.55}, Floor::Grid);
    // Reads the first surface directly, so the row for this layout must list at least one.
    const Surface& s = c.S.Surfaces[0];
    Counter(c, s.Y, hz + 6, s.X0, s.X1, {0.3, 0.32, 0.38}, {0.55, 0.58, 0.65}, 6);
    // Panels 90 wide at a pitch of 150. On the surface from 60 to 964 they start at 100 and the
    // sixth ends at 940, still on the desk.
    for (double x = s.X0 + 40; x < s.X1 - 40;) {
        cairo_rectangle(c.cr, x, s.Y + 30, 90, 26);
        x += 150;
    }
    c.Fill({0.3, 0.8, 0.9}, 0.8);
}

void SpaceHangar(Canvas& c) {
    const double hz = c.S.Horizon;
    Wall(c, hz, Dark(kPanel, 0.1), Wallpaper::Metal);
    Space(c, 220, 90, 804, hz - 10, 120);
    // The height is counted from y 90, so the frame ends at hz - 10 like the view above. Both
    // calls have to change together.
    cairo_rectangle(c.cr, 220, 90, 584, hz - 100);
    c.Stroke(c.Tone({0.85, 0.7, 0.2}), 12);
    // Girders across the roof.
    for (int k = 0; k < 5; ++k) {
        cairo_move_to(c.cr, k * 256.0, 0);
        cairo_line_to(c.cr, k * 256.0 + 128, 70);
        cairo_line_to(c.cr, k * 256.0 + 256, 0);
    }
    cairo_move_to(c.cr, 0, 70);
    cairo_line_to(c.cr, kW, 70);
    c.Stroke(c.Tone(Dark(kPanel, 0.5)), 6);
    FloorPlane(c, hz, 512, {0.42, 0.44, 0.48}, Floor::Grid);
    // Hazard stripes along the bay's edge.
    for (double x = 0; x < kW;) {
        // Each stripe is a parallelogram 20 wide that leans 10 to the left on its way down, with a
        // gap of 20 before the next.
        cairo_move_to(c.cr, x, hz + 4);
        cairo_line_to(c.cr, x + 20, hz + 4);
        cairo_line_to(c.cr, x + 10, hz + 20);
        cairo_line_to(c.cr, x - 10, hz + 20);
        cairo_close_path(c.cr);
        x += 40;
    }
    c.Fill(c.Tone({0.9, 0.75, 0.15}), 0.8);
    // The work consoles by the bay.
    Consoles(c);
}

// --- arctic ---

void Berg(Canvas& c, double x, double base, double w, double h, double d) {
    cairo_move_to(c.cr, x - w / 2, base);
    cairo_line_to(c.cr, x - w * 0.3, base - h * 0.7);
    cairo_line_to(c.cr, x - w * 0.05, base - h);
    cairo_line_to(c.cr, x + w * 0.25, base - h * 0.8);
    cairo_line_to(c.cr, x + w / 2, base);
    cairo_close_path(c.cr);
    c.Fill(c.Tone(kSnow, d));
    cairo_move_to(c.cr, x - w * 0.05, base - h);
    cairo_line_to(c.cr, x + w * 0.25, base - h * 0.8);
    cairo_line_to(c.cr, x + w / 2, base);
    cairo_line_to(c.cr, x + w * 0.05, base);
    cairo_close_path(c.cr);
    c.Fill(c.Tone({0.6, 0.75, 0.9}, d), 0.7);
}

void ArcticField(Canvas& c) {
    const double hz = c.S.Horizon;
    Sky(c, hz);
    Water(c, hz, hz + 50, {0.15, 0.32, 0.5});
    // The bases lie within the 50 pixels of water, and the lower a berg sits, the smaller its
    // distance, so nearer ones look clearer.
    Berg(c, 200, hz + 10, 180, 90, 0.6);
    Berg(c, 700, hz + 16, 260, 130, 0.5);
    Berg(c, 930, hz + 8, 110, 50, 0.7);
    // Starts four pixels before the water ends, which hides the water's lower edge under the snow.
    Ground(c, hz + 46, kSnow, Light(kSnow, 0.3), Texture::Snow);
}

void ArcticGlacier(Canvas& c) {
    const double hz = c.S.Horizon;
    // The sky stops 120 above the horizon to spare hidden work. The ice edge is at least 150 above
    // it even at its lowest, so the end of the sky stays covered.
    Sky(c, hz - 120);
    cairo_move_to(c.cr, 0, hz);
    for (int i = 0; i <= 32; ++i) cairo_line_to(c.cr, i * 32.0, hz - 170 - 20 * std::sin(i * 1.7) - c.R.Uniform(0, 20));
    cairo_line_to(c.cr, kW, hz);
    cairo_close_path(c.cr);
    c.FillV(hz - 200, c.Tone(kIce, 0.4), hz, c.Tone(Dark(kIce, 0.15), 0.4));
    for (int i = 0; i < 50; ++i) {
        const double x = c.R.Uniform(0, kW);
        cairo_move_to(c.cr, x, hz - 160);
        cairo_line_to(c.cr, x + c.R.Uniform(-6, 6), hz);
    }
    c.Stroke(c.Tone({0.5, 0.7, 0.85}, 0.4), 2, 0.6);
    Water(c, hz, hz + 70, {0.12, 0.3, 0.48});
    // The later bergs sit lower and overlap the earlier ones. Their bases run from 20 to 60 below
    // the horizon, inside the 70 pixels of water.
    for (int i = 0; i < 6; ++i)
        Berg(c, c.R.Uniform(0, kW), hz + 20 + i * 8, c.R.Uniform(30, 70), c.R.Uniform(8, 16), 0.4);
    Ground(c, hz + 66, kSnow, Light(kSnow, 0.3), Texture::Ice);
}

void Aurora(Canvas& c, double bottom) {
    const double strength = c.L.Night ? 0.35 : 0;
    // By day and at dusk nothing is painted. The function takes no random numbers, so the rest of
    // the picture is the same for a given generator state either way.
    if (strength <= 0) return;
    for (int band = 0; band < 3; ++band) {
        const double y = 60 + band * 50;
        for (int i = 0; i < 60; ++i) {
            const double x = i * kW / 60.0;
            const double top = y + 40 * std::sin(i * 0.2 + band);
            cairo_pattern_t* g = cairo_pattern_create_linear(0, top, 0, top + 120);
            const Rgb col = band == 1 ? Rgb{0.6, 0.4, 0.9} : Rgb{0.3, 1, 0.6};
            cairo_pattern_add_color_stop_rgba(g, 0, col.R, col.G, col.B, 0);
            cairo_pattern_add_color_stop_rgba(g, 0.4, col.R, col.G, col.B, strength);
            cairo_pattern_add_color_stop_rgba(g, 1, col.R, col.G, col.B, 0);
            // One pixel wider than the pitch, so that rounding leaves no gaps between columns. The
            // height is cut at the horizon; top can be as low as y 200, so bottom has to lie below
            // that, as the camp's 310 does.
            cairo_rectangle(c.cr, x, top, kW / 60.0 + 1, std::min(120.0, bottom - top));
            cairo_set_source(c.cr, g);
            cairo_fill(c.cr);
            cairo_pattern_destroy(g);
        }
    }
}

void ArcticCamp(Canvas& c) {
    const double hz = c.S.Horizon;
    Sky(c, hz);
    Aurora(c, hz);
    Ridge(c, {.BaseY = hz, .Amp = 80, .Rough = 0.5, .Waves = 2, .Colour = kSnow, .Distance = 0.6});
    Ground(c, hz, kSnow, Light(kSnow, 0.3), Texture::Snow);
    // The igloo.
    const double x = 780;
    const double base = hz + 30;
    cairo_new_sub_path(c.cr);
    cairo_arc(c.cr, x, base, 90, kShapePi, 2 * kShapePi);
    c.FillV(base - 90, c.Tone(kWhite, 0.3), base, c.Tone({0.75, 0.82, 0.92}, 0.3));
    for (int k = 1; k < 4; ++k) {
        cairo_new_sub_path(c.cr);
        cairo_arc(c.cr, x, base, 90 - k * 0.1, kShapePi + k * 0.12, 2 * kShapePi - k * 0.12);
    }
    for (double y = base - 22; y > base - 90;) {
        // Half the chord of the dome at this height, so the rows of blocks end on its outline: 22
        // above the base it is about 87, and 88 above it about 19.
        const double half = std::sqrt(std::max(0.0, 90 * 90 - (base - y) * (base - y)));
        cairo_move_to(c.cr, x - half, y);
        cairo_line_to(c.cr, x + half, y);
        y -= 22;
    }
    c.Stroke(c.Tone({0.6, 0.7, 0.85}, 0.3), 1.5, 0.7);
    cairo_new_sub_path(c.cr);
    cairo_arc(c.cr, x - 40, base, 28, kShapePi, 2 * kShapePi);
    // At night the entrance skips Tone and stays warm and bright against the shaded snow.
    c.Fill(c.L.Night ? Rgb{1, 0.75, 0.4} : c.Tone({0.2, 0.25, 0.35}, 0.3));
}

// The numbers are absolute, not offsets from Horizon. The water range ends 10 to 20 pixels above
// the sand, so a changed horizon means changing it too.
constexpr LayoutRow kReef[] = {
    {"a coral garden",
     {.Horizon = 360, .GroundTop = 380, .WaterY0 = 50, .WaterY1 = 350, .Sky = false, .Shadow = 0},
     ReefGarden},
    {"an old wreck on the sand",
     {.Horizon = 380, .GroundTop = 400, .WaterY0 = 50, .WaterY1 = 360, .Sky = false, .Shadow = 0},
     ReefWreck},
    {"a kelp forest by a rock arch",
     {.Horizon = 370, .GroundTop = 390, .WaterY0 = 50, .WaterY1 = 350, .Sky = false, .Shadow = 0},
     ReefKelp},
};
// For the lake, the water is painted from 300 to 450 and the range 302 to 445 stays inside it.
constexpr LayoutRow kNight[] = {
    {"a hill under the Milky Way", {.Horizon = 330, .GroundTop = 355}, NightHill},
    {"a lake under the moon",
     {.Horizon = 300, .GroundTop = 470, .FarScale = 0.62, .WaterY0 = 302, .WaterY1 = 445},
     NightLake},
    {"the observatory on the ridge", {.Horizon = 330, .GroundTop = 360}, NightObservatory},
};
// A Surface lists Y, X0, X1 and Depth. Consoles and SpaceDeck paint furniture straight from these
// values, so moving a surface moves what is drawn under it.
constexpr LayoutRow kSpace[] = {
    {"a corridor of the station",
     {.Horizon = 430,
      .GroundTop = 450,
      .FarScale = 0.6,
      .Sky = false,
      .Surfaces = {Surface{500, 40, 400, 0.86}, Surface{500, 624, 984, 0.86}, Surface{445, 340, 684, 0.66}}},
     SpaceCorridor},
    {"the control deck's big window",
     {.Horizon = 470, .GroundTop = 490, .FarScale = 0.65, .Sky = false, .Surfaces = {Surface{370, 60, 964, 0.80}}},
     SpaceDeck},
    {"the hangar and its bay",
     {.Horizon = 420,
      .GroundTop = 445,
      .FarScale = 0.62,
      .Sky = false,
      .Surfaces = {Surface{490, 560, 964, 0.88}, Surface{560, 60, 420, 0.94}}},
     SpaceHangar},
};
// The snow of the first two layouts is painted from 336 and 396; their water ranges stop one pixel
// short of that.
constexpr LayoutRow kArctic[] = {
    {"an ice field with icebergs",
     {.Horizon = 290, .GroundTop = 360, .FarScale = 0.55, .WaterY0 = 292, .WaterY1 = 335},
     ArcticField},
    {"the front of a glacier",
     {.Horizon = 330, .GroundTop = 415, .FarScale = 0.55, .WaterY0 = 332, .WaterY1 = 395},
     ArcticGlacier},
    {"a camp by the igloo", {.Horizon = 310, .GroundTop = 340}, ArcticCamp},
};

// Hour 2 is the value LookOf takes for night, and season 3 the one in which Grass turns near white
// and Tree puts snow on pines.
constexpr FamilyLayouts kFamilies[] = {
    {.Rows = kReef,
     .SeasonFirst = 1,
     .SeasonCount = 1,
     .Kind = Theme::Reef,
     .Where = Setting::Underwater,
     .Fall = Falling::Nothing},
    {.Rows = kNight,
     .SeasonFirst = 1,
     .SeasonCount = 1,
     .Hour = 2,
     .Kind = Theme::NightSky,
     .Where = Setting::Outdoors,
     .Fall = Falling::Nothing},
    {.Rows = kSpace,
     .SeasonFirst = 1,
     .SeasonCount = 1,
     .Kind = Theme::SpaceStation,
     .Where = Setting::Space,
     .Fall = Falling::Nothing},
    {.Rows = kArctic,
     .SeasonFirst = 3,
     .SeasonCount = 1,
     .Kind = Theme::Arctic,
     .Where = Setting::Outdoors,
     .Fall = Falling::Snow},
};

}  // namespace

// The span points at an array with static storage, so it stays valid for the whole run and the
// caller owns nothing.
std::span<const FamilyLayouts> OtherFamilies() { return kFamilies; }

}  // namespace tandrel::levels::backdrops
