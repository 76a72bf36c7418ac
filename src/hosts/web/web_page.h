// The page the game runs in: its set-up (the canvas, the maps of pictures, clips and voices,
// the audio that starts with the first touch) and what every part of the web host asks of it.
#pragma once

#include <string_view>

#include "platform/host.h"

namespace tandrel {

// Sets the page's side up; once, before anything else is asked of the page.
void WebPageInit();
// The canvas's drawable size now: its CSS size times the device pixel ratio. Resizes the
// canvas's backing store to match, so a rotated or resized page is drawn sharp.
ScreenSize WebCanvasSize();
// How many canvas pixels make one CSS pixel.
float WebPixelRatio();
double WebNowSeconds();
void WebLog(LogLevel level, std::string_view text);
// Shows a line to the player at the top of the page, over the game, until it is tapped away;
// a new line replaces the one shown.
void WebPageNotice(std::string_view text);
// Calls the page's exported tandrel_page_hidden() when the page is hidden or left, and
// tandrel_storage_changed() when another tab changes localStorage "tandrel.settings".
void WebPageWatch();

}  // namespace tandrel
