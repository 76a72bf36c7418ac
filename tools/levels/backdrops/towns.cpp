// The layouts of the families of towns and places people built: street, harbour, market,
// winter village, fairground and castle.
#include <algorithm>
#include <cmath>

#include "backdrops/layouts.h"
#include "shapes/paths.h"

namespace tandrel::levels::backdrops {
namespace {

// Paints the outdoor scenes of towns and built places, and holds the tables that describe them.
// TownFamilies hands out kFamilies, whose rows pair a stage geometry with a paint function;
// PaintBackdrop picks a row by the choice's layout and calls that function with a Canvas. The
// painters work from back to front, so later shapes hide the feet and ends of earlier ones, and
// the order of calls is part of the picture. They share the Canvas's random generator, its look
// (night, dusk, season) and its stage. Numbers in the tables and in the painters describe the same
// scene and have to change together.
constexpr Rgb kStone{0.62, 0.6, 0.58};
constexpr Rgb kWood{0.55, 0.4, 0.26};
constexpr Rgb kSea{0.12, 0.4, 0.58};
constexpr Rgb kRoad{0.36, 0.37, 0.4};
constexpr Rgb kSnow{0.93, 0.95, 0.99};
constexpr Rgb kFar{0.45, 0.52, 0.62};

double Lerp(double a, double b, double t) { return a + (b - a) * t; }

// One side of a street in perspective: its fronts from the picture's edge toward (vx, hz).
void StreetSide(Canvas& c, int side, double hz, double vx, double nearTop, double nearBottom, bool snowy) {
    const double edge = side < 0 ? 0 : kW;
    // The two sides stop 60 pixels short of the vanishing point, so with vx = 512 they end at 452
    // and 572 and leave a gap for what was painted at the end of the street.
    const double end = vx + side * 60;
    const double farTop = hz - 110;
    const double farBottom = hz + 4;
    double t0 = 0;
    // Here t0 is how far along the side a front begins, 0 at the picture's edge and 1 at the far
    // end. Since a front takes 28 to 40 % of what is left, at least 0.6^8 = 0.017 remains after
    // eight, so the loop ends after eight or nine fronts.
    for (int k = 0; k < 9 && t0 < 0.98; ++k) {
        // Taking a share of the rest makes the fronts narrower with distance: with shares of 0.3
        // they begin at 0, 0.3, 0.51 and 0.657.
        const double t1 = t0 + (1 - t0) * c.R.Uniform(0.28, 0.4);
        const double x0 = Lerp(edge, end, t0);
        const double x1 = Lerp(edge, end, t1);
        // y grows downward, so the random part lowers the roof by up to 40 pixels, and by less the
        // farther away the front stands.
        const double top0 = Lerp(nearTop, farTop, t0) + c.R.Uniform(0, 40) * (1 - t0);
        // The far corner carries the near corner's offset on, shrunk by its own distance: 40
        // pixels at t0 = 0 become 28 at t1 = 0.3, so the roof line slopes toward the vanishing
        // point.
        const double top1 = Lerp(nearTop, farTop, t1) + (top0 - Lerp(nearTop, farTop, t0)) * (1 - t1);
        const double b0 = Lerp(nearBottom, farBottom, t0);
        const double b1 = Lerp(nearBottom, farBottom, t1);
        // A front takes five numbers from c.R: its width, its roof and these three. One draw more
        // or less would change the rest of the picture for every seed.
        const Rgb wall = FromHsl({c.R.Uniform(10, 50), c.R.Uniform(0.2, 0.45), c.R.Uniform(0.55, 0.75)});
        // Distance for Tone, from 0.15 at the edge to just under 0.74 for the last front.
        const double d = 0.15 + 0.6 * t0;
        cairo_move_to(c.cr, x0, top0);
        cairo_line_to(c.cr, x1, top1);
        cairo_line_to(c.cr, x1, b1);
        cairo_line_to(c.cr, x0, b0);
        cairo_close_path(c.cr);
        // The right side is darker than the left, as if the light came from one side, which keeps
        // the two rows of houses apart.
        c.Fill(c.Tone(side < 0 ? wall : Dark(wall, 0.12), d));
        // Windows on three floors, a door or a shop window on the ground floor.
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 3; ++col) {
                const double u0 = (col + 0.25) / 3;
                const double u1 = (col + 0.7) / 3;
                // The rows start at 0.12, 0.36 and 0.60 of the wall's height; the last ends at
                // 0.74, and the wall below it stays plain.
                const double v0 = 0.12 + row * 0.24;
                const double v1 = v0 + 0.14;
                // Turns a place on the front, u across and v down, into a picture point. It
                // interpolates along the sloping top and bottom edges first, so the windows lean
                // with the wall.
                auto at = [&](double u, double v) {
                    const double x = Lerp(x0, x1, u);
                    const double top = Lerp(top0, top1, u);
                    const double bottom = Lerp(b0, b1, u);
                    return std::pair{x, Lerp(top, bottom, v)};
                };
                const auto [ax, ay] = at(u0, v0);
                const auto [bx, by] = at(u1, v0);
                const auto [cx, cy] = at(u1, v1);
                const auto [dx, dy] = at(u0, v1);
                cairo_move_to(c.cr, ax, ay);
                cairo_line_to(c.cr, bx, by);
                cairo_line_to(c.cr, cx, cy);
                cairo_line_to(c.cr, dx, dy);
                cairo_close_path(c.cr);
            }
        }
        // The nine windows are one path and get one colour. Lit windows skip Tone, so lamplight
        // stays equally bright on near and far houses.
        if (c.L.Night || c.L.Dusk)
            c.Fill({1, 0.82, 0.5}, c.L.Night ? 0.9 : 0.55);
        else
            c.Fill(c.Tone({0.45, 0.55, 0.65}, d));
        // The roof edge is stroked after the wall and windows to lie over the wall's upper border.
        // A snowy edge is 10 pixels thick at t0 = 0 and thins toward 2.
        cairo_move_to(c.cr, x0, top0);
        cairo_line_to(c.cr, x1, top1);
        c.Stroke(c.Tone(snowy ? kSnow : Dark(wall, 0.4), d), snowy ? 8 * (1 - t0) + 2 : 5 * (1 - t0) + 1);
        // The next front begins exactly where this one ended, which leaves no gap between houses.
        t0 = t1;
    }
}

// The foot stands at base, and the sizes follow h, so one call serves near and far lamps. With
// base 560 and h 210 the post ends at 350 and the head reaches up to 329.
void StreetLamp(Canvas& c, double x, double base, double h) {
    cairo_move_to(c.cr, x, base);
    cairo_line_to(c.cr, x, base - h);
    c.Stroke(c.Tone({0.2, 0.22, 0.25}), std::max(1.5, h * 0.03));
    // The head starts 2 % of h below the post's end, so the two overlap without a seam.
    RoundRectPath(c.cr, x - h * 0.05, base - h - h * 0.1, x + h * 0.05, base - h + h * 0.02, 3);
    c.Fill(c.L.Night || c.L.Dusk ? Rgb{1, 0.9, 0.6} : c.Tone({0.8, 0.82, 0.78}));
    // 1.04 h above the foot is the middle of the head, which spans 0.98 h to 1.1 h.
    if (c.L.Night || c.L.Dusk) Glow(c, x, base - h - h * 0.04, h * 0.9, {1, 0.85, 0.5}, c.L.Night ? 0.45 : 0.25);
}

