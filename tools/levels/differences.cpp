#include "differences.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <limits>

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
                               std::to_string(kMinZoneSide) + "x" + std::to_string(kMinZoneSide) + Where(z));
        }
        if (z.X < 0 || z.Y < 0 || z.X + z.W > a.Width || z.Y + z.H > a.Height)
            problems.push_back(name + " reaches outside the picture" + Where(z));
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
            continue;
        }
        if (m.Groups > 1)
            problems.push_back(name + " holds " + std::to_string(m.Groups) + " separate changes, not one difference" +
                               Where(z));
        auto tight = [](int gap, bool atEdge) { return gap < kMinZoneMargin && !atEdge; };
        if (tight(m.X0 - z.X, z.X == 0) || tight(m.Y0 - z.Y, z.Y == 0) ||
            tight(z.X + z.W - 1 - m.X1, z.X + z.W == a.Width) || tight(z.Y + z.H - 1 - m.Y1, z.Y + z.H == a.Height)) {
            problems.push_back(name + " does not cover its changes with a margin of " + std::to_string(kMinZoneMargin) +
                               " pixels" + Where(z));
        }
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

namespace {

// Detection cells are about this many picture pixels wide, whatever the photo's own size.
constexpr int kDetectCell = 4;

// Per photo pixel: how far the two pictures move apart after a 3 x 3 blur of both, in the
// channel that moves most. The blur is taken of the difference (it is linear), row by row.
std::vector<uint8_t> BlurredMoves(const Raster& a, const Raster& b) {
    const int w = a.Width, h = a.Height;
    std::vector<uint8_t> moves(static_cast<size_t>(w) * static_cast<size_t>(h));
    auto rowSums = [&](int y, std::vector<int>& out) {
        for (int x = 0; x < w; ++x) {
            int s[3] = {0, 0, 0};
            for (int dx = -1; dx <= 1; ++dx) {
                const int xx = std::clamp(x + dx, 0, w - 1);
                const uint32_t p = a.At(xx, y), q = b.At(xx, y);
                s[0] += static_cast<int>(Red(p)) - static_cast<int>(Red(q));
                s[1] += static_cast<int>(Green(p)) - static_cast<int>(Green(q));
                s[2] += static_cast<int>(Blue(p)) - static_cast<int>(Blue(q));
            }
            out[static_cast<size_t>(x) * 3] = s[0];
            out[static_cast<size_t>(x) * 3 + 1] = s[1];
            out[static_cast<size_t>(x) * 3 + 2] = s[2];
        }
    };
    const size_t w3 = static_cast<size_t>(w) * 3;
    std::vector<int> prev(w3), cur(w3), next(w3);
    rowSums(0, cur);
    prev = cur;
    rowSums(std::min(1, h - 1), next);
    for (int y = 0; y < h; ++y) {
        uint8_t* out = &moves[static_cast<size_t>(y) * static_cast<size_t>(w)];
        for (size_t x = 0; x < static_cast<size_t>(w); ++x) {
            int m = 0;
            for (size_t c = 0; c < 3; ++c)
                m = std::max(m, std::abs(prev[x * 3 + c] + cur[x * 3 + c] + next[x * 3 + c]));
            out[x] = static_cast<uint8_t>(std::min(255, (m + 4) / 9));
        }
        std::swap(prev, cur);
        std::swap(cur, next);
        rowSums(std::min(y + 2, h - 1), next);
    }
    return moves;
}

// Grows (or, with `grow` false, shrinks) the marked cells by a square of `radius` cells; outside
// the grid counts as marked when shrinking, so that changes at the picture's edge keep their size.
std::vector<char> Morph(const std::vector<char>& in, int cols, int rows, int radius, bool grow) {
    if (radius <= 0) return in;
    const char outside = grow ? 0 : 1;
    std::vector<char> mid(in.size()), out(in.size());
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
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
    m.Px = BlurredMoves(original, edited);
    std::array<int64_t, 256> histogram{};
    for (uint8_t v : m.Px) ++histogram[v];
    const int64_t total = static_cast<int64_t>(m.Px.size());
    int median = 0;
    for (int64_t seen = 0; median < 255 && (seen += histogram[static_cast<size_t>(median)]) * 2 < total;) ++median;
    m.Median = median;
    m.Threshold = std::max(options.MinChange, static_cast<int>(std::ceil(options.NoiseFactor * std::max(median, 1))));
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

// Spots the crop cuts off or too small to be a difference are dropped, each said why.
void DropSpots(const FitPlan& fit, int pw, int ph, const DetectOptions& options, PhotoOrigin origin,
               std::vector<Spot>& spots, std::vector<std::string>& dropped) {
    const double pixelArea = fit.Scale * fit.Scale;
    for (Spot& s : spots) {
        const int changed = static_cast<int>(std::lround(static_cast<double>(s.Changed) * pixelArea));
        if (fit.ToPictureX(s.X1 + 1) <= 0 || fit.ToPictureY(s.Y1 + 1) <= 0 || fit.ToPictureX(s.X0) >= pw ||
            fit.ToPictureY(s.Y0) >= ph) {
            s.Kept = false;
            dropped.push_back("at " + At(s.X0 + origin.X, s.Y0 + origin.Y) + " on the photo, " +
                              std::to_string(changed) + " changed pixels: cut off by the crop to the view's shape");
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
            dropped.push_back(OnPicture(b.X0, b.Y0, b.X1, b.Y1) + ", " + std::to_string(changed) + " changed pixel" +
                              (changed == 1 ? "" : "s") + ": too small (a difference changes at least " +
                              std::to_string(options.MinPixels) + ")");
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

Groups FindGroups(const Raster& original, const Raster& edited, const Moves& moves, const Cells& cells,
                  const FitPlan& fit, int pw, int ph, const DetectOptions& options, PhotoOrigin origin,
                  std::vector<std::string>& dropped) {
    Groups groups;
    const int count = Components(cells.Closed, cells.Cols, cells.Rows, groups.Label);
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
        if (d.Spots > 0) d.Area = ZoneAround(d.X0, d.Y0, d.X1, d.Y1, pw, ph);
    }
    return differences;
}

// Joins the first two differences whose zones overlap; false when none do.
bool JoinFirstOverlap(const std::vector<Difference>& differences, std::vector<int>& parent) {
    for (size_t i = 0; i < differences.size(); ++i) {
        if (differences[i].Spots == 0) continue;
        for (size_t j = i + 1; j < differences.size(); ++j) {
            if (differences[j].Spots == 0 || !differences[i].Area.Overlaps(differences[j].Area)) continue;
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
    while (JoinFirstOverlap(differences, parent)) differences = Gather(spots, parent, pw, ph);
    for (size_t i = 0; i < spots.size(); ++i) {
        if (spots[i].Kept && spots[i].PX1 >= 0) spots[i].Group = Find(parent, static_cast<int>(i));
    }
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

// Why a difference is left out (too large a share of the picture, too faint for a colour-blind
// player), or nothing when it is kept.
std::string Refusal(const Zone& z, int changed, int seen, double pictureArea) {
    const std::string where = OnPicture(z.X, z.Y, z.X + z.W - 1, z.Y + z.H - 1);
    const double share = z.W * z.H / pictureArea;
    if (share > kMaxZoneShare) {
        return where + ", " + std::to_string(changed) + " changed pixels: too large, " +
               std::to_string(static_cast<int>(std::lround(share * 100))) +
               " % of the picture (a difference takes at most " +
               std::to_string(static_cast<int>(kMaxZoneShare * 100)) + " %)";
    }
    if (seen < kMinVisiblePixels) {
        return where + ", " + std::to_string(changed) + " changed pixels: too faint for a " + "colour-blind player (" +
               std::to_string(seen) + " pixels change lightness by " +
               std::to_string(static_cast<int>(kMinLightnessStep)) + " or blue-yellow by " +
               std::to_string(static_cast<int>(kMinBlueYellowStep)) + ", needs " + std::to_string(kMinVisiblePixels) +
               ")";
    }
    return {};
}

// Each difference kept or dropped; the kept ones' details, and what was taken together. Returns
// which are kept.
std::vector<char> JudgeDifferences(const std::vector<Difference>& differences, const std::vector<int>& seen,
                                   const FitPlan& fit, int pw, int ph, const DetectOptions& options, PhotoOrigin origin,
                                   FoundDifferences& out) {
    std::vector<char> keep(differences.size(), 0);
    const double pixelArea = fit.Scale * fit.Scale;
    const double pictureArea = static_cast<double>(pw) * ph;
    for (size_t i = 0; i < differences.size(); ++i) {
        const Difference& d = differences[i];
        if (d.Spots == 0) continue;
        const Zone& z = d.Area;
        const int changed = static_cast<int>(std::lround(static_cast<double>(d.Changed) * pixelArea));
        if (std::string refused = Refusal(z, changed, seen[i], pictureArea); !refused.empty()) {
            out.Dropped.push_back(std::move(refused));
            continue;
        }
        const std::string where = OnPicture(z.X, z.Y, z.X + z.W - 1, z.Y + z.H - 1);
        if (d.Spots > 1) {
            out.Merged.push_back(where + ": " + std::to_string(d.Spots) +
                                 " changes whose zones would overlap are one difference");
        } else if (d.Parts > 1) {
            out.Merged.push_back(where + ": " + std::to_string(d.Parts) + " changes less than " +
                                 std::to_string(options.Gap) + " pixels apart are one difference");
        }
        keep[i] = 1;
        out.Details.push_back({z, changed, seen[i], d.PhotoX + origin.X, d.PhotoY + origin.Y});
    }
    return keep;
}

// The layer: picture B's pixels of the kept differences.
void PaintLayer(const Groups& groups, const std::vector<char>& keep, const Raster& fittedB, Raster& layer) {
    for (size_t i = 0; i < groups.Picture.size(); ++i) {
        const int l = groups.Picture[i];
        if (l < 0) continue;
        const int g = groups.Spots[static_cast<size_t>(l)].Group;
        if (g >= 0 && keep[static_cast<size_t>(g)]) layer.Px[i] = fittedB.Px[i] | 0xFF000000u;
    }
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
    Groups groups = FindGroups(original, edited, moves, cells, fit, pw, ph, options, origin, out.Dropped);
    const std::vector<Difference> differences = MergeOverlapping(groups.Spots, pw, ph);
    const std::vector<int> seen = SeenPerDifference(groups, differences.size(), fittedA, fittedB);
    const std::vector<char> keep = JudgeDifferences(differences, seen, fit, pw, ph, options, origin, out);
    PaintLayer(groups, keep, fittedB, out.Layer);
    std::sort(out.Details.begin(), out.Details.end(), [](const FoundDifference& p, const FoundDifference& q) {
        return p.Area.Y != q.Area.Y ? p.Area.Y < q.Area.Y : p.Area.X < q.Area.X;
    });
    for (const FoundDifference& d : out.Details) out.Zones.push_back(d.Area);
    return out;
}

FoundDifferences FindDifferences(const Raster& original, const Raster& edited, const DetectOptions& options) {
    FitPlan same;
    same.SourceWidth = original.Width;
    same.SourceHeight = original.Height;
    return FindPhotoDifferences(original, edited, original, edited, same, options);
}

void KeepOnly(FoundDifferences& found, const std::vector<int>& numbers) {
    std::vector<FoundDifference> kept;
    for (int n : numbers) {
        if (n >= 1 && n <= static_cast<int>(found.Details.size()))
            kept.push_back(found.Details[static_cast<size_t>(n - 1)]);
    }
    std::sort(kept.begin(), kept.end(), [](const FoundDifference& p, const FoundDifference& q) {
        return p.Area.Y != q.Area.Y ? p.Area.Y < q.Area.Y : p.Area.X < q.Area.X;
    });
    for (int y = 0; y < found.Layer.Height; ++y) {
        for (int x = 0; x < found.Layer.Width; ++x) {
            if (std::none_of(kept.begin(), kept.end(), [&](const FoundDifference& d) { return d.Area.Contains(x, y); }))
                found.Layer.At(x, y) = 0;
        }
    }
    found.Details = std::move(kept);
    found.Zones.clear();
    for (const FoundDifference& d : found.Details) found.Zones.push_back(d.Area);
}

}  // namespace tandrel::levels
