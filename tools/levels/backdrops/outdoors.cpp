// The shared stages of the outdoor backdrops: the look of the hour, the sky, ridges, trees,
// houses, grounds, paths, water and fences.
#include <algorithm>
#include <array>
#include <cmath>

#include "backdrops/canvas.h"
#include "shapes/paths.h"

namespace tandrel::levels::backdrops {
namespace {

// Turns a backdrop choice into a Look and provides the painting steps that outdoor scenes are put
// together from. LookOf settles colours, sun, haze and shade; Canvas::Tone applies them to the
// daytime colours that the other functions pick. Most steps build a cairo path and let a Canvas
// method paint and clear it. Sky may move the sun, and Light reads its place, so Light belongs
// after Sky. Random draws come from c.R in painting order, and their number and order are part of
// what a seed produces. Soft blurs and speeds up large gradients by painting them small.
constexpr double kPi = kShapePi;

struct HourColours {
    Rgb Top, Bottom, Shade, Sun;
    double ShadeShare;
};
// Indexed by the hour: 0 day, 1 dusk, 2 night. The day row has a shade share of 0, so its white
// shade has no effect until bad weather raises the share.
constexpr HourColours kHours[] = {
    {{0.30, 0.55, 0.86}, {0.78, 0.88, 0.97}, {1, 1, 1}, {1, 0.95, 0.78}, 0},
    {{0.24, 0.22, 0.46}, {1.0, 0.66, 0.44}, {0.5, 0.28, 0.38}, {1, 0.62, 0.32}, 0.24},
    {{0.02, 0.03, 0.10}, {0.10, 0.14, 0.32}, {0.04, 0.06, 0.18}, {0.95, 0.95, 0.86}, 0.55},
};
constexpr Rgb kOvercast{0.64, 0.67, 0.72};

// A unit circle with a radial gradient, stretched to the wanted ellipse by the matrix. The alpha
// falls to 0 at the rim, so overlapping puffs merge without visible edges.
void Puff(cairo_t* cr, double x, double y, double rx, double ry, Rgb colour, double alpha) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, rx, ry);
    cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(p, 0, colour.R, colour.G, colour.B, alpha);
    cairo_pattern_add_color_stop_rgba(p, 0.6, colour.R, colour.G, colour.B, alpha * 0.8);
    cairo_pattern_add_color_stop_rgba(p, 1, colour.R, colour.G, colour.B, 0);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

void Cloud(Canvas& c, double x, double y, double size, double bottom) {
    // Clouds flatten toward the horizon: the factor is 0.85 at the top of the sky and 0.45 at
    // bottom, and the clamp holds it there for a cloud placed lower.
    const double flat = 0.45 + 0.4 * std::clamp(1 - y / bottom, 0.0, 1.0);
    const bool grey = c.L.Weather > 0;
    // Night is tested before bad weather, so a night cloud stays dark; for the underside dusk is
    // tested first.
    Rgb top = c.L.Night ? Rgb{0.2, 0.22, 0.32} : grey ? Rgb{0.82, 0.83, 0.86} : kWhite;
    Rgb under = c.L.Dusk ? Rgb{0.95, 0.55, 0.5} : c.L.Night ? Rgb{0.12, 0.13, 0.22} : Rgb{0.72, 0.76, 0.84};
    if (c.L.Weather == 2) top = Dark(top, 0.3);
    const int puffs = 5 + c.R.Int(0, 4);
    for (int i = 0; i < puffs; ++i) {
        const double dx = c.R.Uniform(-1, 1) * size;
        const double r = size * c.R.Uniform(0.35, 0.6);
        // The shaded puff goes down first and slightly lower, so that it shows beneath the lighter
        // one painted over it.
        Puff(c.cr, x + dx, y + r * flat * 0.25, r * 1.1, r * flat * 0.7, under, 0.55);
        Puff(c.cr, x + dx, y - r * flat * 0.1, r, r * flat, top, 0.75);
    }
}

void Stars(Canvas& c, double bottom, int count) {
    for (int band = 0; band < 3; ++band) {
        // The count is split in three by whole division, 150 into 50 for each band. Bands differ
        // in radius (0.6, 1.1, 1.6) and alpha (0.35, 0.6, 0.85), which is why each needs a fill of
        // its own.
        for (int i = 0; i < count / 3; ++i)
            CirclePath(c.cr, c.R.Uniform(0, kW), c.R.Uniform(0, bottom), 0.6 + band * 0.5);
        c.Fill({1, 1, 0.92}, 0.35 + band * 0.25);
    }
}

// A smooth line across the picture from a few waves and a little noise.
std::array<double, 97> Profile(Rng& r, double waves, double rough) {
    // 97 points make 96 equal steps, so t reaches both 0 and 1. Ridge divides by the same 96.
    std::array<double, 97> y{};
    const double p1 = r.Uniform(0, 2 * kPi);
    const double p2 = r.Uniform(0, 2 * kPi);
    const double p3 = r.Uniform(0, 2 * kPi);
    double jag = 0;
    for (size_t i = 0; i < y.size(); ++i) {
        const double t = static_cast<double>(i) / 96.0;
        // Each value keeps 0.55 of the last one, which turns separate draws into a connected
        // jitter that stays within -1 and 1.
        jag = jag * 0.55 + r.Uniform(-1, 1) * 0.45;
        const double v = 0.55 * std::sin(p1 + t * waves * kPi) + 0.3 * std::sin(p2 + t * waves * 2.3 * kPi) +
                         0.15 * std::sin(p3 + t * waves * 5.1 * kPi);
        // The three wave weights add up to 1, so the smooth part lies between 0 and 1. Roughness
        // can push a peak beyond that, up to 1.2 times the ridge's height.
        y[i] = std::clamp(0.5 + 0.5 * v + rough * 0.35 * jag, 0.0, 1.2);
    }
    return y;
}

}  // namespace

