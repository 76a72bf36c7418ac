// The names inside a level template ("Pictures/Picture_NNNN"): the objects the content tool
// writes and reads back, and the game finds its way through a level by. Both spell them from
// here, so a renamed object cannot leave one of them behind.
//
// A template's root holds Script (with the Pictures component), Sprite1, the two scroll views
// ScrollViewA and ScrollViewB (each Viewport/ImagePicture{A,B} with the zones Zone1a..Zone5a
// or Zone1b..Zone5b), the colour swatches BKG_color and ICO_color, ImageLine, PanelMissClick
// and PinchZoom; the first level adds Tutorial.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

namespace tandrel::level_template {

// Zone slots per picture; a level uses the first 1 to kZoneSlots of them.
inline constexpr int kZoneSlots = 5;

// The children of the root.
inline constexpr std::string_view kScript = "Script";
inline constexpr std::string_view kFrame = "Sprite1";
inline constexpr std::string_view kScrollViewA = "ScrollViewA";
inline constexpr std::string_view kScrollViewB = "ScrollViewB";
inline constexpr std::string_view kBackgroundSwatch = "BKG_color";
inline constexpr std::string_view kIconSwatch = "ICO_color";
inline constexpr std::string_view kImageLine = "ImageLine";
inline constexpr std::string_view kPanelMissClick = "PanelMissClick";
inline constexpr std::string_view kPinchZoom = "PinchZoom";
inline constexpr std::string_view kTutorial = "Tutorial";

// Below them.
inline constexpr std::string_view kViewport = "Viewport";          // in each scroll view
inline constexpr std::string_view kPictureA = "ImagePictureA";     // in ScrollViewA's viewport
inline constexpr std::string_view kPictureB = "ImagePictureB";     // in ScrollViewB's viewport
inline constexpr std::string_view kImageDiffs = "ImageDiffs";      // picture B's first child
inline constexpr std::string_view kPanelMC = "PanelMC";            // in PanelMissClick
inline constexpr std::string_view kTextTimerMC = "TextTimerMC";    // in PanelMissClick
inline constexpr std::string_view kTextReasonMC = "TextReasonMC";  // in PanelMissClick
inline constexpr std::string_view kZonePrefix = "Zone";            // of Zone1a .. Zone5b

// Paths from the root, and the references to the scroll views' ScrollRect components.
inline constexpr std::string_view kPhotoA = "ScrollViewA/Viewport/ImagePictureA";
inline constexpr std::string_view kPhotoB = "ScrollViewB/Viewport/ImagePictureB";
inline constexpr std::string_view kViewportA = "ScrollViewA/Viewport";
inline constexpr std::string_view kViewportB = "ScrollViewB/Viewport";
inline constexpr std::string_view kPanelMCPath = "PanelMissClick/PanelMC";
inline constexpr std::string_view kTextTimerMCPath = "PanelMissClick/TextTimerMC";
inline constexpr std::string_view kTextReasonMCPath = "PanelMissClick/TextReasonMC";
inline constexpr std::string_view kScrollRectA = "ScrollViewA#ScrollRect";
inline constexpr std::string_view kScrollRectB = "ScrollViewB#ScrollRect";

// The same for one picture: side 'a' or 'b', the letter its zones end in.
constexpr std::string_view ScrollView(char side) { return side == 'a' ? kScrollViewA : kScrollViewB; }
constexpr std::string_view Viewport(char side) { return side == 'a' ? kViewportA : kViewportB; }
constexpr std::string_view Picture(char side) { return side == 'a' ? kPictureA : kPictureB; }
constexpr std::string_view Photo(char side) { return side == 'a' ? kPhotoA : kPhotoB; }
constexpr std::string_view ScrollRectOf(char side) { return side == 'a' ? kScrollRectA : kScrollRectB; }

// "Zone3a": zone k (1 to kZoneSlots) of picture a or b.
inline std::string ZoneName(int k, char side) { return std::string(kZonePrefix) + std::to_string(k) + side; }

// The k of a name ZoneName(k, side) writes, or 0 for any other name.
constexpr int ZoneNumber(std::string_view name, char side) {
    static_assert(kZoneSlots <= 9, "zone numbers are one digit");
    if (name.size() != kZonePrefix.size() + 2 || !name.starts_with(kZonePrefix) || name.back() != side) return 0;
    const char digit = name[kZonePrefix.size()];
    return digit >= '1' && digit < '1' + kZoneSlots ? digit - '0' : 0;
}

namespace detail {
// Whether `path` is `parts` joined by `separator`.
constexpr bool Joins(std::string_view path, std::initializer_list<std::string_view> parts, char separator) {
    size_t at = 0;
    bool first = true;
    for (const std::string_view part : parts) {
        if (!first) {
            if (at >= path.size() || path[at] != separator) return false;
            ++at;
        }
        if (!path.substr(at).starts_with(part)) return false;
        at += part.size();
        first = false;
    }
    return at == path.size();
}
}  // namespace detail

static_assert(detail::Joins(kPhotoA, {kScrollViewA, kViewport, kPictureA}, '/'));
static_assert(detail::Joins(kPhotoB, {kScrollViewB, kViewport, kPictureB}, '/'));
static_assert(detail::Joins(kViewportA, {kScrollViewA, kViewport}, '/'));
static_assert(detail::Joins(kViewportB, {kScrollViewB, kViewport}, '/'));
static_assert(detail::Joins(kPanelMCPath, {kPanelMissClick, kPanelMC}, '/'));
static_assert(detail::Joins(kTextTimerMCPath, {kPanelMissClick, kTextTimerMC}, '/'));
static_assert(detail::Joins(kTextReasonMCPath, {kPanelMissClick, kTextReasonMC}, '/'));
static_assert(detail::Joins(kScrollRectA, {kScrollViewA, "ScrollRect"}, '#'));
static_assert(detail::Joins(kScrollRectB, {kScrollViewB, "ScrollRect"}, '#'));

}  // namespace tandrel::level_template
