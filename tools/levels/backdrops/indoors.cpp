// The shared stages of the rooms: walls and their papers, floors in perspective, windows onto
// the hour, shelves, counters, tables, books and lamps.
#include <algorithm>
#include <array>
#include <cmath>

#include "backdrops/canvas.h"
#include "shapes/paths.h"

namespace tandrel::levels::backdrops {
namespace {

// The eye stands this far above the wall's foot: the floor's lines meet there.
constexpr double kEyeAbove = 300;

// Lays the joints of a wall as one path and strokes it once. The upright joints are drawn row by
// row, each only one row high, so that stagger can move them by half a width in odd rows.
void Grid(Canvas& c, double bottom, double w, double h, bool stagger, Rgb line, double alpha) {
    for (double y = h; y < bottom;) {
        cairo_move_to(c.cr, 0, y);
        cairo_line_to(c.cr, kW, y);
        y += h;
    }
    for (double y = 0; y < bottom;) {
        const double shift = stagger && static_cast<int>(y / h) % 2 == 1 ? w / 2 : 0;
        for (double x = shift; x < kW;) {
            cairo_move_to(c.cr, x, y);
            cairo_line_to(c.cr, x, std::min(y + h, bottom));
            x += w;
        }
        y += h;
    }
    c.Stroke(line, 1.5, alpha);
}

// Each block of a grid a little lighter or darker than the next.
void Blocks(Canvas& c, double bottom, double w, double h, bool stagger, double spread) {
    for (double y = 0; y < bottom;) {
        // Odd rows start half a block to the left, so the half block at the picture's left edge is
        // painted too. The edges still meet Grid's joints, which start half a width to the right:
        // bricks 64 wide begin at -32, and the next one at 32, where Grid draws its first joint.
        const double shift = stagger && static_cast<int>(y / h) % 2 == 1 ? -w / 2 : 0;
        for (double x = shift; x < kW;) {
            cairo_rectangle(c.cr, x + 1, y + 1, w - 2, std::min(h, bottom - y) - 2);
            // A fill per block, since each has its own tint and strength. The number of draws from
            // c.R grows with the number of blocks, so another wall height or block size also
            // changes the random details painted later.
            c.Fill(c.R.Chance(0.5) ? kWhite : kBlack, c.R.Uniform(0, spread));
            x += w;
        }
        y += h;
    }
}

double FloorX(double xb, double y, double vx, double top) {
    const double eye = top - kEyeAbove;
    return vx + (xb - vx) * (y - eye) / (kH - eye);
}

}  // namespace

namespace {

// A room's colour as the level has it: a little lighter or darker.
Rgb Shifted(const Canvas& c, Rgb colour) {
    // The minus sign makes the share positive for a negative Shift: 0.5 lightens by 0.3, -0.5
    // darkens by 0.25, and 0 asks for a share of 0.
    return c.Shift >= 0 ? Light(colour, 0.6 * c.Shift) : Dark(colour, -0.5 * c.Shift);
}

}  // namespace

void Wall(Canvas& c, double bottom, Rgb colour, Wallpaper paper) {
    // Shifted before anything is derived from it, so the joints, the highlights and the skirting
    // move with the wall.
    colour = Shifted(c, colour);
    cairo_rectangle(c.cr, 0, 0, kW, bottom);
    c.FillV(0, c.Tone(Dark(colour, 0.1)), bottom, c.Tone(Light(colour, 0.06)));
    const Rgb line = c.Tone(Dark(colour, 0.35));
    switch (paper) {
        case Wallpaper::Stripes:
            for (double x = 0; x < kW;) {
                cairo_rectangle(c.cr, x, 0, 22, bottom);
                x += 56;
            }
            c.Fill(line, 0.08);
            break;
        case Wallpaper::Tiles:
            // Here and in the other block papers the tints come first and the joints after them,
            // so the lines stay crisp on top.
            Blocks(c, bottom, 48, 48, false, 0.05);
            Grid(c, bottom, 48, 48, false, c.Tone(Light(colour, 0.4)), 0.7);
            break;
        case Wallpaper::Brick:
            Blocks(c, bottom, 64, 26, true, 0.1);
            Grid(c, bottom, 64, 26, true, c.Tone(Light(colour, 0.35)), 0.55);
            break;
        case Wallpaper::Panels:
            for (double x = 0; x < kW;) {
                cairo_move_to(c.cr, x, 0);
                cairo_line_to(c.cr, x, bottom);
                x += 72;
            }
            c.Stroke(line, 2, 0.35);
            // Wood grain: strokes 60 tall that start anywhere on the wall. One that starts near
            // the foot runs below `bottom`, so the floor has to be painted after the wall to cover
            // it.
            for (int i = 0; i < 140; ++i) {
                const double x = c.R.Uniform(0, kW);
                const double y = c.R.Uniform(0, bottom);
                cairo_move_to(c.cr, x, y);
                cairo_curve_to(c.cr, x + 3, y + 20, x - 3, y + 40, x + 1, y + 60);
            }
            c.Stroke(line, 1, 0.12);
            break;
        case Wallpaper::Stone:
            Blocks(c, bottom, 110, 56, true, 0.12);
            Grid(c, bottom, 110, 56, true, line, 0.35);
            break;
        case Wallpaper::Metal:
            Blocks(c, bottom, 170, 110, false, 0.06);
            Grid(c, bottom, 170, 110, false, line, 0.5);
            // Rivets 10 below the top seam of each sheet and 10 in from its sides: in a sheet 170
            // wide they sit at 10 and 160. The steps must stay equal to the sheet size given to
            // Blocks and Grid.
            for (double y = 10; y < bottom;) {
                for (double x = 10; x < kW;) {
                    CirclePath(c.cr, x, y, 2.5);
                    CirclePath(c.cr, x + 150, y, 2.5);
                    x += 170;
                }
                y += 110;
            }
            c.Fill(line, 0.5);
            break;
        case Wallpaper::Dots:
            for (double y = 20; y < bottom;) {
                // Odd rows move by half the spacing: the row at y = 20 starts at 0, the one at 64
                // at 22, the one at 108 at 0 again.
                for (double x = static_cast<int>(y / 44) % 2 * 22.0; x < kW;) {
                    CirclePath(c.cr, x, y, 6);
                    x += 44;
                }
                y += 44;
            }
            c.Fill(kWhite, 0.25);
            break;
        case Wallpaper::Plain:
            break;
    }
    // The skirting comes last, over the lower end of the paper, and stays inside the wall: its
    // foot is exactly at `bottom`.
    cairo_rectangle(c.cr, 0, bottom - 16, kW, 16);
    c.Fill(c.Tone(Dark(colour, 0.4)));
    cairo_rectangle(c.cr, 0, bottom - 16, kW, 3);
    c.Fill(c.Tone(Light(colour, 0.3)), 0.6);
}

// Paints the wall as a quadrilateral between the back corner and the picture's edge. Its foot
// meets the floor's lines only if FloorPlane gets the same height as its top and kW / 2 as its vx.
// backX must lie on the wall's own side of the middle; at the middle itself the slope would divide
// by zero.
void SideWall(Canvas& c, int side, double backX, double backBottom, Rgb colour) {
    const double eye = backBottom - kEyeAbove;
    const double vx = kW / 2;
    const double edge = side < 0 ? 0 : kW;
    // Extends the line from the vanishing point through the back corner out to the edge. With the
    // corner 300 from the middle and 200 from the edge, the foot drops 200 * 300 / 300 = 200 below
    // backBottom.
    const double y = backBottom + (edge - backX) * (backBottom - eye) / (backX - vx);
    cairo_move_to(c.cr, edge, 0);
    cairo_line_to(c.cr, backX, 0);
    cairo_line_to(c.cr, backX, backBottom);
    cairo_line_to(c.cr, edge, y);
    cairo_close_path(c.cr);
    // FillV only runs vertically, so this gradient is built by hand: darker at the picture's edge,
    // lighter toward the back corner.
    cairo_pattern_t* g = cairo_pattern_create_linear(edge, 0, backX, 0);
    const Rgb nearC = c.Tone(Dark(colour, 0.22));
    const Rgb farC = c.Tone(Dark(colour, 0.08));
    cairo_pattern_add_color_stop_rgb(g, 0, nearC.R, nearC.G, nearC.B);
    cairo_pattern_add_color_stop_rgb(g, 1, farC.R, farC.G, farC.B);
    cairo_set_source(c.cr, g);
    cairo_fill(c.cr);
    cairo_pattern_destroy(g);
    cairo_move_to(c.cr, backX, 0);
    cairo_line_to(c.cr, backX, backBottom);
    c.Stroke(c.Tone(Dark(colour, 0.35)), 2, 0.6);
}

// Works in two coordinates: xb, where a line along the room crosses the picture's bottom, and z,
// the depth, which is 1 at the bottom and zTop at the wall's foot. FloorX turns xb into a place on
// a row, and eye + (kH - eye) / z turns a depth into a height. top has to lie above kH.
void FloorPlane(Canvas& c, double top, double vx, Rgb colour, Floor kind) {
    colour = Shifted(c, colour);
    cairo_rectangle(c.cr, 0, top, kW, kH - top);
    c.FillV(top, c.Tone(Dark(colour, 0.12), 0.3), kH, c.Tone(Light(colour, 0.04)));
    const Rgb line = c.Tone(Dark(colour, 0.35));
    const double eye = top - kEyeAbove;
    const double z0 = 1;
    // The depth at which a row reaches the wall's foot: if the bottom is 600 below top, 900 / 300
    // = 3. A row at depth 1.5 then lies 600 below the eye, which is 300 below top.
    const double zTop = (kH - eye) / (top - eye);
    const bool boards = kind == Floor::Boards;
    const double across = boards ? 64 : kind == Floor::Carpet ? 0 : kind == Floor::Grid ? 128 : 96;
    if (across > 0) {
        // The span is far wider than the picture because the lines close in toward vx, so ones
        // that start well outside at the bottom still enter the picture near the wall.
        for (double xb = -3000; xb < 4000;) {
            cairo_move_to(c.cr, xb, kH);
            cairo_line_to(c.cr, FloorX(xb, top, vx, top), top);
            xb += across;
        }
        c.Stroke(line, 1.3, boards ? 0.45 : 0.5);
    }
    // Rows at equal steps into the room.
    const double step = boards ? 0.9 : std::max(0.2, across / 96.0 * 0.28);
    int row = 0;
    for (double z = z0 + step; z < zTop;) {
        const double y = eye + (kH - eye) / z;
        if (boards) {
            // Only a board's end here and there.
            for (double xb = -3000 + 64 * c.R.Int(0, 3); xb < 4000;) {
                // xb stays a multiple of 64 from -3000, as in the lines along the boards, so the
                // short line closes exactly one board.
                cairo_move_to(c.cr, FloorX(xb, y, vx, top), y);
                cairo_line_to(c.cr, FloorX(xb + 64, y, vx, top), y);
                xb += 64 * c.R.Int(2, 6);
            }
        } else if (kind != Floor::Carpet && kind != Floor::Concrete) {
            cairo_move_to(c.cr, 0, y);
            cairo_line_to(c.cr, kW, y);
        }
        // The step itself grows by a tenth of its first size per row after the first: tile rows
        // lie at depths 1.28, 1.56, 1.868. The tile shading below repeats this sequence, so both
        // must change together.
        z += step * (1 + 0.1 * row), ++row;
    }
    c.Stroke(line, 1.2, 0.4);
    if (kind == Floor::Tiles || kind == Floor::Flagstones) {
        // Every other tile a shade darker, near and far.
        double yNear = kH;
        int k = 0;
        for (double z = z0 + step; yNear > top + 2;) {
            // Held at top so the last row ends at the wall's foot instead of climbing it; yNear
            // then equals top, which ends the loop.
            const double y = std::max(top, eye + (kH - eye) / z);
            // Starting one tile later in odd rows and stepping by two gives the chequer.
            for (double xb = -3000 + (k % 2) * across; xb < 4000;) {
                cairo_move_to(c.cr, FloorX(xb, yNear, vx, top), yNear);
                cairo_line_to(c.cr, FloorX(xb + across, yNear, vx, top), yNear);
                cairo_line_to(c.cr, FloorX(xb + across, y, vx, top), y);
                cairo_line_to(c.cr, FloorX(xb, y, vx, top), y);
                cairo_close_path(c.cr);
                xb += 2 * across;
            }
            yNear = y;
            z += step * (1 + 0.1 * k), ++k;
        }
        c.Fill(line, kind == Floor::Tiles ? 0.14 : 0.07);
    }
    if (boards || kind == Floor::Concrete || kind == Floor::Carpet) {
        // Grain, wear and fluff: short strokes along the boards.
        for (int i = 0; i < 260; ++i) {
            const double xb = c.R.Uniform(-600, kW + 600);
            const double y0 = c.R.Uniform(top, kH);
            // The length shrinks with the distance like the floor does: where the floor is a third
            // as wide as at the bottom, a stroke of 30 becomes 10.
            const double y1 = std::min(kH, y0 + c.R.Uniform(8, 40) * (y0 - eye) / (kH - eye));
            cairo_move_to(c.cr, FloorX(xb, y0, vx, top) + (xb - vx) * 0, y0);
            cairo_line_to(c.cr, FloorX(xb, y1, vx, top), y1);
        }
        // The colour is drawn once for the whole lot: the marks on one floor are either dark or
        // light, never mixed.
        c.Stroke(c.R.Chance(0.5) ? line : c.Tone(Light(colour, 0.3)), 1, 0.18);
    }
}

// Paints the view first, clipped to the opening, then the frame, sill and curtains over its edges.
// The opening must be at least 60 wide, or the limits of the clamp for the sun cross.
void Window(Canvas& c, double x0, double y0, double x1, double y1, Rgb frame, bool curtains) {
    cairo_t* cr = c.cr;
    cairo_save(cr);
    cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
    cairo_clip(cr);
    cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
    c.FillV(y0, c.L.SkyTop, y1, c.L.SkyBottom);
    const double sx = std::clamp(c.L.SunX, x0 + 30, x1 - 30);
    // Only the side comes from the Look; the height follows the window itself. In one from 100 to
    // 300 the sun or moon stands at 160, at dusk at 250.
    const double sy = y0 + (y1 - y0) * (c.L.Dusk ? 0.75 : 0.3);
    if (c.L.Night) {
        for (int i = 0; i < 30; ++i) CirclePath(cr, c.R.Uniform(x0, x1), c.R.Uniform(y0, y1), 1);
        c.Fill({1, 1, 0.9}, 0.7);
        CirclePath(cr, sx, sy, 12);
        c.Fill(c.L.Sun);
    } else if (c.L.Weather == 0) {
        Glow(c, sx, sy, 120, c.L.Sun, 0.7);
    }
    // Far hills or roofs, and a tree's crown, outside.
    cairo_move_to(cr, x0, y1);
    // The skyline rises to between 0.14 and 0.3 of the window's height. It runs up to 10 past x1
    // so that no gap is left at the right; the clip cuts off the excess.
    for (double x = x0; x <= x1 + 10;) {
        cairo_line_to(cr, x, y1 - (y1 - y0) * (0.22 + 0.08 * std::sin(x * 0.02 + 1)));
        x += 10;
    }
    cairo_line_to(cr, x1, y1);
    cairo_close_path(cr);
    Rgb hill = c.L.Season == 3 ? Rgb{0.88, 0.9, 0.95} : FromHsl({110, 0.3, 0.5});
    // Distance comes from mixing in the lower sky, and the hour's shade is then mixed in directly,
    // without Tone.
    c.Fill(Mix(Mix(hill, c.L.SkyBottom, 0.4), c.L.Shade, c.L.ShadeShare));
    if (c.L.Weather == 2) {
        for (int i = 0; i < 50; ++i) {
            const double x = c.R.Uniform(x0, x1);
            const double y = c.R.Uniform(y0, y1);
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x + 2, y + 10);
        }
        c.Stroke({0.9, 0.93, 1}, 1.2, 0.5);
    }
    // The glass's sheen.
    cairo_move_to(cr, x0, y1 - 20);
    cairo_line_to(cr, x0 + (x1 - x0) * 0.4, y0);
    cairo_line_to(cr, x0 + (x1 - x0) * 0.55, y0);
    cairo_line_to(cr, x0 + 10, y1);
    cairo_close_path(cr);
    c.Fill(kWhite, 0.1);
    // The clip must end here: the frame's stroke, 12 wide, lies half outside the opening, as do
    // the sill and the curtains.
    cairo_restore(cr);
    const Rgb f = c.Tone(frame);
    cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
    c.Stroke(f, 12);
    cairo_move_to(cr, (x0 + x1) / 2, y0);
    cairo_line_to(cr, (x0 + x1) / 2, y1);
    cairo_move_to(cr, x0, (y0 + y1) / 2);
    cairo_line_to(cr, x1, (y0 + y1) / 2);
    c.Stroke(f, 6);
    cairo_rectangle(cr, x0 - 16, y1 + 4, x1 - x0 + 32, 10);
    c.Fill(c.Tone(Light(frame, 0.1)));
    cairo_rectangle(cr, x0 - 16, y1 + 14, x1 - x0 + 32, 4);
    c.Fill(c.Tone(Dark(frame, 0.35)));
    if (!curtains) return;
    const Rgb cloth = c.Tone(FromHsl({static_cast<double>(c.R.Int(0, 360)), 0.35, 0.55}));
    for (int side = 0; side < 2; ++side) {
        const double cx = side == 0 ? x0 - 26 : x1 + 26;
        // dir mirrors the outline, so the same offsets serve both sides: the straight edge is
        // always away from the window and the curved one hangs over the glass.
        const double dir = side == 0 ? 1 : -1;
        cairo_move_to(cr, cx - 34 * dir, y0 - 20);
        cairo_line_to(cr, cx + 40 * dir, y0 - 20);
        cairo_curve_to(cr, cx + 30 * dir, y0 + 80, cx + 10 * dir, y1 - 40, cx + 34 * dir, y1 + 30);
        cairo_line_to(cr, cx - 34 * dir, y1 + 30);
        cairo_close_path(cr);
        // The path is kept because the folds are filled into the same outline next: two dark
        // bands, clear at the middle and both ends, so they need no mirroring.
        c.FillKeep(cloth);
        cairo_pattern_t* g = cairo_pattern_create_linear(cx - 34, 0, cx + 34, 0);
        for (int k = 0; k <= 4; ++k) cairo_pattern_add_color_stop_rgba(g, k / 4.0, 0, 0, 0, k % 2 == 0 ? 0.0 : 0.18);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    }
    cairo_rectangle(cr, x0 - 70, y0 - 28, x1 - x0 + 140, 8);
    c.Fill(c.Tone(Dark(frame, 0.4)));
}

