#include "differences.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <limits>

namespace tandrel::levels {
namespace {

// Side in pixels of the cells in which MeasureZone marks changes; GroupCells joins cells rather
// than pixels, which keeps the search small.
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
    // A breadth-first flood fill: every unlabelled marked cell starts a group and pulls in the
    // marked cells within reach, then theirs in turn. Groups are numbered in the row order of
    // their first cell.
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
            // The reach is a square cut at the grid's edges. Were kLinkCells 2, a cell in column 3
            // would join marked cells in columns 1 to 5, across one empty cell on either side.
            for (int y = std::max(0, cy - kLinkCells); y <= std::min(rows - 1, cy + kLinkCells); ++y) {
                for (int x = std::max(0, cx - kLinkCells); x <= std::min(cols - 1, cx + kLinkCells); ++x) {
                    const size_t n = CellIndex(x, y, cols);
                    if (marked[n] && group[n] < 0) {
                        // Labelled when queued, not when taken out, so that a cell near several
                        // others enters the queue once.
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
std::string Where(const Zone& z) {
    return " (at " + At(z.X, z.Y) + ", " + std::to_string(z.W) + "x" + std::to_string(z.H) + ")";
}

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
            const uint32_t under = a.At(x, y);
            if (LightnessDiffers(top, under, kMinLightnessStep)) ++m.Visible;
            if (SeenByColourBlind(under, top)) ++m.Seen;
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

// Compares colours without alpha and copies b, made opaque, where they differ; the rest stays
// transparent, so the layer over `a` shows b. Both pictures must have the same size, as one index
// runs through both.
Raster MakeLayer(const Raster& a, const Raster& b) {
    Raster layer(a.Width, a.Height, 0);
    for (size_t i = 0; i < layer.Px.size(); ++i) {
        if (RgbOf(a.Px[i]) != RgbOf(b.Px[i])) layer.Px[i] = b.Px[i] | 0xFF000000u;
    }
    return layer;
}

// Takes inclusive bounds and treats both axes alike: pad, grow to the least side, make even, move
// inside the picture. The order matters, since growing may push the zone over an edge that the
// later steps bring it back from.
Zone ZoneAround(int x0, int y0, int x1, int y1, int width, int height) {
    auto axis = [](int lo, int hi, int limit, int& start, int& size) {
        lo -= kZonePadding;
        hi += kZonePadding + 1;  // exclusive
        if (hi - lo < kMinZoneSide) {
            // The missing length is split over both ends. Were the padding 8 and the least side
            // 48, a change from 100 to 109 would be padded to 92-118, 26 long, and grow by 11 at
            // each end to 81-129.
            const int grow = kMinZoneSide - (hi - lo);
            lo -= grow / 2;
            hi += grow - grow / 2;
        }
        // An odd size gets one more pixel at the far end.
        if ((hi - lo) % 2 != 0) ++hi;
        // The zone is moved rather than cut, so it keeps its size at the picture's edge: -5 to 43
        // becomes 0 to 48.
        if (lo < 0) {
            hi -= lo;
            lo = 0;
        }
        if (hi > limit) {
            lo -= hi - limit;
            hi = limit;
        }
        // Takes effect when the zone is longer than the picture; it then spans the whole side, and
        // its size may be odd or below the least side.
        lo = std::max(lo, 0);
        start = lo;
        size = hi - lo;
    };
    Zone z;
    axis(x0, x1, width, z.X, z.W);
    axis(y0, y1, height, z.Y, z.H);
    return z;
}

// Collects every problem it finds, so that one run shows them all; an empty list means the level
// holds. `paintedB` may be null, and the comparison with picture B is then skipped.
std::vector<std::string> ProveLevel(const Raster& a, const Raster& layer, const std::vector<Zone>& zones,
                                    const Raster* paintedB) {
    std::vector<std::string> problems;
    if (a.Empty() || layer.Width != a.Width || layer.Height != a.Height) {
        problems.push_back("the differences layer is " + std::to_string(layer.Width) + "x" +
                           std::to_string(layer.Height) + ", picture A " + std::to_string(a.Width) + "x" +
                           std::to_string(a.Height));
        // The one early return: the checks below read both rasters at the same coordinates, which
        // needs equal sizes.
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
                    // One differing pixel is enough to report; a wrong layer could otherwise add a
                    // line for every pixel of the picture.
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
                               std::to_string(kMinZoneSide) + "x" + std::to_string(kMinZoneSide) + Where(z));
        }
        if (z.X < 0 || z.Y < 0 || z.X + z.W > a.Width || z.Y + z.H > a.Height)
            problems.push_back(name + " reaches outside the picture" + Where(z));
        // Starts at i + 1, so each pair is tested once and no zone is tested against itself.
        for (size_t j = i + 1; j < zones.size(); ++j) {
            if (z.Overlaps(zones[j])) problems.push_back(name + " overlaps zone " + std::to_string(j + 1) + Where(z));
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
            // With no zones at all, none_of is true, and every pixel that is not transparent
            // counts as outside.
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
            problems.push_back(name + " holds no difference" + Where(z));
            // Without changes there are no bounds or groups to judge, so the remaining checks
            // would only add misleading messages.
            continue;
        }
        if (m.Groups > 1)
            problems.push_back(name + " holds " + std::to_string(m.Groups) + " separate changes, not one difference" +
                               Where(z));
        // A margin may be too narrow where the zone ends at the picture's edge, because there is
        // no room for more. Measured bounds are inclusive, hence the -1 at the far sides: a zone
        // of width 20 from 10 ends at 29, and a last change at 25 leaves a gap of 4.
        auto tight = [](int gap, bool atEdge) { return gap < kMinZoneMargin && !atEdge; };
        if (tight(m.X0 - z.X, z.X == 0) || tight(m.Y0 - z.Y, z.Y == 0) ||
            tight(z.X + z.W - 1 - m.X1, z.X + z.W == a.Width) || tight(z.Y + z.H - 1 - m.Y1, z.Y + z.H == a.Height)) {
            problems.push_back(name + " does not cover its changes with a margin of " + std::to_string(kMinZoneMargin) +
                               " pixels" + Where(z));
        }
        // Size comes before visibility, so that a tiny change gives one message: with too few
        // changed pixels, too few can be seen as well.
        if (m.Changed < kMinVisiblePixels) {
            problems.push_back(name + " changes only " + std::to_string(m.Changed) + " pixels (needs " +
                               std::to_string(kMinVisiblePixels) + "): too small to be found" + Where(z));
        } else if (m.Seen < kMinVisiblePixels) {
            problems.push_back(name + " changes the lightness by " +
                               std::to_string(static_cast<int>(kMinLightnessStep)) + " or the blue-yellow by " +
                               std::to_string(static_cast<int>(kMinBlueYellowStep)) + " of only " +
                               std::to_string(m.Seen) + " pixels (needs " + std::to_string(kMinVisiblePixels) +
                               "): too faint for a colour-blind player" + Where(z));
        }
    }
    return problems;
}

std::vector<std::string> ZonesNearEdge(int width, int height, const std::vector<Zone>& zones) {
    std::vector<std::string> problems;
    for (size_t i = 0; i < zones.size(); ++i) {
        const Zone& z = zones[i];
        if (z.X < kZoneEdgeMargin || z.Y < kZoneEdgeMargin || z.X + z.W > width - kZoneEdgeMargin ||
            z.Y + z.H > height - kZoneEdgeMargin) {
            problems.push_back("zone " + std::to_string(i + 1) + " lies closer than " +
                               std::to_string(kZoneEdgeMargin) + " pixels to the picture's edge");
        }
    }
    return problems;
}

std::vector<std::string> CheckLevelPictures(const Raster& a, const Raster& layer, const std::vector<Zone>& zones) {
    std::vector<std::string> problems = ProveLevel(a, layer, zones, nullptr);
    for (std::string& p : ZonesNearEdge(a.Width, a.Height, zones)) problems.push_back(std::move(p));
    return problems;
}

Zone ZoneWellInside(int x0, int y0, int x1, int y1, int width, int height) {
    const int m = kZoneEdgeMargin;
    Zone z = ZoneAround(x0 - m, y0 - m, x1 - m, y1 - m, std::max(1, width - 2 * m), std::max(1, height - 2 * m));
    z.X += m;
    z.Y += m;
    return z;
}

std::string ZoneTooLarge(const Zone& zone, int width, int height) {
    const double share = static_cast<double>(zone.W) * zone.H / (static_cast<double>(width) * height);
    auto percent = [](double v) { return std::to_string(static_cast<int>(std::lround(v * 100))); };
    if (share > kMaxZoneShare) {
        return "too large, " + percent(share) + " % of the picture (a difference takes at most " +
               percent(kMaxZoneShare) + " %)";
    }
    if (zone.W > kMaxZoneSideShare * width || zone.H > kMaxZoneSideShare * height) {
        return "too large, " + std::to_string(zone.W) + "x" + std::to_string(zone.H) + " (a difference spans at most " +
               percent(kMaxZoneSideShare) + " % of the picture's width and of its height)";
    }
    return {};
}

namespace {

// Detection cells are about this many picture pixels wide, whatever the photo's own size.
constexpr int kDetectCell = 4;

// Each channel of a picture after a 3 x 3 box blur (the edges repeated), three bytes a pixel.
std::vector<uint8_t> Blur3(const Raster& r) {
    const int w = r.Width, h = r.Height;
    const size_t w3 = static_cast<size_t>(w) * 3;
    std::vector<uint16_t> rows(w3 * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y) {
        uint16_t* out = &rows[static_cast<size_t>(y) * w3];
        for (int x = 0; x < w; ++x) {
            const uint32_t p[3] = {r.At(std::max(0, x - 1), y), r.At(x, y), r.At(std::min(w - 1, x + 1), y)};
            out[static_cast<size_t>(x) * 3] = static_cast<uint16_t>(Red(p[0]) + Red(p[1]) + Red(p[2]));
            out[static_cast<size_t>(x) * 3 + 1] = static_cast<uint16_t>(Green(p[0]) + Green(p[1]) + Green(p[2]));
            out[static_cast<size_t>(x) * 3 + 2] = static_cast<uint16_t>(Blue(p[0]) + Blue(p[1]) + Blue(p[2]));
        }
    }
    std::vector<uint8_t> out(rows.size());
    for (int y = 0; y < h; ++y) {
        const uint16_t* up = &rows[static_cast<size_t>(std::max(0, y - 1)) * w3];
        const uint16_t* mid = &rows[static_cast<size_t>(y) * w3];
        const uint16_t* down = &rows[static_cast<size_t>(std::min(h - 1, y + 1)) * w3];
        uint8_t* o = &out[static_cast<size_t>(y) * w3];
        for (size_t i = 0; i < w3; ++i) o[i] = static_cast<uint8_t>((up[i] + mid[i] + down[i] + 4) / 9);
    }
    return out;
}

// How far two blurred pixels lie apart, in the channel that moves most.
int MoveBetween(const uint8_t* p, const uint8_t* q) {
    return std::max({std::abs(p[0] - q[0]), std::abs(p[1] - q[1]), std::abs(p[2] - q[2])});
}

// Grows (or, with `grow` false, shrinks) the marked cells by a square of `radius` cells; outside
// the grid counts as marked when shrinking, so that changes at the picture's edge keep their size.
std::vector<char> Morph(const std::vector<char>& in, int cols, int rows, int radius, bool grow) {
    if (radius <= 0) return in;
    const char outside = grow ? 0 : 1;
    // A square is done as a pass along the rows and one along the columns over its result, with
    // the same outcome as a full square: for radius 2 that is 10 reads per cell instead of 25.
    std::vector<char> mid(in.size()), out(in.size());
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            // Starts from the value that changes nothing: 0 when cells are joined with "or", 1
            // when they are joined with "and".
            char v = grow ? 0 : 1;
            for (int k = c - radius; k <= c + radius; ++k) {
                const char s = k < 0 || k >= cols ? outside : in[CellIndex(k, r, cols)];
                v = grow ? static_cast<char>(v | s) : static_cast<char>(v & s);
            }
            mid[CellIndex(c, r, cols)] = v;
        }
    }
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            char v = grow ? 0 : 1;
            for (int k = r - radius; k <= r + radius; ++k) {
                const char s = k < 0 || k >= rows ? outside : mid[CellIndex(c, k, cols)];
                v = grow ? static_cast<char>(v | s) : static_cast<char>(v & s);
            }
            out[CellIndex(c, r, cols)] = v;
        }
    }
    return out;
}

