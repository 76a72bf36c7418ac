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

}  // namespace tandrel