void Shelf(Canvas& c, double y, double x0, double x1, Rgb wood) {
    // Its shadow on the wall, then the board, lit on top, and its brackets.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y + 14, 0, y + 40);
    cairo_pattern_add_color_stop_rgba(g, 0, 0, 0, 0, 0.28);
    cairo_pattern_add_color_stop_rgba(g, 1, 0, 0, 0, 0);
    cairo_rectangle(c.cr, x0 + 4, y + 14, x1 - x0 - 8, 26);
    cairo_set_source(c.cr, g);
    cairo_fill(c.cr);
    cairo_pattern_destroy(g);
    for (double x = x0 + 40; x < x1 - 20;) {
        cairo_move_to(c.cr, x, y + 14);
        cairo_line_to(c.cr, x + 8, y + 14);
        cairo_line_to(c.cr, x + 8, y + 44);
        cairo_close_path(c.cr);
        c.Fill(c.Tone(Dark(wood, 0.35)));
        // Spreads the brackets along the board but never closer than 120: a shelf of 600 gets
        // four, one of 200 gets two. The minimum also keeps the step positive on boards shorter
        // than 80, where the division alone would not.
        x += std::max(120.0, (x1 - x0 - 80) / 3);
    }
    cairo_rectangle(c.cr, x0, y, x1 - x0, 14);
    c.FillV(y, c.Tone(Light(wood, 0.2)), y + 14, c.Tone(Dark(wood, 0.2)));
    cairo_rectangle(c.cr, x0, y, x1 - x0, 3);
    c.Fill(c.Tone(Light(wood, 0.4)));
}