// 8-connected groups of marked cells: the group of each cell (-1 for none) and their number.
int Components(const std::vector<char>& marked, int cols, int rows, std::vector<int>& label) {
    // The same flood fill as GroupCells, but joining touching cells alone, because gaps have been
    // closed by Morph where that is wanted. The stack visits cells in another order than a queue,
    // which does not change the groups.
    label.assign(marked.size(), -1);
    int count = 0;
    std::vector<size_t> stack;
    for (size_t start = 0; start < marked.size(); ++start) {
        if (!marked[start] || label[start] >= 0) continue;
        label[start] = count;
        stack.push_back(start);
        while (!stack.empty()) {
            const size_t i = stack.back();
            stack.pop_back();
            const int cx = static_cast<int>(i % static_cast<size_t>(cols));
            const int cy = static_cast<int>(i / static_cast<size_t>(cols));
            for (int y = std::max(0, cy - 1); y <= std::min(rows - 1, cy + 1); ++y) {
                for (int x = std::max(0, cx - 1); x <= std::min(cols - 1, cx + 1); ++x) {
                    const size_t n = CellIndex(x, y, cols);
                    if (marked[n] && label[n] < 0) {
                        label[n] = count;
                        stack.push_back(n);
                    }
                }
            }
        }
        ++count;
    }
    return count;
}