// x is the middle of the tower and base the y of its foot. cone chooses a pointed roof, which
// overhangs the wall by a tenth of w on both sides, or a crenellated top.
void Tower(Canvas& c, double x, double base, double w, double h, double d, bool cone) {
    cairo_rectangle(c.cr, x - w / 2, base - h, w, h);
    c.FillV(base - h, c.Tone(Light(kStone, 0.08), d), base, c.Tone(Dark(kStone, 0.12), d));
    if (cone) {
        cairo_move_to(c.cr, x - w * 0.6, base - h);
        cairo_line_to(c.cr, x, base - h - w * 1.1);
        cairo_line_to(c.cr, x + w * 0.6, base - h);
        cairo_close_path(c.cr);
        c.Fill(c.Tone({0.35, 0.32, 0.5}, d));
    } else {
        // Merlons of w / 8 at steps of w / 4 make four. The 2 pixels taken off the limit keep the
        // step that lands on the right edge from adding a fifth.
        for (double bx = x - w / 2; bx < x + w / 2 - 2;) {
            // The extra pixel of height reaches into the body, so no line of background shows
            // between them.
            cairo_rectangle(c.cr, bx, base - h - w * 0.18, w / 8, w * 0.18 + 1);
            bx += w / 4;
        }
        c.Fill(c.Tone(kStone, d));
    }
    // The corner radius is half the opening's width, which rounds its ends.
    RoundRectPath(c.cr, x - w * 0.1, base - h * 0.7, x + w * 0.1, base - h * 0.55, w * 0.1);
    c.Fill(c.L.Night ? Rgb{1, 0.8, 0.45} : c.Tone(Dark(kStone, 0.6), d));
}

void Battlements(Canvas& c, double x0, double x1, double top, double base, double d) {
    cairo_rectangle(c.cr, x0, top, x1 - x0, base - top);
    // Merlons are 20 wide with gaps of 16. The last may reach past x1 by less than 10 pixels, so
    // callers end the wall outside the picture or put a tower over its end.
    for (double x = x0; x < x1 - 10;) {
        cairo_rectangle(c.cr, x, top - 18, 20, 19);
        x += 36;
    }
    c.FillV(top - 18, c.Tone(kStone, d), base, c.Tone(Dark(kStone, 0.15), d));
    for (double y = top + 22; y < base;) {
        // Courses lie 22 pixels apart, so y / 22 grows by one per course and its parity shifts
        // every second course by 22, half of the 44 pixel step, as bricks are laid. The 40 pixel
        // joint lines can run past x1.
        for (double x = x0 + (static_cast<int>(y) / 22 % 2) * 22; x < x1;) {
            cairo_move_to(c.cr, x, y);
            cairo_line_to(c.cr, x + 40, y);
            x += 44;
        }
        y += 22;
    }
    c.Stroke(c.Tone(Dark(kStone, 0.3), d), 1, 0.5);
}

// --- street ---

void StreetDown(Canvas& c) {
    // PlainStage has already moved the horizon by up to 12 pixels either way for this level. What
    // is placed from hz moves with it, while plain numbers such as the lamps' feet stay put.
    const double hz = c.S.Horizon;
    Sky(c, hz);
    // This row from 400 to 640 closes the end of the street. It is wider than the gap of 452 to
    // 572 between the two sides, which are painted later and cover its ends.
    Houses(c, {.BaseY = hz + 4, .Height = 40, .X0 = 400, .X1 = 640, .Distance = 0.75, .Flat = true});
    Ground(c, hz, {0.7, 0.68, 0.65}, {0.66, 0.64, 0.6}, Texture::Paving);
    Path(c, hz + 2, 512, 170, 854, kRoad, Texture::Dirt);
    for (int k = 0; k < 6; ++k) {
        // The power bunches the road's dashes near the horizon: t is 0, 0.04, 0.14, 0.29, 0.48 and
        // 0.72. Their height grows alongside, from 3.6 to about 25 pixels.
        const double t = std::pow(k / 6.0, 1.8);
        const double y = Lerp(hz + 8, kH, t);
        const double len = 6 + 50 * t;
        cairo_rectangle(c.cr, 512 - 2 - 4 * t, y, 4 + 8 * t, len * 0.6);
    }
    c.Fill(c.Tone({0.95, 0.95, 0.9}), 0.8);
    // Both sides draw from the same generator one after the other, so their houses differ;
    // swapping the calls would change the picture. The near roofs start at -40, above the picture.
    StreetSide(c, -1, hz, 512, -40, 430, c.L.Season == 3);
    StreetSide(c, 1, hz, 512, -40, 430, c.L.Season == 3);
    StreetLamp(c, 250, 560, 210);
    StreetLamp(c, 780, 560, 210);
}

void StreetSquare(Canvas& c) {
    const double hz = c.S.Horizon;
    Sky(c, hz);
    // The tower comes before the houses so that they hide its foot and it seems to rise behind
    // their roofs.
    Tower(c, 700, hz - 60, 60, 160, 0.7, true);
    Houses(c, {.BaseY = hz + 6, .Height = 130, .Distance = 0.35, .Snowy = c.L.Season == 3});
    Ground(c, hz + 4, {0.66, 0.6, 0.55}, {0.6, 0.55, 0.5}, Texture::Cobbles);
    // A fountain in the square.
    cairo_save(c.cr);
    // A unit circle under a scaled matrix gives the ellipse. Points are transformed as they are
    // added and cairo_restore leaves the path alone, so the scale is gone by the time of the fill
    // but the shape stays. The other ellipses here are made the same way.
    cairo_translate(c.cr, 300, hz + 40);
    cairo_scale(c.cr, 110, 20);
    cairo_arc(c.cr, 0, 0, 1, 0, 2 * kShapePi);
    cairo_restore(c.cr);
    c.Fill(c.Tone(kStone, 0.3));
    cairo_save(c.cr);
    // The water is smaller than the basin and 4 pixels higher, which leaves a rim of 2 pixels at
    // the back and 10 at the front, as seen from slightly above.
    cairo_translate(c.cr, 300, hz + 36);
    cairo_scale(c.cr, 96, 14);
    cairo_arc(c.cr, 0, 0, 1, 0, 2 * kShapePi);
    cairo_restore(c.cr);
    c.Fill(c.Tone({0.45, 0.65, 0.8}, 0.3));
    // The column ends at hz + 36, the middle of the water, so it seems to stand in the basin.
    cairo_rectangle(c.cr, 292, hz - 40, 16, 76);
    c.Fill(c.Tone(kStone, 0.3));
    StreetLamp(c, 960, hz + 60, 160);
}