void Counter(Canvas& c, double y, double bottom, double x0, double x1, Rgb top, Rgb front, int doors) {
    front = Shifted(c, front);
    cairo_rectangle(c.cr, x0, y, x1 - x0, bottom - y);
    c.FillV(y, c.Tone(front), bottom, c.Tone(Dark(front, 0.15)));
    // With no doors the division still needs at least 1; the loop then paints a plain front.
    const double w = (x1 - x0) / std::max(1, doors);
    for (int k = 0; k < doors; ++k) {
        const double dx = x0 + k * w;
        RoundRectPath(c.cr, dx + 8, y + 30, dx + w - 8, bottom - 16, 4);
        c.Stroke(c.Tone(Dark(front, 0.25)), 2);
        RoundRectPath(c.cr, dx + w / 2 - 12, y + 40, dx + w / 2 + 12, y + 46, 3);
        c.Fill(c.Tone({0.75, 0.75, 0.72}));
    }
    // The top: its edge facing us, lit from above.
    cairo_rectangle(c.cr, x0 - 10, y, x1 - x0 + 20, 18);
    c.FillV(y, c.Tone(Light(top, 0.25)), y + 18, c.Tone(Dark(top, 0.1)));
    cairo_rectangle(c.cr, x0 - 10, y + 18, x1 - x0 + 20, 5);
    c.Fill(kBlack, 0.25);
    cairo_rectangle(c.cr, x0, bottom - 12, x1 - x0, 12);
    c.Fill(c.Tone(Dark(front, 0.4)));
}

