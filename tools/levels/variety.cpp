/*
 * Reduces a picture to a coarse grid of lightness values, counts the cells where two such grids
 * differ, and separately tallies levels per family.
 */
#include "variety.h"

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <map>

namespace tandrel::levels {

PictureHash HashOf(const Raster& picture) {
    PictureHash hash{};
    // An empty picture keeps the all-zero hash, so two empty pictures are at distance 0.
    if (picture.Empty()) return hash;
    const Raster small = Downscale(picture, kHashColumns, kHashRows);
    for (int y = 0; y < kHashRows; ++y) {
        for (int x = 0; x < kHashColumns; ++x)
            hash[static_cast<size_t>(y) * kHashColumns + static_cast<size_t>(x)] =
                static_cast<uint8_t>(std::lround(Lightness(small.At(x, y))));
    }
    return hash;
}

int HashDistance(const PictureHash& a, const PictureHash& b) {
    int cells = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        // The step itself counts: 50 against 60 is a differing cell, 50 against 59 is not.
        if (std::abs(static_cast<int>(a[i]) - static_cast<int>(b[i])) >= kHashLightnessStep) ++cells;
    }
    return cells;
}

FamilyReport ReportFamilies(std::span<const Theme> levelFamilies, int limit) {
    std::map<Theme, int> perFamily;
    for (const Theme family : levelFamilies) ++perFamily[family];
    int most = 0;
    // Stays the named family when the list is empty, with a count of 0.
    Theme busiest = Theme::Meadow;
    for (const auto& [family, levels] : perFamily) {
        // The map runs in Theme order and the comparison is strict, so with counts 4, 7, 7 the
        // second family is kept.
        if (levels > most) {
            most = levels;
            busiest = family;
        }
    }
    FamilyReport report;
    report.Line = "families " + std::to_string(perFamily.size()) + ", at most " + std::to_string(most) +
                  " levels of one (" + ThemeName(busiest) + ")";
    if (most > limit) {
        report.TooMany = std::string("the family ") + ThemeName(busiest) + " has " + std::to_string(most) +
                         " levels, more than " + std::to_string(limit);
    }
    return report;
}

}  // namespace tandrel::levels