void StreetShops(Canvas& c) {
    const double hz = c.S.Horizon;
    Sky(c, 60);
    cairo_rectangle(c.cr, 0, 30, kW, hz - 30);
    c.Fill(c.Tone({0.7, 0.55, 0.45}));
    Wall(c, hz, {0.72, 0.56, 0.46}, Wallpaper::Brick);
    // Three shops of 300 pixels start at 30, 365 and 700, with 35 between them.
    for (int k = 0; k < 3; ++k) {
        const double x0 = 30 + k * 335;
        const double x1 = x0 + 300;
        cairo_rectangle(c.cr, x0, 60, x1 - x0, 90);
        c.Fill(c.Tone(Dark(FromHsl({k * 110.0 + 20, 0.3, 0.6}), 0.1)));
        // Windows start 30, 110 and 190 pixels into the shop; the next step lands exactly on the
        // limit x1 - 30 and is left out.
        for (double x = x0 + 30; x < x1 - 30;) {
            cairo_rectangle(c.cr, x, 80, 44, 56);
            x += 80;
        }
        c.Fill(c.L.Night ? Rgb{1, 0.82, 0.5} : c.Tone({0.55, 0.65, 0.75}));
        cairo_rectangle(c.cr, x0 + 10, hz - 150, x1 - x0 - 20, 134);
        c.FillV(hz - 150, c.L.Night ? Rgb{1, 0.85, 0.55} : c.Tone({0.6, 0.72, 0.8}), hz - 16,
                c.L.Night ? Rgb{0.9, 0.7, 0.4} : c.Tone({0.4, 0.5, 0.6}));
        // Painted after the shop window, because its hem at hz - 155 and the shadow below it fall
        // across the top of the glass, which starts at hz - 150.
        Awnings(c, hz - 205, x0, x1, 50, k * 110.0 + 10);
    }
    Ground(c, hz, {0.74, 0.72, 0.68}, {0.68, 0.66, 0.62}, Texture::Paving);
    cairo_rectangle(c.cr, 0, 600, kW, kH - 600);
    c.FillV(600, c.Tone(kRoad), kH, c.Tone(Dark(kRoad, 0.1)));
    // The kerb spans 594 to 604 and covers the seam at 600 between pavement and road, so it has to
    // follow both.
    cairo_rectangle(c.cr, 0, 594, kW, 10);
    c.Fill(c.Tone({0.8, 0.8, 0.78}));
    StreetLamp(c, 340, 596, 250);
}

// --- harbour ---

void Lighthouse(Canvas& c, double x, double base, double h, double d) {
    // The shaft narrows from 0.18 h at the foot to 0.12 h at the top. With h = 110 that is about
    // 20 and 13 pixels.
    cairo_move_to(c.cr, x - h * 0.09, base);
    cairo_line_to(c.cr, x - h * 0.06, base - h);
    cairo_line_to(c.cr, x + h * 0.06, base - h);
    cairo_line_to(c.cr, x + h * 0.09, base);
    cairo_close_path(c.cr);
    c.Fill(c.Tone(kWhite, d));
    // The red bands cover 10 to 20, 38 to 48 and 66 to 76 % of the height.
    for (int k = 0; k < 3; ++k) cairo_rectangle(c.cr, x - h * 0.09, base - h * (0.2 + 0.28 * k), h * 0.18, h * 0.1);
    c.Fill(c.Tone({0.8, 0.15, 0.15}, d));
    cairo_rectangle(c.cr, x - h * 0.07, base - h - h * 0.12, h * 0.14, h * 0.12);
    c.Fill(c.L.Night || c.L.Dusk ? Rgb{1, 0.95, 0.6} : c.Tone({0.3, 0.3, 0.3}, d));
    // The glow sits in the middle of the lantern, which reaches from h to 1.12 h above the foot.
    if (c.L.Night || c.L.Dusk) Glow(c, x, base - h * 1.06, h * 1.2, {1, 0.95, 0.6}, 0.5);
}

// top is the upper edge of the quay's wall. The paving starts 30 pixels below it and hides the
// last 4 of the wall's 34, and the bollards come last because they stand across that edge.
void Quay(Canvas& c, double top) {
    cairo_rectangle(c.cr, 0, top, kW, 34);
    c.FillV(top, c.Tone(Dark(kStone, 0.1)), top + 34, c.Tone(Dark(kStone, 0.3)));
    Ground(c, top + 30, kStone, Light(kStone, 0.05), Texture::Cobbles);
    for (double x = 80; x < kW;) {
        RoundRectPath(c.cr, x - 12, top + 6, x + 12, top + 40, 6);
        c.Fill(c.Tone({0.2, 0.2, 0.22}));
        x += 260;
    }
}

void HarbourQuay(Canvas& c) {
    const double hz = c.S.Horizon;
    Sky(c, hz);
    Ridge(c, {.BaseY = hz + 2,
              .Amp = 60,
              .Rough = 0.4,
              .Waves = 1,
              .Colour = {0.4, 0.5, 0.4},
              .Distance = 0.8,
              .Bottom = hz + 3});
    Lighthouse(c, 180, hz - 40, 110, 0.6);
    // The water runs to 480 and the quay starts at 470, so the overlap hides the water's lower
    // edge wherever the horizon lies.
    Water(c, hz, 480, kSea);
    Quay(c, 470);
}

// y is the bottom of the hull and the rest scales with w: a boat 60 wide has its deck 8.4 pixels
// above y and its masthead 54 above.
void Boat(Canvas& c, double x, double y, double w, double d, double hue) {
    cairo_move_to(c.cr, x - w / 2, y - w * 0.14);
    cairo_line_to(c.cr, x + w / 2, y - w * 0.14);
    cairo_line_to(c.cr, x + w * 0.38, y);
    cairo_line_to(c.cr, x - w * 0.4, y);
    cairo_close_path(c.cr);
    c.Fill(c.Tone(FromHsl({hue, 0.5, 0.45}), d));
    cairo_move_to(c.cr, x, y - w * 0.14);
    cairo_line_to(c.cr, x, y - w * 0.9);
    c.Stroke(c.Tone(Dark(kWood, 0.3), d), 2);
}

void HarbourBreakwater(Canvas& c) {
    const double hz = c.S.Horizon;
    Sky(c, hz);
    Ridge(c, {.BaseY = hz,
              .Amp = 40,
              .Rough = 0.2,
              .Waves = 2,
              .Colour = {0.4, 0.5, 0.45},
              .Distance = 0.85,
              .Bottom = hz + 2});
    Houses(c, {.BaseY = hz + 1, .Height = 30, .X0 = 100, .X1 = 700, .Distance = 0.75});
    Water(c, hz, 540, kSea);
    // Later boats lie farther right, lower and larger, from 60 to 78 pixels wide, so they seem to
    // come nearer.
    for (int k = 0; k < 4; ++k) Boat(c, 120 + k * 140, hz + 40 + k * 6, 60 + k * 6, 0.6, k * 80.0);
    // The breakwater across the far side of the harbour, its light at the end.
    cairo_rectangle(c.cr, -10, hz + 8, 640, 16);
    c.FillV(hz + 8, c.Tone(kStone, 0.6), hz + 24, c.Tone(Dark(kStone, 0.3), 0.6));
    Lighthouse(c, 640, hz + 14, 70, 0.6);
    // A slipway running down into the water on the right.
    cairo_move_to(c.cr, 860, 540);
    cairo_line_to(c.cr, 1040, 540);
    cairo_line_to(c.cr, 1040, 500);
    cairo_close_path(c.cr);
    c.Fill(c.Tone(Dark(kStone, 0.1), 0.1));
    Ground(c, 540, {0.74, 0.68, 0.58}, {0.7, 0.64, 0.54}, Texture::Sand);
}