// One group of changed photo pixels.
struct Spot {
    // All bounds are inclusive. They start inside out, so that the first pixel sets both ends, and
    // an upper bound still at -1 means that no pixel was counted.
    int X0 = std::numeric_limits<int>::max(), Y0 = std::numeric_limits<int>::max(), X1 = -1, Y1 = -1;      // photo
    int RX0 = std::numeric_limits<int>::max(), RY0 = std::numeric_limits<int>::max(), RX1 = -1, RY1 = -1;  // changed
    int64_t Changed = 0;  // photo pixels
    int Parts = 0;        // separate changes the closing of gaps joined
    int Group = -1;       // the difference it belongs to, once zones are merged
    bool Kept = true;
    // On the picture: bounds of its layer pixels.
    int PX0 = std::numeric_limits<int>::max(), PY0 = std::numeric_limits<int>::max(), PX1 = -1, PY1 = -1;
};

std::string Size(int w, int h) { return std::to_string(w) + "x" + std::to_string(h); }

std::string OnPicture(int x0, int y0, int x1, int y1) {
    return "at " + At(x0, y0) + " on picture A, " + Size(x1 - x0 + 1, y1 - y0 + 1);
}

// Follows the parents up to the root, the entry that is its own parent, and points entries on the
// way at their grandparent, so later searches are shorter.
int Find(std::vector<int>& parent, int i) {
    while (parent[static_cast<size_t>(i)] != i)
        i = parent[static_cast<size_t>(i)] = parent[static_cast<size_t>(parent[static_cast<size_t>(i)])];
    return i;
}

}  // namespace

bool SeenByColourBlind(uint32_t before, uint32_t after) {
    if (RgbOf(before) == RgbOf(after)) return false;
    return LightnessDiffers(after, before, kMinLightnessStep) || BlueYellowDiffers(after, before, kMinBlueYellowStep);
}

namespace {

// Detection runs in stages, each from what the one before found: the threshold (how far a
// pixel must move to count as changed), the cells holding a change, the groups of cells that
// make one change (with what each changed), and the zones (changes whose zones would overlap
// taken together, each judged as a difference a player can find).

// The threshold: how far each photo pixel moves, and how far the noise of this pair moves it.
struct Moves {
    std::vector<uint8_t> Px;  // per photo pixel, after the blur
    int Median = 0;           // the noise: the median move
    int Threshold = 0;        // the move that counts as a change
};

Moves MeasureMoves(const Raster& original, const Raster& edited, const DetectOptions& options) {
    Moves m;
    const int w = original.Width, h = original.Height;
    const std::vector<uint8_t> ba = Blur3(original), bb = Blur3(edited);
    m.Px.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (size_t i = 0; i < m.Px.size(); ++i) m.Px[i] = static_cast<uint8_t>(MoveBetween(&ba[i * 3], &bb[i * 3]));
    std::array<int64_t, 256> histogram{};
    for (uint8_t v : m.Px) ++histogram[v];
    const int64_t total = static_cast<int64_t>(m.Px.size());
    int median = 0;
    for (int64_t seen = 0; median < 255 && (seen += histogram[static_cast<size_t>(median)]) * 2 < total;) ++median;
    m.Median = median;
    m.Threshold = std::max(options.MinChange, static_cast<int>(std::ceil(options.NoiseFactor * std::max(median, 1))));
    // A pixel of the copy that matches the original a few pixels away (DetectOptions::Tolerance)
    // has not changed.
    const int reach = std::max(0, options.Tolerance);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const size_t i = static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x);
            if (m.Px[i] < m.Threshold) continue;
            int least = m.Px[i];
            for (int dy = -reach; dy <= reach && least >= m.Threshold; ++dy) {
                const int yy = std::clamp(y + dy, 0, h - 1);
                for (int dx = -reach; dx <= reach; ++dx) {
                    const int xx = std::clamp(x + dx, 0, w - 1);
                    const size_t n = static_cast<size_t>(yy) * static_cast<size_t>(w) + static_cast<size_t>(xx);
                    least = std::min(least, MoveBetween(&ba[n * 3], &bb[i * 3]));
                }
            }
            m.Px[i] = static_cast<uint8_t>(least);
        }
    }
    return m;
}

// The cells: about kDetectCell picture pixels a side, marked when a share of their pixels
// changed (an edit fills its cells, while the noise JPEG leaves at hard edges is a speck of a
// pixel or two), then with the gaps inside an edit closed.
struct Cells {
    int Size = 1;  // photo pixels a side
    int Cols = 0;
    int Rows = 0;
    std::vector<char> Marked;  // holding a change
    std::vector<char> Closed;  // the same with the gaps inside one edit closed
    int Radius = 0;            // the closing's, in cells
    double DifferingShare = 0;
    [[nodiscard]] size_t Of(int x, int y) const { return CellIndex(x / Size, y / Size, Cols); }
};

// How far the changes spread: the share of blocks of about 32 x 32 picture pixels that hold
// one. Edits hold a few; a copy turned or mirrored changes something nearly everywhere, even
// where a plain sky keeps most of its pixels. Measured against MinChange alone: another photo's
// noise is all change, and would raise the threshold past everything.
double SpreadShare(const std::vector<int>& plain, int cols, int rows, int dense) {
    constexpr int kBlock = 8;  // cells
    const int bcols = (cols + kBlock - 1) / kBlock, brows = (rows + kBlock - 1) / kBlock;
    std::vector<char> touched(CellCount(bcols, brows), 0);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            if (plain[CellIndex(c, r, cols)] >= dense) touched[CellIndex(c / kBlock, r / kBlock, bcols)] = 1;
        }
    }
    return static_cast<double>(std::count(touched.begin(), touched.end(), 1)) / static_cast<double>(touched.size());
}

