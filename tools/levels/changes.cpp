#include "changes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>

#include "icons/icon_book.h"
#include "kits.h"
#include "paint.h"
#include "plan.h"
#include "shapes/catalogue.h"

namespace tandrel::levels {
namespace {

struct Change {
    ChangeKind Kind = ChangeKind::Remove;
    int Index = -1;  // the changed object of picture A; -1 for an added one
    Item After;      // the object in picture B (unused for a removal)
    Zone Planned;    // where its pixels may change
};

// The smallest object a difference may change, in picture pixels: large at first, about a
// fingertip late in the game. A part of an object needs a larger object to show.
double MinTargetSize(double d, ChangeKind kind) { return PartLevel(kind) ? 96 - 40 * d : 84 - 30 * d; }

// Enough changed pixels that a difference is found by looking, not by luck: thousands in the
// first levels, well above the colour-blind floor later. A part is smaller than its object.
int MinVisibleFor(double d, ChangeKind kind) {
    const double whole = 2400 - 1700 * d;
    return std::max(kMinVisiblePixels, static_cast<int>(std::lround(PartLevel(kind) ? 0.3 * whole : whole)));
}

Box Union(const Box& a, const Box& b) {
    return {std::min(a.X0, b.X0), std::min(a.Y0, b.Y0), std::max(a.X1, b.X1), std::max(a.Y1, b.Y1)};
}

Zone ZoneOfBox(const Box& b) {
    return ZoneAround(static_cast<int>(std::floor(b.X0)), static_cast<int>(std::floor(b.Y0)),
                      static_cast<int>(std::ceil(b.X1)), static_cast<int>(std::ceil(b.Y1)), kPictureWidth,
                      kPictureHeight);
}

// Whether a zone keeps kZoneEdgeMargin from every edge of the picture.
bool WellInside(const Zone& z) {
    return z.X >= kZoneEdgeMargin && z.Y >= kZoneEdgeMargin && z.X + z.W <= kPictureWidth - kZoneEdgeMargin &&
           z.Y + z.H <= kPictureHeight - kZoneEdgeMargin;
}

// Pixels of the layer inside the zone whose lightness moves by kCompressionSpare more than the
// proof asks: picture A is stored as JPEG, and the check proves the level again on the
// compressed picture, whose pixels lie a few steps of lightness away from the painted ones.
constexpr double kCompressionSpare = 5;
int ClearlyVisible(const Raster& a, const Raster& layer, const Zone& z) {
    int visible = 0;
    for (int y = std::max(0, z.Y); y < std::min(layer.Height, z.Y + z.H); ++y) {
        for (int x = std::max(0, z.X); x < std::min(layer.Width, z.X + z.W); ++x) {
            const uint32_t top = layer.At(x, y);
            if (Alpha(top) != 0 && LightnessDiffers(top, a.At(x, y), kMinLightnessStep + kCompressionSpare)) ++visible;
        }
    }
    return visible;
}

// How often each kind comes, early in the game (d = 0) and late (d = 1): whole objects early,
// parts of them more and more later.
struct KindWeight {
    ChangeKind Kind;
    double Early;
    double Late;
};
constexpr KindWeight kKindWeights[] = {
    {ChangeKind::Remove, 1.2, 0.7},        {ChangeKind::Add, 1.0, 0.6},         {ChangeKind::Recolour, 1.2, 0.6},
    {ChangeKind::RecolourPart, 0.25, 2.6}, {ChangeKind::RemovePart, 0.25, 2.4}, {ChangeKind::Mirror, 0.8, 0.7},
    {ChangeKind::Resize, 0.9, 0.6},        {ChangeKind::Move, 0.9, 0.6},        {ChangeKind::Swap, 1.1, 0.9},
};

// A kind for the next difference: the level's point in the game weighs them, and a kind the
// level has already shown comes again only when every other has (a part-level one more readily
// as the game goes on).
ChangeKind DrawKind(double d, Rng& r, const std::vector<Change>& chosen) {
    std::array<double, kChangeKindCount> w{};
    double sum = 0;
    for (const KindWeight& k : kKindWeights) {
        const bool used = std::any_of(chosen.begin(), chosen.end(), [&](const Change& c) { return c.Kind == k.Kind; });
        // Late in the game a part of another object may change again: the parts are the hard finds.
        const double again = PartLevel(k.Kind) ? 0.02 + 0.6 * d * d : 0.02;
        const double weight = (k.Early + (k.Late - k.Early) * d) * (used ? again : 1);
        w[static_cast<size_t>(k.Kind)] = weight;
        sum += weight;
    }
    double u = r.Uniform(0, sum);
    for (size_t i = 0; i < w.size(); ++i) {
        if (u < w[i]) return static_cast<ChangeKind>(i);
        u -= w[i];
    }
    return ChangeKind::Remove;
}

// A part of the object for a part-level change whose change would show enough: nothing when
// the object has none.
std::optional<int> ChoosePart(const Item& it, bool remove, int minVisible, Rng& r) {
    const IconFacts& facts = FactsOf(it.IconName);
    // The object's drawn pixels, roughly: its box less the corners an icon leaves clear.
    const double area = it.Size * it.Size * facts.Aspect() * 0.6;
    std::vector<int> fitting;
    for (size_t k = 0; k < facts.Parts.size(); ++k) {
        const PartFacts& p = facts.Parts[k];
        const double share = remove ? p.Removed : p.Cover;
        if ((remove ? p.Removable : p.Recolourable) && share * area >= 1.3 * minVisible)
            fitting.push_back(static_cast<int>(k));
    }
    if (fitting.empty()) return std::nullopt;
    return r.Pick(fitting);
}

// A sibling kind of the object's that can stand where it stands.
std::optional<int> ChooseSibling(const Scene& a, const Item& it, Rng& r) {
    const auto kit = KitOf(a.Kind);
    const KitKind& own = kit[static_cast<size_t>(it.Icon)];
    if (own.Siblings == 0) return std::nullopt;
    std::vector<int> fitting;
    for (size_t i = 0; i < kit.size(); ++i) {
        if (static_cast<int>(i) != it.Icon && kit[i].Siblings == own.Siblings) fitting.push_back(static_cast<int>(i));
    }
    if (fitting.empty()) return std::nullopt;
    return r.Pick(fitting);
}

// A new colour for a whole object or a part: its hues turned and its colours lighter or darker
// by a step that shrinks as the game goes on, still well over the step the proof asks for.
Tint NewTint(double d, Rng& r, double strength) {
    return {static_cast<float>(r.Uniform(70, 290)),
            static_cast<float>(strength * r.Uniform(0.3 - 0.08 * d, 0.4 - 0.1 * d))};
}

// The object after a change of one of the kinds that keep it (not removed, not added); false
// when the change does not apply to it.
bool ChangeObject(const Scene& a, ChangeKind kind, double d, int minVisible, Rng& r, Item& after) {
    const Item before = after;
    switch (kind) {
        case ChangeKind::Recolour:
            after.Whole = NewTint(d, r, 1);
            return true;
        case ChangeKind::RecolourPart:
        case ChangeKind::RemovePart: {
            const bool remove = kind == ChangeKind::RemovePart;
            const std::optional<int> part = ChoosePart(before, remove, minVisible, r);
            if (!part) return false;
            after.Part = *part;
            after.PartChange = remove ? PartEdit::Remove : PartEdit::Recolour;
            after.PartTint = NewTint(d, r, 1.2);
            return true;
        }
        case ChangeKind::Mirror:
            if ((KitOf(a.Kind)[static_cast<size_t>(before.Icon)].Flags & kNoMirror) != 0) return false;
            after.Mirror = !before.Mirror;
            return true;
        case ChangeKind::Resize: {
            // Less of a change later in the game: from half as large again to a fifth.
            const double grow = 0.36 - 0.14 * d;
            const double f = r.Chance(0.5) ? 1 + r.Uniform(grow, grow + 0.1) : 1 - r.Uniform(grow - 0.05, grow + 0.03);
            after.Size = before.Size * f;
            after.Y = before.Y + before.Size / 2 - after.Size / 2;  // stays standing where it stood
            KeepInPicture(after);
            return true;
        }
        case ChangeKind::Move: {
            const double w = before.Size * before.Aspect;
            const double reach = 0.75 - 0.3 * d;
            const double step = w * r.Uniform(reach - 0.2, reach) * (r.Chance(0.5) ? 1 : -1);
            after.X = before.X + step;
            KeepInPicture(after);
            if (std::fabs(after.X - before.X) < w * (reach - 0.35)) {
                after.X = before.X - step;
                KeepInPicture(after);
            }
            return std::fabs(after.X - before.X) >= w * (reach - 0.35);
        }
        case ChangeKind::Swap: {
            const std::optional<int> sibling = ChooseSibling(a, before, r);
            if (!sibling) return false;
            after = Restand(a, before, *sibling);
            return true;
        }
        case ChangeKind::Remove:
        case ChangeKind::Add:
            return true;
    }
    return false;
}

// An added object of a kind the scene does not show yet, where it would stand, hiding little.
std::optional<Item> AddedObject(const Scene& a, int level, Rng& r) {
    const Stage stage = StageOfScene(a);
    const auto kit = KitOf(a.Kind);
    const int kind = r.Int(0, static_cast<int>(kit.size()));
    if (std::any_of(a.Items.begin(), a.Items.end(), [&](const Item& o) { return o.Icon == kind; })) return std::nullopt;
    std::optional<Item> it = PlaceKind(a, stage, r, kind, FrontSize(level));
    if (!it) return std::nullopt;
    const Box box = BoundsOf(*it);
    for (const Item& o : a.Items) {
        const Box ob = BoundsOf(o);
        const double w = std::min(box.X1, ob.X1) - std::max(box.X0, ob.X0);
        const double h = std::min(box.Y1, ob.Y1) - std::max(box.Y0, ob.Y0);
        if (w > 0 && h > 0 && w * h > 0.2 * std::min(box.Width() * box.Height(), ob.Width() * ob.Height()))
            return std::nullopt;
    }
    return it;
}

// A new difference, away from the ones already chosen; nothing when none fits.
std::optional<Change> PlanChange(const Scene& a, int level, Rng& r, const std::vector<Change>& chosen) {
    const double d = Progress(level);
    for (int attempt = 0; attempt < 200; ++attempt) {
        Change c;
        c.Kind = DrawKind(d, r, chosen);
        Box region;
        if (c.Kind == ChangeKind::Add) {
            std::optional<Item> added = AddedObject(a, level, r);
            if (!added || added->Size < MinTargetSize(d, c.Kind)) continue;
            c.After = *added;
            region = BoundsOf(c.After);
        } else {
            // Of two objects drawn at random the nearer one: less of it is hidden. A part needs a
            // large object: of three, the largest.
            int index = r.Int(0, static_cast<int>(a.Items.size()));
            index = std::max(index, r.Int(0, static_cast<int>(a.Items.size())));
            for (int more = 0; PartLevel(c.Kind) && more < 2; ++more) {
                const int other = r.Int(0, static_cast<int>(a.Items.size()));
                if (a.Items[static_cast<size_t>(other)].Size > a.Items[static_cast<size_t>(index)].Size) index = other;
            }
            const Item& before = a.Items[static_cast<size_t>(index)];
            if (before.IconName == nullptr || before.Size < MinTargetSize(d, c.Kind)) continue;
            c.Index = index;
            c.After = before;
            if (!ChangeObject(a, c.Kind, d, MinVisibleFor(d, c.Kind), r, c.After)) continue;
            region = c.Kind == ChangeKind::Remove ? BoundsOf(before) : Union(BoundsOf(before), BoundsOf(c.After));
        }
        c.Planned = ZoneOfBox(region);
        auto box = [](const Zone& z) { return Box{double(z.X), double(z.Y), double(z.X + z.W), double(z.Y + z.H)}; };
        const bool clear = std::none_of(chosen.begin(), chosen.end(), [&](const Change& o) {
            return (c.Index >= 0 && o.Index == c.Index) || box(o.Planned).Overlaps(box(c.Planned), 16);
        });
        // Zones a quarter of the picture wide would give the difference away.
        if (!clear || c.Planned.W > kPictureWidth / 4 || c.Planned.H > kPictureHeight / 3) continue;
        if (!WellInside(c.Planned)) continue;
        return c;
    }
    return std::nullopt;
}

Scene ApplyChanges(const Scene& a, const std::vector<Change>& changes) {
    Scene b = a;
    b.Items.clear();
    for (size_t i = 0; i < a.Items.size(); ++i) {
        const auto it = std::find_if(changes.begin(), changes.end(),
                                     [&](const Change& c) { return c.Index == static_cast<int>(i); });
        if (it == changes.end())
            b.Items.push_back(a.Items[i]);
        else if (it->Kind != ChangeKind::Remove)
            b.Items.push_back(it->After);
    }
    for (const Change& c : changes) {
        if (c.Kind != ChangeKind::Add) continue;
        // Into its place in the drawing order: what flies first, then farther before nearer.
        const double bottom = c.After.Y + c.After.Size / 2;
        const bool flies = c.After.Where == Place::Sky;
        auto pos = std::find_if(b.Items.begin(), b.Items.end(), [&](const Item& o) {
            const bool oFlies = o.Where == Place::Sky;
            if (oFlies != flies) return flies;
            return o.Y + o.Size / 2 > bottom;
        });
        b.Items.insert(pos, c.After);
    }
    return b;
}

}  // namespace

const char* ChangeKindName(ChangeKind kind) {
    switch (kind) {
        case ChangeKind::Remove:
            return "removed";
        case ChangeKind::Add:
            return "added";
        case ChangeKind::Recolour:
            return "recoloured";
        case ChangeKind::RecolourPart:
            return "part recoloured";
        case ChangeKind::RemovePart:
            return "part removed";
        case ChangeKind::Mirror:
            return "mirrored";
        case ChangeKind::Resize:
            return "resized";
        case ChangeKind::Move:
            return "moved";
        case ChangeKind::Swap:
            return "swapped";
    }
    return "?";
}

int DifferenceCount(int level) {
    if (level < 15) return 3;
    if (level < 90) return 4;
    return 5;
}

Result<SpottedDifferences> ChooseDifferences(int level, const Scene& scene, const Raster& a) {
    return ChooseDifferences(level, scene, a, PaintBackdropOf(scene));
}

namespace {

Result<SpottedDifferences> TryDifferences(int level, const Scene& scene, const Raster& a, const Raster& backdrop,
                                          uint64_t seed) {
    Rng r(seed);
    const int wanted = DifferenceCount(level);
    const double d = Progress(level);

    SpottedDifferences out;
    std::string problem;
    std::vector<Change> changes;
    for (int round = 0; round < 40; ++round) {
        while (static_cast<int>(changes.size()) < wanted) {
            std::optional<Change> c = PlanChange(scene, level, r, changes);
            if (!c) break;
            changes.push_back(*c);
        }
        std::vector<Zone> regions;
        regions.reserve(changes.size());
        for (const Change& c : changes) regions.push_back(c.Planned);
        out.B = RepaintInside(a, backdrop, ApplyChanges(scene, changes), regions);
        out.Layer = MakeLayer(a, out.B);
        // Each change is kept only if it shows well, as one spot, inside its own place.
        std::vector<Zone> zones;
        std::vector<Change> kept;
        std::vector<DifferenceRecord> records;
        for (const Change& c : changes) {
            const ZoneMeasure m = MeasureZone(a, out.Layer, c.Planned);
            if (m.Changed == 0 || m.Groups != 1 || m.Visible < MinVisibleFor(d, c.Kind)) continue;
            if (ClearlyVisible(a, out.Layer, c.Planned) < kMinVisiblePixels) continue;
            const Zone z = ZoneAround(m.X0, m.Y0, m.X1, m.Y1, kPictureWidth, kPictureHeight);
            // The zone, a little larger than the change, must not reach another change.
            if (!WellInside(z) || MeasureZone(a, out.Layer, z).Groups != 1) continue;
            if (std::any_of(zones.begin(), zones.end(), [&](const Zone& o) { return o.Overlaps(z); })) continue;
            zones.push_back(z);
            kept.push_back(c);
            records.push_back({c.Kind, m.Changed});
        }
        if (kept.size() == changes.size() && static_cast<int>(kept.size()) == wanted) {
            const auto problems = ProveLevel(a, out.Layer, zones, &out.B);
            if (problems.empty()) {
                out.Zones = std::move(zones);
                out.Records = std::move(records);
                return out;
            }
            problem = problems.front();
            changes.pop_back();  // the last one is replaced; the proof is run again
            continue;
        }
        changes = kept;
    }
    if (problem.empty()) problem = "no set of " + std::to_string(wanted) + " visible differences found";
    return Failure{problem};
}

}  // namespace

Result<SpottedDifferences> ChooseDifferences(int level, const Scene& scene, const Raster& a, const Raster& backdrop) {
    // A few tries, each with its own numbers, before the level is given up.
    Result<SpottedDifferences> tried = Failure{""};
    for (uint64_t attempt = 0; attempt < 4; ++attempt) {
        tried = TryDifferences(level, scene, a, backdrop,
                               0xD1FFE2E4C0FFEEULL + static_cast<uint64_t>(level) * 0x2545F4914F6CDD1DULL +
                                   attempt * 0x9E3779B97F4A7C15ULL);
        if (tried) break;
    }
    return tried;
}

}  // namespace tandrel::levels