void Table(Canvas& c, double y, double floor, double x0, double x1, Rgb wood, Rgb cloth) {
    const Rgb legs = c.Tone(Dark(wood, 0.2));
    for (double x : {x0 + 16, x1 - 30}) cairo_rectangle(c.cr, x, y + 10, 14, floor - y - 10);
    c.Fill(legs);
    cairo_save(c.cr);
    cairo_translate(c.cr, (x0 + x1) / 2, floor);
    // A unit circle flattened into a shadow a little wider than the table. The path keeps its
    // shape after the restore, so only the outline is scaled.
    cairo_scale(c.cr, (x1 - x0) * 0.55, 10);
    cairo_arc(c.cr, 0, 0, 1, 0, 2 * kShapePi);
    cairo_restore(c.cr);
    c.Fill(kBlack, 0.15);
    cairo_rectangle(c.cr, x0, y, x1 - x0, 22);
    c.FillV(y, c.Tone(Light(wood, 0.2)), y + 22, c.Tone(Dark(wood, 0.25)));
    cairo_rectangle(c.cr, x0, y, x1 - x0, 4);
    c.Fill(c.Tone(Light(wood, 0.35)));
    cairo_rectangle(c.cr, x0 + 4, y + 22, x1 - x0 - 8, 6);
    c.Fill(kBlack, 0.2);
    // Black stands for no cloth, so a table without one passes {0, 0, 0}. The cloth is painted
    // last, over the table's front edge and the tops of the legs.
    if (cloth.R + cloth.G + cloth.B > 0) {
        cairo_move_to(c.cr, x0 - 6, y);
        cairo_line_to(c.cr, x1 + 6, y);
        cairo_line_to(c.cr, x1 + 10, y + 50);
        for (double x = x1; x > x0;) {
            cairo_curve_to(c.cr, x - 4, y + 56, x - 20, y + 56, x - 24, y + 50);
            x -= 24;
        }
        cairo_line_to(c.cr, x0 - 10, y + 50);
        cairo_close_path(c.cr);
        c.FillV(y, c.Tone(Light(cloth, 0.15)), y + 56, c.Tone(Dark(cloth, 0.1)));
    }
}

