#include "plan.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <numeric>
#include <vector>

#include "icons/icon_book.h"
#include "kits.h"
#include "shapes/catalogue.h"
#include "sizes.h"

namespace tandrel::levels {
namespace {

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

double Overlap(const Box& a, const Box& b) {
    const double w = std::min(a.X1, b.X1) - std::max(a.X0, b.X0);
    const double h = std::min(a.Y1, b.Y1) - std::max(a.Y0, b.Y0);
    // Both sides are tested, as two negative ones would multiply to a positive area. Boxes that
    // merely touch give 0.
    return w > 0 && h > 0 ? w * h : 0;
}

// Where a kind may stand on this stage: what stands on shelves and tables needs one (no cake on
// the grass), swimmers and flyers need water and sky.
std::optional<Place> PlaceOn(const Stage& stage, Place wanted) {
    switch (wanted) {
        case Place::Shelf:
            return stage.Surfaces.empty() ? std::nullopt : std::optional<Place>(Place::Shelf);
        case Place::Water:
            return stage.Water ? std::optional<Place>(Place::Water) : std::nullopt;
        case Place::Sky:
            return stage.Sky ? std::optional<Place>(Place::Sky) : std::nullopt;
        case Place::Ground:
            break;
    }
    return Place::Ground;
}

// The foot and the size of an object in its place.
struct Footing {
    double Foot = 0;
    double Size = 0;            // its height
    double Depth = 1;           // the scale of its place
    double X0 = kObjectMargin;  // the span its middle may take
    double X1 = kPictureWidth - kObjectMargin;
};

// What an object of a kind needs of its footing: its longest side at depth 1, and the least and
// most that side may be in pixels.
struct Sizing {
    double PerDepth = 0;  // the longest side at depth 1 (front, class and the level's own variation)
    double Aspect = 1;
    bool SkyOwn = false;  // the sun, the moon, stars, clouds: drawn at the sky's own size
    [[nodiscard]] double Least() const {
        const double shortShare = std::min(Aspect, 1 / Aspect);
        return std::max(kMinObjectPixels, kMinObjectPixels / 2 / std::max(0.05, shortShare));
    }
    [[nodiscard]] double HeightAt(double depth) const { return PerDepth * depth / std::max(1.0, Aspect); }
};

// The largest any object is drawn on the ground or in the water, its longer side: small enough
// that a change of it still makes a spot, not a quarter of the picture.
constexpr double kMostPixels = 180;

// A depth between `near` and `far` scales at which the object keeps to its least and most
// size, drawn evenly; nothing when none does.
std::optional<double> DepthWithin(const Sizing& z, double far, double near, double most, Rng& r) {
    const double lo = std::max(far, z.Least() / z.PerDepth);
    const double hi = std::min(near, most / z.PerDepth);
    if (lo > hi) return std::nullopt;
    return r.Uniform(lo, hi);
}

std::optional<Footing> FootingIn(const Stage& stage, Place where, Rng& r, const Sizing& z) {
    Footing f;
    switch (where) {
        case Place::Ground: {
            const double span = std::max(1.0, kPictureHeight - stage.GroundTop);
            const std::optional<double> depth =
                DepthWithin(z, stage.FarScale, stage.ScaleAt(kPictureHeight - kObjectMargin), kMostPixels, r);
            if (!depth) return std::nullopt;
            f.Depth = *depth;
            f.Foot = stage.GroundTop + (f.Depth - stage.FarScale) / std::max(1e-6, 1 - stage.FarScale) * span;
            break;
        }
        case Place::Shelf: {
            // Of the surfaces in an order of the level's own, the first with room for the object.
            std::vector<size_t> order(stage.Surfaces.size());
            std::iota(order.begin(), order.end(), size_t{0});
            for (size_t i = order.size(); i > 1; --i)
                std::swap(order[i - 1], order[static_cast<size_t>(r.Int(0, static_cast<int>(i)))]);
            for (const size_t i : order) {
                const Surface& s = stage.Surfaces[i];
                // No taller than the room above the board (to the next board or the picture's top).
                double room = s.Y - kObjectMargin;
                for (const Surface& o : stage.Surfaces) {
                    if (o.Y < s.Y && o.X0 < s.X1 && s.X0 < o.X1) room = std::min(room, s.Y - o.Y - 24);
                }
                const double extent = z.PerDepth * s.Depth;
                const double width = z.HeightAt(s.Depth) * z.Aspect;
                if (extent < z.Least() || z.HeightAt(s.Depth) > room || width > s.X1 - s.X0) continue;
                f.Foot = s.Y;
                f.Depth = s.Depth;
                f.X0 = s.X0;
                f.X1 = s.X1;
                f.Size = z.HeightAt(s.Depth);
                return f;
            }
            return std::nullopt;
        }
        case Place::Water: {
            // Nearer (lower in the water) is larger: from 0.45 at the far edge to 0.75.
            const Band& w = *stage.Water;
            const std::optional<double> depth = DepthWithin(z, 0.45, 0.75, kMostPixels, r);
            if (!depth) return std::nullopt;
            f.Depth = *depth;
            const double t = (f.Depth - 0.45) / 0.3;
            f.Size = z.HeightAt(f.Depth);
            f.Foot = std::max(w.Y0 + f.Size * 0.6, w.Y0 + t * (w.Y1 - w.Y0));
            f.Foot = std::min(f.Foot, static_cast<double>(kPictureHeight - kObjectMargin));
            return f;
        }
        case Place::Sky: {
            // The sky's own kinds at half the front's size; what flies as near as it may come.
            const Band& s = *stage.Sky;
            const std::optional<double> depth =
                z.SkyOwn ? std::optional<double>(0.5) : DepthWithin(z, 0.45, 1, kPictureHeight / 4.0, r);
            if (!depth) return std::nullopt;
            f.Depth = *depth;
            f.Size = z.HeightAt(f.Depth);
            f.Foot = r.Uniform(std::max(s.Y0 + f.Size, kObjectMargin + f.Size), std::max(s.Y0 + f.Size + 1, s.Y1));
            return f;
        }
    }
    f.Size = z.HeightAt(f.Depth);
    return f;
}

// How far below its top a table, counter or console shows its front: nothing on the ground
// stands with its foot there, where it would seem to float against the front, nor just behind
// the top, where it would seem to stand on it (a chair on the table).
constexpr double kSurfaceFront = 130;
constexpr double kJustBehind = 40;

bool InFrontOfSurface(const Stage& stage, double x0, double x1, double foot) {
    return std::any_of(stage.Surfaces.begin(), stage.Surfaces.end(), [&](const Surface& s) {
        return x0 < s.X1 && s.X0 < x1 && foot > s.Y - kJustBehind && foot < s.Y + kSurfaceFront;
    });
}

// Where objects stand across the picture, from 0 (left) to 1 (right): spread evenly, in two
// groups, gathered in the middle, or thinning out to one side.
double Arranged(int arrangement, Rng& r) {
    const double u = r.Uniform(0, 1);
    switch (arrangement) {
        case 1:
            return u < 0.5 ? u * 0.84 : 0.58 + (u - 0.5) * 0.84;
        case 2:
            return 0.5 + (u - 0.5) * (0.55 + 0.45 * std::fabs(u - 0.5) * 2);
        case 3:
            return std::sqrt(u);
        case 4:
            return 1 - std::sqrt(u);
        default:
            return u;
    }
}

Item KindItem(const Scene& scene, int kind, Place where) {
    const KitKind& k = KitOf(scene.Kind)[static_cast<size_t>(kind)];
    Item it;
    it.Icon = kind;
    it.IconName = k.Icon;
    it.Where = where;
    it.Sky = where == Place::Sky || where == Place::Shelf;
    it.Aspect = FactsOf(k.Icon).Aspect();
    return it;
}

// The drawing order: what flies first, then back to front by where each stands.
bool DrawnBefore(const Item& a, const Item& b) {
    const bool skyA = a.Where == Place::Sky;
    const bool skyB = b.Where == Place::Sky;
    if (skyA != skyB) return skyA;
    return a.Y + a.Size / 2 < b.Y + b.Size / 2;
}

// A kind drawn this much larger than its family's typical one is big, and a picture holds at
// most kMostBigOnes of them.
constexpr double kBigClass = 1.3;
constexpr int kMostBigOnes = 5;

// How many of a scene's objects may stand in each place.
int PlaceCap(const Scene& scene, Place where, int count) {
    switch (where) {
        case Place::Sky:
            return std::max(1, count / 5);
        case Place::Water:
            return scene.Kind == Theme::Reef || scene.Kind == Theme::Harbour ? count / 2 : std::max(2, count / 3);
        case Place::Shelf:
            return count;
        case Place::Ground:
            break;
    }
    return count;
}

}  // namespace

double Progress(int level) { return std::clamp(level / static_cast<double>(kLevelsPlanned - 1), 0.0, 1.0); }

Theme ThemeOf(int level) {
    // Built on the first call and kept for the rest of the run.
    static const std::vector<Theme> order = FamilyOrder();
    // Levels outside the plan take the family of the nearest planned one.
    const int n = std::clamp(level, 0, kLevelsPlanned - 1);
    return order[static_cast<size_t>(n)];
}

BackdropChoice BackdropOf(const Scene& scene) {
    BackdropChoice c;
    c.Family = scene.Kind;
    c.Layout = scene.Back.Layout;
    c.Hour = scene.Back.TimeOfDay;
    c.Weather = scene.Back.Weather;
    c.Season = scene.Back.Season;
    c.Seed = scene.Back.Seed;
    return c;
}

Stage StageOfScene(const Scene& scene) { return StageOf(BackdropOf(scene)); }

double FrontSize(int level) { return 165 - 55 * Progress(level); }

// The object with its margins must fit in the picture, since std::clamp needs its lower bound no
// higher than its upper one. Size 100 with aspect 1 keeps X at least 86 from the sides.
void KeepInPicture(Item& it) {
    const double halfW = it.Size * it.Aspect / 2 + kObjectMargin;
    const double halfH = it.Size / 2 + kObjectMargin;
    it.X = std::clamp(it.X, halfW, kPictureWidth - halfW);
    it.Y = std::clamp(it.Y, halfH, kPictureHeight - halfH);
}

std::optional<Item> PlaceKind(const Scene& scene, const Stage& stage, Rng& r, int kind, double front, int arrangement) {
    const KitKind& k = KitOf(scene.Kind)[static_cast<size_t>(kind)];
    const std::optional<Place> where = PlaceOn(stage, k.Where);
    if (!where || !ShowsAtHour(scene.Kind, k.Icon, scene.Back.TimeOfDay)) return std::nullopt;
    Item it = KindItem(scene, kind, *where);
    Sizing z;
    z.PerDepth = front * SizeClassOf(scene.Kind, k.Icon) * r.Uniform(0.85, 1.15);
    z.Aspect = it.Aspect;
    z.SkyOwn = RealSizeCm(scene.Kind, k.Icon) <= 0;
    const std::optional<Footing> f = FootingIn(stage, *where, r, z);
    if (!f) return std::nullopt;
    it.Size = f->Size;
    it.Depth = f->Depth;
    const double halfW = it.Size * it.Aspect / 2;
    const double x0 = f->X0 + halfW;
    const double x1 = f->X1 - halfW;
    if (x0 > x1) return std::nullopt;
    it.X = x0 + Arranged(arrangement, r) * (x1 - x0);
    it.Y = f->Foot - it.Size / 2;
    if (*where == Place::Ground && InFrontOfSurface(stage, it.X - halfW, it.X + halfW, f->Foot)) return std::nullopt;
    it.Mirror = (k.Flags & kNoMirror) == 0 && r.Chance(0.5);
    it.Light = stage.Light;
    it.LightShare = stage.LightShare;
    KeepInPicture(it);
    return it;
}

Item Restand(const Scene& scene, const Item& item, int kind) {
    Item it = KindItem(scene, kind, item.Where);
    // As large as its own kind is at the same depth, standing on the same foot.
    const double was = item.Size * std::max(1.0, item.Aspect);
    const double ratio = SizeClassOf(scene.Kind, it.IconName) /
                         SizeClassOf(scene.Kind, item.IconName != nullptr ? item.IconName : it.IconName);
    it.Size = was * ratio / std::max(1.0, it.Aspect);
    it.Depth = item.Depth;
    it.X = item.X;
    it.Y = item.Y + item.Size / 2 - it.Size / 2;
    it.Mirror = item.Mirror && (KitOf(scene.Kind)[static_cast<size_t>(kind)].Flags & kNoMirror) == 0;
    it.Light = item.Light;
    it.LightShare = item.LightShare;
    KeepInPicture(it);
    return it;
}

Item MakeItem(const Scene& scene, Rng& rng, double x, double bottom, double size, bool sky) {
    const Stage stage = StageOfScene(scene);
    const auto kit = KitOf(scene.Kind);
    std::vector<int> fitting;
    for (size_t i = 0; i < kit.size(); ++i) {
        const std::optional<Place> where = PlaceOn(stage, kit[i].Where);
        if (where && (*where == Place::Sky || *where == Place::Shelf) == sky) fitting.push_back(static_cast<int>(i));
    }
    if (fitting.empty()) {
        for (size_t i = 0; i < kit.size(); ++i) fitting.push_back(static_cast<int>(i));
    }
    const int kind = rng.Pick(fitting);
    Item it = KindItem(scene, kind, PlaceOn(stage, kit[static_cast<size_t>(kind)].Where).value_or(Place::Ground));
    it.Size = size;
    it.X = x;
    it.Y = bottom - size / 2;
    it.Mirror = (kit[static_cast<size_t>(kind)].Flags & kNoMirror) == 0 && rng.Chance(0.5);
    it.Light = stage.Light;
    it.LightShare = stage.LightShare;
    KeepInPicture(it);
    return it;
}

Scene PlanScene(int level, int attempt) {
    Scene s;
    s.Kind = ThemeOf(level);
    const BackdropChoice choice = ChooseBackdrop(level, s.Kind);
    s.Back.Staged = true;
    s.Back.Seed = choice.Seed;
    s.Back.Layout = choice.Layout;
    s.Back.TimeOfDay = choice.Hour;
    s.Back.Weather = choice.Weather;
    s.Back.Season = choice.Season;
    const Stage stage = StageOf(choice);
    Rng r(0x7A3D1E5500000000ULL ^ (static_cast<uint64_t>(level) * 0x9E3779B97F4A7C15ULL) ^
          (static_cast<uint64_t>(attempt) * 0xC2B2AE3D27D4EB4FULL));

    // Later levels hold more, smaller objects: from about a dozen large ones to twenty.
    const double d = Progress(level);
    const int count = std::min(kMaxObjects, 11 + static_cast<int>(std::lround(7 * d)) + r.Int(0, 3));
    // Each new arrangement draws its objects a little smaller, so that more of them fit.
    const double front = FrontSize(level) * (1 - 0.12 * std::clamp(attempt, 0, 3));
    s.Front = front;
    const int arrangement = r.Int(0, 5);

    // The kit's kinds in an order of the level's own; each kind once in a picture.
    const auto kit = KitOf(s.Kind);
    std::vector<int> kinds(kit.size());
    std::iota(kinds.begin(), kinds.end(), 0);
    for (size_t i = kinds.size() - 1; i > 0; --i)
        std::swap(kinds[i], kinds[static_cast<size_t>(r.Int(0, static_cast<int>(i) + 1))]);

    std::array<int, 4> perPlace{};
    int bigOnes = 0;
    std::vector<Box> taken;
    for (const int kind : kinds) {
        if (static_cast<int>(s.Items.size()) >= count) break;
        const std::optional<Place> where = PlaceOn(stage, kit[static_cast<size_t>(kind)].Where);
        if (!where || perPlace[static_cast<size_t>(*where)] >= PlaceCap(s, *where, count)) continue;
        // Big things are few in a picture: they stand far back, and more would wall it off.
        const bool big = SizeClassOf(s.Kind, kit[static_cast<size_t>(kind)].Icon) >= kBigClass;
        if (big && bigOnes >= kMostBigOnes) continue;
        // Of a few places drawn for the object, the one it overlaps least with those placed.
        std::optional<Item> best;
        double bestOverlap = 2;
        for (int tries = 0; tries < 10 && bestOverlap > 0; ++tries) {
            std::optional<Item> it = PlaceKind(s, stage, r, kind, front, arrangement);
            if (!it) continue;
            const Box box = BoundsOf(*it);
            double overlap = 0;
            for (const Box& o : taken) overlap += Overlap(box, o);
            overlap /= box.Width() * box.Height();
            if (overlap < bestOverlap) {
                best = it;
                bestOverlap = overlap;
            }
        }
        // An object mostly hidden by others is no object at all.
        if (!best || bestOverlap > 0.22) continue;
        taken.push_back(BoundsOf(*best));
        bigOnes += big ? 1 : 0;
        ++perPlace[static_cast<size_t>(best->Where)];
        s.Items.push_back(*best);
    }
    std::stable_sort(s.Items.begin(), s.Items.end(), DrawnBefore);
    return s;
}

}  // namespace tandrel::levels
