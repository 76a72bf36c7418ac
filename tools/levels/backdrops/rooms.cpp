// The layouts of the rooms: kitchen, toy room, library, bakery and workshop. Their light is the
// window's by day and a lamp's after dark.
#include <algorithm>
#include <cmath>

#include "backdrops/layouts.h"
#include "shapes/paths.h"

namespace tandrel::levels::backdrops {
namespace {

constexpr Rgb kWood{0.6, 0.43, 0.28};
constexpr Rgb kDarkWood{0.4, 0.27, 0.18};
constexpr Rgb kPale{0.93, 0.91, 0.86};

// The room's light: from the window by day, from the lamp at dusk and night.
void RoomLight(Canvas& c, double windowX, double windowY, double lampX, double lampY) {
    // Dusk counts as dark, the same as night. The result goes into the canvas's shared light, so
    // it holds for whatever is drawn afterwards until the next call. Sunlight reads SunX from
    // there, so a room must call this first.
    const bool dark = c.L.Night || c.L.Dusk;
    c.L.SunX = dark ? lampX : windowX;
    c.L.SunY = dark ? lampY : windowY;
}

// A light patch the window throws on the floor by day.
void Sunlight(Canvas& c, double x0, double x1, double floorY) {
    // Nothing is drawn after dark or when Weather is above zero, so callers can call this without
    // checking.
    if (c.L.Night || c.L.Dusk || c.L.Weather > 0) return;
    // The patch slants away from the light: with SunX in the left half its lower edge moves 120 to
    // the right, otherwise 120 to the left. A SunX of exactly half the width goes left.
    const double lean = (c.L.SunX < kW / 2 ? 1 : -1) * 120;
    cairo_move_to(c.cr, x0, floorY + 10);
    cairo_line_to(c.cr, x1, floorY + 10);
    cairo_line_to(c.cr, x1 + lean, floorY + 200);
    cairo_line_to(c.cr, x0 + lean, floorY + 200);
    cairo_close_path(c.cr);
    // The colour skips c.Tone, unlike the furniture's, and the low opacity lets the floor's
    // pattern show through.
    c.Fill({1, 0.97, 0.85}, 0.12);
}

// Flour on a table, sawdust on a floor.
void Dust(Canvas& c, double y0, double y1, double x0, double x1) {
    // All 160 grains gather in one path and are filled once, so the 0.6 opacity does not build up
    // where they overlap. The grains come from the canvas's generator c.R, so changing their
    // number shifts every later draw from it.
    for (int i = 0; i < 160; ++i) CirclePath(c.cr, c.R.Uniform(x0, x1), c.R.Uniform(y0, y1), c.R.Uniform(0.8, 2));
    c.Fill(c.Tone({0.98, 0.96, 0.9}), 0.6);
}

// Draws surfaces from index `from` to the end as plain shelves. The painters pass the number of
// leading surfaces they draw themselves as a counter, chest or stove. A `from` past the end draws
// nothing.
void Shelves(Canvas& c, Rgb wood, size_t from) {
    for (size_t k = from; k < c.S.Surfaces.size(); ++k) {
        const Surface& s = c.S.Surfaces[k];
        Shelf(c, s.Y, s.X0, s.X1, wood);
    }
}

// --- kitchen ---

void Stove(Canvas& c, double x0, double x1, double top, double floor) {
    cairo_rectangle(c.cr, x0, top, x1 - x0, floor - top);
    c.FillV(top, c.Tone({0.85, 0.86, 0.88}), floor, c.Tone({0.7, 0.72, 0.75}));
    RoundRectPath(c.cr, x0 + 20, top + 50, x1 - 20, floor - 20, 6);
    // FillKeep leaves the oven door's path in place, so the stroke on the next line outlines the
    // same shape.
    c.FillKeep(c.Tone({0.25, 0.26, 0.28}));
    c.Stroke(c.Tone({0.55, 0.56, 0.58}), 3);
    // The four knobs spread evenly from 30 inside one edge to 30 inside the other. For a stove
    // from 410 to 614 the step is 144 / 3 = 48, which puts them at 440, 488, 536 and 584.
    for (int k = 0; k < 4; ++k) CirclePath(c.cr, x0 + 30 + k * (x1 - x0 - 60) / 3, top + 22, 7);
    c.Fill(c.Tone({0.3, 0.3, 0.32}));
    cairo_rectangle(c.cr, x0 - 6, top - 6, x1 - x0 + 12, 8);
    c.Fill(c.Tone({0.3, 0.3, 0.32}));
    // The hood above.
    cairo_move_to(c.cr, x0 + 10, top - 150);
    cairo_line_to(c.cr, x1 - 10, top - 150);
    cairo_line_to(c.cr, x1 + 10, top - 100);
    cairo_line_to(c.cr, x0 - 10, top - 100);
    cairo_close_path(c.cr);
    // The height works out to top - 150, so the duct runs from the picture's top edge exactly to
    // the hood's upper edge. For a top of 380 that is 230. Hood and duct are one path and share
    // one gradient.
    cairo_rectangle(c.cr, (x0 + x1) / 2 - 40, 0, 80, 230 - 150 + top - 230);
    c.FillV(0, c.Tone({0.72, 0.74, 0.77}), top - 100, c.Tone({0.6, 0.62, 0.66}));
}

// Paints from back to front: wall, tiled band, window, shelves, floor, counter, sunlight. Surface
// 0 must be the counter, and the remaining ones are drawn as shelves.
void KitchenWindow(Canvas& c) {
    const double hz = c.S.Horizon;
    const Surface& counter = c.S.Surfaces[0];
    RoomLight(c, 512, 160, 512, 60);
    Wall(c, hz, {0.86, 0.8, 0.62}, Wallpaper::Plain);
    cairo_rectangle(c.cr, 0, counter.Y - 110, kW, 110);
    c.Fill(c.Tone({0.92, 0.92, 0.9}));
    // The clip keeps the second Wall call inside the band of 110 above the counter, 220 to 330 for
    // a counter at 330. Without the restore, everything drawn later would be cut to that band too.
    cairo_save(c.cr);
    cairo_rectangle(c.cr, 0, counter.Y - 110, kW, 110);
    cairo_clip(c.cr);
    Wall(c, counter.Y, {0.9, 0.92, 0.92}, Wallpaper::Tiles);
    cairo_restore(c.cr);
    Window(c, 360, 50, 664, 200, kPale, true);
    // Moves the daylight up from 160 to 125 for what is drawn from here on. The lamp's place stays
    // the same.
    RoomLight(c, 512, 125, 512, 60);
    Shelves(c, kWood, 1);
    FloorPlane(c, hz, 512, {0.75, 0.72, 0.68}, Floor::Tiles);
    // The counter reaches 6 below the horizon and is drawn after the floor, so it hides the line
    // where wall and floor meet.
    Counter(c, counter.Y, hz + 6, counter.X0 + 10, counter.X1 - 10, {0.9, 0.88, 0.84}, {0.55, 0.68, 0.62}, 5);
    Sunlight(c, 380, 640, hz);
}

// Relies on the order of the surfaces: left counter, stove, right counter, then shelves from index
// 3 on.
void KitchenStove(Canvas& c) {
    const double hz = c.S.Horizon;
    RoomLight(c, 512, 80, 512, 60);
    Wall(c, hz, {0.75, 0.82, 0.85}, Wallpaper::Tiles);
    // The shelves come before the stove, so the hood's duct passes in front of them. With the
    // stove from 410 to 614 it covers x 472 to 552 of the shelf at 180.
    Shelves(c, kWood, 3);
    FloorPlane(c, hz, 512, {0.6, 0.45, 0.32}, Floor::Boards);
    const Surface& left = c.S.Surfaces[0];
    const Surface& stove = c.S.Surfaces[1];
    const Surface& right = c.S.Surfaces[2];
    Stove(c, stove.X0, stove.X1, stove.Y, hz + 8);
    Counter(c, left.Y, hz + 8, left.X0, left.X1, {0.45, 0.42, 0.4}, {0.85, 0.82, 0.74}, 2);
    Counter(c, right.Y, hz + 8, right.X0, right.X1, {0.45, 0.42, 0.4}, {0.85, 0.82, 0.74}, 2);
    Lamp(c, 240, 70);
}

void KitchenDining(Canvas& c) {
    const double hz = c.S.Horizon;
    RoomLight(c, 590, 180, 590, 80);
    Wall(c, hz, {0.9, 0.8, 0.7}, Wallpaper::Stripes);
    FloorPlane(c, hz, 560, {0.62, 0.46, 0.32}, Floor::Boards);
    // Drawn after the floor, so that the side wall covers the floor's left part.
    SideWall(c, -1, 240, hz, {0.88, 0.78, 0.68});
    // The layout's surface 1 belongs to this window and gets no furniture below: it lies at 300,
    // just under the window's lower edge at 280, and reaches 10 past it on both sides. Move the
    // two together.
    Window(c, 440, 70, 740, 280, kPale, true);
    RoomLight(c, 590, 175, 590, 80);
    Sunlight(c, 460, 720, hz);
    const Surface& table = c.S.Surfaces[0];
    Table(c, table.Y, table.Y + 170, table.X0, table.X1, kWood, {0.95, 0.9, 0.85});
    Lamp(c, 590, 40);
}

// --- toy room ---

void Rug(Canvas& c, double cx, double cy, double rx, double ry, double hue) {
    // The largest ellipse is painted first and the smaller ones on top, at 1, 0.82 and 0.64 of the
    // full size, which leaves rings of different hues.
    for (int k = 0; k < 3; ++k) {
        // A unit circle is stretched into an ellipse. Cairo keeps the path through the restore, so
        // the fill happens with the normal scale back in force.
        cairo_save(c.cr);
        cairo_translate(c.cr, cx, cy);
        cairo_scale(c.cr, rx * (1 - k * 0.18), ry * (1 - k * 0.18));
        cairo_arc(c.cr, 0, 0, 1, 0, 2 * kShapePi);
        cairo_restore(c.cr);
        c.Fill(c.Tone(FromHsl({hue + k * 40, 0.45, 0.62 + k * 0.05})));
    }
}

// Every surface here is a shelf. The two stacks end at 340 and start again at 684, which leaves
// the middle free for the window from 400 to 624.
void ToyShelves(Canvas& c) {
    const double hz = c.S.Horizon;
    RoomLight(c, 512, 150, 512, 60);
    Wall(c, hz, {0.72, 0.82, 0.92}, Wallpaper::Dots);
    Window(c, 400, 60, 624, 240, kPale, true);
    RoomLight(c, 512, 150, 512, 60);
    Shelves(c, {0.95, 0.95, 0.95}, 0);
    FloorPlane(c, hz, 512, {0.7, 0.55, 0.4}, Floor::Boards);
    Rug(c, 512, hz + 190, 330, 80, 330);
}

void ToyCorner(Canvas& c) {
    const double hz = c.S.Horizon;
    RoomLight(c, 300, 150, 300, 60);
    Wall(c, hz, {0.96, 0.84, 0.72}, Wallpaper::Stripes);
    FloorPlane(c, hz, 420, {0.68, 0.56, 0.45}, Floor::Boards);
    // The side wall begins at 820, and both the window from 860 to 960 and the bunting's end at
    // 820 depend on that. It has to follow the floor and precede the window, which is set into it.
    SideWall(c, 1, 820, hz, {0.9, 0.78, 0.7});
    Window(c, 860, 90, 960, 260, kPale, false);
    Bunting(c, 30, 0, 820, 50);
    const Surface& chest = c.S.Surfaces[0];
    Counter(c, chest.Y, hz + 8, chest.X0, chest.X1, {0.45, 0.6, 0.85}, {0.55, 0.7, 0.9}, 3);
    Shelves(c, {0.95, 0.95, 0.95}, 1);
    Rug(c, 420, hz + 200, 300, 70, 180);
}

void ToyAttic(Canvas& c) {
    const double hz = c.S.Horizon;
    RoomLight(c, 512, 130, 512, 60);
    Wall(c, hz, {0.9, 0.86, 0.78}, Wallpaper::Panels);
    CirclePath(c.cr, 512, 130, 70);
    cairo_save(c.cr);
    cairo_clip(c.cr);
    // The window is a rectangle slightly larger than the circle of radius 70 around (512, 130), so
    // it fills the clip completely and its corners are cut off to make it round.
    Window(c, 430, 50, 594, 210, kPale, false);
    cairo_restore(c.cr);
    // cairo_clip used up the first circle, so the path is built again. The frame is stroked after
    // the restore, since the clip would cut away the outer half of its width.
    CirclePath(c.cr, 512, 130, 70);
    c.Stroke(c.Tone(kPale), 10);
    // The sloping roof on both sides, its beams.
    for (int side = -1; side <= 1; side += 2) {
        // For the left side the slope runs from x 320 on the top edge down to y 300 on the left
        // edge. Subtracting side * 320 mirrors it for the right.
        const double edge = side < 0 ? 0 : kW;
        cairo_move_to(c.cr, edge, 0);
        cairo_line_to(c.cr, edge - side * 320, 0);
        cairo_line_to(c.cr, edge, 300);
        cairo_close_path(c.cr);
        c.FillV(0, c.Tone({0.7, 0.6, 0.5}), 300, c.Tone({0.6, 0.5, 0.4}));
        // The beams run parallel to the slope because both ends shrink in the same ratio: 320 and
        // 300 for the first, which lies on the roof's edge, down to 80 and 75 for the last.
        for (int k = 0; k < 4; ++k) {
            cairo_move_to(c.cr, edge - side * (320 - k * 80), 0);
            cairo_line_to(c.cr, edge, 300 - k * 75);
        }
        c.Stroke(c.Tone(kDarkWood), 10);
    }
    Shelves(c, kWood, 0);
    FloorPlane(c, hz, 512, {0.66, 0.5, 0.36}, Floor::Boards);
    Rug(c, 512, hz + 220, 360, 70, 20);
}

// --- library ---

// A bookcase of boards `board` apart; the board at `display` holds no books and has no board
// above it, so that things can stand there.
void Bookcase(Canvas& c, double x0, double x1, double top, double bottom, double board, double display) {
    // The display must lie a whole number of boards below `top`, or neither test in the loop
    // matches and books cover the light panel. The library's case starts at 30 with boards 86
    // apart, so 288 is its third board.
    cairo_rectangle(c.cr, x0, top, x1 - x0, bottom - top);
    c.Fill(c.Tone(Dark(kDarkWood, 0.35)));
    // The display's back panel, light, so that what stands there shows clearly.
    cairo_rectangle(c.cr, x0, display - 2 * board, x1 - x0, 2 * board);
    // The panel is two boards high because the board above the display is left out. For a display
    // at 288 it spans 116 to 288.
    c.FillV(display - 2 * board, c.Tone({0.78, 0.7, 0.58}), display, c.Tone({0.68, 0.6, 0.48}));
    // Stops 10 short of the bottom so that the last board, 10 thick, still fits. With top 30,
    // bottom 390 and spacing 86, y takes 116, 202, 288 and 374: books and a board at 116 and 374,
    // nothing at 202, a bare board at 288.
    for (double y = top + board; y <= bottom - 10;) {
        // y is built up by adding, so it is compared with a tolerance of 1 and not for equality.
        const bool shown = std::fabs(y - display) < 1;
        const bool above = std::fabs(y + board - display) < 1;
        if (!shown && !above) Books(c, y, x0 + 12, x1 - 12, board - 18);
        if (!above) {
            cairo_rectangle(c.cr, x0, y, x1 - x0, 10);
            c.Fill(c.Tone(kDarkWood));
        }
        y += board;
    }
    // The uprights and the top go on last, so they cover the ends of the boards and the outer 2
    // units of the books, which start 12 in while the uprights are 14 wide.
    cairo_rectangle(c.cr, x0, top, 14, bottom - top);
    cairo_rectangle(c.cr, x1 - 14, top, 14, bottom - top);
    cairo_rectangle(c.cr, x0 - 8, top - 14, x1 - x0 + 16, 16);
    c.Fill(c.Tone(kDarkWood));
}

void LibraryTable(Canvas& c) {
    const double hz = c.S.Horizon;
    RoomLight(c, 512, 100, 512, 80);
    Wall(c, hz, {0.55, 0.4, 0.3}, Wallpaper::Panels);
    // The cases span 30 to 330, 360 to 660 and 690 to 990, and all take their display height from
    // surface 1. Surfaces 1 to 3 must therefore share one Y; their ends sit 14 inside each case,
    // clear of the uprights.
    for (int k = 0; k < 3; ++k) Bookcase(c, 30 + k * 330, 330 + k * 330, 30, hz - 10, 86, c.S.Surfaces[1].Y);
    FloorPlane(c, hz, 512, {0.5, 0.2, 0.2}, Floor::Carpet);
    const Surface& t = c.S.Surfaces[0];
    Table(c, t.Y, t.Y + 170, t.X0, t.X1, kDarkWood, {0, 0, 0});
    Lamp(c, 512, 60);
}

void LibraryWindows(Canvas& c) {
    const double hz = c.S.Horizon;
    RoomLight(c, 512, 150, 512, 60);
    Wall(c, hz, {0.78, 0.72, 0.6}, Wallpaper::Panels);
    for (double x : {150.0, 600.0}) {
        Window(c, x, 40, x + 260, 230, kDarkWood, false);
        // Starts a fresh subpath so that cairo_arc does not draw a line from a leftover current
        // point to the start of the arc.
        cairo_new_sub_path(c.cr);
        // With y growing downwards, the angles from pi to 2 pi give the upper half of the circle.
        // Its radius is half the window's width, so the arch sits flush on the window; its crown
        // lies above the picture's top edge.
        cairo_arc(c.cr, x + 130, 40, 130, kShapePi, 2 * kShapePi);
        c.Fill(c.Tone(kDarkWood));
    }
    RoomLight(c, 512, 150, 512, 60);
    FloorPlane(c, hz, 512, {0.6, 0.42, 0.3}, Floor::Boards);
    for (const Surface& s : c.S.Surfaces) {
        // Each surface becomes a low bookcase: the counter gives the body and top, then the books
        // and the board they stand on are painted over its front.
        Counter(c, s.Y, hz + 8, s.X0, s.X1, kDarkWood, Dark(kDarkWood, 0.2), 0);
        Books(c, hz - 18, s.X0 + 14, s.X1 - 14, 50);
        cairo_rectangle(c.cr, s.X0, hz - 18, s.X1 - s.X0, 10);
        c.Fill(c.Tone(kDarkWood));
    }
    Sunlight(c, 170, 860, hz);
}

// The bookcases along one side of an aisle, from the picture's edge to the far end.
void AisleSide(Canvas& c, int side, double hz) {
    const double edge = side < 0 ? 0 : kW;
    const double far = 512 + side * 150;
    // Maps a place on the bookcase to the picture by straight interpolation. For the left side
    // with a horizon of 380, u 0.5 and v 0 give x 181 and y 520, and v 1 gives y 35.
    auto at = [&](double u, double v) {
        // u along the aisle (0 near, 1 far), v up the bookcase (0 floor, 1 top).
        const double x = edge + (far - edge) * u;
        const double bottom = 660 + (hz - 660) * u;
        const double top = -40 + (110 + 40) * u;
        return std::pair{x, bottom + (top - bottom) * v};
    };
    // Only adds the four-sided path, going round its corners in order so the sides do not cross.
    // The caller fills it.
    auto quad = [&](double u0, double u1, double v0, double v1) {
        const auto [ax, ay] = at(u0, v0);
        const auto [bx, by] = at(u1, v0);
        const auto [cx, cy] = at(u1, v1);
        const auto [dx, dy] = at(u0, v1);
        cairo_move_to(c.cr, ax, ay);
        cairo_line_to(c.cr, bx, by);
        cairo_line_to(c.cr, cx, cy);
        cairo_line_to(c.cr, dx, dy);
        cairo_close_path(c.cr);
    };
    // The dark back of the whole side comes first, and shows through the gaps between books and
    // above them.
    quad(0, 1, 0, 1);
    c.Fill(c.Tone(Dark(kDarkWood, 0.3), 0.2));
    constexpr int kBoards = 6;
    for (int k = 0; k < kBoards; ++k) {
        // The 0.04 lifts the lowest board off the floor.
        const double v0 = 0.04 + k / static_cast<double>(kBoards);
        // Each book takes a share of the length that is left, so u nears 1 without reaching it.
        // The limit of 0.98 ends the loop, after roughly 130 to 325 books a board.
        for (double u = 0; u < 0.98;) {
            // Widths shrink towards the far end, as perspective asks, because `at` itself spaces u
            // evenly.
            const double w = (1 - u) * c.R.Uniform(0.012, 0.03);
            // A book fills 85 percent of its step, leaving a dark gap. Its foot rests on the
            // board, which is 0.015 thick, and its top stays below the next board.
            quad(u, u + w * 0.85, v0 + 0.015, v0 + 1.0 / kBoards * c.R.Uniform(0.7, 0.9));
            c.Fill(
                c.Tone(FromHsl({c.R.Pick(std::array<double, 5>{0, 25, 45, 140, 215}), 0.35, c.R.Uniform(0.28, 0.48)}),
                       0.2 + 0.6 * u));
            u += w;
        }
        quad(0, 1, v0, v0 + 0.015);
        c.Fill(c.Tone(kDarkWood, 0.3));
    }
}

void LibraryAisle(Canvas& c) {
    const double hz = c.S.Horizon;
    RoomLight(c, 512, 200, 512, 60);
    Wall(c, hz, {0.7, 0.62, 0.5}, Wallpaper::Panels);
    // The window has to fit between the far ends of the two bookcases, at 362 and 662.
    Window(c, 420, 100, 604, 300, kDarkWood, false);
    RoomLight(c, 512, 200, 512, 60);
    FloorPlane(c, hz, 512, {0.6, 0.45, 0.32}, Floor::Boards);
    // Both sides follow the floor, because their feet run from the horizon down to 660 at the
    // picture's edge and must cover it.
    AisleSide(c, -1, hz);
    AisleSide(c, 1, hz);
    Lamp(c, 512, 50);
    // The reading tables down the aisle.
    for (const Surface& t : c.S.Surfaces) Table(c, t.Y, t.Y + 150, t.X0, t.X1, kWood, {0, 0, 0});
}

// --- bakery ---

void BakeryCounter(Canvas& c) {
    const double hz = c.S.Horizon;
    RoomLight(c, 860, 150, 400, 60);
    Wall(c, hz, {0.95, 0.85, 0.7}, Wallpaper::Stripes);
    Shelves(c, kWood, 1);
    FloorPlane(c, hz, 512, {0.85, 0.8, 0.72}, Floor::Tiles);
    const Surface& counter = c.S.Surfaces[0];
    // The glass case under the counter's top, its trays.
    cairo_rectangle(c.cr, counter.X0, counter.Y, counter.X1 - counter.X0, 150);
    // Shift tints one end of the glass at a time, as the two std::max calls cancel the other. A
    // Shift of 0.5 mixes 0.06 black into the top colour; -0.5 mixes 0.12 white into the bottom
    // one.
    const double glass = 0.12 * c.Shift;
    c.FillV(counter.Y, c.Tone(Mix({0.8, 0.9, 0.92}, kBlack, std::max(0.0, glass))), counter.Y + 150,
            c.Tone(Mix({0.6, 0.7, 0.74}, kWhite, std::max(0.0, -glass * 2))));
    for (double y : {counter.Y + 60, counter.Y + 110})
        cairo_rectangle(c.cr, counter.X0 + 10, y, counter.X1 - counter.X0 - 20, 5);
    c.Fill(c.Tone({0.7, 0.6, 0.5}));
    // Only a slab of 20 is drawn as the counter, over the case's upper edge, so the glass and
    // trays below it stay visible.
    Counter(c, counter.Y, counter.Y + 20, counter.X0, counter.X1, {0.95, 0.93, 0.9}, {0.95, 0.93, 0.9}, 0);
    cairo_rectangle(c.cr, counter.X0, counter.Y + 150, counter.X1 - counter.X0, 50);
    c.Fill(c.Tone(kWood));
    Lamp(c, 400, 50);
}

void BakeryOven(Canvas& c) {
    const double hz = c.S.Horizon;
    // After dark the light comes from (220, 260), close to the oven's mouth, so the fire takes the
    // lamp's place in this room.
    RoomLight(c, 700, 120, 220, 260);
    Wall(c, hz, {0.82, 0.62, 0.48}, Wallpaper::Brick);
    // The oven's brick dome and its glowing mouth.
    cairo_move_to(c.cr, 20, hz);
    cairo_line_to(c.cr, 20, 240);
    // The control points at 80 pull the curve up only three quarters of the way from 240, so the
    // dome's top is at 120.
    cairo_curve_to(c.cr, 20, 80, 400, 80, 400, 240);
    cairo_line_to(c.cr, 400, hz);
    cairo_close_path(c.cr);
    // A positive Shift lightens the bricks and a negative one darkens them, by at most 0.3 per
    // unit: -0.5 mixes in 15 percent black.
    const Rgb dome = Mix({0.62, 0.35, 0.25}, c.Shift >= 0 ? kWhite : kBlack, 0.3 * std::fabs(c.Shift));
    c.FillV(90, c.Tone(dome), hz, c.Tone(Dark(dome, 0.2)));
    cairo_move_to(c.cr, 130, 330);
    cairo_curve_to(c.cr, 130, 230, 290, 230, 290, 330);
    cairo_close_path(c.cr);
    // The mouth is filled without c.Tone, so it keeps its colour by day and night, and the glow is
    // laid over it.
    c.Fill({0.25, 0.1, 0.05});
    Glow(c, 210, 310, 110, {1, 0.55, 0.15}, 0.8);
    // The work table, then the shelves and the bench of trays the layout's stage holds.
    const std::vector<Surface>& at = c.S.Surfaces;
    // Takes surfaces 1 and 2 as shelves, or fewer if the layout has fewer. Surface 0 is the work
    // table and must exist; surface 3, the bench, is optional and checked below.
    for (size_t k = 1; k < std::min<size_t>(3, at.size()); ++k) Shelf(c, at[k].Y, at[k].X0, at[k].X1, kWood);
    FloorPlane(c, hz, 512, {0.62, 0.58, 0.55}, Floor::Flagstones);
    const Surface& t = at[0];
    Table(c, t.Y, t.Y + 180, t.X0, t.X1, kWood, {0, 0, 0});
    // A band only 3 high along the table's upper edge, kept 10 inside its ends, so the flour lies
    // on the top and not on the front.
    Dust(c, t.Y + 1, t.Y + 4, t.X0 + 10, t.X1 - 10);
    if (at.size() > 3) Counter(c, at[3].Y, at[3].Y + 120, at[3].X0, at[3].X1, kWood, Dark(kWood, 0.15), 2);
}

void BakeryCafe(Canvas& c) {
    const double hz = c.S.Horizon;
    RoomLight(c, 512, 170, 512, 60);
    Wall(c, hz, {0.75, 0.55, 0.45}, Wallpaper::Panels);
    Window(c, 140, 50, 884, 230, {0.3, 0.35, 0.3}, false);
    Awnings(c, 20, 120, 904, 26, 350);
    RoomLight(c, 512, 140, 512, 60);
    FloorPlane(c, hz, 512, {0.9, 0.88, 0.84}, Floor::Tiles);
    // The bar along the wall under the window, and the little tables.
    const Surface& bar = c.S.Surfaces[2];
    Counter(c, bar.Y, hz + 8, bar.X0, bar.X1, kWood, Dark(kWood, 0.2), 0);
    for (const Surface& s : c.S.Surfaces) {
        // The height tells tables from the bar: those at 480 and 450 pass, the bar at 372 does
        // not. A table placed at 400 or higher up would not be drawn.
        if (s.Y > 400) Table(c, s.Y, s.Y + 150, s.X0, s.X1, kWood, {0, 0, 0});
    }
    Sunlight(c, 160, 860, hz);
}

// --- workshop ---

void Pegboard(Canvas& c, double x0, double x1, double y0, double y1) {
    cairo_rectangle(c.cr, x0, y0, x1 - x0, y1 - y0);
    c.Fill(c.Tone({0.75, 0.62, 0.45}));
    // All holes go into one path and are filled together after the loops. The board of the
    // workbench, 140 to 884 by 210 to 380, gets 31 columns and 7 rows.
    for (double y = y0 + 14; y < y1;) {
        for (double x = x0 + 14; x < x1;) {
            CirclePath(c.cr, x, y, 2.5);
            x += 24;
        }
        y += 24;
    }
    c.Fill(c.Tone({0.35, 0.28, 0.2}), 0.6);
    // Outlines of tools hung on it.
    for (int k = 0; k < 6; ++k) {
        // Six tools stand evenly from 60 inside the left edge to 60 inside the right. Their
        // lengths repeat as 60, 80 and 100.
        const double x = x0 + 60 + k * (x1 - x0 - 120) / 5;
        cairo_move_to(c.cr, x, y0 + 30);
        cairo_line_to(c.cr, x, y0 + 30 + 60 + (k % 3) * 20);
    }
    c.Stroke(c.Tone({0.4, 0.4, 0.42}), 6, 0.8);
}

void WorkBench(Canvas& c) {
    const double hz = c.S.Horizon;
    RoomLight(c, 512, 100, 512, 60);
    Wall(c, hz, {0.62, 0.64, 0.62}, Wallpaper::Brick);
    // The board fits between the shelf at 170 and the bench top at 410, so moving either surface
    // means changing these numbers.
    Pegboard(c, 140, 884, 210, 380);
    Shelves(c, kWood, 1);
    FloorPlane(c, hz, 512, {0.55, 0.55, 0.55}, Floor::Concrete);
    const Surface& b = c.S.Surfaces[0];
    // The bench is 110 high, which from its top at 410 ends exactly on this layout's horizon of
    // 520.
    Counter(c, b.Y, b.Y + 110, b.X0, b.X1, {0.68, 0.5, 0.32}, {0.45, 0.45, 0.48}, 4);
    Lamp(c, 512, 60);
}

void WorkGarage(Canvas& c) {
    const double hz = c.S.Horizon;
    RoomLight(c, 700, 200, 700, 50);
    Wall(c, hz, {0.7, 0.7, 0.68}, Wallpaper::Plain);
    // The roller door.
    cairo_rectangle(c.cr, 420, 60, 520, hz - 60);
    // The sign of Shift chooses between a pale and a darker door, so the colour jumps at zero.
    // Only a positive Shift then lightens the upper end further.
    const Rgb door = c.Shift >= 0 ? Rgb{0.75, 0.77, 0.8} : Rgb{0.45, 0.5, 0.58};
    c.FillV(60, c.Tone(Light(door, 0.3 * std::max(0.0, c.Shift))), hz, c.Tone(Dark(door, 0.15)));
    for (double y = 80; y < hz;) {
        cairo_move_to(c.cr, 420, y);
        cairo_line_to(c.cr, 940, y);
        y += 22;
    }
    c.Stroke(c.Tone({0.45, 0.47, 0.5}), 2);
    for (const Surface& s : c.S.Surfaces) {
        cairo_rectangle(c.cr, s.X0, s.Y, s.X1 - s.X0, 12);
        c.Fill(c.Tone({0.5, 0.55, 0.65}));
    }
    // The two posts are 10 wide and line up with the shelves' ends at 40 and 356. These places are
    // fixed, so they must change along with the layout's surfaces.
    for (double x : {40.0, 346.0}) cairo_rectangle(c.cr, x, 90, 10, hz - 90);
    c.Fill(c.Tone({0.45, 0.5, 0.6}));
    FloorPlane(c, hz, 600, {0.58, 0.58, 0.57}, Floor::Concrete);
    cairo_save(c.cr);
    cairo_translate(c.cr, 620, hz + 200);
    cairo_scale(c.cr, 140, 30);
    cairo_arc(c.cr, 0, 0, 1, 0, 2 * kShapePi);
    // Restored before the fill, as in Rug: the path keeps its stretched shape while the scale is
    // dropped.
    cairo_restore(c.cr);
    c.Fill(kBlack, 0.08);
    Lamp(c, 700, 40);
}

void WorkShed(Canvas& c) {
    const double hz = c.S.Horizon;
    RoomLight(c, 760, 150, 760, 60);
    Wall(c, hz, {0.66, 0.5, 0.34}, Wallpaper::Panels);
    Window(c, 640, 60, 880, 230, {0.5, 0.4, 0.3}, false);
    RoomLight(c, 760, 150, 760, 60);
    // Timber racked on the left.
    for (int k = 0; k < 8; ++k) {
        cairo_rectangle(c.cr, 30, 60 + k * 32, 440, 18);
        // Each plank is filled on its own so that it gets its own gradient; one fill for all would
        // spread a single gradient over the stack.
        c.FillV(60 + k * 32, c.Tone({0.8, 0.65, 0.45}), 78 + k * 32, c.Tone({0.65, 0.5, 0.32}));
    }
    for (double x : {60.0, 250.0, 440.0}) cairo_rectangle(c.cr, x, 40, 12, 290);
    c.Fill(c.Tone(kDarkWood));
    FloorPlane(c, hz, 512, {0.62, 0.48, 0.34}, Floor::Boards);
    const Surface& b = c.S.Surfaces[0];
    Table(c, b.Y, hz + 120, b.X0, b.X1, {0.7, 0.55, 0.38}, {0, 0, 0});
    // Here the dust covers the floor, from 20 below the horizon to the picture's bottom edge, and
    // is drawn over the table as well.
    Dust(c, hz + 20, kH, 80, 900);
}

// Each row ends with the function that paints it, and that function picks surfaces by index.
// Reordering the Surfaces of a row changes which piece of furniture is drawn where.
constexpr LayoutRow kKitchen[] = {
    {"a counter under the window",
     {.Horizon = 470,
      .GroundTop = 500,
      .FarScale = 0.70,
      .Sky = false,
      .Surfaces = {Surface{330, 20, 1004, 0.80}, Surface{200, 40, 300, 0.68}, Surface{200, 724, 984, 0.68}}},
     KitchenWindow},
    {"open shelves and the stove",
     {.Horizon = 500,
      .GroundTop = 520,
      .FarScale = 0.72,
      .Sky = false,
      .Surfaces = {Surface{380, 20, 390, 0.80}, Surface{380, 410, 614, 0.80}, Surface{380, 634, 1004, 0.80},
                   Surface{180, 60, 964, 0.68}}},
     KitchenStove},
    {"a dining corner",
     {.Horizon = 400,
      .GroundTop = 420,
      .FarScale = 0.62,
      .Sky = false,
      .Surfaces = {Surface{460, 300, 780, 0.90}, Surface{300, 430, 750, 0.68}}},
     KitchenDining},
};
constexpr LayoutRow kToyRoom[] = {
    {"shelves of toys by the window",
     {.Horizon = 420,
      .GroundTop = 440,
      .FarScale = 0.62,
      .Sky = false,
      .Surfaces = {Surface{180, 40, 340, 0.68}, Surface{320, 40, 340, 0.70}, Surface{180, 684, 984, 0.68},
                   Surface{320, 684, 984, 0.70}}},
     ToyShelves},
    {"a play corner",
     {.Horizon = 430,
      .GroundTop = 450,
      .FarScale = 0.62,
      .Sky = false,
      .Surfaces = {Surface{330, 60, 560, 0.73}, Surface{180, 120, 520, 0.68}}},
     ToyCorner},
    {"an attic playroom",
     {.Horizon = 400, .GroundTop = 420, .FarScale = 0.62, .Sky = false, .Surfaces = {Surface{320, 340, 684, 0.68}}},
     ToyAttic},
};
// In the first row the Y of 288 follows from LibraryTable's bookcases: 30 + 3 * 86. Changing it
// alone would put the display between two boards.
constexpr LayoutRow kLibrary[] = {
    {"bookcases and a reading table",
     {.Horizon = 400,
      .GroundTop = 420,
      .FarScale = 0.62,
      .Sky = false,
      .Surfaces = {Surface{470, 200, 824, 0.90}, Surface{288, 44, 316, 0.68}, Surface{288, 374, 646, 0.68},
                   Surface{288, 704, 976, 0.68}}},
     LibraryTable},
    {"a reading room with tall windows",
     {.Horizon = 420,
      .GroundTop = 440,
      .FarScale = 0.62,
      .Sky = false,
      .Surfaces = {Surface{330, 20, 440, 0.73}, Surface{330, 584, 1004, 0.73}}},
     LibraryWindows},
    {"an aisle between the bookcases",
     {.Horizon = 380,
      .GroundTop = 420,
      .FarScale = 0.62,
      .Sky = false,
      .Surfaces = {Surface{490, 260, 764, 0.9}, Surface{620, 30, 330, 0.98}, Surface{620, 694, 994, 0.98}}},
     LibraryAisle},
};
// The café's bar must stay at index 2, and the oven's table at 0, its shelves at 1 and 2 and its
// bench at 3.
constexpr LayoutRow kBakery[] = {
    {"the shop counter",
     {.Horizon = 400,
      .GroundTop = 620,
      .FarScale = 0.80,
      .Sky = false,
      .Surfaces = {Surface{410, 40, 984, 0.88}, Surface{150, 60, 964, 0.68}, Surface{280, 60, 964, 0.70}}},
     BakeryCounter},
    {"the brick oven and the work table",
     {.Horizon = 420,
      .GroundTop = 440,
      .FarScale = 0.62,
      .Sky = false,
      .Surfaces = {Surface{450, 430, 960, 0.90}, Surface{200, 500, 980, 0.68}, Surface{320, 500, 980, 0.72},
                   Surface{580, 40, 380, 0.95}}},
     BakeryOven},
    {"a café corner by the shop window",
     {.Horizon = 400,
      .GroundTop = 420,
      .FarScale = 0.62,
      .Sky = false,
      .Surfaces = {Surface{480, 110, 420, 0.90}, Surface{450, 600, 900, 0.90}, Surface{372, 30, 994, 0.75}}},
     BakeryCafe},
};
constexpr LayoutRow kWorkshop[] = {
    {"the workbench and the pegboard",
     {.Horizon = 520,
      .GroundTop = 540,
      .FarScale = 0.72,
      .Sky = false,
      .Surfaces = {Surface{410, 40, 984, 0.80}, Surface{170, 140, 884, 0.68}}},
     WorkBench},
    {"a garage with its big door",
     {.Horizon = 430,
      .GroundTop = 450,
      .FarScale = 0.62,
      .Sky = false,
      .Surfaces = {Surface{170, 40, 356, 0.68}, Surface{280, 40, 356, 0.70}, Surface{390, 40, 356, 0.72}}},
     WorkGarage},
    {"the carpenter's shed",
     {.Horizon = 420, .GroundTop = 440, .FarScale = 0.62, .Sky = false, .Surfaces = {Surface{430, 520, 980, 0.90}}},
     WorkShed},
};

// Ties each table of layouts to its theme. A new room needs its painter, a row in one of the
// tables above and, for a new theme, an entry here.
constexpr FamilyLayouts kFamilies[] = {
    {.Rows = kKitchen,
     .SeasonFirst = 0,
     .SeasonCount = 4,
     .Kind = Theme::Kitchen,
     .Where = Setting::Room,
     .Fall = Falling::Rain},
    {.Rows = kToyRoom,
     .SeasonFirst = 0,
     .SeasonCount = 4,
     .Kind = Theme::ToyRoom,
     .Where = Setting::Room,
     .Fall = Falling::Rain},
    {.Rows = kLibrary,
     .SeasonFirst = 0,
     .SeasonCount = 4,
     .Kind = Theme::Library,
     .Where = Setting::Room,
     .Fall = Falling::Rain},
    {.Rows = kBakery,
     .SeasonFirst = 0,
     .SeasonCount = 4,
     .Kind = Theme::Bakery,
     .Where = Setting::Room,
     .Fall = Falling::Rain},
    {.Rows = kWorkshop,
     .SeasonFirst = 0,
     .SeasonCount = 4,
     .Kind = Theme::Workshop,
     .Where = Setting::Room,
     .Fall = Falling::Rain},
};

}  // namespace

// The span points into a constexpr array with static storage, so it stays valid for the whole run
// and the caller frees nothing.
std::span<const FamilyLayouts> RoomFamilies() { return kFamilies; }

}  // namespace tandrel::levels::backdrops
