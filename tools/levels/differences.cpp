#include "differences.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>

namespace tandrel::levels {
namespace {

constexpr int kCell = 8;
// Cells this many apart (in either direction) are joined: about kGroupingDistance pixels.
constexpr int kLinkCells = kGroupingDistance / kCell - 1;

// Where cell (col, row) of a grid `cols` cells wide sits in its vector: counted in size_t, so
// that no product of a large grid overflows an int on the way.
size_t CellIndex(int col, int row, int cols) {
    return static_cast<size_t>(row) * static_cast<size_t>(cols) + static_cast<size_t>(col);
}
size_t CellCount(int cols, int rows) { return static_cast<size_t>(cols) * static_cast<size_t>(rows); }

// Connected groups of marked cells, joined within kLinkCells; returns the group of each cell
// (-1 for unmarked) and the number of groups.
int GroupCells(const std::vector<char>& marked, int cols, int rows, std::vector<int>& group) {
    group.assign(marked.size(), -1);
    int groups = 0;
    std::deque<size_t> queue;
    for (size_t start = 0; start < CellCount(cols, rows); ++start) {
        if (!marked[start] || group[start] >= 0) continue;
        group[start] = groups;
        queue.push_back(start);
        while (!queue.empty()) {
            const size_t c = queue.front();
            queue.pop_front();
            const int cx = static_cast<int>(c % static_cast<size_t>(cols));
            const int cy = static_cast<int>(c / static_cast<size_t>(cols));
            for (int y = std::max(0, cy - kLinkCells); y <= std::min(rows - 1, cy + kLinkCells); ++y) {
                for (int x = std::max(0, cx - kLinkCells); x <= std::min(cols - 1, cx + kLinkCells); ++x) {
                    const size_t n = CellIndex(x, y, cols);
                    if (marked[n] && group[n] < 0) {
                        group[n] = groups;
                        queue.push_back(n);
                    }
                }
            }
        }
        ++groups;
    }
    return groups;
}

std::string At(int x, int y) { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }

}  // namespace

ZoneMeasure MeasureZone(const Raster& a, const Raster& layer, const Zone& zone) {
    ZoneMeasure m;
    const int x0 = std::max(0, zone.X);
    const int y0 = std::max(0, zone.Y);
    const int x1 = std::min(layer.Width, zone.X + zone.W);
    const int y1 = std::min(layer.Height, zone.Y + zone.H);
    if (x1 <= x0 || y1 <= y0) return m;
    const int cols = (x1 - x0 + kCell - 1) / kCell;
    const int rows = (y1 - y0 + kCell - 1) / kCell;
    std::vector<char> marked(CellCount(cols, rows), 0);
    m.X0 = x1;
    m.Y0 = y1;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const uint32_t top = layer.At(x, y);
            if (Alpha(top) == 0) continue;
            ++m.Changed;
            m.X0 = std::min(m.X0, x);
            m.Y0 = std::min(m.Y0, y);
            m.X1 = std::max(m.X1, x);
            m.Y1 = std::max(m.Y1, y);
            marked[CellIndex((x - x0) / kCell, (y - y0) / kCell, cols)] = 1;
            if (std::fabs(Lightness(top) - Lightness(a.At(x, y))) >= kMinLightnessStep) ++m.Visible;
        }
    }
    if (m.Changed == 0) {
        m.X0 = m.Y0 = 0;
        return m;
    }
    std::vector<int> group;
    m.Groups = GroupCells(marked, cols, rows, group);
    return m;
}

Raster MakeLayer(const Raster& a, const Raster& b) {
    Raster layer(a.Width, a.Height, 0);
    for (size_t i = 0; i < layer.Px.size(); ++i) {
        if (RgbOf(a.Px[i]) != RgbOf(b.Px[i])) layer.Px[i] = b.Px[i] | 0xFF000000u;
    }
    return layer;
}

Zone ZoneAround(int x0, int y0, int x1, int y1, int width, int height) {
    auto axis = [](int lo, int hi, int limit, int& start, int& size) {
        lo -= kZonePadding;
        hi += kZonePadding + 1;  // exclusive
        if (hi - lo < kMinZoneSide) {
            const int grow = kMinZoneSide - (hi - lo);
            lo -= grow / 2;
            hi += grow - grow / 2;
        }
        if ((hi - lo) % 2 != 0) ++hi;
        if (lo < 0) {
            hi -= lo;
            lo = 0;
        }
        if (hi > limit) {
            lo -= hi - limit;
            hi = limit;
        }
        lo = std::max(lo, 0);
        start = lo;
        size = hi - lo;
    };
    Zone z;
    axis(x0, x1, width, z.X, z.W);
    axis(y0, y1, height, z.Y, z.H);
    return z;
}