void HarbourVillage(Canvas& c) {
    const double hz = c.S.Horizon;
    Sky(c, hz);
    Ridge(c, {.BaseY = hz - 60,
              .Amp = 70,
              .Rough = 0.2,
              .Waves = 1.5,
              .Colour = {0.45, 0.55, 0.4},
              .Distance = 0.6,
              .Bottom = hz + 2});
    // This row stands up the hillside, 72 pixels above the waterfront row, and is painted first so
    // that the nearer houses can overlap it.
    Houses(c, {.BaseY = hz - 70, .Height = 50, .X0 = 80, .X1 = 900, .Distance = 0.55});
    Houses(c, {.BaseY = hz + 2, .Height = 80, .Distance = 0.35});
    Water(c, hz, hz + 90, kSea);
    for (int k = 0; k < 3; ++k) Boat(c, 200 + k * 300, hz + 60, 80, 0.3, 20 + k * 100.0);
    // Unlike HarbourQuay's, this quay hangs on hz and moves with the horizon. It starts 5 pixels
    // above the water's end to leave no gap.
    Quay(c, hz + 85);
}

// --- market ---

void Stall(Canvas& c, const Surface& s, double hue) {
    // The posts are 8 wide and both stand 6 pixels inside the surface's ends: the right one runs
    // from X1 - 14 to X1 - 6.
    for (double x : {s.X0 + 6, s.X1 - 14}) cairo_rectangle(c.cr, x, s.Y - 190, 8, 190);
    c.Fill(c.Tone(kWood));
    // A translucent dark panel between the posts gives the stall depth while the street behind
    // still shows through.
    cairo_rectangle(c.cr, s.X0 + 14, s.Y - 190, s.X1 - s.X0 - 28, 190);
    c.Fill(c.Tone(Dark(FromHsl({hue, 0.3, 0.35}), 0.3)), 0.35);
    // The counter's top is the stage surface itself, so things placed at s.Y stand on the painted
    // wood.
    Counter(c, s.Y, s.Y + 100, s.X0, s.X1, kWood, Dark(kWood, 0.1), 2);
    // The awning's hem hangs to s.Y - 186 and hides the tops of the posts at s.Y - 190, so it has
    // to come after them.
    Awnings(c, s.Y - 240, s.X0 - 14, s.X1 + 14, 54, hue);
}

void MarketStalls(Canvas& c) {
    const double hz = c.S.Horizon;
    Sky(c, hz);
    Houses(c, {.BaseY = hz + 2, .Height = 110, .Distance = 0.55, .Snowy = c.L.Season == 3});
    Ground(c, hz, {0.7, 0.64, 0.58}, {0.64, 0.58, 0.52}, Texture::Cobbles);
    // The stalls follow the stage's surfaces, so a surface added to this layout's table gets its
    // stall without a change here. The hues are 15, 125 and 235 for three.
    for (size_t k = 0; k < c.S.Surfaces.size(); ++k) Stall(c, c.S.Surfaces[k], 15 + 110.0 * static_cast<double>(k));
    // The string starts and ends 10 pixels outside the picture, so its ends are not seen.
    Lights(c, 40, -10, kW + 10, 40);
}

void MarketStreet(Canvas& c) {
    const double hz = c.S.Horizon;
    Sky(c, hz);
    Ground(c, hz, {0.7, 0.66, 0.6}, {0.64, 0.6, 0.54}, Texture::Cobbles);
    StreetSide(c, -1, hz, 512, -20, 400, false);
    StreetSide(c, 1, hz, 512, -20, 400, false);
    // Awnings along both sides, smaller toward the far end.
    for (int side = -1; side <= 1; side += 2) {
        for (int k = 0; k < 4; ++k) {
            // An awning takes 38 % of the remaining way: they begin at 0, 0.38, 0.62 and 0.76. t1
            // equals the next one's t, so neighbours meet.
            const double t = 1 - std::pow(0.62, k);
            const double t1 = 1 - std::pow(0.62, k + 1);
            // The ends are those StreetSide uses for vx = 512, which keeps the awnings against the
            // house fronts. A change there has to be made here too.
            const double x0 = Lerp(side < 0 ? 0 : kW, 512 + side * 60, t);
            const double x1 = Lerp(side < 0 ? 0 : kW, 512 + side * 60, t1);
            const double y0 = Lerp(300, hz - 50, t);
            const double y1 = Lerp(300, hz - 50, t1);
            const double drop0 = 90 * (1 - t);
            const double drop1 = 90 * (1 - t1);
            cairo_move_to(c.cr, x0, y0);
            cairo_line_to(c.cr, x1, y1);
            // Subtracting side turns the slope toward the middle of the street on both sides. At
            // the picture's edge the awning reaches 72 pixels out and 90 down.
            cairo_line_to(c.cr, x1 - side * drop1 * 0.8, y1 + drop1);
            cairo_line_to(c.cr, x0 - side * drop0 * 0.8, y0 + drop0);
            cairo_close_path(c.cr);
            c.Fill(c.Tone(FromHsl({k * 80.0 + side * 30 + 40, 0.6, 0.55}), t * 0.6));
        }
    }
    Lights(c, 30, 0, kW, 60);
    // Two stalls in the street.
    for (size_t k = 0; k < c.S.Surfaces.size(); ++k) Stall(c, c.S.Surfaces[k], 200 + 90.0 * static_cast<double>(k));
}

