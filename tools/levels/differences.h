// The differences of a level: the layer that turns picture A into picture B, the zones a
// player taps, and the proof that both are right before a level is written.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "fitting.h"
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
// Every zone keeps this far from the picture's edges, so that none is cut by them and a finger
// can tap all of it.
inline constexpr int kZoneEdgeMargin = 12;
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
// Red-green colour blindness keeps the blue-yellow axis as well as lightness: a step of 20 in
// CIELAB b* (yellow on pale cyan, say) is as plain to those players as the lightness step.
inline constexpr double kMinBlueYellowStep = 20.0;

// Whether a player who cannot tell red from green still sees a pixel change.
bool SeenByColourBlind(uint32_t before, uint32_t after);

// What a difference changes, as measured on the pictures.
struct ZoneMeasure {
    int Changed = 0;                       // pixels of the layer inside the zone
    int Visible = 0;                       // of those, the ones whose lightness moves by kMinLightnessStep or more
    int Seen = 0;                          // the ones a colour-blind player sees change (lightness or blue-yellow)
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

// The zones of a picture this large that come closer than kZoneEdgeMargin to its edge, one line
// each ("zone 2 lies closer than 12 pixels to the picture's edge").
std::vector<std::string> ZonesNearEdge(int width, int height, const std::vector<Zone>& zones);

// Every fault `check` finds in a level's picture A, its layer and its zones: ProveLevel's and
// ZonesNearEdge's, in that order.
std::vector<std::string> CheckLevelPictures(const Raster& a, const Raster& layer, const std::vector<Zone>& zones);

// The zone the photo builder draws around changed pixels (bounds inclusive): as ZoneAround, but
// moved inward so that it keeps kZoneEdgeMargin from the picture's edges.
Zone ZoneWellInside(int x0, int y0, int x1, int y1, int width, int height);

// How changes between a photo and its edited copy are told from the noise of JPEG and of
// resampling. The defaults were measured on photo pairs the benchmark makes (bench/photo_bench).
struct DetectOptions {
    // A pixel counts as changed when, after a 3 x 3 blur of both pictures, one of its channels
    // moves by at least this much (of 255)...
    int MinChange = 24;
    // ...or by this many times the pair's noise (the median move of all pixels), if more.
    double NoiseFactor = 6;
    // A detection cell (about 4 x 4 picture pixels) holds a change when this share of its
    // pixels changed.
    double CellShare = 0.25;
    // Gaps up to this wide (picture pixels) inside one edit are closed before changes are
    // grouped: a mirrored object keeps its middle (or what stands in front of it) and changes
    // on both sides. With the cells' rounding two changes join when at most 56 pixels apart, so
    // edits further apart than a zone's minimum side (64) stay apart.
    int Gap = 48;
    // A difference changes at least this many pixels of the picture.
    int MinPixels = kMinVisiblePixels;
    // A pixel of the copy that matches the original this many pixels away has not changed: the
    // two are lined up to a fraction of a pixel, and resampling or JPEG moves a hard edge by a
    // pixel of the copy (more than one of the original's when the copy is smaller).
    int Tolerance = 1;
    // Changes too faint for a colour-blind player that are kept all the same, numbered as the
    // report lists them ("faint 2: ..."): a designer's choice, noted in the report.
    std::vector<int> KeepFaint;
};

// A difference zone holds at most this share of the picture...
inline constexpr double kMaxZoneShare = 0.25;
// ...and spans at most this share of the picture's width and of its height: a strip the
// picture's height would let a tap anywhere in its column win.
inline constexpr double kMaxZoneSideShare = 0.5;
// Why a zone is too large for a difference of a picture this large, or "" when it is not.
std::string ZoneTooLarge(const Zone& zone, int width, int height);

// One difference found, on the picture the level shows.
struct FoundDifference {
    Zone Area;
    int Changed = 0;  // picture pixels that changed
    int Seen = 0;     // of the layer's pixels, the ones a colour-blind player sees change
    int PhotoX = 0;   // where its changes start on the original photo
    int PhotoY = 0;
};

// Differences between a photo and an edited copy of the same size, both given as they are
// (cut to their common area, whose top-left corner lies at `origin` on the original photo: the
// report's photo positions are the original's), with the picture each becomes (see
// FitPicture) and how one maps onto the other.
struct PhotoOrigin {
    int X = 0;
    int Y = 0;
};
struct FoundDifferences {
    Raster Layer;                          // over the fitted picture A
    std::vector<Zone> Zones;               // in reading order, top to bottom then left to right
    std::vector<FoundDifference> Details;  // the same order
    std::vector<std::string> Dropped;      // what was left out, and why, by position: largest first
    std::vector<Zone> Faint;               // where the colour-blind rule dropped a change, faint 1, 2, ...
    std::vector<std::string> KeptFaint;    // faint changes kept as the designer asked
    std::vector<std::string> Merged;       // changes taken together as one difference, by position
    std::vector<std::string> Split;        // changes too large for one difference, taken as their parts
    double Noise = 0;                      // the median move of a pixel between the two
    int Threshold = 0;                     // the move that counted as a change
    double DifferingShare = 0;             // the share of the picture's blocks (32 x 32) holding a change
};
FoundDifferences FindPhotoDifferences(const Raster& original, const Raster& edited, const Raster& fittedA,
                                      const Raster& fittedB, const FitPlan& fit, const DetectOptions& options,
                                      PhotoOrigin origin = {});

// One change between a photo and its copy, on the photo (bounds inclusive), large enough to be a
// difference at the fit's scale: what choosing the view's window weighs.
struct PhotoChange {
    int X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
    int64_t Changed = 0;  // photo pixels
};
std::vector<PhotoChange> FindPhotoChanges(const Raster& original, const Raster& edited, double scale,
                                          const DetectOptions& options);

// The same for two pictures that are already the level's size (the photo is the picture).
FoundDifferences FindDifferences(const Raster& original, const Raster& edited, const DetectOptions& options = {});

// Only the differences numbered (from 1, in the order found) are kept; their layer with them.
void KeepOnly(FoundDifferences& found, const std::vector<int>& numbers);

}  // namespace tandrel::levels
