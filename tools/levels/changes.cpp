#include "changes.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "paint.h"
#include "plan.h"
#include "shapes/catalogue.h"

namespace tandrel::levels {
namespace {

enum class ChangeKind { Remove, Add, Recolour, Resize, Move, Mirror, Detail };

struct Change {
    ChangeKind Kind = ChangeKind::Remove;
    int Index = -1;  // the changed object of picture A; -1 for an added one
    Item After;      // the object in picture B (unused for a removal)
    Zone Planned;    // where its pixels may change
};

double Difficulty(int level) { return std::min(1.0, level / 400.0); }

// The smallest object a difference may change, in picture pixels: large at first, about a
// fingertip late in the game.
double MinTargetSize(int level) { return 108 - 58 * Difficulty(level); }

// Enough changed pixels that a difference is found by looking, not by luck: thousands in the
// first levels, well above the colour-blind floor later.
int MinVisibleFor(int level) { return static_cast<int>(std::lround(3000 - 2300 * Difficulty(level))); }

Box Union(const Box& a, const Box& b) {
    return {std::min(a.X0, b.X0), std::min(a.Y0, b.Y0), std::max(a.X1, b.X1), std::max(a.Y1, b.Y1)};
}

Zone ZoneOfBox(const Box& b) {
    return ZoneAround(static_cast<int>(std::floor(b.X0)), static_cast<int>(std::floor(b.Y0)),
                      static_cast<int>(std::ceil(b.X1)), static_cast<int>(std::ceil(b.Y1)), kPictureWidth,
                      kPictureHeight);
}

void KeepInside(Item& it) { KeepInPicture(it); }

// Whether a zone keeps kZoneEdgeMargin from every edge of the picture.
bool WellInside(const Zone& z) {
    return z.X >= kZoneEdgeMargin && z.Y >= kZoneEdgeMargin && z.X + z.W <= kPictureWidth - kZoneEdgeMargin &&
           z.Y + z.H <= kPictureHeight - kZoneEdgeMargin;
}

// A new colour for an object: lighter or darker by a step that shrinks as the game goes on
// (subtler differences), and still well over the lightness step the proof asks for.
Rgb Recoloured(Rgb c, double difficulty, Rng& r) {
    Hsl h = ToHsl(c);
    const double lo = 0.32 - 0.1 * difficulty;
    const double hi = 0.42 - 0.12 * difficulty;
    h.L = h.L < 0.5 ? std::min(0.92, h.L + r.Uniform(lo, hi)) : std::max(0.1, h.L - r.Uniform(lo, hi));
    h.H += r.Uniform(40, 320);
    h.S = std::max(h.S, 0.45);
    return FromHsl(h);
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

std::vector<ChangeKind> KindsFor(int level) {
    if (level < 30)
        return {ChangeKind::Remove, ChangeKind::Add, ChangeKind::Recolour, ChangeKind::Resize, ChangeKind::Move};
    return {ChangeKind::Remove, ChangeKind::Add,    ChangeKind::Recolour, ChangeKind::Resize,
            ChangeKind::Move,   ChangeKind::Mirror, ChangeKind::Detail,   ChangeKind::Detail};
}

// A new difference, away from the ones already chosen; nothing when none fits.
std::optional<Change> PlanChange(const Scene& a, int level, Rng& r, const std::vector<Change>& chosen) {
    const double minSize = MinTargetSize(level);
    const auto kinds = KindsFor(level);
    for (int attempt = 0; attempt < 150; ++attempt) {
        Change c;
        c.Kind = r.Pick(kinds);
        Box region;
        if (c.Kind == ChangeKind::Add) {
            const bool sky = r.Chance(0.3);
            double size = minSize * r.Uniform(1.0, 1.45);
            if (sky && HasShelves(a)) size = std::min(size, 140.0);
            const double bottom =
                sky ? SkyBottom(a, r, size) : r.Uniform(GroundTop(a) + 10, kPictureHeight - kObjectMargin);
            c.After = MakeItem(a, r, r.Uniform(60, kPictureWidth - 60), bottom, size, sky);
            KeepInside(c.After);
            region = BoundsOf(c.After);
        } else {
            // Of two objects drawn at random the nearer one: less of it is hidden.
            int index = r.Int(0, static_cast<int>(a.Items.size()));
            index = std::max(index, r.Int(0, static_cast<int>(a.Items.size())));
            const Item& before = a.Items[static_cast<size_t>(index)];
            if (before.Size < minSize) continue;
            c.Index = index;
            c.After = before;
            Item& after = c.After;
            switch (c.Kind) {
                case ChangeKind::Remove:
                    break;
                case ChangeKind::Recolour:
                    after.Body = Recoloured(before.Body, Difficulty(level), r);
                    break;
                case ChangeKind::Resize: {
                    // Less of a change later in the game: from half as large again to a fifth.
                    const double grow = 0.36 - 0.16 * Difficulty(level);
                    const double f =
                        r.Chance(0.5) ? 1 + r.Uniform(grow, grow + 0.1) : 1 - r.Uniform(grow - 0.05, grow + 0.03);
                    after.Size = before.Size * f;
                    after.Y = before.Y + before.Size / 2 - after.Size / 2;  // stays standing where it stood
                    KeepInside(after);
                    break;
                }
                case ChangeKind::Move: {
                    const double w = before.Size * before.Aspect;
                    const double reach = 0.85 - 0.3 * Difficulty(level);
                    const double step = w * r.Uniform(reach - 0.25, reach) * (r.Chance(0.5) ? 1 : -1);
                    after.X = before.X + step;
                    KeepInside(after);
                    if (std::fabs(after.X - before.X) < w * (reach - 0.4)) {
                        after.X = before.X - step;
                        KeepInside(after);
                    }
                    if (std::fabs(after.X - before.X) < w * (reach - 0.4)) continue;
                    break;
                }
                case ChangeKind::Mirror:
                    if (!IsAsymmetric(before.Kind)) continue;
                    after.Mirror = !before.Mirror;
                    break;
                case ChangeKind::Detail:
                    after.Detail = !before.Detail;
                    break;
                case ChangeKind::Add:
                    break;
            }
            region = c.Kind == ChangeKind::Remove ? BoundsOf(before) : Union(BoundsOf(before), BoundsOf(after));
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
        // Into its place in the drawing order: sky before ground, farther before nearer.
        const double bottom = c.After.Y + c.After.Size / 2;
        auto pos = std::find_if(b.Items.begin(), b.Items.end(), [&](const Item& o) {
            if (o.Sky != c.After.Sky) return !c.After.Sky ? false : !o.Sky;
            return o.Y + o.Size / 2 > bottom;
        });
        b.Items.insert(pos, c.After);
    }
    return b;
}

}  // namespace

int DifferenceCount(int level) {
    if (level < 15) return 3;
    if (level < 90) return 4;
    return 5;
}

Result<SpottedDifferences> ChooseDifferences(int level, const Scene& scene, const Raster& a) {
    Rng r(0xD1FFE2E4C0FFEEULL + static_cast<uint64_t>(level) * 0x2545F4914F6CDD1DULL);
    const int wanted = DifferenceCount(level);
    const int minVisible = std::max(kMinVisiblePixels, MinVisibleFor(level));

    SpottedDifferences out;
    std::string problem;
    std::vector<Change> changes;
    for (int round = 0; round < 40; ++round) {
        while (static_cast<int>(changes.size()) < wanted) {
            std::optional<Change> c = PlanChange(scene, level, r, changes);
            if (!c) break;
            changes.push_back(*c);
        }
        out.B = PaintScene(ApplyChanges(scene, changes));
        out.Layer = MakeLayer(a, out.B);
        // Each change is kept only if it shows well, as one spot, inside its own place.
        std::vector<Zone> zones;
        std::vector<Change> kept;
        for (const Change& c : changes) {
            const ZoneMeasure m = MeasureZone(a, out.Layer, c.Planned);
            if (m.Changed == 0 || m.Groups != 1 || m.Visible < minVisible) continue;
            if (ClearlyVisible(a, out.Layer, c.Planned) < kMinVisiblePixels) continue;
            const Zone z = ZoneAround(m.X0, m.Y0, m.X1, m.Y1, kPictureWidth, kPictureHeight);
            // The zone, a little larger than the change, must not reach another change.
            if (!WellInside(z) || MeasureZone(a, out.Layer, z).Groups != 1) continue;
            if (std::any_of(zones.begin(), zones.end(), [&](const Zone& o) { return o.Overlaps(z); })) continue;
            zones.push_back(z);
            kept.push_back(c);
        }
        if (kept.size() == changes.size() && static_cast<int>(kept.size()) == wanted) {
            const auto problems = ProveLevel(a, out.Layer, zones, &out.B);
            if (problems.empty()) {
                out.Zones = std::move(zones);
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

}  // namespace tandrel::levels