void MarketHall(Canvas& c) {
    const double hz = c.S.Horizon;
    Wall(c, hz, {0.75, 0.7, 0.62}, Wallpaper::Brick);
    // Windows 240 wide start at 90, 390 and 690. Their round tops have radius 120 around y = 70
    // and run out of the picture.
    for (int k = 0; k < 3; ++k) {
        const double x0 = 90 + k * 300;
        cairo_rectangle(c.cr, x0, 70, 240, 200);
        cairo_new_sub_path(c.cr);
        cairo_arc(c.cr, x0 + 120, 70, 120, kShapePi, 2 * kShapePi);
        // The glass takes the sky's own colours without Tone. This layout paints no sky, so the
        // windows are where the sky shows.
        c.FillV(0, c.L.SkyTop, 270, c.L.SkyBottom);
        for (double x = x0 + 40; x < x0 + 240;) {
            cairo_move_to(c.cr, x, 270);
            // The circle's equation ends the bar on the arch: 80 pixels from the middle its height
            // is the root of 14400 - 6400, about 89, so it stops at y = -19. The max keeps
            // rounding from putting a negative number under the root.
            cairo_line_to(c.cr, x, 70 - std::sqrt(std::max(0.0, 120 * 120 - (x - x0 - 120) * (x - x0 - 120))));
            x += 40;
        }
        cairo_move_to(c.cr, x0, 170);
        cairo_line_to(c.cr, x0 + 240, 170);
        c.Stroke(c.Tone({0.2, 0.25, 0.25}), 3);
    }
    // The 300 pixel step matches the windows', so the columns at 30, 330, 630 and 930 stand beside
    // the openings and not in front of them.
    for (double x = 30; x < kW;) {
        cairo_rectangle(c.cr, x, 0, 24, hz);
        x += 300;
    }
    c.Fill(c.Tone({0.22, 0.3, 0.28}));
    FloorPlane(c, hz, 512, {0.7, 0.66, 0.6}, Floor::Tiles);
    // The first surface is the long counter and the others are side tables. The order in the table
    // matters, and the row must keep at least one surface.
    const Surface& t = c.S.Surfaces[0];
    Counter(c, t.Y, t.Y + 120, t.X0, t.X1, {0.8, 0.75, 0.65}, kWood, 4);
    for (size_t k = 1; k < c.S.Surfaces.size(); ++k) {
        const Surface& side = c.S.Surfaces[k];
        Table(c, side.Y, side.Y + 150, side.X0, side.X1, kWood, {0.9, 0.86, 0.76});
    }
    Lamp(c, 300, 120);
    Lamp(c, 724, 120);
}

// --- winter village ---

void WinterStreet(Canvas& c) {
    const double hz = c.S.Horizon;
    Sky(c, hz);
    Ridge(c, {.BaseY = hz - 20, .Amp = 60, .Rough = 0.2, .Waves = 2, .Colour = kSnow, .Distance = 0.7});
    Trees(c, {.Kind = TreeKind::Pine, .BaseY = hz - 10, .Height = 70, .Gap = 0.35, .Distance = 0.6});
    Houses(c, {.BaseY = hz + 4, .Height = 120, .Distance = 0.35, .Snowy = true});
    Ground(c, hz, kSnow, Light(kSnow, 0.3), Texture::Snow);
    // The lamps' feet are measured from hz here, so they move with the horizon.
    StreetLamp(c, 180, hz + 120, 190);
    StreetLamp(c, 840, hz + 120, 190);
}

void WinterPond(Canvas& c) {
    const double hz = c.S.Horizon;
    Sky(c, hz);
    Houses(c, {.BaseY = hz + 2, .Height = 50, .X0 = 200, .X1 = 800, .Distance = 0.65, .Snowy = true});
    Trees(c,
          {.Kind = TreeKind::Pine, .BaseY = hz + 6, .Height = 90, .Gap = 0.4, .X0 = -40, .X1 = 200, .Distance = 0.5});
    // The two groups of pines stop at 200 and start again at 800, which leaves the village between
    // them in view.
    Trees(c,
          {.Kind = TreeKind::Pine, .BaseY = hz + 6, .Height = 90, .Gap = 0.4, .X0 = 800, .X1 = 1060, .Distance = 0.5});
    Ground(c, hz, kSnow, Light(kSnow, 0.3), Texture::Snow);
    cairo_save(c.cr);
    cairo_translate(c.cr, 512, hz + 130);
    cairo_scale(c.cr, 440, 80);
    cairo_arc(c.cr, 0, 0, 1, 0, 2 * kShapePi);
    cairo_restore(c.cr);
    // The gradient spans exactly the ellipse, from hz + 130 - 80 to hz + 130 + 80, so its end
    // colours lie on the pond's far and near edges.
    c.FillV(hz + 50, c.Tone({0.7, 0.82, 0.92}, 0.3), hz + 210, c.Tone({0.6, 0.75, 0.88}));
    for (int i = 0; i < 30; ++i) {
        // x and y are drawn in separate statements to fix their order. As two arguments of one
        // call the order would be the compiler's choice, and a seed could give another picture
        // elsewhere.
        const double x = c.R.Uniform(150, 870);
        const double y = c.R.Uniform(hz + 80, hz + 190);
        cairo_move_to(c.cr, x, y);
        cairo_curve_to(c.cr, x + 20, y - 6, x + 40, y + 6, x + 70, y);
    }
    c.Stroke(kWhite, 1.2, 0.5);
}

void WinterChapel(Canvas& c) {
    const double hz = c.S.Horizon;
    Sky(c, hz);
    Ridge(c, {.BaseY = hz, .Amp = 110, .Rough = 0.1, .Waves = 1, .Colour = kSnow, .Distance = 0.5});
    const double x = 640;
    const double base = hz - 70;
    House(c, x, base, 150, 130, 0.45, {0.9, 0.86, 0.78}, {0.4, 0.3, 0.3}, true);
    // The tower comes after the house and shares its foot and distance, so it stands in front of
    // the wall as part of the same building.
    Tower(c, x - 20, base, 46, 150, 0.45, true);
    Trees(
        c,
        {.Kind = TreeKind::Pine, .BaseY = hz + 10, .Height = 110, .Gap = 0.35, .X0 = -40, .X1 = 420, .Distance = 0.35});
    Ground(c, hz + 8, kSnow, Light(kSnow, 0.3), Texture::Snow);
    Fence(c, hz + 60, 560, 1040, 36, 0.25, kWood);
    // The snow covers hz + 18 to hz + 26, across the top of the 36 pixel fence that stands at hz +
    // 60.
    cairo_rectangle(c.cr, 560, hz + 18, 480, 8);
    c.Fill(c.Tone(kSnow));
}

// --- fairground ---

void Wheel(Canvas& c, double cx, double cy, double r) {
    const Rgb steel = c.Tone({0.85, 0.85, 0.9}, 0.4);
    // The two rims, sixteen spokes and two legs are gathered into one path and stroked together at
    // one width.
    CirclePath(c.cr, cx, cy, r);
    CirclePath(c.cr, cx, cy, r * 0.92);
    for (int i = 0; i < 16; ++i) {
        cairo_move_to(c.cr, cx, cy);
        cairo_line_to(c.cr, cx + r * std::cos(i * kShapePi / 8), cy + r * std::sin(i * kShapePi / 8));
    }
    // The legs end 1.3 r below the hub. For FairWheel's wheel that is hz + 19, and the ground
    // painted later from hz + 6 hides their feet.
    cairo_move_to(c.cr, cx - r * 0.5, cy + r * 1.3);
    cairo_line_to(c.cr, cx, cy);
    cairo_line_to(c.cr, cx + r * 0.5, cy + r * 1.3);
    c.Stroke(steel, 3);
    for (int i = 0; i < 16; ++i) {
        const double a = i * kShapePi / 8;
        // A cabin's top is fixed to the rim and its box is not turned, so it hangs upright at any
        // angle.
        RoundRectPath(c.cr, cx + r * std::cos(a) - 10, cy + r * std::sin(a), cx + r * std::cos(a) + 10,
                      cy + r * std::sin(a) + 16, 4);
        // Hues repeat after eight cabins, so two opposite each other have the same colour.
        c.Fill(c.Tone(FromHsl({i * 45.0, 0.6, 0.55}), 0.4));
    }
    if (c.L.Night || c.L.Dusk) {
        // Twice as many bulbs as cabins: one at each cabin's point on the rim and one between.
        // They are filled without Tone to shine at full strength.
        for (int i = 0; i < 32; ++i)
            CirclePath(c.cr, cx + r * std::cos(i * kShapePi / 16), cy + r * std::sin(i * kShapePi / 16), 3);
        c.Fill({1, 0.9, 0.55});
    }
}