Cells MarkCells(const Moves& moves, int w, int h, double scale, const DetectOptions& options) {
    Cells cells;
    cells.Size = std::max(1, static_cast<int>(std::lround(kDetectCell / scale)));
    const int cell = cells.Size;
    cells.Cols = (w + cell - 1) / cell;
    cells.Rows = (h + cell - 1) / cell;
    std::vector<int> counts(CellCount(cells.Cols, cells.Rows), 0);
    std::vector<int> plain(counts.size(), 0);  // the same against MinChange alone, for the spread
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const uint8_t m = moves.Px[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
            if (m >= moves.Threshold) ++counts[cells.Of(x, y)];
            if (m >= options.MinChange) ++plain[cells.Of(x, y)];
        }
    }
    const int dense = std::max(1, static_cast<int>(std::lround(options.CellShare * cell * cell)));
    cells.Marked.assign(counts.size(), 0);
    for (size_t i = 0; i < counts.size(); ++i) cells.Marked[i] = counts[i] >= dense ? 1 : 0;
    cells.DifferingShare = SpreadShare(plain, cells.Cols, cells.Rows, dense);
    const int radius = static_cast<int>(options.Gap / (2.0 * cell * scale));
    cells.Radius = radius;
    cells.Closed =
        Morph(Morph(cells.Marked, cells.Cols, cells.Rows, radius, true), cells.Cols, cells.Rows, radius, false);
    return cells;
}

// The groups: the connected closed cells, each one change (a Spot), with its bounds on the
// photo and on the picture, what it changed and the separate edits it was made of; too small
// or cut off by the crop, it is dropped.
struct Groups {
    std::vector<int> Label;    // per cell: its group, -1 for none
    std::vector<Spot> Spots;   // per group
    std::vector<int> Picture;  // per picture pixel: its group, -1 for none (kept groups only)
};

// Bounds from the blurred moves; the count from the pixels themselves, so that a change of one
// pixel is reported as one.
void MeasureSpots(const Raster& original, const Raster& edited, const Moves& moves, const Cells& cells,
                  Groups& groups) {
    const int w = original.Width, h = original.Height;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int l = groups.Label[cells.Of(x, y)];
            if (l < 0) continue;
            Spot& s = groups.Spots[static_cast<size_t>(l)];
            const uint32_t p = original.At(x, y), q = edited.At(x, y);
            const int raw = std::max({std::abs(static_cast<int>(Red(p)) - static_cast<int>(Red(q))),
                                      std::abs(static_cast<int>(Green(p)) - static_cast<int>(Green(q))),
                                      std::abs(static_cast<int>(Blue(p)) - static_cast<int>(Blue(q)))});
            if (raw >= moves.Threshold) {
                ++s.Changed;
                s.RX0 = std::min(s.RX0, x);
                s.RY0 = std::min(s.RY0, y);
                s.RX1 = std::max(s.RX1, x);
                s.RY1 = std::max(s.RY1, y);
            }
            if (moves.Px[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] < moves.Threshold)
                continue;
            s.X0 = std::min(s.X0, x);
            s.Y0 = std::min(s.Y0, y);
            s.X1 = std::max(s.X1, x);
            s.Y1 = std::max(s.Y1, y);
        }
    }
}

// The separate changes each group was made of (ignoring specks of noise).
void CountParts(const Cells& cells, const DetectOptions& options, Groups& groups) {
    std::vector<int> raw;
    const int rawCount = Components(cells.Marked, cells.Cols, cells.Rows, raw);
    std::vector<int> count(static_cast<size_t>(rawCount), 0);
    std::vector<int> owner(static_cast<size_t>(rawCount), -1);
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] < 0) continue;
        ++count[static_cast<size_t>(raw[i])];
        owner[static_cast<size_t>(raw[i])] = groups.Label[i];
    }
    const double minPartCells = options.MinPixels / 4.0 / (kDetectCell * kDetectCell);
    for (int r = 0; r < rawCount; ++r) {
        if (count[static_cast<size_t>(r)] >= minPartCells)
            ++groups.Spots[static_cast<size_t>(owner[static_cast<size_t>(r)])].Parts;
    }
}

// A spot's bounds on the picture (inclusive, inside it).
struct PictureBox {
    int X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
};
PictureBox PictureBounds(const Spot& s, const FitPlan& fit, int pw, int ph) {
    PictureBox b;
    b.X0 = std::clamp(static_cast<int>(std::floor(fit.ToPictureX(s.X0))), 0, pw - 1);
    b.Y0 = std::clamp(static_cast<int>(std::floor(fit.ToPictureY(s.Y0))), 0, ph - 1);
    b.X1 = std::clamp(static_cast<int>(std::ceil(fit.ToPictureX(s.X1 + 1))) - 1, 0, pw - 1);
    b.Y1 = std::clamp(static_cast<int>(std::ceil(fit.ToPictureY(s.Y1 + 1))) - 1, 0, ph - 1);
    return b;
}

// What was left out: the changed pixels (for the order, largest first) and the line said.
struct Drop {
    int64_t Changed = 0;
    std::string Text;
};

// Spots the crop cuts off or too small to be a difference are dropped, each said why.
void DropSpots(const FitPlan& fit, int pw, int ph, const DetectOptions& options, PhotoOrigin origin,
               std::vector<Spot>& spots, std::vector<Drop>& dropped) {
    const double pixelArea = fit.Scale * fit.Scale;
    for (Spot& s : spots) {
        if (s.X1 < 0) {
            s.Kept = false;  // a group split into its parts
            continue;
        }
        const int changed = static_cast<int>(std::lround(static_cast<double>(s.Changed) * pixelArea));
        const bool outside = fit.ToPictureX(s.X1 + 1) <= 0 || fit.ToPictureY(s.Y1 + 1) <= 0 ||
                             fit.ToPictureX(s.X0) >= pw || fit.ToPictureY(s.Y0) >= ph;
        const bool cut = fit.ToPictureX(s.X0) < 0 || fit.ToPictureY(s.Y0) < 0 || fit.ToPictureX(s.X1 + 1) > pw ||
                         fit.ToPictureY(s.Y1 + 1) > ph;
        if (outside || (cut && changed >= options.MinPixels)) {
            s.Kept = false;
            dropped.push_back({changed, "at " + At(s.X0 + origin.X, s.Y0 + origin.Y) + " on the photo, " +
                                            Size(s.X1 - s.X0 + 1, s.Y1 - s.Y0 + 1) + ", " + std::to_string(changed) +
                                            " changed pixels: " +
                                            (outside ? "cut off by the crop to the view's shape"
                                                     : "cut by the edge of the crop to the view's shape")});
        } else if (changed < options.MinPixels) {
            s.Kept = false;
            // Where the pixels themselves changed, when the blur spread them.
            Spot at = s;
            if (s.RX1 >= 0) {
                at.X0 = s.RX0;
                at.Y0 = s.RY0;
                at.X1 = s.RX1;
                at.Y1 = s.RY1;
            }
            const PictureBox b = PictureBounds(at, fit, pw, ph);
            dropped.push_back({changed, OnPicture(b.X0, b.Y0, b.X1, b.Y1) + ", " + std::to_string(changed) +
                                            " changed pixel" + (changed == 1 ? "" : "s") +
                                            ": too small (a difference changes at least " +
                                            std::to_string(options.MinPixels) + ")"});
        }
    }
}

