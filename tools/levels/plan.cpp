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

namespace tandrel::levels {
namespace {

// The order of the families through the game: rounds in which every family comes once, each
// round shuffled, and a round never starting with the family that ended the one before.
std::vector<Theme> FamilyOrder() {
    std::vector<Theme> order;
    Rng r(0x5EA5C0DE2026ULL);
    std::array<Theme, kThemeCount> round{};
    for (int i = 0; i < kThemeCount; ++i) round[static_cast<size_t>(i)] = static_cast<Theme>(i);
    while (static_cast<int>(order.size()) < kLevelsPlanned) {
        for (size_t i = round.size() - 1; i > 0; --i)
            std::swap(round[i], round[static_cast<size_t>(r.Int(0, static_cast<int>(i) + 1))]);
        if (!order.empty() && round[0] == order.back()) std::swap(round[0], round[round.size() / 2]);
        // The game opens on the meadow, the gentlest of the backdrops.
        if (order.empty()) std::swap(round[0], *std::find(round.begin(), round.end(), Theme::Meadow));
        order.insert(order.end(), round.begin(), round.end());
    }
    return order;
}

double Overlap(const Box& a, const Box& b) {
    const double w = std::min(a.X1, b.X1) - std::max(a.X0, b.X0);
    const double h = std::min(a.Y1, b.Y1) - std::max(a.Y0, b.Y0);
    return w > 0 && h > 0 ? w * h : 0;
}

// Where a kind may stand on this stage: a shelf object stands on the ground where there are no
// shelves; swimmers and flyers need water and sky.
std::optional<Place> PlaceOn(const Stage& stage, Place wanted) {
    switch (wanted) {
        case Place::Shelf:
            return stage.Surfaces.empty() ? Place::Ground : Place::Shelf;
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
    double Size = 0;
    double X0 = kObjectMargin;  // the span its middle may take
    double X1 = kPictureWidth - kObjectMargin;
};

Footing FootingIn(const Stage& stage, Place where, Rng& r, double front) {
    Footing f;
    switch (where) {
        case Place::Ground: {
            f.Foot = r.Uniform(stage.GroundTop, kPictureHeight - kObjectMargin);
            f.Size = front * stage.ScaleAt(f.Foot) * r.Uniform(0.85, 1.15);
            break;
        }
        case Place::Shelf: {
            const size_t i = static_cast<size_t>(r.Int(0, static_cast<int>(stage.Surfaces.size())));
            const Surface& s = stage.Surfaces[i];
            f.Foot = s.Y;
            // No taller than the room above the board (to the next board or the picture's top).
            double room = s.Y - kObjectMargin;
            for (const Surface& o : stage.Surfaces) {
                if (o.Y < s.Y && o.X0 < s.X1 && s.X0 < o.X1) room = std::min(room, s.Y - o.Y - 24);
            }
            f.Size = std::min(room, front * s.Depth * r.Uniform(0.85, 1.1));
            f.X0 = s.X0;
            f.X1 = s.X1;
            break;
        }
        case Place::Water: {
            const Band& w = *stage.Water;
            const double t = r.Uniform(0, 1);
            f.Size = front * (0.45 + 0.3 * t) * r.Uniform(0.9, 1.1);
            f.Foot = std::max(w.Y0 + f.Size * 0.6, w.Y0 + t * (w.Y1 - w.Y0));
            break;
        }
        case Place::Sky: {
            const Band& s = *stage.Sky;
            f.Size = front * 0.5 * r.Uniform(0.8, 1.2);
            f.Foot = r.Uniform(std::max(s.Y0 + f.Size, kObjectMargin + f.Size), std::max(s.Y0 + f.Size + 1, s.Y1));
            break;
        }
    }
    return f;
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
    static const std::vector<Theme> order = FamilyOrder();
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

void KeepInPicture(Item& it) {
    const double halfW = it.Size * it.Aspect / 2 + kObjectMargin;
    const double halfH = it.Size / 2 + kObjectMargin;
    it.X = std::clamp(it.X, halfW, kPictureWidth - halfW);
    it.Y = std::clamp(it.Y, halfH, kPictureHeight - halfH);
}

std::optional<Item> PlaceKind(const Scene& scene, const Stage& stage, Rng& r, int kind, double front, int arrangement) {
    const KitKind& k = KitOf(scene.Kind)[static_cast<size_t>(kind)];
    const std::optional<Place> where = PlaceOn(stage, k.Where);
    if (!where) return std::nullopt;
    Item it = KindItem(scene, kind, *where);
    const Footing f = FootingIn(stage, *where, r, front);
    it.Size = f.Size;
    const double halfW = it.Size * it.Aspect / 2;
    const double x0 = std::min(f.X0 + halfW, kPictureWidth / 2.0);
    const double x1 = std::max(f.X1 - halfW, kPictureWidth / 2.0);
    it.X = x0 + Arranged(arrangement, r) * (x1 - x0);
    it.Y = f.Foot - it.Size / 2;
    it.Mirror = (k.Flags & kNoMirror) == 0 && r.Chance(0.5);
    it.Light = stage.Light;
    it.LightShare = stage.LightShare;
    KeepInPicture(it);
    return it;
}

Item Restand(const Scene& scene, const Item& item, int kind) {
    Item it = KindItem(scene, kind, item.Where);
    it.Size = item.Size;
    it.X = item.X;
    it.Y = item.Y;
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

Scene PlanScene(int level) {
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
    Rng r(0x7A3D1E5500000000ULL ^ (static_cast<uint64_t>(level) * 0x9E3779B97F4A7C15ULL));

    // Later levels hold more, smaller objects: from about a dozen large ones to twenty.
    const double d = Progress(level);
    const int count = std::min(kMaxObjects, 11 + static_cast<int>(std::lround(7 * d)) + r.Int(0, 3));
    const double front = FrontSize(level);
    const int arrangement = r.Int(0, 5);

    // The kit's kinds in an order of the level's own; each kind once in a picture.
    const auto kit = KitOf(s.Kind);
    std::vector<int> kinds(kit.size());
    std::iota(kinds.begin(), kinds.end(), 0);
    for (size_t i = kinds.size() - 1; i > 0; --i)
        std::swap(kinds[i], kinds[static_cast<size_t>(r.Int(0, static_cast<int>(i) + 1))]);

    std::array<int, 4> perPlace{};
    std::vector<Box> taken;
    for (const int kind : kinds) {
        if (static_cast<int>(s.Items.size()) >= count) break;
        const std::optional<Place> where = PlaceOn(stage, kit[static_cast<size_t>(kind)].Where);
        if (!where || perPlace[static_cast<size_t>(*where)] >= PlaceCap(s, *where, count)) continue;
        // Of a few places drawn for the object, the one it overlaps least with those placed.
        std::optional<Item> best;
        double bestOverlap = 2;
        for (int attempt = 0; attempt < 10 && bestOverlap > 0; ++attempt) {
            std::optional<Item> it = PlaceKind(s, stage, r, kind, front, arrangement);
            if (!it) break;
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
        ++perPlace[static_cast<size_t>(best->Where)];
        s.Items.push_back(*best);
    }
    std::stable_sort(s.Items.begin(), s.Items.end(), DrawnBefore);
    return s;
}

}  // namespace tandrel::levels