void Tent(Canvas& c, double x, double base, double w, double h, double hue, double d) {
    // Six triangles share the peak and run down to the eaves at 0.45 h, coloured and white in
    // turn.
    for (int k = 0; k < 6; ++k) {
        cairo_move_to(c.cr, x, base - h);
        cairo_line_to(c.cr, x - w / 2 + k * w / 6, base - h * 0.45);
        cairo_line_to(c.cr, x - w / 2 + (k + 1) * w / 6, base - h * 0.45);
        cairo_close_path(c.cr);
        c.Fill(c.Tone(k % 2 == 0 ? FromHsl({hue, 0.65, 0.5}) : kWhite, d));
    }
    // The walls are 0.9 w wide under a roof of w, so the eaves stand out by a twentieth of w at
    // both ends.
    cairo_rectangle(c.cr, x - w * 0.45, base - h * 0.45, w * 0.9, h * 0.45);
    c.Fill(c.Tone(FromHsl({hue, 0.5, 0.45}), d));
    cairo_move_to(c.cr, x - w * 0.12, base);
    cairo_line_to(c.cr, x, base - h * 0.4);
    cairo_line_to(c.cr, x + w * 0.12, base);
    cairo_close_path(c.cr);
    c.Fill(c.Tone(Dark(FromHsl({hue, 0.5, 0.45}), 0.5), d));
}

void FairWheel(Canvas& c) {
    const double hz = c.S.Horizon;
    Sky(c, hz);
    Wheel(c, 260, hz - 150, 130);
    Tent(c, 560, hz + 8, 160, 150, 0, 0.45);
    Tent(c, 800, hz + 10, 200, 180, 220, 0.4);
    // The ground starts above the tents' feet at hz + 8 and hz + 10 and covers them, so the tents
    // do not float.
    Ground(c, hz + 6, {0.6, 0.62, 0.4}, {0.55, 0.5, 0.36}, Texture::Dirt);
    Lights(c, 50, -10, kW + 10, 50);
}

void FairCarousel(Canvas& c) {
    const double hz = c.S.Horizon;
    Sky(c, hz);
    Houses(c, {.BaseY = hz - 2, .Height = 50, .Distance = 0.7});
    Ground(c, hz, {0.66, 0.6, 0.5}, {0.6, 0.54, 0.44}, Texture::Paving);
    // The carousel: its striped canopy, the poles and the round platform.
    const double x = 512;
    // Ten stripes of 46 pixels make a canopy from x - 230 to x + 230.
    for (int k = 0; k < 10; ++k) {
        cairo_move_to(c.cr, x, hz - 230);
        cairo_line_to(c.cr, x - 230 + k * 46, hz - 140);
        cairo_line_to(c.cr, x - 230 + (k + 1) * 46, hz - 140);
        cairo_close_path(c.cr);
        c.Fill(c.Tone(k % 2 == 0 ? Rgb{0.85, 0.2, 0.25} : Rgb{0.98, 0.92, 0.75}, 0.35));
    }
    for (int k = 0; k < 10; ++k) {
        cairo_new_sub_path(c.cr);
        // The radius of 23 is half a stripe, so one scallop hangs under each. With y growing
        // downward, the arc from 0 to pi is the lower half of the circle.
        cairo_arc(c.cr, x - 207 + k * 46, hz - 140, 23, 0, kShapePi);
    }
    c.Fill(c.Tone({0.85, 0.2, 0.25}, 0.35));
    for (int k = 0; k < 7; ++k) cairo_rectangle(c.cr, x - 200 + k * 66, hz - 120, 5, 120);
    c.Fill(c.Tone({0.9, 0.8, 0.4}, 0.35));
    cairo_save(c.cr);
    cairo_translate(c.cr, x, hz + 4);
    // The platform is painted after the poles and covers their feet, which end at hz, inside the
    // ellipse.
    cairo_scale(c.cr, 240, 22);
    cairo_arc(c.cr, 0, 0, 1, 0, 2 * kShapePi);
    cairo_restore(c.cr);
    c.Fill(c.Tone({0.55, 0.3, 0.35}, 0.35));
    Awnings(c, hz - 60, -20, 200, 50, 200);
    Awnings(c, hz - 60, 830, 1044, 50, 40);
    Lights(c, 30, -10, kW + 10, 40);
}

void FairRides(Canvas& c) {
    const double hz = c.S.Horizon;
    Sky(c, hz);
    Houses(c, {.BaseY = hz, .Height = 60, .Distance = 0.75, .Flat = true});
    // A coaster's track against the sky.
    cairo_move_to(c.cr, -20, hz - 40);
    // The product of two sines of different speed gives uneven hills. The track stays between 30
    // and 210 pixels above hz.
    for (int i = 0; i <= 40; ++i)
        cairo_line_to(c.cr, i * 27.0, hz - 120 - 90 * std::sin(i * 0.35) * std::sin(i * 0.11));
    c.Stroke(c.Tone({0.8, 0.25, 0.2}, 0.5), 5);
    for (int i = 0; i <= 40; i += 2) {
        // The supports repeat the track's formula at every second point, so their tops touch it.
        // Both have to be changed together.
        cairo_move_to(c.cr, i * 27.0, hz - 120 - 90 * std::sin(i * 0.35) * std::sin(i * 0.11));
        cairo_line_to(c.cr, i * 27.0, hz);
    }
    c.Stroke(c.Tone({0.7, 0.7, 0.72}, 0.6), 2);
    // A helter-skelter.
    cairo_move_to(c.cr, 760, hz + 6);
    cairo_line_to(c.cr, 800, hz - 240);
    cairo_line_to(c.cr, 840, hz + 6);
    cairo_close_path(c.cr);
    c.Fill(c.Tone({0.95, 0.9, 0.8}, 0.4));
    // A turn of the slide is 38 pixels higher and 6.5 narrower on both sides than the one below,
    // close to the cone's own taper of 38 * 40 / 246 = 6.2.
    for (int k = 0; k < 6; ++k) {
        const double y = hz - 20 - k * 38;
        cairo_move_to(c.cr, 760 + k * 6.5, y);
        cairo_line_to(c.cr, 840 - k * 6.5, y - 20);
    }
    c.Stroke(c.Tone({0.2, 0.4, 0.8}, 0.4), 7);
    Ground(c, hz + 4, {0.68, 0.64, 0.58}, {0.62, 0.58, 0.52}, Texture::Paving);
    Bunting(c, 40, -10, kW + 10, 60);
}