// Works out the look in layers: the hour first, then the weather over it, then the milder values
// for a room, which replace some of the earlier ones. The order matters, as each layer reads or
// overwrites what the last one set.
Look LookOf(const BackdropChoice& choice, bool outdoors) {
    Look l;
    const HourColours& h = kHours[std::clamp(choice.Hour, 0, 2)];
    // A generator of its own, so the draws made here take nothing from the sequence the scene is
    // painted with.
    Rng r(choice.Seed ^ 0x5C0FFEEULL);
    l.Night = choice.Hour == 2;
    l.Dusk = choice.Hour == 1;
    l.Weather = choice.Weather;
    l.Season = choice.Season;
    // Red and blue move in opposite directions, which makes the sky a little warmer or colder but
    // hardly brighter.
    const double tint = r.Uniform(-0.04, 0.04);
    l.SkyTop = {h.Top.R + tint, h.Top.G, h.Top.B - tint};
    l.SkyBottom = h.Bottom;
    l.Shade = h.Shade;
    l.ShadeShare = h.ShadeShare;
    l.Sun = h.Sun;
    l.SunX = r.Uniform(150, kW - 150);
    l.SunY = r.Uniform(80, 150);
    if (choice.Weather > 0) {
        const double grey = l.Night ? 0.25 : 0.6;
        l.SkyTop = Mix(l.SkyTop, Dark(kOvercast, choice.Weather == 2 ? 0.25 : 0), grey);
        l.SkyBottom = Mix(l.SkyBottom, kOvercast, grey);
        // Night keeps its own deep shade. By day the share rises from 0 to 0.12, at dusk from 0.24
        // to 0.36.
        if (!l.Night) {
            l.Shade = Mix(l.Shade, {0.45, 0.5, 0.58}, 0.7);
            l.ShadeShare += 0.12;
        }
        l.HazeShare = 0.85;
    }
    // Taken after the weather has been mixed in, so that distant things fade into the sky as it is
    // really painted.
    l.Haze = l.SkyBottom;
    if (choice.Weather == 0) l.HazeShare = 0.58;
    if (!outdoors) {
        // In a room the hour is the light through the window and the lamp's: a milder cast.
        l.HazeShare = 0.35;
        // Only dusk and night get a room shade of their own; by day the shade set above, including
        // the one for bad weather, stays.
        if (l.Dusk) {
            l.Shade = {0.55, 0.42, 0.35};
            l.ShadeShare = 0.15;
        } else if (l.Night) {
            l.Shade = {0.1, 0.1, 0.18};
            l.ShadeShare = 0.38;
        }
    }
    return l;
}

// Leaf colour by season, with v shifting the tint from tree to tree. In season 2 the hue is 22 at
// v = -0.5 and 52 at v = 0.5. Season 1 and unknown values take the default. The result is a
// daytime colour that still has to go through Tone.
Rgb Foliage(const Look& look, double v) {
    switch (look.Season) {
        case 0:
            return FromHsl({95 + 20 * v, 0.5, 0.42 + 0.08 * v});
        case 2:
            return FromHsl({22 + 30 * (v + 0.5), 0.62, 0.42});
        case 3:
            return FromHsl({150, 0.2, 0.3 + 0.05 * v});
        default:
            return FromHsl({110 + 15 * v, 0.42, 0.3 + 0.06 * v});
    }
}

Rgb Grass(const Look& look) {
    switch (look.Season) {
        case 0:
            return FromHsl({88, 0.5, 0.5});
        case 2:
            return FromHsl({58, 0.38, 0.44});
        // Snow cover rather than a green, for use as the ground colour in season 3.
        case 3:
            return {0.9, 0.93, 0.97};
        default:
            return FromHsl({98, 0.46, 0.42});
    }
}