std::vector<std::string> ProveLevel(const Raster& a, const Raster& layer, const std::vector<Zone>& zones,
                                    const Raster* paintedB) {
    std::vector<std::string> problems;
    if (a.Empty() || layer.Width != a.Width || layer.Height != a.Height) {
        problems.push_back("the differences layer is " + std::to_string(layer.Width) + "x" +
                           std::to_string(layer.Height) + ", picture A " + std::to_string(a.Width) + "x" +
                           std::to_string(a.Height));
        return problems;
    }
    if (paintedB != nullptr) {
        if (paintedB->Width != a.Width || paintedB->Height != a.Height) {
            problems.push_back("picture B has another size than picture A");
        } else {
            const Raster shown = Composite(a, layer);
            for (size_t i = 0; i < shown.Px.size(); ++i) {
                if (RgbOf(shown.Px[i]) != RgbOf(paintedB->Px[i])) {
                    const int x = static_cast<int>(i % static_cast<size_t>(a.Width));
                    const int y = static_cast<int>(i / static_cast<size_t>(a.Width));
                    problems.push_back("picture A with the layer over it differs from picture B at " + At(x, y));
                    break;
                }
            }
        }
    }
    if (zones.empty() || zones.size() > kMaxDifferences) {
        problems.push_back("a level needs 1 to " + std::to_string(kMaxDifferences) + " differences, not " +
                           std::to_string(zones.size()));
    }
    for (size_t i = 0; i < zones.size(); ++i) {
        const Zone& z = zones[i];
        const std::string name = "zone " + std::to_string(i + 1);
        if (z.W < kMinZoneSide || z.H < kMinZoneSide) {
            problems.push_back(name + " is " + std::to_string(z.W) + "x" + std::to_string(z.H) + ", smaller than " +
                               std::to_string(kMinZoneSide) + "x" + std::to_string(kMinZoneSide));
        }
        if (z.X < 0 || z.Y < 0 || z.X + z.W > a.Width || z.Y + z.H > a.Height)
            problems.push_back(name + " reaches outside the picture");
        for (size_t j = i + 1; j < zones.size(); ++j) {
            if (z.Overlaps(zones[j])) problems.push_back(name + " overlaps zone " + std::to_string(j + 1));
        }
    }
    int partial = 0;
    int outside = 0;
    int firstX = 0, firstY = 0;
    for (int y = 0; y < layer.Height; ++y) {
        for (int x = 0; x < layer.Width; ++x) {
            const uint32_t alpha = Alpha(layer.At(x, y));
            if (alpha == 0) continue;
            if (alpha != 255) ++partial;
            if (std::none_of(zones.begin(), zones.end(), [&](const Zone& z) { return z.Contains(x, y); })) {
                if (outside++ == 0) {
                    firstX = x;
                    firstY = y;
                }
            }
        }
    }
    if (partial > 0) {
        // A half-transparent pixel would mix with A's compressed pixels, so B could not be exact.
        problems.push_back("the differences layer has " + std::to_string(partial) + " partly transparent pixels");
    }
    if (outside > 0) {
        problems.push_back("the differences layer is not transparent outside the zones: " + std::to_string(outside) +
                           " pixels, the first at " + At(firstX, firstY));
    }
    for (size_t i = 0; i < zones.size(); ++i) {
        const Zone& z = zones[i];
        const std::string name = "zone " + std::to_string(i + 1);
        const ZoneMeasure m = MeasureZone(a, layer, z);
        if (m.Changed == 0) {
            problems.push_back(name + " holds no difference");
            continue;
        }
        if (m.Groups > 1)
            problems.push_back(name + " holds " + std::to_string(m.Groups) + " separate changes, not one difference");
        auto tight = [](int gap, bool atEdge) { return gap < kMinZoneMargin && !atEdge; };
        if (tight(m.X0 - z.X, z.X == 0) || tight(m.Y0 - z.Y, z.Y == 0) ||
            tight(z.X + z.W - 1 - m.X1, z.X + z.W == a.Width) || tight(z.Y + z.H - 1 - m.Y1, z.Y + z.H == a.Height)) {
            problems.push_back(name + " does not cover its changes with a margin of " + std::to_string(kMinZoneMargin) +
                               " pixels");
        }
        if (m.Visible < kMinVisiblePixels) {
            problems.push_back(name + " changes the lightness of only " + std::to_string(m.Visible) + " pixels by " +
                               std::to_string(static_cast<int>(kMinLightnessStep)) + " or more (needs " +
                               std::to_string(kMinVisiblePixels) + "): too faint for a colour-blind player");
        }
    }
    return problems;
}