// The cells' groups widened by a cell (into cells of no group), so that the soft edges of an
// edit come along.
std::vector<int> WidenGroups(const Cells& cells, const Groups& groups) {
    std::vector<int> wide = groups.Label;
    const int rows = cells.Rows, cols = cells.Cols;
    auto kept = [&](int c, int r) {
        if (r < 0 || c < 0 || r >= rows || c >= cols) return -1;
        const int l = groups.Label[CellIndex(c, r, cols)];
        return l >= 0 && groups.Spots[static_cast<size_t>(l)].Kept ? l : -1;
    };
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            if (groups.Label[CellIndex(c, r, cols)] >= 0) continue;
            for (int dr = -1; dr <= 1; ++dr) {
                for (int dc = -1; dc <= 1; ++dc) {
                    if (const int l = kept(c + dc, r + dr); l >= 0) wide[CellIndex(c, r, cols)] = l;
                }
            }
        }
    }
    return wide;
}

// Each picture pixel takes the group of the photo cell it comes from; each kept group its
// bounds on the picture.
void LabelPicture(const Cells& cells, const FitPlan& fit, int w, int h, int pw, int ph, Groups& groups) {
    const std::vector<int> wide = WidenGroups(cells, groups);
    groups.Picture.assign(static_cast<size_t>(pw) * static_cast<size_t>(ph), -1);
    std::vector<int> photoCol(static_cast<size_t>(pw));
    for (int x = 0; x < pw; ++x)
        photoCol[static_cast<size_t>(x)] = std::clamp(static_cast<int>(fit.ToPhotoX(x + 0.5)), 0, w - 1) / cells.Size;
    for (int y = 0; y < ph; ++y) {
        const int row = std::clamp(static_cast<int>(fit.ToPhotoY(y + 0.5)), 0, h - 1) / cells.Size;
        for (int x = 0; x < pw; ++x) {
            const int l = wide[CellIndex(photoCol[static_cast<size_t>(x)], row, cells.Cols)];
            if (l < 0 || !groups.Spots[static_cast<size_t>(l)].Kept) continue;
            groups.Picture[static_cast<size_t>(y) * static_cast<size_t>(pw) + static_cast<size_t>(x)] = l;
            Spot& s = groups.Spots[static_cast<size_t>(l)];
            s.PX0 = std::min(s.PX0, x);
            s.PY0 = std::min(s.PY0, y);
            s.PX1 = std::max(s.PX1, x);
            s.PY1 = std::max(s.PY1, y);
        }
    }
}

// The bounds, in cells, of each labelled group.
struct CellBox {
    int C0 = std::numeric_limits<int>::max(), R0 = std::numeric_limits<int>::max(), C1 = -1, R1 = -1;
};
std::vector<CellBox> LabelBoxes(const std::vector<int>& label, int cols, int count) {
    std::vector<CellBox> boxes(static_cast<size_t>(count));
    for (size_t i = 0; i < label.size(); ++i) {
        if (label[i] < 0) continue;
        CellBox& b = boxes[static_cast<size_t>(label[i])];
        const int c = static_cast<int>(i % static_cast<size_t>(cols)),
                  r = static_cast<int>(i / static_cast<size_t>(cols));
        b.C0 = std::min(b.C0, c);
        b.R0 = std::min(b.R0, r);
        b.C1 = std::max(b.C1, c);
        b.R1 = std::max(b.R1, r);
    }
    return boxes;
}

// Whether the zone of a group of cells this large would be too large for a difference.
bool TooLargeBox(const CellBox& b, const Cells& cells, const FitPlan& fit, int pw, int ph) {
    if (b.C1 < 0) return false;
    const double side = cells.Size * fit.Scale;
    const int w = static_cast<int>(std::ceil((b.C1 - b.C0 + 1) * side)) + 2 * kZonePadding;
    const int h = static_cast<int>(std::ceil((b.R1 - b.R0 + 1) * side)) + 2 * kZonePadding;
    return !ZoneTooLarge({0, 0, w, h}, pw, ph).empty();
}

// A group too large for one difference is split into the changes it was made of: its cells are
// grouped again with the gaps closed less and less wide, until no part is too large (or, with
// no closing at all, what is left is one change). The lines say what was split.
int SplitLarge(const Cells& cells, const FitPlan& fit, int pw, int ph, int count, std::vector<int>& label,
               std::vector<std::string>& split) {
    std::vector<CellBox> boxes = LabelBoxes(label, cells.Cols, count);
    std::vector<char> large(static_cast<size_t>(count), 0);
    bool any = false;
    for (int l = 0; l < count; ++l) {
        large[static_cast<size_t>(l)] = TooLargeBox(boxes[static_cast<size_t>(l)], cells, fit, pw, ph) ? 1 : 0;
        any = any || large[static_cast<size_t>(l)] != 0;
    }
    if (!any) return count;
    for (int radius = cells.Radius - 1; radius >= 0; --radius) {
        const std::vector<char> closed =
            Morph(Morph(cells.Marked, cells.Cols, cells.Rows, radius, true), cells.Cols, cells.Rows, radius, false);
        std::vector<char> mask(closed.size(), 0);
        for (size_t i = 0; i < mask.size(); ++i)
            mask[i] = closed[i] != 0 && label[i] >= 0 && large[static_cast<size_t>(label[i])] != 0 ? 1 : 0;
        std::vector<int> sub;
        const int parts = Components(mask, cells.Cols, cells.Rows, sub);
        const std::vector<CellBox> subBoxes = LabelBoxes(sub, cells.Cols, parts);
        const bool fine = std::none_of(subBoxes.begin(), subBoxes.end(),
                                       [&](const CellBox& b) { return TooLargeBox(b, cells, fit, pw, ph); });
        if (!fine && radius > 0) continue;
        // Each large group's count of parts, for the report.
        std::vector<std::vector<int>> partsOf(static_cast<size_t>(count));
        for (size_t i = 0; i < label.size(); ++i) {
            if (label[i] < 0 || large[static_cast<size_t>(label[i])] == 0) continue;
            std::vector<int>& p = partsOf[static_cast<size_t>(label[i])];
            if (sub[i] >= 0 && std::find(p.begin(), p.end(), sub[i]) == p.end()) p.push_back(sub[i]);
            label[i] = sub[i] < 0 ? -1 : count + sub[i];
        }
        for (int l = 0; l < count; ++l) {
            const size_t k = static_cast<size_t>(l);
            if (large[k] == 0 || partsOf[k].size() < 2) continue;
            const CellBox& b = boxes[k];
            split.push_back("a change of " + Size((b.C1 - b.C0 + 1) * cells.Size, (b.R1 - b.R0 + 1) * cells.Size) +
                            " photo pixels, too large for one difference, is taken as its " +
                            std::to_string(partsOf[k].size()) + " separate changes (gaps closed up to " +
                            std::to_string(static_cast<int>(2 * radius * cells.Size * fit.Scale)) + " pixels)");
        }
        return count + parts;
    }
    return count;
}