// Haze first, then the shade of the hour over the result, so distant things darken at night as
// well. On a clear day at distance 0.5 the colour moves 0.5 * 0.58 = 0.29 toward the haze. Pass
// daytime colours only: a colour that has already been toned would be hazed and shaded twice.
Rgb Canvas::Tone(Rgb day, double distance) const {
    const Rgb hazed = Mix(day, L.Haze, std::clamp(distance, 0.0, 1.0) * L.HazeShare);
    return Mix(hazed, L.Shade, L.ShadeShare);
}
// Uses up the current path, so a shape that needs a second pass must be built again or painted
// with FillKeep.
void Canvas::Fill(Rgb colour, double alpha) const {
    cairo_set_source_rgba(cr, colour.R, colour.G, colour.B, alpha);
    cairo_fill(cr);
}
void Canvas::FillKeep(Rgb colour, double alpha) const {
    cairo_set_source_rgba(cr, colour.R, colour.G, colour.B, alpha);
    cairo_fill_preserve(cr);
}
void Canvas::Stroke(Rgb colour, double width, double alpha) const {
    cairo_set_source_rgba(cr, colour.R, colour.G, colour.B, alpha);
    cairo_set_line_width(cr, width);
    // The cap and the width stay set on the context afterwards. Round caps also extend each line
    // by half its width at both ends.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}
// The gradient runs between y0 and y1 only; above and below, cairo continues the end colours. A
// shape may therefore be taller than the range.
void Canvas::FillV(double y0, Rgb top, double y1, Rgb bottom) const {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgb(g, 0, top.R, top.G, top.B);
    cairo_pattern_add_color_stop_rgb(g, 1, bottom.R, bottom.G, bottom.B);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    // The context holds its own reference to the source, so releasing ours here does not disturb
    // it.
    cairo_pattern_destroy(g);
}

// Paints an area at 1/div of its size and scales it up, which costs far fewer pixels and suits
// smooth content. The callback gets the same Canvas with its cr exchanged, so it uses picture
// coordinates and goes on with the same c.R. The value in with is passed on as it is.
void Soft(Canvas& c, double x0, double y0, double x1, double y1, int div, void (*paint)(Canvas&, const void*),
          const void* with) {
    // Inside another Soft the context is already small, so the content is painted straight onto it
    // instead of being shrunk twice.
    if (c.LowRes) {
        paint(c, with);
        return;
    }
    // Rounded up with two pixels to spare: an area 640 wide with div 8 gets 82 pixels.
    const int w = static_cast<int>(std::ceil((x1 - x0) / div)) + 2;
    const int h = static_cast<int>(std::ceil((y1 - y0) / div)) + 2;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* small = cairo_create(s);
    cairo_scale(small, 1.0 / div, 1.0 / div);
    // After the scaling, this shift puts the corner x0, y0 at the small surface's origin.
    cairo_translate(small, -x0, -y0);
    cairo_t* full = c.cr;
    c.cr = small;
    c.LowRes = true;
    paint(c, with);
    c.LowRes = false;
    c.cr = full;
    cairo_destroy(small);
    cairo_surface_flush(s);
    cairo_save(full);
    // Keeps the spare pixels from being painted outside the requested area.
    cairo_rectangle(full, x0, y0, x1 - x0, y1 - y0);
    cairo_clip(full);
    cairo_translate(full, x0, y0);
    cairo_scale(full, div, div);
    cairo_set_source_surface(full, s, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(full), CAIRO_FILTER_BILINEAR);
    // Beyond the surface the edge pixels are repeated. Otherwise the bilinear filter would mix in
    // transparency and leave a faint border.
    cairo_pattern_set_extend(cairo_get_source(full), CAIRO_EXTEND_PAD);
    cairo_paint(full);
    cairo_restore(full);
    cairo_surface_destroy(s);
}

namespace {

void Radial(cairo_t* cr, double x, double y, double radius, Rgb colour, double alpha) {
    cairo_pattern_t* p = cairo_pattern_create_radial(x, y, 0, x, y, radius);
    cairo_pattern_add_color_stop_rgba(p, 0, colour.R, colour.G, colour.B, alpha);
    cairo_pattern_add_color_stop_rgba(p, 0.35, colour.R, colour.G, colour.B, alpha * 0.45);
    cairo_pattern_add_color_stop_rgba(p, 1, colour.R, colour.G, colour.B, 0);
    // A plain square is enough, since the gradient has reached alpha 0 at the radius and its
    // corners stay clear.
    cairo_rectangle(cr, x - radius, y - radius, 2 * radius, 2 * radius);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

}  // namespace

void Glow(Canvas& c, double x, double y, double radius, Rgb colour, double alpha) {
    // A small glow gains little from being shrunk: at 1/8 a radius of 40 would be just five
    // pixels. Within Soft it is painted directly too.
    if (radius <= 40 || c.LowRes) {
        Radial(c.cr, x, y, radius, colour, alpha);
        return;
    }
    Soft(c, x - radius, y - radius, x + radius, y + radius, 8,
         [&](Canvas& on) { Radial(on.cr, x, y, radius, colour, alpha); });
}

namespace {

void SkyGlowAndClouds(Canvas& c, double bottom) {
    // Overlaps the horizon by four pixels, matching the area Sky asks Soft for, so that no seam
    // opens above the ground.
    cairo_rectangle(c.cr, 0, 0, kW, bottom + 4);
    c.FillV(0, c.L.SkyTop, bottom, c.L.SkyBottom);
    if (c.L.Night) {
        // In the heaviest weather the moon gives no glow, and Sky leaves out its disc under the
        // same condition.
        if (c.L.Weather < 2) Glow(c, c.L.SunX, c.L.SunY, 140, {0.7, 0.75, 0.95}, 0.3);
    } else if (c.L.Weather == 0) {
        Glow(c, c.L.SunX, c.L.SunY, c.L.Dusk ? 520 : 320, c.L.Sun, c.L.Dusk ? 0.75 : 0.55);
    } else {
        Glow(c, c.L.SunX, c.L.SunY, 420, kWhite, 0.25);
    }
    const int clouds = c.L.Weather == 0 ? c.R.Int(2, 5) : 8 + c.R.Int(0, 4);
    for (int i = 0; i < clouds; ++i) {
        // The max keeps the upper limit above 40 even for a low sky: with bottom at 100 clouds lie
        // between 40 and 60.
        const double y = c.R.Uniform(40, std::max(60.0, bottom - 50));
        Cloud(c, c.R.Uniform(-40, kW + 40), y, c.R.Uniform(40, 90) * (c.L.Weather > 0 ? 1.5 : 1), bottom);
    }
}

}  // namespace

void Sky(Canvas& c, double bottom) {
    // At dusk the sun sits just above the horizon. This has to be set before the glow is painted,
    // so that glow and disc agree, and it stays in the look for Light to use later.
    if (c.L.Dusk) c.L.SunY = bottom - 40;
    Soft(c, 0, 0, kW, bottom + 4, 4, [&](Canvas& on) { SkyGlowAndClouds(on, bottom); });
    if (c.L.Night) {
        // Stars and discs are painted after Soft returns, at full size, because they need crisp
        // edges. Clouds thin the stars from 150 to 30.
        Stars(c, bottom, c.L.Weather > 0 ? 30 : 150);
        if (c.L.Weather < 2) {
            CirclePath(c.cr, c.L.SunX, c.L.SunY, 24);
            c.Fill(c.L.Sun);
            CirclePath(c.cr, c.L.SunX + 9, c.L.SunY - 6, 20);
            c.Fill({0.8, 0.8, 0.72}, 0.25);
        }
    } else if (c.L.Weather == 0) {
        CirclePath(c.cr, c.L.SunX, c.L.SunY, c.L.Dusk ? 40 : 32);
        c.Fill(Light(c.L.Sun, 0.3));
    }
}

void Ridge(Canvas& c, const RidgeSpec& s) {
    // The profile is drawn once and kept, because the outline is built twice, for the fill and for
    // the clip, and both must match.
    const auto p = Profile(c.R, s.Waves, s.Rough);
    auto path = [&] {
        // The outline begins and ends four pixels outside the picture, so its slanting sides stay
        // out of view.
        cairo_move_to(c.cr, -4, s.Bottom);
        for (size_t i = 0; i < p.size(); ++i)
            cairo_line_to(c.cr, kW * static_cast<double>(i) / 96.0, s.BaseY - s.Amp * p[i]);
        cairo_line_to(c.cr, kW + 4, s.Bottom);
        cairo_close_path(c.cr);
    };
    path();
    c.FillV(s.BaseY - s.Amp, c.Tone(Light(s.Colour, 0.12), s.Distance), s.BaseY + 20, c.Tone(s.Colour, s.Distance));
    cairo_save(c.cr);
    path();
    cairo_clip(c.cr);
    if (s.Snow > 0) {
        // Fills everything above a wavy snow line, and the clip keeps it to the ridge. With a
        // height of 120 and Snow at 0.7 the line lies 84 above the foot, give or take 13, so only
        // higher peaks turn white.
        cairo_move_to(c.cr, 0, 0);
        for (size_t i = 0; i < p.size(); ++i) {
            const double wobble =
                8 * std::sin(static_cast<double>(i) * 1.7) + 5 * std::sin(static_cast<double>(i) * 4.1);
            cairo_line_to(c.cr, kW * static_cast<double>(i) / 96.0, s.BaseY - s.Amp * s.Snow + wobble);
        }
        cairo_line_to(c.cr, kW, 0);
        cairo_close_path(c.cr);
        c.Fill(c.Tone({0.95, 0.97, 1.0}, s.Distance));
    }
    // The side toward the sun a little lighter, the other in shade.
    cairo_pattern_t* g = cairo_pattern_create_linear(c.L.SunX, 0, c.L.SunX < kW / 2 ? kW : 0, 0);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 0.9, 0.1 * (1 - s.Distance));
    cairo_pattern_add_color_stop_rgba(g, 1, 0, 0, 0.1, 0.14 * (1 - s.Distance * 0.6));
    // The top lies above the highest possible peak, 1.3 against 1.2 times the height. The clip
    // trims the rest.
    cairo_rectangle(c.cr, 0, s.BaseY - s.Amp * 1.3, kW, s.Bottom);
    cairo_set_source(c.cr, g);
    cairo_fill(c.cr);
    cairo_pattern_destroy(g);
    cairo_restore(c.cr);
}

// Draws one tree with its foot at x, baseY. It takes no random numbers, so variety has to come
// from the arguments. Heights and widths are shares of h.
void Tree(Canvas& c, TreeKind kind, double x, double baseY, double h, double distance, double hue) {
    cairo_t* cr = c.cr;
    const Rgb bark = c.Tone({0.36, 0.26, 0.18}, distance);
    // 1 when the sun is to the right of the trunk, otherwise -1; it decides which side is lit and
    // which way a palm leans.
    const double side = c.L.SunX > x ? 1 : -1;
    // Round trees lose their leaves in season 3. Jungle trees keep theirs.
    if (kind == TreeKind::Round && c.L.Season == 3) kind = TreeKind::Bare;
    switch (kind) {
        case TreeKind::Pine: {
            cairo_rectangle(cr, x - h * 0.03, baseY - h * 0.2, h * 0.06, h * 0.2);
            c.Fill(bark);
            const Rgb green = c.Tone(FromHsl({145 + hue, 0.4, 0.2}), distance);
            for (int k = 0; k < 3; ++k) {
                // Three tiers overlap from the bottom up. With h = 100 they start 12, 39 and 66
                // above the foot with half-widths of 30, 23 and 16, and the last tip is at 108, a
                // little above h.
                const double y = baseY - h * (0.12 + 0.27 * k);
                const double w = h * (0.3 - 0.07 * k);
                cairo_move_to(cr, x - w, y);
                cairo_line_to(cr, x, y - h * 0.42);
                cairo_line_to(cr, x + w, y);
                cairo_close_path(cr);
                c.Fill(green);
                // A second triangle on the sun's side only, so half of the tier looks lit.
                cairo_move_to(cr, x, y);
                cairo_line_to(cr, x, y - h * 0.42);
                cairo_line_to(cr, x + side * w, y);
                cairo_close_path(cr);
                c.Fill(c.Tone(Light(FromHsl({145 + hue, 0.4, 0.2}), 0.18), distance), 0.8);
                if (c.L.Season == 3) {
                    cairo_move_to(cr, x - w * 0.8, y - h * 0.04);
                    cairo_line_to(cr, x, y - h * 0.3);
                    cairo_line_to(cr, x + w * 0.8, y - h * 0.04);
                    c.Stroke(c.Tone({0.95, 0.96, 1}, distance), h * 0.04);
                }
            }
            break;
        }
        case TreeKind::Palm: {
            cairo_move_to(cr, x, baseY);
            cairo_curve_to(cr, x + side * h * 0.05, baseY - h * 0.4, x + side * h * 0.2, baseY - h * 0.7,
                           x + side * h * 0.18, baseY - h * 0.9);
            c.Stroke(bark, h * 0.05);
            const double tx = x + side * h * 0.18;
            const double ty = baseY - h * 0.9;
            for (int k = 0; k < 7; ++k) {
                // Angles from the left to the right of the crown in steps of 30 degrees, each bent
                // by up to 0.2 so that the fronds look uneven.
                const double a = -kPi + k * kPi / 6 + 0.2 * std::sin(k * 2.0);
                cairo_move_to(cr, tx, ty);
                cairo_curve_to(cr, tx + std::cos(a) * h * 0.2, ty - h * 0.12, tx + std::cos(a) * h * 0.35,
                               ty + std::sin(a) * -h * 0.05, tx + std::cos(a) * h * 0.42, ty + h * 0.12);
            }
            c.Stroke(c.Tone(FromHsl({105 + hue, 0.45, 0.3}), distance), h * 0.045);
            break;
        }
        case TreeKind::Bare: {
            cairo_move_to(cr, x, baseY);
            cairo_line_to(cr, x, baseY - h * 0.6);
            c.Stroke(bark, h * 0.05);
            for (int k = 0; k < 6; ++k) {
                const double y = baseY - h * (0.35 + 0.1 * k);
                const double dir = k % 2 == 0 ? 1 : -1;
                cairo_move_to(cr, x, y);
                cairo_line_to(cr, x + dir * h * (0.3 - 0.03 * k), y - h * 0.25);
            }
            c.Stroke(bark, h * 0.018);
            break;
        }
        case TreeKind::Round:
        case TreeKind::Jungle: {
            const bool jungle = kind == TreeKind::Jungle;
            cairo_rectangle(cr, x - h * 0.035, baseY - h * 0.6, h * 0.07, h * 0.6);
            c.Fill(bark);
            // sin(x) gives each place its own tint, the same on each run, and hue adds up to a
            // sixth for the jitter of 10 that Trees applies.
            const Rgb leaf = jungle ? FromHsl({125 + hue, 0.45, 0.24}) : Foliage(c.L, std::sin(x) * 0.5 + hue / 60);
            const double cy = baseY - h * (jungle ? 0.78 : 0.66);
            const double rx = h * (jungle ? 0.42 : 0.3);
            const double ry = h * (jungle ? 0.2 : 0.3);
            // The crown as clusters of leaves, darker below, lit on the sun's side.
            for (int k = 0; k < 9; ++k) {
                // Steps of 2.4 radians, about 137.5 degrees, spread the clusters around the crown
                // without lining them up. The first one is larger and fills the middle.
                const double a = k * 2.4;
                const double f = k == 0 ? 0 : 0.55;
                const double rr = (k == 0 ? 0.75 : 0.5) * (1 - 0.03 * k);
                cairo_save(cr);
                cairo_translate(cr, x + std::cos(a) * rx * f, cy + std::sin(a) * ry * f);
                cairo_scale(cr, rx * rr, ry * rr);
                cairo_new_sub_path(cr);
                cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
                cairo_restore(cr);
            }
            c.Fill(c.Tone(Dark(leaf, 0.12), distance));
            for (int k = 0; k < 5; ++k) {
                // Starts near the top of the crown and turns toward the sun, ending about level
                // with the crown's centre.
                const double a = -kPi / 2 + side * (0.3 + 0.35 * k);
                cairo_save(cr);
                cairo_translate(cr, x + std::cos(a) * rx * 0.45, cy + std::sin(a) * ry * 0.45);
                cairo_scale(cr, rx * 0.38, ry * 0.38);
                cairo_new_sub_path(cr);
                cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
                cairo_restore(cr);
            }
            c.Fill(c.Tone(Light(leaf, 0.14), distance), 0.85);
            break;
        }
    }
}

// Fills a row from X0 up to X1 with trees of uneven size and spacing. The step grows with the tree
// just drawn: with Height 70 and Gap 0.3 it is between about 9 and 34 pixels. Height and Gap must
// be above zero, or the loop would not end.
void Trees(Canvas& c, const TreeRow& row) {
    for (double x = row.X0 + c.R.Uniform(0, row.Height * 0.4); x < row.X1;) {
        const double h = row.Height * c.R.Uniform(0.75, 1.25);
        Tree(c, row.Kind, x, row.BaseY + c.R.Uniform(-3, 3), h, row.Distance, row.Hue + c.R.Uniform(-10, 10));
        x += h * row.Gap * c.R.Uniform(0.6, 1.3);
    }
}

// Here x is the left edge of the wall, not the middle as in Tree. The walls take 0.62 of h and the
// roof the rest, with eaves 7% of the width beyond each side.
void House(Canvas& c, double x, double baseY, double w, double h, double d, Rgb wall, Rgb roof, bool snowy) {
    cairo_t* cr = c.cr;
    const double eaves = baseY - h * 0.62;
    cairo_rectangle(cr, x, eaves, w, h * 0.62);
    c.FillV(eaves, c.Tone(wall, d), baseY, c.Tone(Dark(wall, 0.12), d));
    cairo_move_to(cr, x - w * 0.07, eaves + 2);
    cairo_line_to(cr, x + w / 2, baseY - h);
    cairo_line_to(cr, x + w * 1.07, eaves + 2);
    cairo_close_path(cr);
    c.Fill(c.Tone(roof, d));
    if (snowy) {
        cairo_move_to(cr, x - w * 0.07, eaves + 2);
        cairo_line_to(cr, x + w / 2, baseY - h);
        cairo_line_to(cr, x + w * 1.07, eaves + 2);
        cairo_line_to(cr, x + w * 0.9, eaves - h * 0.05);
        cairo_line_to(cr, x + w / 2, baseY - h * 0.9);
        cairo_line_to(cr, x + w * 0.1, eaves - h * 0.05);
        cairo_close_path(cr);
        c.Fill(c.Tone({0.95, 0.96, 1}, d));
    }
    // Windows: lit and warm at night and at dusk.
    const double ww = w * 0.18;
    for (int k = 0; k < 2; ++k) cairo_rectangle(cr, x + w * (0.14 + 0.5 * k), eaves + h * 0.12, ww, h * 0.17);
    // Lit windows skip Tone, so the shade of the hour does not dull them. By day they are toned
    // like the wall.
    if (c.L.Night || c.L.Dusk)
        c.Fill({1, 0.82, 0.45}, c.L.Night ? 0.95 : 0.6);
    else
        c.Fill(c.Tone({0.55, 0.68, 0.8}, d));
    cairo_rectangle(cr, x + w * 0.42, baseY - h * 0.3, w * 0.16, h * 0.3);
    c.Fill(c.Tone(Dark(roof, 0.3), d));
}

void Houses(Canvas& c, const HouseRow& row) {
    for (double x = row.X0; x < row.X1;) {
        const double w = row.Height * c.R.Uniform(0.8, 1.3);
        const double h = row.Height * c.R.Uniform(0.8, 1.25);
        const Rgb wall = FromHsl({row.Hue + c.R.Uniform(-25, 35), c.R.Uniform(0.2, 0.45), c.R.Uniform(0.6, 0.8)});
        // Drawn for flat houses as well, although they have no such roof. Both kinds thus take the
        // same number of draws, and switching Flat leaves the rest of the picture in place.
        const Rgb roof = FromHsl({c.R.Chance(0.6) ? 8.0 : 210.0, c.R.Uniform(0.2, 0.45), c.R.Uniform(0.28, 0.42)});
        if (row.Flat) {
            cairo_rectangle(c.cr, x, row.BaseY - h * 1.4, w, h * 1.4);
            c.FillV(row.BaseY - h * 1.4, c.Tone(wall, row.Distance), row.BaseY, c.Tone(Dark(wall, 0.15), row.Distance));
            // Windows on a grid of 20 by 26 pixels, ending 30 above the foot and at least 6 short
            // of the right edge.
            for (double wy = row.BaseY - h * 1.3; wy < row.BaseY - 30;) {
                for (double wx = x + 8; wx < x + w - 16;) {
                    cairo_rectangle(c.cr, wx, wy, 10, 13);
                    wx += 20;
                }
                wy += 26;
            }
            if (c.L.Night)
                c.Fill({1, 0.85, 0.5}, 0.8);
            else
                c.Fill(c.Tone(Dark(wall, 0.35), row.Distance), 0.7);
        } else {
            House(c, x, row.BaseY, w, h, row.Distance, wall, roof, row.Snowy);
        }
        // Steps by the width just drawn plus a small gap. The last house may reach past X1, as
        // only its left edge is tested.
        x += w + c.R.Uniform(2, 14);
    }
}

namespace {

// The rows of a ground plane in perspective: the y of the k-th row from the front.
double RowY(double top, int k, double step) { return top + (kH - top) / (1 + k * step); }

void Strokes(Canvas& c, double top, int n, Rgb colour, double alpha, double lengthNear, double width) {
    for (int i = 0; i < n; ++i) {
        // The square root moves draws toward 1, so more blades stand near the viewer, where they
        // are also longer: 0.25 of lengthNear at the far edge and 1.25 at the front.
        const double t = std::sqrt(c.R.Uniform(0, 1));
        const double y = top + 4 + (kH - top) * t;
        const double x = c.R.Uniform(-10, kW + 10);
        const double len = lengthNear * (0.25 + t);
        cairo_move_to(c.cr, x, y);
        cairo_line_to(c.cr, x + c.R.Uniform(-0.35, 0.35) * len, y - len);
    }
    c.Stroke(colour, width, alpha);
}

// The nearest grass: a few tall tufts in the bottom corners, where no object stands.
void Tufts(Canvas& c, Rgb dark) {
    for (int side = 0; side < 2; ++side) {
        for (int i = 0; i < 40; ++i) {
            const double x = side == 0 ? c.R.Uniform(-10, 110) : c.R.Uniform(914, kW + 10);
            // Rooted within 16 pixels of the lower edge, in front of the rest of the grass. The
            // caller's colour is already toned and is only darkened further.
            const double y = kH - c.R.Uniform(0, 16);
            const double h = c.R.Uniform(24, 60);
            cairo_move_to(c.cr, x, y + 6);
            cairo_curve_to(c.cr, x, y - h * 0.5, x + c.R.Uniform(-12, 12), y - h * 0.8, x + c.R.Uniform(-22, 22),
                           y - h);
        }
        c.Stroke(Dark(dark, 0.2), 2.4, 0.85);
    }
}

void Specks(Canvas& c, double top, int n, Rgb colour, double alpha, double size) {
    for (int i = 0; i < n; ++i) {
        const double t = c.R.Uniform(0, 1);
        // Specks grow from 0.3 to 1.3 of size toward the front and are lower than wide, as if seen
        // at a slant.
        const double s = size * (0.3 + t);
        cairo_rectangle(c.cr, c.R.Uniform(0, kW), top + (kH - top) * t, s, s * 0.7);
    }
    c.Fill(colour, alpha);
}

void Ripples(Canvas& c, double top, double bottom, Rgb colour, double alpha, int rows) {
    for (int k = 0; k < rows; ++k) {
        // The power crowds the rows near top: of 16 rows the first lies at about 1% of the depth
        // and the last at bottom. The waves grow from 2 to 6 pixels the same way.
        const double y = top + (bottom - top) * std::pow(static_cast<double>(k + 1) / rows, 1.6);
        const double phase = c.R.Uniform(0, 6);
        const double amp = 2 + 4 * (y - top) / (bottom - top);
        cairo_move_to(c.cr, 0, y);
        for (int i = 1; i <= 32; ++i) cairo_line_to(c.cr, kW * i / 32.0, y + amp * std::sin(phase + i * 0.8));
    }
    c.Stroke(colour, 1.5, alpha);
}

void Mottle(Canvas& c, double top, Rgb colour, double alpha, int n) {
    for (int i = 0; i < n; ++i) {
        const double t = c.R.Uniform(0, 1);
        const double r = 20 + 70 * t;
        cairo_save(c.cr);
        cairo_translate(c.cr, c.R.Uniform(0, kW), top + (kH - top) * t);
        // Wide flat ellipses, from 50 by 10 pixels in half-axes far away to 225 by 45 in front.
        // They share one fill, so overlaps do not darken.
        cairo_scale(c.cr, r * 2.5, r * 0.5);
        cairo_new_sub_path(c.cr);
        cairo_arc(c.cr, 0, 0, 1, 0, 2 * kPi);
        cairo_restore(c.cr);
    }
    c.Fill(colour, alpha);
}

// The ground's gentle rise and fall: a few broad bands, each a shade darker toward us, their
// edges flatter far away.
void Swells(Canvas& c, double top, Rgb dark) {
    for (int k = 0; k < 3; ++k) {
        const double y = top + (kH - top) * (0.12 + 0.28 * k + c.R.Uniform(-0.05, 0.05));
        const double amp = 4 + 10 * k;
        const double phase = c.R.Uniform(0, 6);
        // Each band reaches down to the front edge, so the faint layers add up and the nearest
        // ground lies under all three.
        cairo_move_to(c.cr, 0, kH);
        for (int i = 0; i <= 16; ++i)
            cairo_line_to(c.cr, kW * i / 16.0, y + amp * std::sin(phase + i * (0.5 + 0.2 * k)));
        cairo_line_to(c.cr, kW, kH);
        cairo_close_path(c.cr);
        c.Fill(dark, 0.05);
    }
}

// The light the waves above throw on the sea floor: a net of bright little arcs.
void Caustics(Canvas& c, double top) {
    for (int i = 0; i < 260; ++i) {
        const double t = std::pow(c.R.Uniform(0, 1), 0.8);
        const double r = 8 + 22 * t;
        const double a = c.R.Uniform(0, 2 * kPi);
        cairo_save(c.cr);
        cairo_translate(c.cr, c.R.Uniform(0, kW), top + 4 + (kH - top) * t);
        cairo_scale(c.cr, 1, 0.3 + 0.2 * t);
        cairo_new_sub_path(c.cr);
        cairo_arc(c.cr, 0, 0, r, a, a + c.R.Uniform(1.2, 2.6));
        // Restored before the stroke, so the flattening shapes the arcs but not the line width,
        // which stays even.
        cairo_restore(c.cr);
    }
    c.Stroke({0.95, 1, 0.95}, 1.4, 0.15);
}

void Cobbles(Canvas& c, double top, Rgb colour) {
    double yNear = kH;
    // Rows get thinner with distance. The limit on k ends them at about 14% of the depth below
    // top, where the plain ground shows.
    for (int k = 1; k < 40 && yNear > top + 2; ++k) {
        const double y = RowY(top, k, 0.16);
        const double h = yNear - y;
        const double w = h * 1.6;
        // Starts up to a stone's width left of the picture so that the edge is covered. Odd rows
        // shift by another half stone, which staggers the joints.
        for (double x = -c.R.Uniform(0, w) - (k % 2) * w / 2; x < kW;) {
            RoundRectPath(c.cr, x + 1, y + 1, x + w - 1, yNear - 1, h * 0.35);
            c.Fill(c.Tone(Mix(colour, c.R.Chance(0.5) ? kWhite : kBlack, c.R.Uniform(0, 0.08)), 0.3 * (1 - h / 60)));
            x += w;
        }
        yNear = y;
    }
}

void Slabs(Canvas& c, double top, Rgb line, double vx) {
    for (int k = 1; k < 16; ++k) {
        const double y = RowY(top, k, 0.5);
        if (y < top + 3) break;
        cairo_move_to(c.cr, 0, y);
        cairo_line_to(c.cr, kW, y);
    }
    for (double xb = -2000; xb < 3000;) {
        cairo_move_to(c.cr, xb, kH);
        // Joints 150 apart at the front shrink to 3 apart at top and point toward vx. The loop
        // starts far outside the picture because those lines slant into it higher up.
        cairo_line_to(c.cr, vx + (xb - vx) * 0.02, top);
        xb += 150;
    }
    c.Stroke(line, 1.4, 0.35);
}

}  // namespace

// Paints the plane from top to the lower edge over whatever is there: base gradient, swells,
// contact shade, side light, mottling, then the marks of the texture. Things painted earlier lose
// what lies below top; things painted later stand on the ground. Both colours are expected
// untoned.
void Ground(Canvas& c, double top, Rgb far, Rgb near, Texture texture) {
    cairo_rectangle(c.cr, 0, top, kW, kH - top);
    c.FillV(top, c.Tone(Light(far, 0.06), 0.3), kH, c.Tone(Dark(near, 0.06), 0));
    // Both are toned here, once, and the helpers that get them use them as they are.
    const Rgb dark = c.Tone(Dark(near, 0.3));
    const Rgb light = c.Tone(Light(near, 0.3));
    Swells(c, top, dark);
    // The shade where the ground meets what stands behind it, and the side toward the sun lighter.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, top, 0, top + 46);
    cairo_pattern_add_color_stop_rgba(g, 0, dark.R, dark.G, dark.B, 0.35);
    cairo_pattern_add_color_stop_rgba(g, 1, dark.R, dark.G, dark.B, 0);
    cairo_rectangle(c.cr, 0, top, kW, 46);
    cairo_set_source(c.cr, g);
    cairo_fill(c.cr);
    cairo_pattern_destroy(g);
    cairo_pattern_t* side = cairo_pattern_create_linear(c.L.SunX < kW / 2 ? 0 : kW, 0, c.L.SunX < kW / 2 ? kW : 0, 0);
    cairo_pattern_add_color_stop_rgba(side, 0, 1, 1, 0.9, 0.07);
    cairo_pattern_add_color_stop_rgba(side, 1, 0, 0, 0.1, 0.07);
    cairo_rectangle(c.cr, 0, top, kW, kH - top);
    cairo_set_source(c.cr, side);
    cairo_fill(c.cr);
    cairo_pattern_destroy(side);
    Mottle(c, top, dark, 0.05, 30);
    Mottle(c, top, light, 0.05, 24);
    switch (texture) {
        case Texture::Grass:
            Strokes(c, top, 750, dark, 0.3, 14, 1.4);
            Strokes(c, top, 450, light, 0.3, 12, 1.2);
            Tufts(c, dark);
            break;
        case Texture::Sand:
        // Seabed is sand with the light net on top, so a change to the sand's marks shows under
        // water too.
        case Texture::Seabed:
            Specks(c, top, 700, dark, 0.25, 2.5);
            Specks(c, top, 500, light, 0.35, 2.5);
            Ripples(c, top + 6, kH, Dark(near, 0.15), 0.22, 16);
            if (texture == Texture::Seabed) Caustics(c, top);
            break;
        case Texture::Snow:
            Mottle(c, top, {0.55, 0.65, 0.85}, 0.1, 25);
            Specks(c, top, 300, kWhite, 0.8, 2);
            break;
        case Texture::Dirt:
        case Texture::Rock:
            Specks(c, top, 900, dark, 0.3, 3);
            Specks(c, top, 400, light, 0.3, 3);
            if (texture == Texture::Rock) Strokes(c, top, 120, dark, 0.3, 30, 1.2);
            break;
        case Texture::Cobbles:
            // Gets the untoned colour, since Cobbles tones each stone by its own distance.
            Cobbles(c, top, near);
            break;
        case Texture::Paving:
            Slabs(c, top, dark, kW / 2);
            Specks(c, top, 500, dark, 0.2, 2);
            break;
        case Texture::Ice:
            Mottle(c, top, {0.6, 0.75, 0.9}, 0.12, 30);
            for (int i = 0; i < 40; ++i) {
                const double x = c.R.Uniform(0, kW);
                const double y = c.R.Uniform(top + 10, kH);
                cairo_move_to(c.cr, x, y);
                cairo_line_to(c.cr, x + c.R.Uniform(-60, 60), y + c.R.Uniform(-6, 6));
            }
            c.Stroke({1, 1, 1}, 1.2, 0.5);
            break;
        case Texture::None:
            break;
    }
}

void Path(Canvas& c, double top, double vx, double x0, double x1, Rgb colour, Texture texture) {
    // The far end is 6% as wide as the near one: from 300 to 700 in front, it is 24 pixels wide at
    // top, centred on vx.
    const double half = (x1 - x0) * 0.03;
    auto trapezoid = [&] {
        cairo_move_to(c.cr, x0, kH);
        cairo_curve_to(c.cr, x0 + (vx - x0) * 0.4, kH - (kH - top) * 0.5, vx - half * 2, top + 10, vx - half, top);
        cairo_line_to(c.cr, vx + half, top);
        cairo_curve_to(c.cr, vx + half * 2, top + 10, x1 + (vx - x1) * 0.4, kH - (kH - top) * 0.5, x1, kH);
        cairo_close_path(c.cr);
    };
    trapezoid();
    c.FillV(top, c.Tone(Light(colour, 0.1), 0.4), kH, c.Tone(colour));
    // The clip lets Cobbles, Slabs and Specks paint across the full width while only the path
    // itself shows their marks.
    cairo_save(c.cr);
    trapezoid();
    cairo_clip(c.cr);
    if (texture == Texture::Cobbles) {
        Cobbles(c, top, colour);
    } else if (texture == Texture::Paving) {
        Slabs(c, top, c.Tone(Dark(colour, 0.3)), vx);
    } else {
        Specks(c, top, 300, c.Tone(Dark(colour, 0.3)), 0.35, 3);
        Specks(c, top, 200, c.Tone(Light(colour, 0.3)), 0.35, 3);
    }
    cairo_restore(c.cr);
    // Built a third time, after the clip is lifted; inside the clip the outer half of this line
    // would be lost.
    trapezoid();
    c.Stroke(c.Tone(Dark(colour, 0.25)), 2, 0.5);
}

void Water(Canvas& c, double top, double bottom, Rgb colour) {
    cairo_rectangle(c.cr, 0, top, kW, bottom - top);
    // The far water takes on 0.45 of the sky's lower colour, so it seems to reflect the sky where
    // the two meet.
    c.FillV(top, c.Tone(Mix(colour, c.L.SkyBottom, 0.45), 0.3), bottom, c.Tone(Dark(colour, 0.15)));
    // Ripples, longer toward us, light and dark.
    for (int shade = 0; shade < 2; ++shade) {
        for (int i = 0; i < 160; ++i) {
            const double t = std::pow(c.R.Uniform(0, 1), 1.5);
            const double y = top + 3 + (bottom - top - 4) * t;
            const double len = 8 + 40 * t;
            const double x = c.R.Uniform(-20, kW);
            cairo_move_to(c.cr, x, y);
            cairo_line_to(c.cr, x + len, y);
        }
        c.Stroke(shade == 0 ? c.Tone(Light(colour, 0.45)) : c.Tone(Dark(colour, 0.3)), 1.4, 0.35);
    }
    // No glitter in the heaviest weather, and its random draws are skipped as well.
    if (c.L.Weather == 2) return;
    // The sun's or the moon's glitter below it.
    for (int i = 0; i < 70; ++i) {
        const double t = c.R.Uniform(0, 1);
        const double y = top + 2 + (bottom - top - 4) * t;
        const double spread = 20 + 160 * t;
        // The second factor, between 0 and 1, pulls the marks toward the line below the sun, while
        // the spread widens from 20 to 180 pixels toward the viewer.
        const double x = c.L.SunX + c.R.Uniform(-spread, spread) * (c.R.Uniform(0, 1));
        cairo_move_to(c.cr, x - 4 - 12 * t, y);
        cairo_line_to(c.cr, x + 4 + 12 * t, y);
    }
    c.Stroke(Light(c.L.Sun, 0.4), 1.6, c.L.Night ? 0.5 : 0.6);
}

void Fence(Canvas& c, double y, double x0, double x1, double h, double d, Rgb wood) {
    const Rgb w = c.Tone(wood, d);
    // Posts stand 1.1 times the height apart, so h must be above zero for the loop to end. Posts
    // and rails share one fill, and their crossings keep one even colour.
    for (double x = x0; x < x1;) {
        cairo_rectangle(c.cr, x, y - h, h * 0.1, h);
        x += h * 1.1;
    }
    cairo_rectangle(c.cr, x0, y - h * 0.85, x1 - x0, h * 0.1);
    cairo_rectangle(c.cr, x0, y - h * 0.45, x1 - x0, h * 0.1);
    c.Fill(w);
    cairo_rectangle(c.cr, x0, y - h * 0.85, x1 - x0, h * 0.03);
    c.Fill(c.Tone(Light(wood, 0.3), d), 0.6);
}

// A finishing layer over the picture, so it belongs after the scene. It adds a wide glow around
// the sun on clear days and at clear dusk, and darkens the corners, more strongly at night.
void Light(Canvas& c) {
    Soft(c, 0, 0, kW, kH, 8, [](Canvas& on) {
        if (!on.L.Night && on.L.Weather == 0)
            Radial(on.cr, on.L.SunX, on.L.SunY, 900, on.L.Sun, on.L.Dusk ? 0.22 : 0.12);
        // The inner circle stays untouched; the darkening starts 0.45 of the height from its
        // centre and grows outward.
        cairo_pattern_t* v = cairo_pattern_create_radial(kW / 2, kH * 0.45, kH * 0.45, kW / 2, kH * 0.45, kW * 0.75);
        cairo_pattern_add_color_stop_rgba(v, 0, 0, 0, 0.05, 0);
        cairo_pattern_add_color_stop_rgba(v, 1, 0, 0, 0.05, on.L.Night ? 0.3 : 0.16);
        cairo_rectangle(on.cr, 0, 0, kW, kH);
        cairo_set_source(on.cr, v);
        cairo_fill(on.cr);
        cairo_pattern_destroy(v);
    });
}

void Weather(Canvas& c, bool snow) {
    // Only weather 2 has anything falling; at other values no random numbers are taken either.
    if (c.L.Weather != 2) return;
    if (snow) {
        // Two sizes of flake, the larger ones more opaque, suggest depth.
        for (int band = 0; band < 2; ++band) {
            for (int i = 0; i < 160; ++i) CirclePath(c.cr, c.R.Uniform(0, kW), c.R.Uniform(0, kH), 1.2 + band * 1.3);
            c.Fill(kWhite, 0.55 + band * 0.2);
        }
        return;
    }
    for (int i = 0; i < 380; ++i) {
        // Starts left of the picture and above it, because the drops slant down to the right and
        // would leave those edges thinner.
        const double x = c.R.Uniform(-40, kW);
        const double y = c.R.Uniform(-20, kH);
        const double len = c.R.Uniform(12, 26);
        cairo_move_to(c.cr, x, y);
        cairo_line_to(c.cr, x + len * 0.25, y + len);
    }
    c.Stroke({0.85, 0.88, 0.95}, 1.1, 0.3);
}

}  // namespace tandrel::levels::backdrops