FoundDifferences FindDifferences(const Raster& original, const Raster& edited) {
    // JPEG moves single pixels by a few levels and, at hard edges, a few pixels by tens of
    // levels; a real edit moves many neighbouring pixels. So a cell of 8 x 8 counts as changed
    // only when enough of its pixels moved by more than the noise does.
    constexpr int kPixelTolerance = 32;
    constexpr int kMinPixelsPerCell = 8;
    FoundDifferences out;
    const int w = original.Width;
    const int h = original.Height;
    const int cols = (w + kCell - 1) / kCell;
    const int rows = (h + kCell - 1) / kCell;
    std::vector<int> counts(CellCount(cols, rows), 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const uint32_t p = original.At(x, y);
            const uint32_t q = edited.At(x, y);
            const int d = std::max({std::abs(static_cast<int>(Red(p)) - static_cast<int>(Red(q))),
                                    std::abs(static_cast<int>(Green(p)) - static_cast<int>(Green(q))),
                                    std::abs(static_cast<int>(Blue(p)) - static_cast<int>(Blue(q)))});
            if (d > kPixelTolerance) ++counts[CellIndex(x / kCell, y / kCell, cols)];
        }
    }
    std::vector<char> marked(counts.size(), 0);
    for (size_t i = 0; i < counts.size(); ++i) marked[i] = counts[i] >= kMinPixelsPerCell ? 1 : 0;
    std::vector<int> group;
    const int groups = GroupCells(marked, cols, rows, group);

    struct Bounds {
        int C0, R0, C1, R1;  // cells, inclusive
    };
    std::vector<Bounds> found(static_cast<size_t>(groups), Bounds{cols, rows, -1, -1});
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const int g = group[CellIndex(c, r, cols)];
            if (g < 0) continue;
            Bounds& b = found[static_cast<size_t>(g)];
            b.C0 = std::min(b.C0, c);
            b.R0 = std::min(b.R0, r);
            b.C1 = std::max(b.C1, c);
            b.R1 = std::max(b.R1, r);
        }
    }
    // The layer takes the edited pixels of every changed cell and its neighbours, so the soft
    // edges of an edit come along and no speckle of the threshold shows.
    out.Layer = Raster(w, h, 0);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            bool near = false;
            for (int dr = -1; dr <= 1 && !near; ++dr) {
                for (int dc = -1; dc <= 1 && !near; ++dc) {
                    const int rr = r + dr, cc = c + dc;
                    near = rr >= 0 && cc >= 0 && rr < rows && cc < cols && marked[CellIndex(cc, rr, cols)];
                }
            }
            if (!near) continue;
            for (int y = r * kCell; y < std::min(h, (r + 1) * kCell); ++y) {
                for (int x = c * kCell; x < std::min(w, (c + 1) * kCell); ++x)
                    out.Layer.At(x, y) = edited.At(x, y) | 0xFF000000u;
            }
        }
    }
    // Pixel bounds of each group (with its neighbour cells), then zones; zones that touch are
    // one difference.
    struct Spot {
        int X0, Y0, X1, Y1;
    };
    std::vector<Spot> spots;
    spots.reserve(found.size());
    for (const Bounds& b : found) {
        spots.push_back({std::max(0, (b.C0 - 1) * kCell), std::max(0, (b.R0 - 1) * kCell),
                         std::min(w - 1, (b.C1 + 2) * kCell - 1), std::min(h - 1, (b.R1 + 2) * kCell - 1)});
    }
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < spots.size() && !merged; ++i) {
            for (size_t j = i + 1; j < spots.size() && !merged; ++j) {
                const Zone zi = ZoneAround(spots[i].X0, spots[i].Y0, spots[i].X1, spots[i].Y1, w, h);
                const Zone zj = ZoneAround(spots[j].X0, spots[j].Y0, spots[j].X1, spots[j].Y1, w, h);
                if (!zi.Overlaps(zj)) continue;
                spots[i] = {std::min(spots[i].X0, spots[j].X0), std::min(spots[i].Y0, spots[j].Y0),
                            std::max(spots[i].X1, spots[j].X1), std::max(spots[i].Y1, spots[j].Y1)};
                spots.erase(spots.begin() + static_cast<std::ptrdiff_t>(j));
                merged = true;
            }
        }
    }
    std::sort(spots.begin(), spots.end(),
              [](const Spot& p, const Spot& q) { return p.Y0 != q.Y0 ? p.Y0 < q.Y0 : p.X0 < q.X0; });
    for (const Spot& s : spots) out.Zones.push_back(ZoneAround(s.X0, s.Y0, s.X1, s.Y1, w, h));
    return out;
}

}  // namespace tandrel::levels
