/*
 * Plans a level's scene from its number: the family comes from an order worked out once, then the
 * backdrop and the hour are drawn, then the objects are placed one by one where they overlap
 * least. The random choices come from generators with fixed seeds or seeds made from the level, so
 * a number repeats its scene; adding, dropping or moving a draw changes what follows it. The
 * backdrop must be complete before the first object, because the limits for feet, the perspective
 * and the shade on objects are read from it. Objects added later for differences take the same
 * route as the planned ones.
 */
#include "plan.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <numeric>
#include <vector>

#include "families.h"
#include "palettes.h"
#include "shapes/catalogue.h"

namespace tandrel::levels {
namespace {

// Grows from 0.75 at the horizon to 1.15 at the picture's lower edge; a foot halfway between gets
// 0.95. The horizon must lie above the lower edge, or the division has no meaning.
double PerspectiveScale(const Scene& s, double bottom) {
    const double t = std::clamp((bottom - s.Back.Horizon) / (kPictureHeight - s.Back.Horizon), 0.0, 1.0);
    return 0.75 + 0.4 * t;
}

// The sums may leave their ranges, since FromHsl wraps the hue and clamps the rest: hue 3 turned
// by -8 becomes 355. The braces fix the order of the three draws.
Rgb Varied(const Hsl& base, Rng& r) {
    return FromHsl({base.H + r.Uniform(-8, 8), base.S + r.Uniform(-0.05, 0.05), base.L + r.Uniform(-0.05, 0.05)});
}

// `variety` must be a valid index into the family's kinds. The mirror, detail and colour draws
// follow in this order, and changing it changes existing levels.
Item Place(const Scene& scene, Rng& r, int variety, double x, double bottom, double size, bool sky) {
    const ObjectKind& kind = KindsOf(scene.Kind)[static_cast<size_t>(variety)];
    Item it;
    it.Sky = sky;
    it.Kind = kind.Draw;
    it.Variety = variety;
    // The parameters come first: the aspect is worked out from them, and the clamp at the end
    // needs the aspect.
    std::copy(std::begin(kind.P), std::end(kind.P), std::begin(it.P));
    it.Aspect = AspectOf(kind.Draw, it.P);
    it.Size = size;
    it.X = x;
    // Callers give the foot, the item stores its centre: a foot at 500 with size 120 puts Y at
    // 440.
    it.Y = bottom - size / 2;
    it.Mirror = r.Chance(0.5);
    it.Detail = r.Chance(0.35);
    if (kind.OwnColours) {
        const ShapeColours colours = DrawShapeColours(kind.Draw, scene.Kind, r);
        it.Body = colours.Body;
        it.Accent = colours.Accent;
    } else {
        it.Body = Varied(kind.Body, r);
        it.Accent = Varied(kind.Accent, r);
    }
    // The light of the hour falls on every object.
    it.Body = Mix(it.Body, scene.Back.Shade, scene.Back.ShadeShare);
    it.Accent = Mix(it.Accent, scene.Back.Shade, scene.Back.ShadeShare);
    // Needs Size and Aspect set, and may lift or shift the object away from the place asked for.
    KeepInPicture(it);
    return it;
}

// The order of the families through the game: rounds in which every family comes once, each
// round shuffled, and a round never starting with the family that ended the one before.
std::vector<Theme> FamilyOrder() {
    std::vector<Theme> order;
    // A fixed seed, so the order is the same in each run.
    Rng r(0x5EA5C0DE2026ULL);
    std::array<Theme, kThemeCount> round{};
    for (int i = 0; i < kThemeCount; ++i) round[static_cast<size_t>(i)] = static_cast<Theme>(i);
    while (static_cast<int>(order.size()) < kLevelsPlanned) {
        // A Fisher-Yates shuffle from the end. Int leaves out its upper bound, so i + 1 lets an
        // element stay where it is.
        for (size_t i = round.size() - 1; i > 0; --i)
            std::swap(round[i], round[static_cast<size_t>(r.Int(0, static_cast<int>(i) + 1))]);
        // The families within a round differ, so swapping in the middle one is enough to part the
        // neighbours.
        if (!order.empty() && round[0] == order.back()) std::swap(round[0], round[round.size() / 2]);
        // The game opens on the meadow, the gentlest of the backdrops.
        if (order.empty()) std::swap(round[0], *std::find(round.begin(), round.end(), Theme::Meadow));
        // Whole rounds are added, so the list may run past kLevelsPlanned.
        order.insert(order.end(), round.begin(), round.end());
    }
    return order;
}

// The shades of the hours: a dusk of warm purple, a night of deep blue.
constexpr Rgb kDusk{0.42, 0.24, 0.34};
constexpr Rgb kNight{0.06, 0.08, 0.2};

void SetTheHour(const FamilyInfo& family, Rng& r, Backdrop& b) {
    // Indoors the backdrop keeps the hour and shade it came with.
    if (!family.Outdoors) return;
    if (family.Kind == Theme::NightSky) {
        b.TimeOfDay = 2;
        return;  // its palette is the night's already
    }
    // Of the rolls 60 % give day, 25 % dusk and 15 % night: 0.7 is dusk. ForestDusk takes the draw
    // too, though its hour is fixed.
    const double roll = r.Uniform(0, 1);
    b.TimeOfDay = family.Kind == Theme::ForestDusk ? 1 : roll < 0.6 ? 0 : roll < 0.85 ? 1 : 2;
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
    // The land takes half as much shade again as the objects do: 0.225 at dusk, 0.45 at night.
    for (Rgb* c : {&b.Far, &b.GroundFar, &b.Ground}) *c = Mix(*c, b.Shade, b.ShadeShare * 1.5);
}

// Where objects stand across the picture: spread evenly, in two groups, gathered in the
// middle, or thinning out to one side.
double LayoutX(int layout, Rng& r) {
    // Every layout uses exactly one draw and maps it to a share of the width from 0 to 1.
    const double u = r.Uniform(0, 1);
    switch (layout) {
        case 1:
            // The halves of u land in 0.04 to 0.44 and 0.56 to 0.96, leaving a gap in the middle.
            return u < 0.5 ? 0.04 + u * 0.8 : 0.56 + (u - 0.5) * 0.8;
        case 2:
            // Pulls values towards 0.5 but leaves the ends in place: 0.75 becomes 0.7, while 0 and
            // 1 stay.
            return 0.5 + (u - 0.5) * (0.6 + 0.4 * std::fabs(u - 0.5) * 2);
        case 3:
            // The root crowds the right: only a quarter of the draws fall in the left half. Case 4
            // is its mirror image.
            return std::sqrt(u);
        case 4:
            return 1 - std::sqrt(u);
        default:
            return u;
    }
}

double Overlap(const Box& a, const Box& b) {
    const double w = std::min(a.X1, b.X1) - std::max(a.X0, b.X0);
    const double h = std::min(a.Y1, b.Y1) - std::max(a.Y0, b.Y0);
    // Both sides are tested, as two negative ones would multiply to a positive area. Boxes that
    // merely touch give 0.
    return w > 0 && h > 0 ? w * h : 0;
}

}  // namespace

Theme ThemeOf(int level) {
    // Built on the first call and kept for the rest of the run.
    static const std::vector<Theme> order = FamilyOrder();
    // Levels outside the plan take the family of the nearest planned one.
    const int n = std::clamp(level, 0, kLevelsPlanned - 1);
    return order[static_cast<size_t>(n)];
}

bool HasShelves(const Scene& scene) { return FamilyOf(scene.Kind).Shelves; }

double GroundTop(const Scene& scene) {
    if (HasShelves(scene)) return scene.Back.Horizon + 60;
    if (scene.Kind == Theme::Beach || scene.Kind == Theme::Pond) return ShoreOf(scene.Back) + 25;
    if (scene.Kind == Theme::Arctic) return scene.Back.Horizon + 50;
    return scene.Back.Horizon + 20;
}

double SkyLimit(const Scene& scene) { return HasShelves(scene) ? kShelfY[1] : scene.Back.Horizon - 20; }

double SkyBottom(const Scene& scene, Rng& rng, double size) {
    if (HasShelves(scene)) return kShelfY[rng.Int(0, 2)];
    // The object's top stays kObjectMargin below the edge. The max keeps the range from turning
    // over when the object is taller than the sky: size 300 with a limit of 280 draws from 336 to
    // 337.
    return rng.Uniform(size + kObjectMargin, std::max(size + kObjectMargin + 1, SkyLimit(scene)));
}

// The object with its margins must fit in the picture, since std::clamp needs its lower bound no
// higher than its upper one. Size 100 with aspect 1 keeps X at least 86 from the sides.
void KeepInPicture(Item& it) {
    const double halfW = it.Size * it.Aspect / 2 + kObjectMargin;
    const double halfH = it.Size / 2 + kObjectMargin;
    it.X = std::clamp(it.X, halfW, kPictureWidth - halfW);
    it.Y = std::clamp(it.Y, halfH, kPictureHeight - halfH);
}

Item MakeItem(const Scene& scene, Rng& rng, double x, double bottom, double size, bool sky) {
    const auto kinds = KindsOf(scene.Kind);
    std::vector<int> fitting;
    for (size_t i = 0; i < kinds.size(); ++i) {
        if (kinds[i].Sky == sky) fitting.push_back(static_cast<int>(i));
    }
    // A family without kinds for the side asked for may use any of its kinds; the item still
    // carries the `sky` flag it was asked for.
    if (fitting.empty()) {
        for (size_t i = 0; i < kinds.size(); ++i) fitting.push_back(static_cast<int>(i));
    }
    return Place(scene, rng, rng.Pick(fitting), x, bottom, size, sky);
}

Scene PlanScene(int level) {
    Scene s;
    s.Kind = ThemeOf(level);
    const FamilyInfo& family = FamilyOf(s.Kind);
    // Multiplying by an odd constant maps different levels to different seeds. The raw level goes
    // in here, while ThemeOf limits it.
    Rng r(0x7A3D1E5500000000ULL ^ (static_cast<uint64_t>(level) * 0x9E3779B97F4A7C15ULL));
    Backdrop& b = s.Back;
    b.Seed = r.Next();
    b.SunX = r.Uniform(150, kPictureWidth - 150);
    b.Variant = r.Int(0, 4);
    const double tint = r.Uniform(-25, 25);
    DrawBackdropColours(s.Kind, tint, r, b);
    SetTheHour(family, r, b);

    // Later levels hold a few more objects, never more than kMaxObjects: they grow harder by
    // their differences, not by clutter.
    const double d = std::min(1.0, level / 400.0);
    // Level 0 gets 11 to 14 objects, levels from 400 on 17 to 20.
    const int count = std::min(kMaxObjects, 11 + static_cast<int>(std::lround(6 * d)) + r.Int(0, 4));
    const double base = 150 - 30 * d;
    // The first skyCount turns of the loop belong to the sky, the rest to the ground.
    const int skyCount = static_cast<int>(std::lround(count * family.SkyShare));
    const double skyLimit = SkyLimit(s);
    const int layout = r.Int(0, 5);
    const bool shelves = family.Shelves;

    std::vector<Item> sky;
    std::vector<Item> groundItems;
    std::vector<Box> taken;
    for (int i = 0; i < count; ++i) {
        const bool inSky = i < skyCount;
        // Of a few places drawn for the object, the one it overlaps least with those placed.
        Item best;
        // Below zero means that no place has been accepted yet.
        double bestOverlap = -1;
        for (int attempt = 0; attempt < 6; ++attempt) {
            const double x = kObjectMargin + LayoutX(layout, r) * (kPictureWidth - 2 * kObjectMargin);
            double size = base * r.Uniform(0.75, 1.25);
            double bottom = 0;
            if (shelves && inSky) {
                // Even objects go on the first board, odd ones on the second, each with its own
                // largest size.
                bottom = kShelfY[i % 2];
                size = std::min(size * 0.85, i % 2 == 0 ? 150.0 : 140.0);
            } else if (shelves) {
                bottom = r.Uniform(GroundTop(s), kPictureHeight - kObjectMargin);
            } else if (inSky) {
                // In the sky the size is settled before the foot, whose range depends on it. On
                // the ground it is the other way round, as the scale depends on the foot.
                size *= 0.7;
                bottom = r.Uniform(size + kObjectMargin, std::max(size + kObjectMargin + 1, skyLimit));
            } else {
                bottom = r.Uniform(GroundTop(s), kPictureHeight - kObjectMargin);
                size *= PerspectiveScale(s, bottom);
            }
            Item it = MakeItem(s, r, x, bottom, size, inSky);
            // One moon in a sky is enough.
            const bool moonSeen =
                std::any_of(sky.begin(), sky.end(), [](const Item& o) { return o.Kind == Shape::Moon; });
            // A second moon wastes the attempt. If all six end so, the object is left out and the
            // level has one fewer.
            if (it.Kind == Shape::Moon && moonSeen) continue;
            const Box box = BoundsOf(it);
            double overlap = 0;
            for (const Box& o : taken) overlap += Overlap(box, o);
            // The covered share of the object's own box. Areas under several neighbours count once
            // for each, so it can exceed 1.
            overlap /= box.Width() * box.Height();
            // Only a strictly smaller overlap wins, so ties keep the earlier place.
            if (bestOverlap < 0 || overlap < bestOverlap) {
                best = it;
                bestOverlap = overlap;
            }
            if (overlap == 0) break;
        }
        if (bestOverlap < 0) continue;
        taken.push_back(BoundsOf(best));
        (inSky ? sky : groundItems).push_back(best);
    }
    // Nearer objects (lower in the picture) are drawn later.
    auto byBottom = [](const Item& a, const Item& b2) { return a.Y + a.Size / 2 < b2.Y + b2.Size / 2; };
    // Stable, so objects with their feet at the same height keep the order in which they were
    // placed.
    std::stable_sort(sky.begin(), sky.end(), byBottom);
    std::stable_sort(groundItems.begin(), groundItems.end(), byBottom);
    s.Items = std::move(sky);
    // The ground follows the sky in the list, and so comes in front where the two overlap.
    s.Items.insert(s.Items.end(), groundItems.begin(), groundItems.end());
    return s;
}

}  // namespace tandrel::levels