// --- castle ---

void CastleHill(Canvas& c) {
    const double hz = c.S.Horizon;
    Sky(c, hz);
    Ridge(c, {.BaseY = hz - 10, .Amp = 50, .Rough = 0.2, .Waves = 2, .Colour = kFar, .Distance = 0.85});
    Ridge(c, {.BaseY = hz + 10, .Amp = 90, .Rough = 0.1, .Waves = 1, .Colour = Dark(Grass(c.L), 0.1), .Distance = 0.5});
    const double base = hz - 50;
    Battlements(c, 420, 720, base - 70, base, 0.55);
    // The two round-roofed corner towers follow the wall because they cover its ends, where
    // merlons and joints may overshoot.
    Tower(c, 420, base, 60, 150, 0.55, true);
    Tower(c, 720, base, 60, 140, 0.55, true);
    // The keep's foot lies 30 pixels below the wall's top, and it is painted over the wall to look
    // joined to it.
    Tower(c, 570, base - 40, 80, 180, 0.55, false);
    Ground(c, hz + 10, Grass(c.L), Dark(Grass(c.L), 0.15), Texture::Grass);
    Path(c, hz + 10, 560, 340, 700, {0.62, 0.55, 0.45}, Texture::Dirt);
}

void CastleCourtyard(Canvas& c) {
    const double hz = c.S.Horizon;
    Sky(c, 200);
    Tower(c, 700, 200, 110, 140, 0.4, false);
    // The wall's top at 140 covers the lower 60 pixels of the tower, whose foot is at 200, so the
    // tower seems to stand behind the wall.
    Battlements(c, -10, kW + 10, 140, hz, 0.2);
    for (double x : {170.0, 512.0, 854.0}) {
        cairo_rectangle(c.cr, x - 60, hz - 160, 120, 160);
        cairo_new_sub_path(c.cr);
        // The half circle starts where the rectangle's upper left corner lies and has half its
        // width as radius, so the two make one arched opening.
        cairo_arc(c.cr, x, hz - 160, 60, kShapePi, 2 * kShapePi);
        c.Fill(c.Tone(Dark(kStone, 0.55), 0.2));
    }
    Ground(c, hz, kStone, Light(kStone, 0.05), Texture::Cobbles);
}

void CastleGate(Canvas& c) {
    const double hz = c.S.Horizon;
    Sky(c, hz - 40);
    Battlements(c, -10, kW + 10, hz - 170, hz, 0.35);
    Tower(c, 360, hz, 120, 300, 0.3, false);
    Tower(c, 664, hz, 120, 300, 0.3, false);
    // The towers are 120 wide around 360 and 664, so their inner sides are at 420 and 604, and
    // this 184 pixel gatehouse fills the space exactly.
    cairo_rectangle(c.cr, 420, hz - 190, 184, 190);
    c.Fill(c.Tone(kStone, 0.3));
    cairo_rectangle(c.cr, 450, hz - 130, 124, 130);
    cairo_new_sub_path(c.cr);
    cairo_arc(c.cr, 512, hz - 130, 62, kShapePi, 2 * kShapePi);
    c.Fill(c.Tone({0.12, 0.1, 0.1}, 0.3));
    // Seven bars, from 460 to 568. They end 60 pixels above the ground, which shows the grating
    // partly raised.
    for (double x = 460; x < 570;) {
        cairo_move_to(c.cr, x, hz - 180);
        cairo_line_to(c.cr, x, hz - 60);
        x += 18;
    }
    c.Stroke(c.Tone({0.3, 0.28, 0.25}, 0.3), 3);
    Water(c, hz, hz + 60, {0.22, 0.35, 0.3});
    // The bridge is as wide as the gate's opening, 124 pixels, at the wall and 176 at the near
    // bank. It runs to hz + 62, and the grass painted from hz + 58 covers its end.
    cairo_move_to(c.cr, 450, hz);
    cairo_line_to(c.cr, 574, hz);
    cairo_line_to(c.cr, 600, hz + 62);
    cairo_line_to(c.cr, 424, hz + 62);
    cairo_close_path(c.cr);
    c.Fill(c.Tone(kWood, 0.2));
    Ground(c, hz + 58, Grass(c.L), Dark(Grass(c.L), 0.15), Texture::Grass);
}

// A row's place is its layout number: a family's first level shows row 0, and the count of rows
// steers the turns in ChooseBackdrop. Adding or moving a row therefore changes the backdrops of
// existing levels.
constexpr LayoutRow kStreet[] = {
    {"down the street", {.Horizon = 300, .GroundTop = 330}, StreetDown},
    {"a town square", {.Horizon = 330, .GroundTop = 350}, StreetSquare},
    {"shop fronts on the pavement", {.Horizon = 380, .GroundTop = 400, .FarScale = 0.55, .Sky = false}, StreetShops},
};
// Stage reports water where WaterY1 is greater than WaterY0. The numbers follow the painters: the
// village's horizon of 330 puts its quay at 415, just below the water's end at 412.
constexpr LayoutRow kHarbour[] = {
    {"a quay and the lighthouse",
     {.Horizon = 280, .GroundTop = 505, .FarScale = 0.68, .WaterY0 = 282, .WaterY1 = 465},
     HarbourQuay},
    {"the harbour behind its breakwater",
     {.Horizon = 270, .GroundTop = 560, .FarScale = 0.72, .WaterY0 = 272, .WaterY1 = 530},
     HarbourBreakwater},
    {"the fishing village's waterfront",
     {.Horizon = 330, .GroundTop = 450, .FarScale = 0.6, .WaterY0 = 332, .WaterY1 = 412},
     HarbourVillage},
};
// Having surfaces keeps PlainStage from moving the horizon, so these painters can mix hz with
// fixed heights and still meet the counters.
constexpr LayoutRow kMarket[] = {
    {"a row of stalls",
     {.Horizon = 330,
      .GroundTop = 490,
      .FarScale = 0.62,
      .Surfaces = {Surface{380, 40, 320, 0.80}, Surface{380, 372, 652, 0.80}, Surface{380, 704, 984, 0.80}}},
     MarketStalls},
    {"a market street",
     {.Horizon = 310, .GroundTop = 340, .Surfaces = {Surface{480, 60, 380, 0.86}, Surface{480, 644, 964, 0.86}}},
     MarketStreet},
    {"the covered market hall",
     {.Horizon = 380,
      .GroundTop = 530,
      .FarScale = 0.68,
      .Sky = false,
      .Surfaces = {Surface{410, 250, 774, 0.80}, Surface{470, 20, 220, 0.90}, Surface{470, 804, 1004, 0.90}}},
     MarketHall},
};
constexpr LayoutRow kWinter[] = {
    {"the village street in snow", {.Horizon = 320, .GroundTop = 345}, WinterStreet},
    {"a frozen pond by the village", {.Horizon = 290, .GroundTop = 315}, WinterPond},
    {"a chapel on the hillside", {.Horizon = 320, .GroundTop = 350}, WinterChapel},
};
constexpr LayoutRow kFair[] = {
    {"the big wheel and tents", {.Horizon = 330, .GroundTop = 355}, FairWheel},
    {"the carousel among the stalls", {.Horizon = 340, .GroundTop = 375}, FairCarousel},
    {"rides at the edge of town", {.Horizon = 330, .GroundTop = 355}, FairRides},
};
// Sky = false means that the stage reports no band of sky; the painter may still paint one, as the
// courtyard does above its wall.
constexpr LayoutRow kCastle[] = {
    {"the castle on its hill", {.Horizon = 320, .GroundTop = 345}, CastleHill},
    {"the courtyard inside the walls", {.Horizon = 360, .GroundTop = 380, .Sky = false}, CastleCourtyard},
    {"the gate over the moat",
     {.Horizon = 330, .GroundTop = 410, .FarScale = 0.55, .WaterY0 = 332, .WaterY1 = 388},
     CastleGate},
};