Groups FindGroups(const Raster& original, const Raster& edited, const Moves& moves, const Cells& cells,
                  const FitPlan& fit, int pw, int ph, const DetectOptions& options, PhotoOrigin origin,
                  std::vector<Drop>& dropped, std::vector<std::string>& split) {
    Groups groups;
    int count = Components(cells.Closed, cells.Cols, cells.Rows, groups.Label);
    count = SplitLarge(cells, fit, pw, ph, count, groups.Label, split);
    groups.Spots.resize(static_cast<size_t>(count));
    MeasureSpots(original, edited, moves, cells, groups);
    CountParts(cells, options, groups);
    DropSpots(fit, pw, ph, options, origin, groups.Spots, dropped);
    LabelPicture(cells, fit, original.Width, original.Height, pw, ph, groups);
    return groups;
}

// The zones: groups whose zones would overlap are one difference.
struct Difference {
    int X0 = std::numeric_limits<int>::max(), Y0 = std::numeric_limits<int>::max(), X1 = -1, Y1 = -1;
    int Spots = 0, Parts = 0;
    int64_t Changed = 0;
    int PhotoX = std::numeric_limits<int>::max(), PhotoY = std::numeric_limits<int>::max();
    Zone Area;
};

// The differences the kept spots make when each joins the one `parent` takes it to.
std::vector<Difference> Gather(const std::vector<Spot>& spots, std::vector<int>& parent, int pw, int ph) {
    std::vector<Difference> differences(spots.size());
    for (size_t i = 0; i < spots.size(); ++i) {
        const Spot& s = spots[i];
        if (!s.Kept || s.PX1 < 0) continue;
        Difference& d = differences[static_cast<size_t>(Find(parent, static_cast<int>(i)))];
        d.X0 = std::min(d.X0, s.PX0);
        d.Y0 = std::min(d.Y0, s.PY0);
        d.X1 = std::max(d.X1, s.PX1);
        d.Y1 = std::max(d.Y1, s.PY1);
        ++d.Spots;
        d.Parts += std::max(1, s.Parts);
        d.Changed += s.Changed;
        d.PhotoX = std::min(d.PhotoX, s.X0);
        d.PhotoY = std::min(d.PhotoY, s.Y0);
    }
    for (Difference& d : differences) {
        if (d.Spots > 0) d.Area = ZoneWellInside(d.X0, d.Y0, d.X1, d.Y1, pw, ph);
    }
    return differences;
}

// Joins the first two differences whose zones overlap, unless together they would be too large
// for one; false when none do.
bool JoinFirstOverlap(const std::vector<Difference>& differences, std::vector<int>& parent, int pw, int ph) {
    for (size_t i = 0; i < differences.size(); ++i) {
        const Difference& a = differences[i];
        if (a.Spots == 0) continue;
        for (size_t j = i + 1; j < differences.size(); ++j) {
            const Difference& b = differences[j];
            if (b.Spots == 0 || !a.Area.Overlaps(b.Area)) continue;
            const Zone both = ZoneWellInside(std::min(a.X0, b.X0), std::min(a.Y0, b.Y0), std::max(a.X1, b.X1),
                                             std::max(a.Y1, b.Y1), pw, ph);
            if (!ZoneTooLarge(both, pw, ph).empty()) continue;
            parent[j] = static_cast<int>(i);
            return true;
        }
    }
    return false;
}

// Per spot index: the difference it belongs to (Spot::Group), and the differences.
std::vector<Difference> MergeOverlapping(std::vector<Spot>& spots, int pw, int ph) {
    std::vector<int> parent(spots.size());
    for (size_t i = 0; i < spots.size(); ++i) parent[i] = static_cast<int>(i);
    std::vector<Difference> differences = Gather(spots, parent, pw, ph);
    while (JoinFirstOverlap(differences, parent, pw, ph)) differences = Gather(spots, parent, pw, ph);
    for (size_t i = 0; i < spots.size(); ++i)
        spots[i].Group = spots[i].Kept && spots[i].PX1 >= 0 ? Find(parent, static_cast<int>(i)) : -1;
    return differences;
}

// Per difference: its layer pixels a colour-blind player sees change.
std::vector<int> SeenPerDifference(const Groups& groups, size_t count, const Raster& fittedA, const Raster& fittedB) {
    std::vector<int> seen(count, 0);
    for (size_t i = 0; i < groups.Picture.size(); ++i) {
        const int l = groups.Picture[i];
        if (l < 0) continue;
        const int g = groups.Spots[static_cast<size_t>(l)].Group;
        if (g >= 0 && SeenByColourBlind(fittedA.Px[i], fittedB.Px[i])) ++seen[static_cast<size_t>(g)];
    }
    return seen;
}

std::string TooFaint(int seen) {
    return "too faint for a colour-blind player (" + std::to_string(seen) + " pixels change lightness by " +
           std::to_string(static_cast<int>(kMinLightnessStep)) + " or blue-yellow by " +
           std::to_string(static_cast<int>(kMinBlueYellowStep)) + ", needs " + std::to_string(kMinVisiblePixels) + ")";
}

