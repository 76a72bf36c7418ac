// The differences of a level: the layer that turns picture A into picture B, the zones a
// player taps, and the proof that both are right before a level is written.
#pragma once

#include <string>
#include <vector>

#include "play/level_template_names.h"
#include "raster.h"

namespace tandrel::levels {

// A difference zone in picture pixels, from the picture's top-left corner.
struct Zone {
    int X = 0;
    int Y = 0;
    int W = 0;
    int H = 0;
    [[nodiscard]] bool Overlaps(const Zone& o) const {
        return X < o.X + o.W && o.X < X + W && Y < o.Y + o.H && o.Y < Y + H;
    }
    [[nodiscard]] bool Contains(int px, int py) const { return px >= X && px < X + W && py >= Y && py < Y + H; }
    friend bool operator==(const Zone&, const Zone&) = default;
};

// As many as the level template has zone slots.
inline constexpr int kMaxDifferences = level_template::kZoneSlots;
// A zone smaller than this is hard to hit with a finger on a phone held upright.
inline constexpr int kMinZoneSide = 64;
// Zones are drawn this far around a difference's changed pixels...
inline constexpr int kZonePadding = 12;
// ...and must keep at least this much, except where the picture itself ends.
inline constexpr int kMinZoneMargin = 6;
// Changed pixels closer than this are one spot to a player (about a fingertip on the picture).
inline constexpr int kGroupingDistance = 64;
// Lightness, not hue, is the cue every player has: to a red-green colour-blind eye a pure hue
// change can vanish, while a step of 15 in CIE L* (of 100) is about one step of a seven-step
// grey scale, plainly visible on a phone in daylight. A difference must change at least
// kMinVisiblePixels pixels by that much: about a 20 x 20 patch, over a millimetre on a phone
// at the picture's own scale and twice that zoomed in.
inline constexpr double kMinLightnessStep = 15.0;
inline constexpr int kMinVisiblePixels = 400;

// What a difference changes, as measured on the pictures.
struct ZoneMeasure {
    int Changed = 0;                       // pixels of the layer inside the zone
    int Visible = 0;                       // of those, the ones whose lightness moves by kMinLightnessStep or more
    int Groups = 0;                        // separate spots, joined within kGroupingDistance
    int X0 = 0, Y0 = 0, X1 = -1, Y1 = -1;  // bounds of the changed pixels, inclusive
};
ZoneMeasure MeasureZone(const Raster& a, const Raster& layer, const Zone& zone);

// Opaque where B differs from A (carrying B's pixel), fully transparent elsewhere: drawn over
// A it gives B exactly, whatever compression later does to A's own pixels.
Raster MakeLayer(const Raster& a, const Raster& b);

// The zone the tool draws around changed pixels (bounds inclusive): padded, at least the
// minimum size, even-sized so its centre falls on whole pixels, and inside the picture.
Zone ZoneAround(int x0, int y0, int x1, int y1, int width, int height);

// Every fault of a level's pictures and zones, one line each; empty when the level is proven:
// A with the layer over it equals B exactly (when B is given), the layer is opaque or clear
// and clear outside the zones, zones are numbered 1..n (n from 1 to 5), large enough, inside
// the picture, apart from each other, and each holds one difference that covers its changed
// pixels with a margin and changes lightness enough for a colour-blind player.
std::vector<std::string> ProveLevel(const Raster& a, const Raster& layer, const std::vector<Zone>& zones,
                                    const Raster* paintedB);

// Differences between a photo and an edited copy: changes beyond JPEG's noise, nearby ones
// grouped into one. Sizes must match (the caller checks).
struct FoundDifferences {
    Raster Layer;
    std::vector<Zone> Zones;  // in reading order, top to bottom then left to right
};
FoundDifferences FindDifferences(const Raster& original, const Raster& edited);

}  // namespace tandrel::levels