// Family files these by Kind, so their order here is free, but a Kind may appear once among the
// lists. Where Fall is Nothing the weather drawn for a level stops at 1, and a SeasonCount of 1
// fixes the season.
constexpr FamilyLayouts kFamilies[] = {
    {.Rows = kStreet,
     .SeasonFirst = 0,
     .SeasonCount = 3,
     .Kind = Theme::Street,
     .Where = Setting::Outdoors,
     .Fall = Falling::Rain},
    {.Rows = kHarbour,
     .SeasonFirst = 1,
     .SeasonCount = 1,
     .Kind = Theme::Harbour,
     .Where = Setting::Outdoors,
     .Fall = Falling::Rain},
    {.Rows = kMarket,
     .SeasonFirst = 0,
     .SeasonCount = 3,
     .Kind = Theme::Market,
     .Where = Setting::Outdoors,
     .Fall = Falling::Nothing},
    {.Rows = kWinter,
     .SeasonFirst = 3,
     .SeasonCount = 1,
     .Kind = Theme::WinterVillage,
     .Where = Setting::Outdoors,
     .Fall = Falling::Snow},
    {.Rows = kFair,
     .SeasonFirst = 1,
     .SeasonCount = 1,
     .Kind = Theme::Fairground,
     .Where = Setting::Outdoors,
     .Fall = Falling::Nothing},
    {.Rows = kCastle,
     .SeasonFirst = 0,
     .SeasonCount = 3,
     .Kind = Theme::Castle,
     .Where = Setting::Outdoors,
     .Fall = Falling::Rain},
};

}  // namespace

// Family keeps pointers to these entries for the whole run, which works because the array has
// static storage.
std::span<const FamilyLayouts> TownFamilies() { return kFamilies; }

void Awnings(Canvas& c, double y, double x0, double x1, double depth, double hue) {
    const double stripe = 26;
    for (double x = x0; x < x1;) {
        // The last stripe is cut to fit: a stall's awning of 308 pixels has eleven stripes of 26
        // and one of 22.
        const double w = std::min(stripe, x1 - x);
        const bool odd = static_cast<int>((x - x0) / stripe) % 2 == 1;
        cairo_move_to(c.cr, x, y);
        cairo_line_to(c.cr, x + w, y);
        cairo_line_to(c.cr, x + w, y + depth);
        // Both control points lie 12 pixels below the hem, so the scallop hangs 9 pixels down at
        // its middle.
        cairo_curve_to(c.cr, x + w, y + depth + 12, x, y + depth + 12, x, y + depth);
        cairo_close_path(c.cr);
        c.FillV(y, c.Tone(Dark(odd ? kWhite : FromHsl({hue, 0.65, 0.52}), 0.1)), y + depth,
                c.Tone(odd ? kWhite : FromHsl({hue, 0.65, 0.52})));
        x += stripe;
    }
    // The shadow comes after the stripes and also falls on what is already painted below the
    // awning, so callers paint the goods or the glass first.
    cairo_rectangle(c.cr, x0, y + depth + 6, x1 - x0, 14);
    c.Fill(kBlack, 0.12);
}

void Lights(Canvas& c, double y0, double x0, double x1, double sag) {
    // 4t(1 - t) is 0 at both ends and 1 in the middle, so sag is the drop at the lowest point: y0
    // = 40 and sag = 40 bring the wire down to 80.
    auto at = [&](double t) { return std::pair{Lerp(x0, x1, t), y0 + sag * 4 * t * (1 - t)}; };
    cairo_move_to(c.cr, x0, y0);
    for (int i = 1; i <= 20; ++i) {
        const auto [x, y] = at(i / 20.0);
        cairo_line_to(c.cr, x, y);
    }
    c.Stroke(c.Tone({0.2, 0.2, 0.2}), 1.5);
    const bool lit = c.L.Night || c.L.Dusk;
    // Starting at 1 and stopping before 24 leaves both ends of the wire free and gives 23 bulbs.
    for (int i = 1; i < 24; ++i) {
        const auto [x, y] = at(i / 24.0);
        // The centre hangs 5 pixels below the curve with a radius of 4, so the bulb sits just
        // under the wire.
        CirclePath(c.cr, x, y + 5, 4);
        c.Fill(lit ? Rgb{1, 0.9, 0.55} : c.Tone(FromHsl({i * 50.0, 0.6, 0.7})));
        if (lit) Glow(c, x, y + 5, 22, {1, 0.85, 0.5}, 0.45);
    }
}

void Bunting(Canvas& c, double y0, double x0, double x1, double sag) {
    auto at = [&](double t) { return std::pair{Lerp(x0, x1, t), y0 + sag * 4 * t * (1 - t)}; };
    cairo_move_to(c.cr, x0, y0);
    for (int i = 1; i <= 20; ++i) {
        const auto [x, y] = at(i / 20.0);
        cairo_line_to(c.cr, x, y);
    }
    c.Stroke(c.Tone({0.9, 0.9, 0.85}), 1.5);
    for (int i = 0; i < 22; ++i) {
        const auto [xa, ya] = at(i / 22.0);
        // A flag takes 0.8 of its 1/22 of the string and leaves 0.2 as a gap. Both upper corners
        // lie on the curve, so flags tilt with the sag, and the tip is 28 pixels below their
        // middle.
        const auto [xb, yb] = at((i + 0.8) / 22.0);
        cairo_move_to(c.cr, xa, ya);
        cairo_line_to(c.cr, xb, yb);
        cairo_line_to(c.cr, (xa + xb) / 2, (ya + yb) / 2 + 28);
        cairo_close_path(c.cr);
        c.Fill(c.Tone(FromHsl({i * 47.0, 0.7, 0.58})));
    }
}

}  // namespace tandrel::levels::backdrops