// What judging the differences decided.
struct Judgement {
    std::vector<char> Keep;
    std::vector<Drop> Dropped;
    std::vector<Zone> Faint;
    std::vector<std::string> KeptFaint, Merged;
    std::vector<FoundDifference> Details;
};

// Each difference kept or dropped: too large a share of the picture, too close to its edge, its
// zone over a larger one's, too faint for a colour-blind player (unless the designer keeps it).
Judgement JudgeDifferences(const std::vector<Difference>& differences, const std::vector<int>& seen, const FitPlan& fit,
                           int pw, int ph, const DetectOptions& options, PhotoOrigin origin) {
    Judgement j;
    j.Keep.assign(differences.size(), 0);
    const double pixelArea = fit.Scale * fit.Scale;
    // Larger first: where two zones would overlap, the larger difference stays.
    std::vector<size_t> order;
    for (size_t i = 0; i < differences.size(); ++i) {
        if (differences[i].Spots > 0) order.push_back(i);
    }
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t p, size_t q) { return differences[p].Changed > differences[q].Changed; });
    std::vector<size_t> faint;
    std::vector<Zone> kept;
    for (const size_t i : order) {
        const Difference& d = differences[i];
        const Zone& z = d.Area;
        const int changed = static_cast<int>(std::lround(static_cast<double>(d.Changed) * pixelArea));
        const std::string where =
            OnPicture(d.X0, d.Y0, d.X1, d.Y1) + ", " + std::to_string(changed) + " changed pixels: ";
        if (std::string large = ZoneTooLarge(z, pw, ph); !large.empty()) {
            j.Dropped.push_back({d.Changed, where + large});
            continue;
        }
        const int room = kZoneEdgeMargin + kMinZoneMargin;
        if (d.X0 - z.X < kMinZoneMargin || d.Y0 - z.Y < kMinZoneMargin || z.X + z.W - 1 - d.X1 < kMinZoneMargin ||
            z.Y + z.H - 1 - d.Y1 < kMinZoneMargin) {
            j.Dropped.push_back({d.Changed, where + "too close to the picture's edge (a zone keeps " +
                                                std::to_string(kZoneEdgeMargin) + " pixels from it and " +
                                                std::to_string(kMinZoneMargin) +
                                                " around its change: " + std::to_string(room) + " in all)"});
            continue;
        }
        if (std::any_of(kept.begin(), kept.end(), [&](const Zone& o) { return o.Overlaps(z); })) {
            j.Dropped.push_back({d.Changed, where + "its zone would overlap a larger difference's, and together they "
                                                    "would be too large for one"});
            continue;
        }
        if (seen[i] < kMinVisiblePixels) {
            faint.push_back(i);
            continue;
        }
        kept.push_back(z);
        j.Keep[i] = 1;
    }
    // The faint ones, numbered in reading order so the numbers stay from run to run.
    std::sort(faint.begin(), faint.end(), [&](size_t p, size_t q) {
        const Zone &a = differences[p].Area, &b = differences[q].Area;
        return a.Y != b.Y ? a.Y < b.Y : a.X < b.X;
    });
    for (size_t k = 0; k < faint.size(); ++k) {
        const size_t i = faint[k];
        const Difference& d = differences[i];
        const int n = static_cast<int>(k + 1);
        const int changed = static_cast<int>(std::lround(static_cast<double>(d.Changed) * pixelArea));
        const std::string where =
            OnPicture(d.X0, d.Y0, d.X1, d.Y1) + ", " + std::to_string(changed) + " changed pixels: ";
        const bool wanted = std::find(options.KeepFaint.begin(), options.KeepFaint.end(), n) != options.KeepFaint.end();
        const bool clear = std::none_of(kept.begin(), kept.end(), [&](const Zone& o) { return o.Overlaps(d.Area); });
        if (wanted && clear) {
            kept.push_back(d.Area);
            j.Keep[i] = 1;
            j.KeptFaint.push_back("faint " + std::to_string(n) + ", " + where + TooFaint(seen[i]) +
                                  ", kept as --keep-faint asks");
        } else {
            j.Faint.push_back(d.Area);
            j.Dropped.push_back({d.Changed, "faint " + std::to_string(n) + ", " + where + TooFaint(seen[i]) +
                                                (wanted ? ", and its zone would overlap another difference's"
                                                        : " (--keep-faint " + std::to_string(n) + " keeps it)")});
        }
    }
    for (size_t i = 0; i < differences.size(); ++i) {
        if (j.Keep[i] == 0) continue;
        const Difference& d = differences[i];
        const Zone& z = d.Area;
        const std::string where = OnPicture(z.X, z.Y, z.X + z.W - 1, z.Y + z.H - 1);
        if (d.Spots > 1) {
            j.Merged.push_back(where + ": " + std::to_string(d.Spots) +
                               " changes whose zones would overlap are one difference");
        } else if (d.Parts > 1) {
            j.Merged.push_back(where + ": " + std::to_string(d.Parts) + " changes less than " +
                               std::to_string(options.Gap) + " pixels apart are one difference");
        }
        const int changed = static_cast<int>(std::lround(static_cast<double>(d.Changed) * pixelArea));
        j.Details.push_back({z, changed, seen[i], d.PhotoX + origin.X, d.PhotoY + origin.Y});
    }
    return j;
}

// The layer: picture B's pixels of the kept differences.
void PaintLayer(const Groups& groups, const std::vector<char>& keep, const Raster& fittedB, Raster& layer) {
    std::fill(layer.Px.begin(), layer.Px.end(), 0u);
    for (size_t i = 0; i < groups.Picture.size(); ++i) {
        const int l = groups.Picture[i];
        if (l < 0) continue;
        const int g = groups.Spots[static_cast<size_t>(l)].Group;
        if (g >= 0 && keep[static_cast<size_t>(g)]) layer.Px[i] = fittedB.Px[i] | 0xFF000000u;
    }
}

