// The backdrops' public face: which layout, hour, weather and season a level shows, its stage,
// and the painting, all from the tables of layouts.h.
#include "stage.h"

#include <algorithm>
#include <array>
#include <vector>

#include "backdrops/layouts.h"
#include "plan.h"

namespace tandrel::levels {

double Stage::ScaleAt(double y) const {
    const double t = std::clamp((y - GroundTop) / std::max(1.0, kPictureHeight - GroundTop), 0.0, 1.0);
    return FarScale + (1 - FarScale) * t;
}

namespace {

using backdrops::Canvas;
using backdrops::FamilyLayouts;
using backdrops::Setting;

const FamilyLayouts& Family(Theme theme) {
    static const std::array<const FamilyLayouts*, kThemeCount> table = [] {
        std::array<const FamilyLayouts*, kThemeCount> t{};
        for (auto list : {backdrops::NatureFamilies(), backdrops::TownFamilies(), backdrops::RoomFamilies(),
                          backdrops::OtherFamilies()}) {
            for (const FamilyLayouts& f : list) t[static_cast<size_t>(f.Kind)] = &f;
        }
        return t;
    }();
    return *table[static_cast<size_t>(theme)];
}

uint64_t Mixed(uint64_t x) {
    x ^= x >> 31;
    x *= 0x7FB5D329728EA185ULL;
    x ^= x >> 27;
    x *= 0x81DADEF4BC2DD44DULL;
    return x ^ (x >> 33);
}

// How many levels of the family come before the level.
int IndexInFamily(int level, Theme family) {
    static const std::vector<int> index = [] {
        std::vector<int> out(kLevelsPlanned);
        std::array<int, kThemeCount> seen{};
        for (int n = 0; n < kLevelsPlanned; ++n) out[static_cast<size_t>(n)] = seen[static_cast<size_t>(ThemeOf(n))]++;
        return out;
    }();
    if (level >= 0 && level < kLevelsPlanned && ThemeOf(level) == family) return index[static_cast<size_t>(level)];
    return std::max(0, level) / kThemeCount;
}

Rgb LightOf(const FamilyLayouts& f, const BackdropChoice& b, double& share) {
    share = 0;
    if (f.Where == Setting::Underwater) {
        share = b.Hour == 0 ? 0.12 : 0.2;
        return {0.1, 0.4, 0.55};
    }
    if (f.Where == Setting::Room || f.Where == Setting::Space) {
        if (b.Hour == 0) return {1, 1, 1};
        share = b.Hour == 1 ? 0.06 : 0.12;
        return f.Where == Setting::Space ? Rgb{0.25, 0.35, 0.65} : Rgb{1, 0.78, 0.5};
    }
    if (b.Hour == 1) {
        share = 0.15;
        return {0.42, 0.24, 0.34};
    }
    if (b.Hour == 2) {
        share = 0.3;
        return {0.06, 0.08, 0.2};
    }
    if (b.Weather > 0) {
        share = 0.1;
        return {0.55, 0.58, 0.64};
    }
    return {1, 1, 1};
}

}  // namespace

int LayoutCount(Theme family) { return static_cast<int>(Family(family).Rows.size()); }

BackdropChoice ChooseBackdrop(int level, Theme family) {
    const FamilyLayouts& f = Family(family);
    const int k = IndexInFamily(level, family);
    const int n = static_cast<int>(f.Rows.size());
    BackdropChoice b;
    b.Family = family;
    b.Seed = Mixed(0xB4C6D20000000000ULL ^ static_cast<uint64_t>(level) * 0x9E3779B97F4A7C15ULL);
    // The family's levels take its layouts in turn, each round of them turned by its own amount,
    // and a round never opens on the layout that closed the one before.
    int turn = 0;
    for (int r = 1; r <= k / n; ++r) {
        const int closed = (n - 1 + turn) % n;
        turn = static_cast<int>(Mixed(static_cast<uint64_t>(r) * 31 + static_cast<uint64_t>(family)) %
                                static_cast<uint64_t>(n));
        if (turn == closed) turn = (turn + 1) % n;
    }
    b.Layout = (k % n + turn) % n;
    const uint64_t h = Mixed(b.Seed);
    const int roll = static_cast<int>(h % 100);
    b.Hour = f.Hour >= 0 ? f.Hour : roll < 62 ? 0 : roll < 84 ? 1 : 2;
    const int wroll = static_cast<int>((h >> 8) % 100);
    b.Weather = wroll < 68 ? 0 : wroll < 86 || f.Fall == backdrops::Falling::Nothing ? 1 : 2;
    if (f.Where == Setting::Space || f.Where == Setting::Underwater) b.Weather = 0;
    b.Season = f.SeasonFirst + static_cast<int>((h >> 16) % static_cast<uint64_t>(std::max(1, f.SeasonCount)));
    // A room's hour and season (the window's view, the lamp, how light its walls are) turn round
    // by round, three hours against four seasons, so that no two levels of one layout share both.
    // Its walls' lightness (the seed's low bits) steps through five shades, and it is seen from
    // the other side every five rounds.
    if (f.Where == Setting::Room) {
        const int step = k / n + static_cast<int>(family);
        b.Hour = step % 3;
        b.Season = step % 4;
        b.Seed =
            (b.Seed & ~uint64_t{0xF}) | static_cast<uint64_t>(step % 5) | (static_cast<uint64_t>((step / 5) % 2) << 3);
    }
    if (k == 0) {
        // A family's first level shows its first layout at its clearest, in summer where it can.
        b.Weather = 0;
        if (f.SeasonFirst <= 1 && f.SeasonFirst + f.SeasonCount > 1) b.Season = 1;
        if (f.Hour < 0) b.Hour = 0;
    }
    return b;
}

namespace {

// A room is seen from the left or from the right, by the level: the same layout, mirrored.
bool Mirrored(const FamilyLayouts& f, const BackdropChoice& choice) {
    return f.Where == Setting::Room && (choice.Seed & 8) != 0;
}

// The stage as the layout's table has it, before any mirroring.
Stage PlainStage(const BackdropChoice& choice) {
    const FamilyLayouts& f = Family(choice.Family);
    const backdrops::Geometry& g =
        f.Rows[static_cast<size_t>(std::clamp(choice.Layout, 0, LayoutCount(choice.Family) - 1))].Stage;
    Stage s;
    // Outdoors without surfaces the horizon moves a little from level to level.
    const bool fixed = g.Surfaces[0].X1 > g.Surfaces[0].X0 || f.Where != Setting::Outdoors;
    const double dy = fixed ? 0 : static_cast<double>(Mixed(choice.Seed ^ 0xD1CEULL) % 25) - 12;
    s.Horizon = g.Horizon + dy;
    s.GroundTop = g.GroundTop + dy;
    s.FarScale = g.FarScale;
    for (const Surface& surface : g.Surfaces) {
        if (surface.X1 > surface.X0) s.Surfaces.push_back(surface);
    }
    if (g.WaterY1 > g.WaterY0) s.Water = Band{g.WaterY0 + dy, g.WaterY1 + dy};
    if (g.Sky) s.Sky = Band{24, s.Horizon - 30};
    s.ShadowAlpha = g.Shadow;
    s.Light = LightOf(f, choice, s.LightShare);
    return s;
}

}  // namespace

Stage StageOf(const BackdropChoice& choice) {
    Stage s = PlainStage(choice);
    if (Mirrored(Family(choice.Family), choice)) {
        for (Surface& surface : s.Surfaces) {
            const double x0 = surface.X0;
            surface.X0 = kPictureWidth - surface.X1;
            surface.X1 = kPictureWidth - x0;
        }
    }
    return s;
}

Stage PaintBackdrop(cairo_t* cr, const BackdropChoice& choice) {
    const FamilyLayouts& f = Family(choice.Family);
    const auto& row = f.Rows[static_cast<size_t>(std::clamp(choice.Layout, 0, LayoutCount(choice.Family) - 1))];
    // The layouts paint in their own table's coordinates; a mirrored room is turned around whole.
    Canvas c{cr, Rng(choice.Seed), backdrops::LookOf(choice, f.Where == Setting::Outdoors), PlainStage(choice), choice};
    // Neighbouring rounds a whole step of lightness apart.
    constexpr double kShifts[] = {-1, 0.5, -0.5, 1, 0, 0, 0, 0};
    if (f.Where == Setting::Room) c.Shift = kShifts[choice.Seed & 7];
    cairo_save(cr);
    if (Mirrored(f, choice)) {
        cairo_translate(cr, kPictureWidth, 0);
        cairo_scale(cr, -1, 1);
    }
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    row.Paint(c);
    backdrops::Light(c);
    if (f.Where == Setting::Outdoors) backdrops::Weather(c, f.Fall == backdrops::Falling::Snow);
    cairo_restore(cr);
    return StageOf(choice);
}

}  // namespace tandrel::levels