void Books(Canvas& c, double y, double x0, double x1, double height) {
    // A book is started as long as 6 remain, whatever its width, so the last can reach up to about
    // 13 past x1.
    for (double x = x0; x < x1 - 6;) {
        const double w = c.R.Uniform(9, 20);
        const double h = height * c.R.Uniform(0.7, 1);
        const Rgb b = FromHsl({c.R.Pick(std::array<double, 5>{0, 25, 45, 140, 215}), 0.35, c.R.Uniform(0.3, 0.5)});
        cairo_rectangle(c.cr, x, y - h, w - 1.5, h);
        c.Fill(c.Tone(b, 0.15));
        cairo_rectangle(c.cr, x + 2, y - h + 8, w - 5, 3);
        c.Fill(c.Tone(Light(b, 0.4), 0.15), 0.6);
        // Now and then a gap of 20 is left, as if a book were missing.
        x += w + (c.R.Chance(0.06) ? 20 : 0);
    }
}

void Lamp(Canvas& c, double x, double y) {
    cairo_move_to(c.cr, x, 0);
    cairo_line_to(c.cr, x, y - 30);
    c.Stroke(c.Tone({0.2, 0.2, 0.2}), 2);
    cairo_move_to(c.cr, x - 40, y);
    cairo_curve_to(c.cr, x - 30, y - 34, x + 30, y - 34, x + 40, y);
    cairo_close_path(c.cr);
    c.Fill(c.Tone({0.25, 0.35, 0.3}));
    // The glow goes under the lamp's opening, which is painted last and stays bright; when the
    // room is dark its colour also skips Tone, so the hour's shade does not dim it.
    if (c.L.Night || c.L.Dusk) Glow(c, x, y + 10, 380, {1, 0.85, 0.55}, c.L.Night ? 0.4 : 0.25);
    cairo_save(c.cr);
    cairo_translate(c.cr, x, y);
    cairo_scale(c.cr, 36, 6);
    cairo_arc(c.cr, 0, 0, 1, 0, 2 * kShapePi);
    cairo_restore(c.cr);
    c.Fill(c.L.Night || c.L.Dusk ? Rgb{1, 0.92, 0.7} : c.Tone({0.85, 0.85, 0.75}));
}

}  // namespace tandrel::levels::backdrops