// A kept difference whose zone holds more than one change as `check` counts them (changes a
// zone's overlap joined, further apart than a fingertip): the largest of them stays, the others
// are dropped. False when every zone holds one change.
bool SeparateChanges(const std::vector<Difference>& differences, const std::vector<char>& keep, const Raster& fittedA,
                     const Raster& layer, double pixelArea, std::vector<Spot>& spots, std::vector<Drop>& dropped) {
    bool any = false;
    for (size_t i = 0; i < differences.size(); ++i) {
        if (keep[i] == 0 || MeasureZone(fittedA, layer, differences[i].Area).Groups <= 1) continue;
        any = true;
        size_t largest = spots.size();
        for (size_t k = 0; k < spots.size(); ++k) {
            if (spots[k].Group == static_cast<int>(i) &&
                (largest == spots.size() || spots[k].Changed > spots[largest].Changed))
                largest = k;
        }
        for (size_t k = 0; k < spots.size(); ++k) {
            Spot& s = spots[k];
            if (s.Group != static_cast<int>(i) || (k == largest && differences[i].Spots > 1)) continue;
            s.Kept = false;
            const int changed = static_cast<int>(std::lround(static_cast<double>(s.Changed) * pixelArea));
            dropped.push_back(
                {s.Changed,
                 OnPicture(s.PX0, s.PY0, s.PX1, s.PY1) + ", " + std::to_string(changed) + " changed pixels: " +
                     (differences[i].Spots > 1 ? "too near a larger change to have a zone of its own, too far "
                                                 "from it to be one difference with it"
                                               : "holds separate changes a fingertip apart, not one difference")});
        }
    }
    return any;
}

}  // namespace

FoundDifferences FindPhotoDifferences(const Raster& original, const Raster& edited, const Raster& fittedA,
                                      const Raster& fittedB, const FitPlan& fit, const DetectOptions& options,
                                      PhotoOrigin origin) {
    FoundDifferences out;
    const int w = original.Width, h = original.Height;
    const int pw = fittedA.Width, ph = fittedA.Height;
    out.Layer = Raster(pw, ph, 0);
    if (w == 0 || h == 0 || edited.Width != w || edited.Height != h) return out;

    const Moves moves = MeasureMoves(original, edited, options);
    out.Noise = moves.Median;
    out.Threshold = moves.Threshold;
    const Cells cells = MarkCells(moves, w, h, fit.Scale, options);
    out.DifferingShare = cells.DifferingShare;
    std::vector<Drop> spotDrops, separated;
    Groups groups = FindGroups(original, edited, moves, cells, fit, pw, ph, options, origin, spotDrops, out.Split);
    Judgement judged;
    for (int round = 0; round < 8; ++round) {
        const std::vector<Difference> differences = MergeOverlapping(groups.Spots, pw, ph);
        const std::vector<int> seen = SeenPerDifference(groups, differences.size(), fittedA, fittedB);
        judged = JudgeDifferences(differences, seen, fit, pw, ph, options, origin);
        PaintLayer(groups, judged.Keep, fittedB, out.Layer);
        if (!SeparateChanges(differences, judged.Keep, fittedA, out.Layer, fit.Scale * fit.Scale, groups.Spots,
                             separated))
            break;
    }
    std::vector<Drop> drops = std::move(spotDrops);
    drops.insert(drops.end(), separated.begin(), separated.end());
    drops.insert(drops.end(), judged.Dropped.begin(), judged.Dropped.end());
    std::stable_sort(drops.begin(), drops.end(), [](const Drop& p, const Drop& q) { return p.Changed > q.Changed; });
    for (Drop& d : drops) out.Dropped.push_back(std::move(d.Text));
    out.Faint = std::move(judged.Faint);
    out.KeptFaint = std::move(judged.KeptFaint);
    out.Merged = std::move(judged.Merged);
    out.Details = std::move(judged.Details);
    std::sort(out.Details.begin(), out.Details.end(), [](const FoundDifference& p, const FoundDifference& q) {
        return p.Area.Y != q.Area.Y ? p.Area.Y < q.Area.Y : p.Area.X < q.Area.X;
    });
    for (const FoundDifference& d : out.Details) out.Zones.push_back(d.Area);
    return out;
}

std::vector<PhotoChange> FindPhotoChanges(const Raster& original, const Raster& edited, double scale,
                                          const DetectOptions& options) {
    std::vector<PhotoChange> changes;
    const int w = original.Width, h = original.Height;
    if (w == 0 || h == 0 || edited.Width != w || edited.Height != h) return changes;
    const Moves moves = MeasureMoves(original, edited, options);
    const Cells cells = MarkCells(moves, w, h, scale, options);
    Groups groups;
    const int count = Components(cells.Closed, cells.Cols, cells.Rows, groups.Label);
    groups.Spots.resize(static_cast<size_t>(count));
    MeasureSpots(original, edited, moves, cells, groups);
    for (const Spot& s : groups.Spots) {
        const double changed = static_cast<double>(s.Changed) * scale * scale;
        if (s.X1 >= 0 && changed >= options.MinPixels) changes.push_back({s.X0, s.Y0, s.X1, s.Y1, s.Changed});
    }
    return changes;
}

// For a pair that needs no fitting: the same two rasters serve as the photo and as the fitted
// pictures, so the layer has the original's size.
FoundDifferences FindDifferences(const Raster& original, const Raster& edited, const DetectOptions& options) {
    FitPlan same;
    same.SourceWidth = original.Width;
    same.SourceHeight = original.Height;
    return FindPhotoDifferences(original, edited, original, edited, same, options);
}

// Numbers count from 1 in the present order of Details. One out of range is passed over without a
// word, and a repeated one is kept twice, so callers check the list first, as Build does. An empty
// list would clear everything.
void KeepOnly(FoundDifferences& found, const std::vector<int>& numbers) {
    std::vector<FoundDifference> kept;
    for (int n : numbers) {
        if (n >= 1 && n <= static_cast<int>(found.Details.size()))
            kept.push_back(found.Details[static_cast<size_t>(n - 1)]);
    }
    // Sorted again so that the order in which the numbers were given does not matter: 3,1 gives
    // the same level as 1,3.
    std::sort(kept.begin(), kept.end(), [](const FoundDifference& p, const FoundDifference& q) {
        return p.Area.Y != q.Area.Y ? p.Area.Y < q.Area.Y : p.Area.X < q.Area.X;
    });
    // Clears the layer outside the kept zones, because ProveLevel refuses a pixel there. It has to
    // run before `kept` is moved away below.
    for (int y = 0; y < found.Layer.Height; ++y) {
        for (int x = 0; x < found.Layer.Width; ++x) {
            if (std::none_of(kept.begin(), kept.end(), [&](const FoundDifference& d) { return d.Area.Contains(x, y); }))
                found.Layer.At(x, y) = 0;
        }
    }
    found.Details = std::move(kept);
    // Rebuilt from the details so that both lists stay in step, entry by entry.
    found.Zones.clear();
    for (const FoundDifference& d : found.Details) found.Zones.push_back(d.Area);
}

}  // namespace tandrel::levels
