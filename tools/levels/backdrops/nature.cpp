// The layouts of the families of open country: meadow, beach, forest at dusk, farm, desert,
// mountains, jungle, pond and garden party.
#include <cmath>

#include "backdrops/layouts.h"
#include "shapes/paths.h"

namespace tandrel::levels::backdrops {
namespace {

// These are colours before lighting. Code that fills a path itself wraps them in c.Tone, while
// helpers such as Ridge, Ground, Water and Fence are handed them raw.
constexpr Rgb kSand{0.9, 0.8, 0.6};
constexpr Rgb kSea{0.1, 0.42, 0.62};
constexpr Rgb kPondWater{0.2, 0.42, 0.42};
constexpr Rgb kRock{0.52, 0.5, 0.5};
constexpr Rgb kDirt{0.56, 0.44, 0.32};
constexpr Rgb kWood{0.55, 0.4, 0.26};
constexpr Rgb kFarHills{0.45, 0.52, 0.62};

// The hills are derived from the light's own grass, darkened a little, so they change with it and
// still stand apart from the Grass(c.L) ground painted in front of them.
Rgb Hills(const Canvas& c) { return Dark(Grass(c.L), 0.12); }

// Only the base line, height and distance vary between ranges. A layout that wants depth calls
// this twice, the farther range first, as MountainMeadow does with distances 0.85 and 0.6.
void Peaks(Canvas& c, double base, double amp, double distance) {
    Ridge(c, {.BaseY = base,
              .Amp = amp,
              .Rough = 0.9,
              .Waves = 2.5,
              .Colour = kFarHills,
              .Distance = distance,
              .Snow = 0.55});
}

// --- meadow ---

void MeadowHills(Canvas& c) {
    // The layouts paint from back to front, since a later call covers what lies under it. Heights
    // are offsets from the horizon, and y grows downwards, so hz + 5 is just below it. The ridge
    // and the small trees have their bases a few pixels below hz so that the ground, painted after
    // them from hz, meets them without a gap.
    const double hz = c.S.Horizon;
    Sky(c, hz);
    Peaks(c, hz - 30, 130, 0.9);
    Ridge(c, {.BaseY = hz + 5, .Amp = 50, .Rough = 0.1, .Waves = 2, .Colour = Hills(c), .Distance = 0.55});
    Trees(c, {.Kind = TreeKind::Round, .BaseY = hz + 8, .Height = 42, .X0 = 0, .X1 = 420, .Distance = 0.5});
    Ground(c, hz, Grass(c.L), Dark(Grass(c.L), 0.15), Texture::Grass);
    Tree(c, TreeKind::Round, 880, hz + 60, 250, 0.15);
    Flowers(c, hz, 160);
}

void MeadowStream(Canvas& c) {
    const double hz = c.S.Horizon;
    Sky(c, hz);
    Ridge(c, {.BaseY = hz - 10, .Amp = 60, .Rough = 0.2, .Waves = 3, .Colour = kFarHills, .Distance = 0.85});
    Trees(c, {.Kind = TreeKind::Round, .BaseY = hz + 4, .Height = 80, .Gap = 0.45, .Distance = 0.55});
    Ground(c, hz, Grass(c.L), Dark(Grass(c.L), 0.15), Texture::Grass);
    // The stream has to follow Ground, which would otherwise paint over it. It starts at x 640
    // near the horizon and leaves the picture at the bottom between -160 and 300.
    Stream(c, hz + 4, 640, -160, 300, {0.35, 0.6, 0.75});
    Flowers(c, hz, 220);
}

void MeadowValley(Canvas& c) {
    const double hz = c.S.Horizon;
    Sky(c, hz - 40);
    Ridge(c, {.BaseY = hz - 40, .Amp = 70, .Rough = 0.3, .Waves = 2, .Colour = kFarHills, .Distance = 0.9});
    Ridge(c, {.BaseY = hz - 10, .Amp = 30, .Rough = 0.1, .Waves = 3, .Colour = Hills(c), .Distance = 0.7});
    // The village goes in after the middle ridge it stands on and before the nearer trees and
    // slope, so those can overlap its feet.
    Houses(c, {.BaseY = hz - 8, .Height = 26, .X0 = 380, .X1 = 640, .Distance = 0.7});
    Trees(c, {.Kind = TreeKind::Round, .BaseY = hz + 12, .Height = 36, .X0 = 620, .X1 = 1000, .Distance = 0.55});
    // This nearest ridge has the ground's own grass colour and shares its base line, hz + 25, so
    // the brow and the ground below read as one hillside.
    Ridge(c, {.BaseY = hz + 25, .Amp = 22, .Rough = 0.05, .Waves = 1.5, .Colour = Grass(c.L), .Distance = 0.3});
    Ground(c, hz + 25, Grass(c.L), Dark(Grass(c.L), 0.15), Texture::Grass);
    Fence(c, hz + 70, -10, 330, 34, 0.25, kWood);
    Flowers(c, hz + 25, 120);
}

// --- beach ---

void Shore(Canvas& c, double hz, double shore) {
    // The water runs 6 past the shore line because the sand's edge, a sine of height 5, can dip to
    // shore + 5. A shorter overlap would let the background show through the troughs.
    Water(c, hz, shore + 6, kSea);
    cairo_move_to(c.cr, 0, shore);
    for (int i = 0; i <= 32; ++i)
        cairo_line_to(c.cr, kW * i / 32.0, shore + 5 * std::sin(i * 0.9 + c.R.Uniform(0, 0.4)));
    cairo_line_to(c.cr, kW, kH);
    cairo_line_to(c.cr, 0, kH);
    cairo_close_path(c.cr);
    // The sand is darkest at the water's edge and reaches its dry colour 40 lower. The textured
    // ground begins at shore + 30, before the gradient ends, so the two tones nearly match where
    // they meet.
    c.FillV(shore, c.Tone(Dark(kSand, 0.18)), shore + 40, c.Tone(kSand));
    Ground(c, shore + 30, kSand, Light(kSand, 0.05), Texture::Sand);
    // The foam where the waves run up.
    cairo_move_to(c.cr, 0, shore + 2);
    // The foam swings between shore - 2 and shore + 6 at another frequency than the sand's edge,
    // so it crosses that edge here and there and does not trace it.
    for (int i = 0; i <= 32; ++i) cairo_line_to(c.cr, kW * i / 32.0, shore + 2 + 4 * std::sin(i * 1.4));
    c.Stroke(c.Tone(kWhite), 3, 0.8);
}

void Marram(Canvas& c, double x0, double x1, double y) {
    // The step is at least 6, so the loop ends, and a range with x1 at or below x0 gives no
    // blades. The blades gather in one path and are stroked together after the loop.
    for (double x = x0; x < x1;) {
        const double h = c.R.Uniform(20, 50);
        cairo_move_to(c.cr, x, y);
        cairo_curve_to(c.cr, x + 2, y - h / 2, x + c.R.Uniform(-8, 8), y - h * 0.8, x + c.R.Uniform(-14, 14), y - h);
        x += c.R.Uniform(6, 14);
    }
    c.Stroke(c.Tone({0.55, 0.6, 0.35}), 2);
}

void BeachOpen(Canvas& c) {
    const double hz = c.S.Horizon;
    Sky(c, hz);
    Shore(c, hz, hz + 110);
    // Low dunes with marram grass in the near corners.
    for (int side = 0; side < 2; ++side) {
        const double cx = side == 0 ? 60 : 980;
        // The right dune is 30 lower than the left one, so the pair does not look mirrored.
        const double top = kH - 120 + 30 * side;
        // The outline starts and ends 10 below the picture, which keeps its flat closing edge out
        // of sight.
        cairo_move_to(c.cr, cx - 260, kH + 10);
        cairo_curve_to(c.cr, cx - 160, top, cx + 60, top - 20, cx + 260, kH + 10);
        cairo_close_path(c.cr);
        c.FillV(top - 20, c.Tone(Light(kSand, 0.08)), kH, c.Tone(Dark(kSand, 0.12)));
        // The grass is rooted 24 below the dune's top control height and covers only the middle
        // half of its 520 width, where the mound is high enough to carry it.
        Marram(c, cx - 130, cx + 130, top + 24);
    }
}

// A cliff falling from the picture's edge to the beach, its strata and its lit face.
void Cliff(Canvas& c, int side, double top, double foot, double reach, Rgb rock = {0.62, 0.56, 0.5}) {
    // A negative side means the left edge. The cliff starts 10 outside the picture, and
    // subtracting side * reach always moves inwards: with side -1 and reach 330, x runs from -10
    // to 320.
    const double edge = side < 0 ? -10 : kW + 10;
    // The outline is a lambda because it is needed twice, once to fill the rock and again as the
    // clip for its strata. Filling uses up the path, so it has to be built anew.
    auto outline = [&] {
        cairo_move_to(c.cr, edge, foot + 30);
        cairo_line_to(c.cr, edge, top);
        for (int i = 1; i <= 12; ++i) {
            const double t = i / 12.0;
            const double x = edge - side * reach * t;
            // The power of 2.2 keeps the top nearly level and then drops it steeply. For the
            // cove's left cliff, with top 60 and foot 420, halfway out (x 155) the fall is only 78
            // of 360, and the wobble adds about 7, giving y 145. The factor (1 - t) fades the
            // wobble to nothing at the foot.
            const double y = top + (foot - top) * std::pow(t, 2.2) + 14 * std::sin(i * 2.3) * (1 - t);
            cairo_line_to(c.cr, x, y);
        }
        cairo_line_to(c.cr, edge - side * reach * 1.1, foot + 30);
        cairo_close_path(c.cr);
    };
    outline();
    c.FillV(top, c.Tone(rock, 0.25), foot, c.Tone(Dark(rock, 0.28), 0.2));
    // Grass along its top, and the face away from the sun in shade.
    cairo_move_to(c.cr, edge, top);
    // The turf follows the same curve for five of the twelve steps, where less than 15 percent of
    // the drop has happened. It leaves out the wobble, which the broad stroke of 10 largely hides.
    for (int i = 1; i <= 5; ++i)
        cairo_line_to(c.cr, edge - side * reach * i / 12.0, top + (foot - top) * std::pow(i / 12.0, 2.2));
    c.Stroke(c.Tone(Dark(Grass(c.L), 0.1), 0.25), 10);
    cairo_save(c.cr);
    // The clip keeps the strata, and the full-picture rectangle used for shading, inside the rock.
    // The save and restore around it matter: without them whatever the layout paints next would be
    // cut to the cliff's shape.
    outline();
    cairo_clip(c.cr);
    for (double y = top + 20; y < foot + 30;) {
        cairo_move_to(c.cr, edge, y);
        // Each stratum drops 30 across the cliff's reach, and the strata are 22 apart. They are
        // drawn right across, and the clip trims them to the outline.
        cairo_line_to(c.cr, edge - side * reach, y + 30);
        y += 22;
    }
    c.Stroke(c.Tone(Dark(rock, 0.45), 0.2), 2, 0.4);
    if ((c.L.SunX < kW / 2) == (side > 0)) {
        cairo_rectangle(c.cr, 0, 0, kW, kH);
        c.Fill(kBlack, 0.18);
    }
    cairo_restore(c.cr);
}

void BeachCove(Canvas& c) {
    const double hz = c.S.Horizon;
    Sky(c, hz);
    Shore(c, hz, hz + 140);
    // The cliffs follow Shore so that their feet, at hz + 160 and hz + 150, cover the ends of the
    // waterline at hz + 140.
    Cliff(c, -1, 60, hz + 160, 330);
    Cliff(c, 1, 120, hz + 150, 260);
    for (int i = 0; i < 6; ++i) {
        const double x = c.R.Uniform(0, kW);
        // The boulders lie from hz + 170 to hz + 210, below the shore line at hz + 140, so they
        // rest on the sand and not in the sea.
        const double y = hz + 170 + c.R.Uniform(0, 40);
        cairo_save(c.cr);
        cairo_translate(c.cr, x, y);
        cairo_scale(c.cr, c.R.Uniform(20, 40), c.R.Uniform(8, 14));
        // With y pointing down, the arc from pi to two pi is the upper half of the circle, and the
        // fill closes it with a flat base. The scale turns it into a low dome of random width and
        // height.
        cairo_arc(c.cr, 0, 0, 1, kShapePi, 2 * kShapePi);
        // The transform is dropped before the fill. The path keeps its scaled shape, while the
        // fill works in picture coordinates again.
        cairo_restore(c.cr);
        c.Fill(c.Tone(Dark(kRock, 0.1), 0.2));
    }
}

void BeachPier(Canvas& c) {
    const double hz = c.S.Horizon;
    Sky(c, hz);
    Shore(c, hz, hz + 100);
    // The pier on its stilts, out to sea on the right.
    const double deck = hz + 60;
    for (double x = 520; x < 1030;) {
        // The stilts lengthen to the right, from 70 at x 520 to 118 at x 1000, the last one before
        // the loop's limit.
        cairo_rectangle(c.cr, x, deck, 8, 70 + (x - 520) * 0.1);
        x += 40;
    }
    c.Fill(c.Tone(Dark(kWood, 0.3), 0.2));
    cairo_rectangle(c.cr, 500, deck - 12, 540, 14);
    c.Fill(c.Tone(kWood, 0.2));
    // The rail's posts are 28 tall from deck - 40, so they end exactly on the top of the planking
    // at deck - 12. Change one of these three figures and the others must follow.
    cairo_rectangle(c.cr, 500, deck - 40, 540, 4);
    for (double x = 500; x < 1040;) {
        cairo_rectangle(c.cr, x, deck - 40, 4, 28);
        x += 36;
    }
    c.Fill(c.Tone(Dark(kWood, 0.2), 0.2));
    // Huts along the back of the sand.
    for (int i = 0; i < 4; ++i) {
        // The huts stand at 20, 138, 256 and 374, each 100 wide with a gap of 18. The last ends at
        // 474, short of the pier's start at 500, so a fifth would run into it.
        const double x = 20 + i * 118;
        // Steps of 67 in hue give 10, 77, 144 and 211, so neighbouring huts differ clearly without
        // a table of colours.
        const Rgb wall = FromHsl({i * 67.0 + 10, 0.55, 0.6});
        House(c, x, hz + 170, 100, 140, 0.2, wall, Dark(wall, 0.3), false);
        // Five stripes fit, at 8, 26, 44, 62 and 80 from the hut's left side. The last ends at 89,
        // inside the wall's 100.
        for (double sx = x + 8; sx < x + 96;) {
            cairo_rectangle(c.cr, sx, hz + 170 - 86, 9, 86);
            sx += 18;
        }
        c.Fill(kWhite, 0.25);
    }
}

// --- forest at dusk ---

// The far trees against the sky, the forest floor, then the nearer trees standing on it.
void Forest(Canvas& c, double hz, Rgb floor) {
    Sky(c, hz);
    Trees(c, {.Kind = TreeKind::Pine, .BaseY = hz + 2, .Height = 150, .Gap = 0.28, .Distance = 0.75});
    // The undergrowth between the far trunks.
    Ridge(c, {.BaseY = hz + 4,
              .Amp = 30,
              .Rough = 0.6,
              .Waves = 18,
              .Colour = {0.16, 0.26, 0.2},
              .Distance = 0.6,
              .Bottom = hz + 6});
    // The floor comes after the far pines and the undergrowth, whose lower edges reach just below
    // hz, and before the near pines, which would lose their feet if it were painted over them.
    Ground(c, hz, floor, Dark(floor, 0.15), Texture::Grass);
    Trees(c, {.Kind = TreeKind::Pine, .BaseY = hz + 14, .Height = 220, .Gap = 0.35, .Distance = 0.3});
}

void Fireflies(Canvas& c, double y0, double y1) {
    // By day nothing is painted, so the forest layouts can call this without testing the light
    // themselves.
    if (!c.L.Dusk && !c.L.Night) return;
    for (int i = 0; i < 40; ++i) Glow(c, c.R.Uniform(0, kW), c.R.Uniform(y0, y1), 8, {1, 0.95, 0.5}, 0.8);
}

void ForestPath(Canvas& c) {
    const double hz = c.S.Horizon;
    Forest(c, hz, Dark(Grass(c.L), 0.25));
    // The path is laid once the whole forest stands, so it runs over the floor and in front of the
    // trunks it passes.
    Path(c, hz + 12, 520, 260, 780, kDirt, Texture::Dirt);
    Fireflies(c, 40, hz);
}

void ForestClearing(Canvas& c) {
    const double hz = c.S.Horizon;
    Forest(c, hz, Dark(Grass(c.L), 0.2));
    // The three trunks leave the middle of the picture free as the clearing. The small term in x
    // sets the right one's foot 18 below hz + 80 and the left one's less than 1, which brings the
    // right trunk a little nearer.
    for (double x : {40.0, 150.0, 900.0}) {
        cairo_rectangle(c.cr, x - 28, 0, 56, hz + 80 + x * 0.02);
        c.FillV(0, c.Tone({0.3, 0.22, 0.16}), hz + 80, c.Tone({0.22, 0.16, 0.12}));
        // The lit strip is chosen trunk by trunk, so trunks on either side of the sun are lit on
        // the sides that face each other. Both positions, 10 to 26 right or left of the middle,
        // stay within the half-width of 28.
        cairo_rectangle(c.cr, x + (c.L.SunX > x ? 10 : -26), 0, 16, hz + 80);
        c.Fill(c.Tone({0.5, 0.38, 0.26}), 0.4);
    }
    Fireflies(c, 40, hz + 60);
}

void ForestRiver(Canvas& c) {
    const double hz = c.S.Horizon;
    Sky(c, hz);
    Ridge(c, {.BaseY = hz - 30, .Amp = 80, .Rough = 0.3, .Waves = 2, .Colour = {0.3, 0.38, 0.45}, .Distance = 0.9});
    Trees(c, {.Kind = TreeKind::Pine, .BaseY = hz, .Height = 120, .Gap = 0.3, .Distance = 0.7});
    // The water ends at hz + 90, exactly where the near bank begins, so the two figures have to be
    // changed together.
    Water(c, hz, hz + 90, {0.2, 0.32, 0.4});
    Ground(c, hz + 90, Dark(Grass(c.L), 0.2), Dark(Grass(c.L), 0.3), Texture::Grass);
    // The tall pines keep to the left edge, up to x 120, so the river stays open to view.
    Trees(c, {.Kind = TreeKind::Pine, .BaseY = hz + 100, .Height = 260, .X0 = -60, .X1 = 120, .Distance = 0.25});
    Fireflies(c, hz + 10, hz + 100);
}

// --- farm ---

void Fields(Canvas& c, double top, double bottom) {
    const double hues[] = {50, 95, 38, 80};
    for (int k = 0; k < 4; ++k) {
        // The band is split into four equal strips. FarmLane passes hz - 4 to hz + 60, so each is
        // 16 high there. They are painted from far to near, with the distance given to Tone
        // falling from 0.6 to 0.3.
        const double y0 = top + (bottom - top) * k / 4.0;
        const double y1 = top + (bottom - top) * (k + 1) / 4.0;
        cairo_move_to(c.cr, 0, y0 + 6 * std::sin(k));
        cairo_line_to(c.cr, kW, y0 - 8 * std::cos(k));
        cairo_line_to(c.cr, kW, y1);
        cairo_line_to(c.cr, 0, y1);
        cairo_close_path(c.cr);
        // In season 2 the hue drops by 20, so the first field goes from 50 to 30. The furrows
        // below keep the unshifted hue.
        c.Fill(c.Tone(FromHsl({hues[k] - (c.L.Season == 2 ? 20 : 0), 0.45, 0.5}), 0.6 - k * 0.1));
        for (double x = -200; x < kW + 200;) {
            cairo_move_to(c.cr, x, y0 + 2);
            // Each furrow leans away from the middle on its way down by 0.08 of its distance from
            // it: one that starts 100 right of centre ends 108 right. They seem to converge far
            // off. Starting 200 outside either edge keeps the corners filled.
            cairo_line_to(c.cr, x + (x - kW / 2) * 0.08, y1);
            x += 18;
        }
        c.Stroke(c.Tone(FromHsl({hues[k], 0.4, 0.35}), 0.6), 1, 0.3);
    }
}

// The coordinates are the barn's left side and its foot, and the sizes are fractions of w and h,
// so it scales freely. The wall takes 0.6 of the height. The eaves sit at 0.58, a little below the
// wall's top, so no sky shows between them, and they overhang by 0.05 of the width at either side.
void Barn(Canvas& c, double x, double base, double w, double h, double d) {
    const Rgb red{0.66, 0.2, 0.16};
    cairo_rectangle(c.cr, x, base - h * 0.6, w, h * 0.6);
    c.FillV(base - h * 0.6, c.Tone(red, d), base, c.Tone(Dark(red, 0.2), d));
    cairo_move_to(c.cr, x - w * 0.05, base - h * 0.58);
    cairo_line_to(c.cr, x + w * 0.2, base - h * 0.9);
    cairo_line_to(c.cr, x + w * 0.8, base - h * 0.9);
    cairo_line_to(c.cr, x + w * 1.05, base - h * 0.58);
    cairo_line_to(c.cr, x + w / 2, base - h);
    cairo_close_path(c.cr);
    cairo_move_to(c.cr, x - w * 0.05, base - h * 0.58);
    cairo_line_to(c.cr, x + w / 2, base - h);
    cairo_line_to(c.cr, x + w * 1.05, base - h * 0.58);
    cairo_close_path(c.cr);
    c.Fill(c.Tone({0.35, 0.3, 0.3}, d));
    cairo_rectangle(c.cr, x + w * 0.32, base - h * 0.42, w * 0.36, h * 0.42);
    c.Fill(c.Tone(Dark(red, 0.35), d));
    cairo_move_to(c.cr, x + w * 0.32, base - h * 0.42);
    cairo_line_to(c.cr, x + w * 0.68, base);
    cairo_move_to(c.cr, x + w * 0.68, base - h * 0.42);
    cairo_line_to(c.cr, x + w * 0.32, base);
    // The doorway is added to the path a second time because the fill above has used up the first.
    // Its frame and the two crossed boards are then drawn in one stroke.
    cairo_rectangle(c.cr, x + w * 0.32, base - h * 0.42, w * 0.36, h * 0.42);
    c.Stroke(c.Tone(kWhite, d), 3);
}

void FarmLane(Canvas& c) {
    const double hz = c.S.Horizon;
    Sky(c, hz);
    Ridge(c, {.BaseY = hz - 10, .Amp = 50, .Rough = 0.1, .Waves = 2, .Colour = kFarHills, .Distance = 0.85});
    // The fields end at hz + 60, which is also the barn's foot and the top of the grass. That one
    // line joins the three, so they should move together.
    Fields(c, hz - 4, hz + 60);
    Trees(c, {.Kind = TreeKind::Round, .BaseY = hz + 2, .Height = 40, .X0 = 0, .X1 = 300, .Distance = 0.55});
    Barn(c, 640, hz + 60, 230, 190, 0.3);
    Ground(c, hz + 60, Grass(c.L), Dark(Grass(c.L), 0.15), Texture::Grass);
    Path(c, hz + 60, 560, -60, 380, kDirt, Texture::Dirt);
}

void FarmYard(Canvas& c) {
    const double hz = c.S.Horizon;
    Sky(c, hz);
    Ridge(c, {.BaseY = hz - 20, .Amp = 40, .Rough = 0.1, .Waves = 2, .Colour = Hills(c), .Distance = 0.75});
    Barn(c, 80, hz + 10, 280, 220, 0.35);
    House(c, 600, hz + 10, 200, 190, 0.35, {0.92, 0.88, 0.78}, {0.45, 0.3, 0.25}, c.L.Season == 3);
    // The tree groups fill the gaps between the buildings: the barn covers 80 to 360 and the house
    // 600 to 800, while the trees take 420 to 560 and 860 to 1040.
    Trees(c, {.Kind = TreeKind::Round, .BaseY = hz + 10, .Height = 120, .X0 = 420, .X1 = 560, .Distance = 0.4});
    Trees(c, {.Kind = TreeKind::Round, .BaseY = hz + 10, .Height = 110, .X0 = 860, .X1 = 1040, .Distance = 0.4});
    Ground(c, hz + 10, Mix(kDirt, Grass(c.L), 0.5), Mix(kDirt, Grass(c.L), 0.35), Texture::Dirt);
    // The fence comes last and 30 below the buildings' base line, so it stands in front of the
    // yard.
    Fence(c, hz + 40, -10, kW + 10, 40, 0.3, kWood);
}

void FarmOrchard(Canvas& c) {
    const double hz = c.S.Horizon;
    Sky(c, hz);
    Ridge(c, {.BaseY = hz + 10, .Amp = 80, .Rough = 0.1, .Waves = 1, .Colour = Grass(c.L), .Distance = 0.5});
    Ground(c, hz + 20, Grass(c.L), Dark(Grass(c.L), 0.15), Texture::Grass);
    for (int row = 0; row < 3; ++row) {
        // The rows are painted from far to near. Their bases go down by 22, their heights are 60,
        // 88 and 116, and their spacing is 120, 160 and 200, so size and gaps grow together as in
        // perspective.
        const double base = hz + 10 + row * 22;
        const double h = 60 + row * 28;
        for (double x = 40 + row * 30; x < kW;) {
            // The row climbs to the right, by 50 over the full width, which makes a slope of it.
            const double y = base - 50 * (x / kW);
            Tree(c, TreeKind::Round, x, y, h, 0.6 - row * 0.2);
            const Rgb fruit = c.L.Season == 0 ? Rgb{1, 0.8, 0.85} : Rgb{0.85, 0.2, 0.15};
            if (c.L.Season != 3) {
                // Eight fruits are scattered through the crown, between 0.5 and 0.85 of the tree's
                // height above its foot. They are filled tree by tree, so the next tree in the row
                // can overlap them. Season 0 gives pale pink blossom and season 3 nothing.
                for (int f = 0; f < 8; ++f)
                    CirclePath(c.cr, x + c.R.Uniform(-0.25, 0.25) * h, y - h * c.R.Uniform(0.5, 0.85), h * 0.025);
                c.Fill(c.Tone(fruit, 0.6 - row * 0.2));
            }
            x += 120 + row * 40;
        }
    }
}

// --- desert ---

constexpr Rgb kDune{0.9, 0.7, 0.45};

void DesertDunes(Canvas& c) {
    const double hz = c.S.Horizon;
    Sky(c, hz);
    Ridge(c, {.BaseY = hz, .Amp = 50, .Rough = 0, .Waves = 2, .Colour = kDune, .Distance = 0.8});
    // Dunes use a roughness of 0 for smooth crests. The near one shares its base line, hz + 30,
    // with the sand in front.
    Ridge(c, {.BaseY = hz + 30, .Amp = 60, .Rough = 0, .Waves = 1.5, .Colour = Dark(kDune, 0.05), .Distance = 0.45});
    Ground(c, hz + 30, kDune, Light(kDune, 0.05), Texture::Sand);
}

void DesertOasis(Canvas& c) {
    const double hz = c.S.Horizon;
    Sky(c, hz);
    Ridge(c, {.BaseY = hz, .Amp = 40, .Rough = 0, .Waves = 2, .Colour = kDune, .Distance = 0.8});
    Ground(c, hz, kDune, Light(kDune, 0.05), Texture::Sand);
    cairo_save(c.cr);
    cairo_translate(c.cr, 512, hz + 60);
    // The unit circle becomes a pool 520 wide and 80 high, from hz + 20 to hz + 100. The restore
    // must come before FillV, whose gradient is given in picture coordinates and would otherwise
    // be stretched by this scale.
    cairo_scale(c.cr, 260, 40);
    cairo_arc(c.cr, 0, 0, 1, 0, 2 * kShapePi);
    cairo_restore(c.cr);
    c.FillV(hz + 20, c.Tone({0.3, 0.6, 0.7}, 0.3), hz + 100, c.Tone({0.15, 0.45, 0.55}, 0.2));
    Trees(c,
          {.Kind = TreeKind::Palm, .BaseY = hz + 30, .Height = 150, .Gap = 0.4, .X0 = 180, .X1 = 420, .Distance = 0.4});
    Trees(
        c,
        {.Kind = TreeKind::Palm, .BaseY = hz + 34, .Height = 170, .Gap = 0.4, .X0 = 640, .X1 = 860, .Distance = 0.35});
}

void DesertCanyon(Canvas& c) {
    const double hz = c.S.Horizon;
    Sky(c, hz);
    const Rgb red{0.72, 0.4, 0.26};
    for (int k = 0; k < 3; ++k) {
        // The middles are 330 apart and shift by up to 40, so two can come as near as 250. A foot
        // can be 320 wide, and neighbouring buttes may therefore overlap.
        const double x = 120 + k * 330 + c.R.Uniform(-40, 40);
        const double w = c.R.Uniform(140, 240);
        const double h = c.R.Uniform(90, 170) - k * 10;
        // The foot lies 2 below the horizon so that the ground painted next covers its edge.
        cairo_move_to(c.cr, x - w / 2 - 40, hz + 2);
        cairo_line_to(c.cr, x - w / 2, hz - h);
        cairo_line_to(c.cr, x + w / 2, hz - h);
        cairo_line_to(c.cr, x + w / 2 + 40, hz + 2);
        cairo_close_path(c.cr);
        c.FillV(hz - h, c.Tone(Light(red, 0.1), 0.75), hz, c.Tone(red, 0.75));
    }
    Ground(c, hz, Light(red, 0.2), Mix(red, kDune, 0.5), Texture::Rock);
    Cliff(c, -1, 40, hz + 60, 300, red);
    Cliff(c, 1, 90, hz + 50, 260, red);
}

// --- mountains ---

void MountainMeadow(Canvas& c) {
    const double hz = c.S.Horizon;
    Sky(c, hz - 20);
    // The far range is more than twice as high as the near one, 320 against 150, so it still shows
    // above it.
    Peaks(c, hz - 30, 320, 0.85);
    Peaks(c, hz - 5, 150, 0.6);
    Trees(c, {.Kind = TreeKind::Pine, .BaseY = hz + 2, .Height = 70, .Gap = 0.3, .X0 = 0, .X1 = 500, .Distance = 0.45});
    Ground(c, hz, Grass(c.L), Dark(Grass(c.L), 0.15), Texture::Grass);
    Flowers(c, hz, 120);
}

void MountainLake(Canvas& c) {
    const double hz = c.S.Horizon;
    Sky(c, hz);
    Peaks(c, hz, 330, 0.8);
    Trees(c, {.Kind = TreeKind::Pine, .BaseY = hz + 2, .Height = 50, .Gap = 0.3, .Distance = 0.6});
    // The lake fills the band down to hz + 120, where the near bank starts. It covers the feet of
    // the pines, which stand at hz + 2 on the far shore.
    Water(c, hz, hz + 120, {0.2, 0.45, 0.55});
    Ground(c, hz + 120, Mix(Grass(c.L), kRock, 0.4), Dark(Grass(c.L), 0.1), Texture::Grass);
}

void MountainPass(Canvas& c) {
    const double hz = c.S.Horizon;
    Sky(c, hz);
    Peaks(c, hz - 10, 300, 0.85);
    Ground(c, hz, Mix(Grass(c.L), kRock, 0.45), Mix(Grass(c.L), kRock, 0.3), Texture::Rock);
    Cliff(c, -1, 70, hz + 50, 360);
    Cliff(c, 1, 130, hz + 40, 300);
    // The path is painted after both cliffs, so it stays whole where their feet spread towards the
    // middle.
    Path(c, hz + 4, 560, 330, 690, kDirt, Texture::Dirt);
}

// --- jungle ---

void Fronds(Canvas& c) {
    for (int side = 0; side < 2; ++side) {
        const double x = side == 0 ? -20 : kW + 20;
        for (int k = 0; k < 5; ++k) {
            // The right side mirrors the left about the vertical. On the left the angle goes from
            // 0.1 to 1.22 as k grows, while the length shrinks from 260 to 180. The first frond
            // therefore reaches about 272 across and the last only about 65, hanging almost
            // straight down from the corner.
            const double a = (side == 0 ? 0.1 : kShapePi - 0.1) + (side == 0 ? 1 : -1) * k * 0.28;
            const double len = 260 - k * 20;
            cairo_move_to(c.cr, x, -10 + k * 14);
            cairo_curve_to(c.cr, x + std::cos(a) * len * 0.5, 30 + std::sin(a) * len * 0.5, x + std::cos(a) * len,
                           60 + k * 30, x + std::cos(a) * len * 1.05, 90 + k * 40);
        }
        c.Stroke(c.Tone({0.12, 0.3, 0.15}), 26);
    }
}

// A mass of leaves: blobs of many greens between y0 and y1, each lit on the sun's side.
void Canopy(Canvas& c, double x0, double x1, double y0, double y1, double size, double d, int count) {
    for (int i = 0; i < count; ++i) {
        const double x = c.R.Uniform(x0, x1);
        const double y = c.R.Uniform(y0, y1);
        const double r = size * c.R.Uniform(0.6, 1.3);
        const Rgb leaf = FromHsl({c.R.Uniform(95, 150), c.R.Uniform(0.35, 0.55), c.R.Uniform(0.18, 0.32)});
        CirclePath(c.cr, x, y, r);
        c.Fill(c.Tone(leaf, d));
        // The highlight stays inside its leaf: its middle is 0.42 r from the leaf's middle and its
        // radius is 0.55 r, which together make 0.97 r. A larger shift or radius would spill over
        // the edge.
        CirclePath(c.cr, x + (c.L.SunX > x ? 0.3 : -0.3) * r, y - 0.3 * r, r * 0.55);
        c.Fill(c.Tone(Light(leaf, 0.18), d), 0.7);
    }
}

void Vines(Canvas& c, double x0, double x1, double bottom, double d) {
    for (int i = 0; i < 14; ++i) {
        const double x = c.R.Uniform(x0, x1);
        // The vines hang from the top of the picture, at y 0, so `bottom` is both the greatest
        // length and the lowest point. Each reaches between 0.4 and the whole of it.
        const double len = c.R.Uniform(0.4, 1) * bottom;
        cairo_move_to(c.cr, x, 0);
        cairo_curve_to(c.cr, x + 20, len * 0.3, x - 20, len * 0.7, x + c.R.Uniform(-10, 10), len);
    }
    c.Stroke(c.Tone({0.2, 0.32, 0.14}, d), 3);
}

void Trunks(Canvas& c, double x0, double x1, double top, double base, double d) {
    for (int i = 0; i < 9; ++i) {
        const double x = c.R.Uniform(x0, x1);
        const double w = c.R.Uniform(10, 22);
        cairo_rectangle(c.cr, x - w / 2, top, w, base - top);
        c.Fill(c.Tone({0.5, 0.45, 0.36}, d));
    }
}

// The rainforest as a wall of leaves from the top of the picture to the undergrowth at hz,
// leaving the sky only where `gap` opens (its half-width, around the middle).
void JungleWall(Canvas& c, double hz, double gap) {
    // The steps depend on their order: sky and far ridge first, then the two side walls, then a
    // strip of undergrowth over everything at the horizon.
    Sky(c, hz);
    Ridge(c, {.BaseY = hz - 40,
              .Amp = 150,
              .Rough = 0.4,
              .Waves = 9,
              .Colour = {0.22, 0.4, 0.25},
              .Distance = 0.75,
              .Bottom = hz + 2});
    for (int side = -1; side <= 1; side += 2) {
        // A gap of 0 makes the halves meet in the middle, and 180 leaves an opening of 360. Only
        // the middles of the leaves are held to the wall's range, so a high blob, with a radius of
        // up to 78, can hang into the opening.
        const double inner = kW / 2 + side * gap;
        const double outer = side < 0 ? -60 : kW + 60;
        // On the left side the inner edge is the larger number and on the right the smaller, so
        // the two are sorted before they serve as a range.
        const double lo = std::min(inner, outer);
        const double hi = std::max(inner, outer);
        Trunks(c, lo, hi, 60, hz + 4, 0.45);
        Canopy(c, lo, hi, -40, hz - 170, 60, 0.4, 34);
        Vines(c, lo, hi, hz - 40, 0.35);
        // This lower mass of leaves follows the trunks and vines so that it hides where the trunks
        // end, at hz + 4.
        Canopy(c, lo, hi, hz - 70, hz + 4, 34, 0.3, 30);
    }
    // The last strip runs across the gap as well, so that the far ridge's lower edge is covered
    // there too.
    Canopy(c, -40, kW + 40, hz - 30, hz + 8, 26, 0.3, 40);
}

void JungleEdge(Canvas& c) {
    const double hz = c.S.Horizon;
    JungleWall(c, hz, 0);
    Ground(c, hz + 6, {0.32, 0.42, 0.2}, {0.24, 0.34, 0.15}, Texture::Grass);
    // The fronds belong last in the jungle layouts, because they frame the picture in front of the
    // rest.
    Fronds(c);
}

void JungleRiver(Canvas& c) {
    const double hz = c.S.Horizon;
    JungleWall(c, hz, 180);
    Water(c, hz, hz + 100, {0.32, 0.4, 0.28});
    Ground(c, hz + 100, {0.4, 0.38, 0.22}, {0.26, 0.36, 0.16}, Texture::Grass);
    Fronds(c);
}

void JungleTemple(Canvas& c) {
    const double hz = c.S.Horizon;
    JungleWall(c, hz, 260);
    const Rgb stone{0.55, 0.55, 0.48};
    for (int k = 0; k < 5; ++k) {
        // The five tiers are 380, 316, 252, 188 and 124 wide and 40 high, stacked upwards from hz
        // + 10.
        const double w = 380 - k * 64;
        cairo_rectangle(c.cr, 512 - w / 2, hz + 10 - (k + 1) * 40, w, 40);
        c.FillV(hz - (k + 1) * 40, c.Tone(Light(stone, 0.1), 0.45), hz + 10 - k * 40, c.Tone(Dark(stone, 0.1), 0.45));
        cairo_move_to(c.cr, 512 - w / 2, hz + 10 - (k + 1) * 40);
        cairo_line_to(c.cr, 512 + w / 2, hz + 10 - (k + 1) * 40);
        c.Stroke(c.Tone(Dark(stone, 0.3), 0.45), 2);
    }
    // The doorway fills the top tier's full height, since that tier's top is hz + 10 - 5 * 40 = hz
    // - 190. If the number or height of the tiers changes, this has to move with them.
    cairo_rectangle(c.cr, 492, hz - 190, 40, 40);
    c.Fill(c.Tone(Dark(stone, 0.5), 0.45));
    Vines(c, 350, 680, hz - 60, 0.4);
    Ground(c, hz + 10, {0.34, 0.44, 0.22}, {0.24, 0.36, 0.16}, Texture::Grass);
    Fronds(c);
}

// --- pond ---

void Reeds(Canvas& c, double x0, double x1, double y) {
    for (double x = x0; x < x1;) {
        // Stems differ in height and lean by up to 10, while the heads added below share one
        // height and a spacing of their own, 30 to 60 apart.
        const double h = c.R.Uniform(40, 110);
        cairo_move_to(c.cr, x, y);
        cairo_line_to(c.cr, x + c.R.Uniform(-10, 10), y - h);
        x += c.R.Uniform(5, 12);
    }
    c.Stroke(c.Tone({0.35, 0.45, 0.2}), 2.5);
    for (double x = x0 + 10; x < x1;) {
        RoundRectPath(c.cr, x - 3, y - 90, x + 3, y - 60, 3);
        x += c.R.Uniform(30, 60);
    }
    c.Fill(c.Tone({0.4, 0.28, 0.16}));
}

void PondBank(Canvas& c, double hz, double bank) {
    Sky(c, hz);
    Trees(c, {.Kind = TreeKind::Round, .BaseY = hz + 2, .Height = 90, .Gap = 0.45, .Distance = 0.6});
    // The bank's edge waves by up to 10 either way, and the water runs to bank + 10, so it still
    // reaches the edge where that dips lowest.
    Water(c, hz, bank + 10, kPondWater);
    cairo_move_to(c.cr, 0, bank);
    for (int i = 0; i <= 16; ++i) cairo_line_to(c.cr, kW * i / 16.0, bank + 10 * std::sin(i * 0.7));
    cairo_line_to(c.cr, kW, kH);
    cairo_line_to(c.cr, 0, kH);
    cairo_close_path(c.cr);
    c.Fill(c.Tone(Dark(Grass(c.L), 0.1)));
    // The grass starts at bank + 14, below the lowest dip of the edge, which leaves a darker rim
    // along the water.
    Ground(c, bank + 14, Grass(c.L), Dark(Grass(c.L), 0.15), Texture::Grass);
}

void PondReeds(Canvas& c) {
    PondBank(c, c.S.Horizon, c.S.Horizon + 170);
    // The reeds stand only at the two sides, rooted 5 and 10 below the bank line, and leave the
    // middle of the pond open.
    Reeds(c, -10, 180, c.S.Horizon + 175);
    Reeds(c, 860, 1030, c.S.Horizon + 180);
}

void PondJetty(Canvas& c) {
    const double hz = c.S.Horizon;
    PondBank(c, hz, hz + 190);
    // The jetty from the bank out over the water.
    cairo_move_to(c.cr, 640, hz + 60);
    cairo_line_to(c.cr, 720, hz + 60);
    cairo_line_to(c.cr, 800, hz + 220);
    cairo_line_to(c.cr, 620, hz + 220);
    cairo_close_path(c.cr);
    c.FillV(hz + 60, c.Tone(kWood, 0.4), hz + 220, c.Tone(kWood, 0.1));
    for (int k = 1; k < 12; ++k) {
        const double t = k / 12.0;
        // Squaring t sets the planks close together far off and wide apart near by: the first line
        // is about 1 below the far end, and the last about 134 below it. The ends in x use the
        // same square, so they stay on the jetty's slanting sides.
        const double y = hz + 60 + 160 * t * t;
        cairo_move_to(c.cr, 640 - 20 * t * t, y);
        cairo_line_to(c.cr, 720 + 80 * t * t, y);
    }
    c.Stroke(c.Tone(Dark(kWood, 0.4), 0.2), 1.5);
    Reeds(c, -10, 140, hz + 195);
}

void PondLilies(Canvas& c) {
    const double hz = c.S.Horizon;
    PondBank(c, hz, hz + 270);
    for (int i = 0; i < 22; ++i) {
        const double y = hz + 20 + c.R.Uniform(0, 240);
        // The leaves grow towards the viewer, from a radius of about 10 at hz + 20 to 38 at hz +
        // 260. Their lowest middles stay 10 above the bank line at hz + 270.
        const double r = 8 + 30 * (y - hz) / 260;
        cairo_save(c.cr);
        cairo_translate(c.cr, c.R.Uniform(250, kW), y);
        cairo_scale(c.cr, r, r * 0.35);
        // Starting the arc at 0.3 and then going to the middle leaves out a narrow wedge, the
        // notch of a lily leaf.
        cairo_arc(c.cr, 0, 0, 1, 0.3, 2 * kShapePi);
        cairo_line_to(c.cr, 0, 0);
        cairo_restore(c.cr);
        c.Fill(c.Tone({0.3, 0.55, 0.25}, 0.3));
    }
    // The willow on the left, its strands over the water.
    Tree(c, TreeKind::Round, 120, hz + 280, 380, 0.1, -10);
    for (double x = 0; x < 280;) {
        // The strands make a dome around x 130. There one hangs from hz - 80 to hz + 230, while at
        // x 0 it runs only from hz - 28 to hz + 152, since both ends close in with the distance
        // from the middle.
        cairo_move_to(c.cr, x, hz - 80 + std::fabs(x - 130) * 0.4);
        cairo_curve_to(c.cr, x + 4, hz + 40, x - 4, hz + 120, x + 2, hz + 230 - std::fabs(x - 130) * 0.6);
        x += 8;
    }
    c.Stroke(c.Tone(Foliage(c.L, 0.3)), 3, 0.8);
}

// --- garden party ---

void Hedge(Canvas& c, double y, double h) {
    Ridge(c, {.BaseY = y,
              .Amp = h,
              .Rough = 0.3,
              .Waves = 10,
              .Colour = FromHsl({120, 0.35, 0.28}),
              .Distance = 0.3,
              .Bottom = y + 6});
}

// A checked picnic blanket on the grass, what stands on it standing on the surface's line.
void Blanket(Canvas& c, const Surface& s) {
    // The surface's line lies inside the blanket, 36 below its back edge and 44 above its front
    // edge, so things standing on it have cloth both behind and before them.
    const double top = s.Y - 36;
    const double bottom = s.Y + 44;
    cairo_move_to(c.cr, s.X0 + 40, top);
    cairo_line_to(c.cr, s.X1 - 40, top);
    cairo_line_to(c.cr, s.X1, bottom);
    cairo_line_to(c.cr, s.X0, bottom);
    cairo_close_path(c.cr);
    // The path is kept after this fill because the clip below needs the same outline.
    c.FillKeep(c.Tone({0.95, 0.93, 0.9}));
    cairo_save(c.cr);
    cairo_clip(c.cr);
    for (int k = 0; k < 12; ++k) {
        const double x = s.X0 + k * (s.X1 - s.X0) / 11;
        // The stripes lean towards x 512 at the back by 0.08 of their distance from it, which does
        // not match the slant of the blanket's sides exactly. The clip trims whatever runs past
        // them.
        cairo_move_to(c.cr, x + (512 - x) * 0.08, top);
        cairo_line_to(c.cr, x, bottom);
    }
    for (int k = 0; top + 10 + 20 * k < bottom; ++k) {
        cairo_move_to(c.cr, s.X0, top + 10 + 20 * k);
        cairo_line_to(c.cr, s.X1, top + 10 + 20 * k);
    }
    c.Stroke(c.Tone({0.85, 0.25, 0.25}), 9, 0.55);
    cairo_restore(c.cr);
}

void GardenLawn(Canvas& c) {
    const double hz = c.S.Horizon;
    Sky(c, hz);
    Trees(c, {.Kind = TreeKind::Round, .BaseY = hz - 30, .Height = 140, .Gap = 0.5, .Distance = 0.6});
    Hedge(c, hz + 6, 60);
    Ground(c, hz, Grass(c.L), Dark(Grass(c.L), 0.1), Texture::Grass);
    Bunting(c, 40, -10, kW + 10, 70);
    Bunting(c, 110, -10, kW + 10, 50);
    // The party's table, and a picnic blanket on the grass.
    const Surface& t = c.S.Surfaces[0];
    Table(c, t.Y, t.Y + 150, t.X0, t.X1, kWood, {0.96, 0.96, 0.92});
    // This layout needs two surfaces in its row, the table's first and the blanket's second.
    // Swapping them in kGarden would swap what is drawn in the two places.
    Blanket(c, c.S.Surfaces[1]);
}

void GardenTerrace(Canvas& c) {
    const double hz = c.S.Horizon;
    Sky(c, hz);
    Trees(c, {.Kind = TreeKind::Round, .BaseY = hz, .Height = 150, .Gap = 0.5, .Distance = 0.6});
    Hedge(c, hz + 4, 40);
    Ground(c, hz, {0.78, 0.7, 0.6}, {0.72, 0.64, 0.54}, Texture::Paving);
    // The pergola's beams, and its vines.
    for (double x : {150.0, 874.0}) cairo_rectangle(c.cr, x - 8, 60, 16, hz + 140 - 60);
    c.Fill(c.Tone({0.92, 0.9, 0.85}));
    // The beam spans 120 to 904, beyond the posts at 150 and 874, and covers their tops. The vine
    // leaves keep to the same span and straddle the beam, so they are painted after it.
    cairo_rectangle(c.cr, 120, 50, 784, 18);
    c.Fill(c.Tone({0.92, 0.9, 0.85}));
    for (int i = 0; i < 60; ++i) CirclePath(c.cr, c.R.Uniform(120, 904), c.R.Uniform(40, 80), c.R.Uniform(6, 14));
    c.Fill(c.Tone(Foliage(c.L, 0)), 0.9);
    Lights(c, 72, 150, 874, 40);
    const Surface& t = c.S.Surfaces[0];
    // The table takes its top and its width from the row's surface, so moving the surface in
    // kGarden moves the table with it.
    Table(c, t.Y, t.Y + 150, t.X0, t.X1, kWood, {0.96, 0.96, 0.92});
}

void GardenGazebo(Canvas& c) {
    const double hz = c.S.Horizon;
    Sky(c, hz);
    Trees(c, {.Kind = TreeKind::Round, .BaseY = hz - 10, .Height = 130, .Gap = 0.5, .Distance = 0.65});
    Ground(c, hz, Grass(c.L), Dark(Grass(c.L), 0.1), Texture::Grass);
    // The gazebo: its posts, rails, dark roof and the floor it stands on.
    const Rgb white = c.Tone({0.96, 0.95, 0.9}, 0.1);
    cairo_rectangle(c.cr, 660, hz - 10, 300, 36);
    c.Fill(c.Tone({0.75, 0.72, 0.66}, 0.1));
    cairo_rectangle(c.cr, 660, hz - 10, 300, 5);
    c.Fill(white);
    // The posts are 160 tall and end at hz - 10, on the top of the floor. The rail below runs from
    // the first post's left side to the last one's right side, 672 to 950.
    for (double x : {672.0, 752.0, 860.0, 940.0}) cairo_rectangle(c.cr, x, hz - 170, 10, 160);
    cairo_rectangle(c.cr, 672, hz - 60, 278, 7);
    c.Fill(white);
    cairo_move_to(c.cr, 640, hz - 168);
    cairo_line_to(c.cr, 810, hz - 270);
    cairo_line_to(c.cr, 980, hz - 168);
    cairo_close_path(c.cr);
    c.FillV(hz - 270, c.Tone({0.36, 0.5, 0.46}, 0.1), hz - 168, c.Tone({0.26, 0.38, 0.35}, 0.1));
    // The eaves board comes last because it hides both the roof's lower edge at hz - 168 and the
    // tops of the posts at hz - 170.
    cairo_rectangle(c.cr, 636, hz - 172, 348, 10);
    c.Fill(white);
    // The low hedge is painted over the gazebo, whose floor reaches down to hz + 26, so it seems
    // to grow in front.
    Hedge(c, hz + 12, 26);
    Flowers(c, hz + 8, 90);
    Bunting(c, 60, -10, 690, 60);
    const Surface& t = c.S.Surfaces[0];
    Table(c, t.Y, t.Y + 150, t.X0, t.X1, kWood, {0.98, 0.9, 0.9});
}

// Each row joins a description, the figures of the scene and its painter. GroundTop lies below the
// line where the painter starts its ground: 325 for the hills, whose ground starts at 300.
constexpr LayoutRow kMeadow[] = {
    {"rolling hills and a lone tree", {.Horizon = 300, .GroundTop = 325}, MeadowHills},
    {"a meadow by a stream", {.Horizon = 290, .GroundTop = 315}, MeadowStream},
    {"a hillside over the valley", {.Horizon = 300, .GroundTop = 345}, MeadowValley},
};
// The water figures repeat by hand what the painters compute. WaterY1 is 5 above the shore: the
// open beach has its shore at 270 + 110 = 380 and gives 375. When a painter's offset or a horizon
// changes, these must be changed too.
constexpr LayoutRow kBeach[] = {
    {"open shore with dunes",
     {.Horizon = 270, .GroundTop = 410, .FarScale = 0.6, .WaterY0 = 270, .WaterY1 = 375},
     BeachOpen},
    {"a rocky cove", {.Horizon = 260, .GroundTop = 430, .FarScale = 0.62, .WaterY0 = 260, .WaterY1 = 395}, BeachCove},
    {"a pier and huts",
     {.Horizon = 270, .GroundTop = 450, .FarScale = 0.62, .WaterY0 = 270, .WaterY1 = 365},
     BeachPier},
};
// Only the river has a water band. It ends at 365, 5 short of the bank that ForestRiver paints at
// 280 + 90.
constexpr LayoutRow kForest[] = {
    {"a path into the forest", {.Horizon = 300, .GroundTop = 330}, ForestPath},
    {"a clearing among big trunks", {.Horizon = 310, .GroundTop = 345}, ForestClearing},
    {"a river through the forest",
     {.Horizon = 280, .GroundTop = 390, .FarScale = 0.55, .WaterY0 = 280, .WaterY1 = 365},
     ForestRiver},
};
constexpr LayoutRow kFarm[] = {
    {"fields and a barn from the lane", {.Horizon = 290, .GroundTop = 365, .FarScale = 0.55}, FarmLane},
    {"a farmyard behind a fence", {.Horizon = 320, .GroundTop = 350}, FarmYard},
    {"an orchard slope", {.Horizon = 300, .GroundTop = 330}, FarmOrchard},
};
// The oasis is painted from 320 to 400, and its row claims 325 to 395, a margin of 5 at the top
// and bottom where the ellipse is narrowest.
constexpr LayoutRow kDesert[] = {
    {"dunes to the horizon", {.Horizon = 300, .GroundTop = 340}, DesertDunes},
    {"an oasis among palms", {.Horizon = 300, .GroundTop = 330, .WaterY0 = 325, .WaterY1 = 395}, DesertOasis},
    {"a canyon of red rock", {.Horizon = 320, .GroundTop = 345}, DesertCanyon},
};
constexpr LayoutRow kMountains[] = {
    {"an alpine meadow under the peaks", {.Horizon = 320, .GroundTop = 345}, MountainMeadow},
    {"a lake among the peaks",
     {.Horizon = 300, .GroundTop = 430, .FarScale = 0.6, .WaterY0 = 300, .WaterY1 = 415},
     MountainLake},
    {"a rocky pass", {.Horizon = 300, .GroundTop = 345}, MountainPass},
};
constexpr LayoutRow kJungle[] = {
    {"the edge of the rainforest", {.Horizon = 300, .GroundTop = 330}, JungleEdge},
    {"a jungle river",
     {.Horizon = 290, .GroundTop = 400, .FarScale = 0.55, .WaterY0 = 290, .WaterY1 = 385},
     JungleRiver},
    {"a temple in the jungle", {.Horizon = 310, .GroundTop = 335}, JungleTemple},
};
constexpr LayoutRow kPond[] = {
    {"reeds and the far bank",
     {.Horizon = 280, .GroundTop = 465, .FarScale = 0.62, .WaterY0 = 282, .WaterY1 = 445},
     PondReeds},
    {"a jetty over the pond",
     {.Horizon = 270, .GroundTop = 475, .FarScale = 0.62, .WaterY0 = 272, .WaterY1 = 455},
     PondJetty},
    {"lilies under a willow",
     {.Horizon = 280, .GroundTop = 475, .FarScale = 0.62, .WaterY0 = 282, .WaterY1 = 455},
     PondLilies},
};
// The painters index Surfaces directly, without checking how many there are, so a lawn row needs
// two and the other rows at least one.
constexpr LayoutRow kGarden[] = {
    {"a lawn under bunting",
     {.Horizon = 320, .GroundTop = 345, .Surfaces = {Surface{450, 80, 460, 0.88}, Surface{640, 560, 940, 0.96}}},
     GardenLawn},
    {"a terrace with a long table",
     {.Horizon = 320, .GroundTop = 345, .Surfaces = {Surface{430, 250, 774, 0.88}}},
     GardenTerrace},
    {"a gazebo and flower beds",
     {.Horizon = 320, .GroundTop = 345, .Surfaces = {Surface{470, 110, 500, 0.88}}},
     GardenGazebo},
};

// Each family points to its array of rows and pairs it with a theme. A new layout goes into the
// array, and a new family needs an entry here to be returned by NatureFamilies.
constexpr FamilyLayouts kFamilies[] = {
    {.Rows = kMeadow,
     .SeasonFirst = 0,
     .SeasonCount = 3,
     .Kind = Theme::Meadow,
     .Where = Setting::Outdoors,
     .Fall = Falling::Rain},
    {.Rows = kBeach,
     .SeasonFirst = 1,
     .SeasonCount = 1,
     .Kind = Theme::Beach,
     .Where = Setting::Outdoors,
     .Fall = Falling::Nothing},
    {.Rows = kForest,
     .SeasonFirst = 1,
     .SeasonCount = 2,
     .Hour = 1,
     .Kind = Theme::ForestDusk,
     .Where = Setting::Outdoors,
     .Fall = Falling::Rain},
    {.Rows = kFarm,
     .SeasonFirst = 0,
     .SeasonCount = 3,
     .Kind = Theme::Farm,
     .Where = Setting::Outdoors,
     .Fall = Falling::Rain},
    {.Rows = kDesert,
     .SeasonFirst = 1,
     .SeasonCount = 1,
     .Kind = Theme::DesertCaravan,
     .Where = Setting::Outdoors,
     .Fall = Falling::Nothing},
    {.Rows = kMountains,
     .SeasonFirst = 1,
     .SeasonCount = 2,
     .Kind = Theme::Mountains,
     .Where = Setting::Outdoors,
     .Fall = Falling::Snow},
    {.Rows = kJungle,
     .SeasonFirst = 1,
     .SeasonCount = 1,
     .Kind = Theme::Jungle,
     .Where = Setting::Outdoors,
     .Fall = Falling::Rain},
    {.Rows = kPond,
     .SeasonFirst = 0,
     .SeasonCount = 3,
     .Kind = Theme::Pond,
     .Where = Setting::Outdoors,
     .Fall = Falling::Rain},
    {.Rows = kGarden,
     .SeasonFirst = 0,
     .SeasonCount = 2,
     .Kind = Theme::GardenParty,
     .Where = Setting::Outdoors,
     .Fall = Falling::Nothing},
};

}  // namespace

// The span points at an array that lives as long as the program, so callers may keep it.
std::span<const FamilyLayouts> NatureFamilies() { return kFamilies; }

void Flowers(Canvas& c, double top, int count) {
    // From season 2 on there are no flowers, so layouts call this whatever the season.
    if (c.L.Season >= 2) return;
    const double hues[] = {0, 50, 280, 330, 200};
    for (double hue : hues) {
        // The count is shared among five hues by whole division: 220 gives 44 of each, and a count
        // below 5 gives none.
        for (int i = 0; i < count / 5; ++i) {
            const double t = c.R.Uniform(0, 1);
            // Squaring t crowds the flowers towards the horizon and makes them smaller there. At t
            // 0.5 a flower is only a quarter of the way down, with a radius of 1.95, against 4.2
            // at the bottom edge.
            CirclePath(c.cr, c.R.Uniform(0, kW), top + 6 + (kH - top) * t * t, 1.2 + 3 * t * t);
        }
        c.Fill(c.Tone(FromHsl({hue, 0.6, 0.7})), 0.6);
    }
}

void Stream(Canvas& c, double top, double vx, double x0, double x1, Rgb colour) {
    // The outline goes up the left bank from x0, across a mouth 16 wide around vx, and down the
    // right bank to x1. Both banks swing the same way, which gives the bend.
    cairo_move_to(c.cr, x0, kH);
    cairo_curve_to(c.cr, x0 + 200, kH - 200, vx - 160, top + 60, vx - 8, top);
    cairo_line_to(c.cr, vx + 8, top);
    cairo_curve_to(c.cr, vx - 100, top + 60, x1 + 200, kH - 200, x1, kH);
    cairo_close_path(c.cr);
    // The far end is mixed half and half with the lower sky's colour, as if reflecting it, and the
    // stream's own colour returns towards the viewer.
    c.FillV(top, c.Tone(Mix(colour, c.L.SkyBottom, 0.5), 0.4), kH, c.Tone(colour));
    for (int i = 0; i < 50; ++i) {
        const double t = c.R.Uniform(0.05, 1);
        const double y = top + (kH - top) * t * t;
        // The ripples follow a line from vx to the middle of the stream's lower end. In
        // MeadowStream, with vx 640 and a lower middle of 70, t 0.5 gives x 497.5 and a ripple 30
        // long; nearer ones are longer, up to 60.
        const double cx = vx + (x0 + (x1 - x0) / 2 - vx) * t * t;
        cairo_move_to(c.cr, cx - 30 * t, y);
        cairo_line_to(c.cr, cx + 30 * t, y);
    }
    c.Stroke(c.Tone(Light(colour, 0.5)), 1.5, 0.5);
}

}  // namespace tandrel::levels::backdrops
