// The house ads' art: the cards the desktop draws its full-screen ads on, the banner strip, the
// close button and the "Continue" button. The game writes the words over them (the card leaves
// room for a title at the top and for the pitch, the countdown and the button below its
// picture), so the art holds no text.
#pragma once

#include <cairo.h>

namespace tandrel::levels {

// Card sizes, in pixels: drawn scaled to fit the screen, keeping these proportions.
inline constexpr int kHouseAdCardW = 720;
inline constexpr int kHouseAdCardH = 1080;
inline constexpr int kHouseAdBannerW = 1200;
inline constexpr int kHouseAdBannerH = 150;
inline constexpr int kHouseAdCloseSize = 128;
inline constexpr int kHouseAdButtonW = 480;
inline constexpr int kHouseAdButtonH = 128;

// The interstitial's card: two small pictures side by side, one difference ringed, a magnifier.
void PaintHouseAdCard(cairo_t* cr);
// The rewarded ad's card: a glowing hint bulb over a gift ribbon.
void PaintHouseAdRewardCard(cairo_t* cr);
void PaintHouseAdBanner(cairo_t* cr);
void PaintHouseAdClose(cairo_t* cr);
void PaintHouseAdButton(cairo_t* cr);

}  // namespace tandrel::levels
