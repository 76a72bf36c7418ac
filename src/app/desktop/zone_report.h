// For automated tests of the desktop game: a JSON line on standard output whenever what is on
// screen changes, saying where the usable buttons, the level's unfound difference zones and a
// few panels are, in window coordinates (origin top-left, y down, as xdotool clicks):
//   {"t":12.3,"scene":"Menu","buttons":{"ButtonPlay":[270,700],...},
//    "zones":{"Zone1a":[120,300],...},"rects":{"ImagePictureA":[l,t,r,b],...}}
#pragma once

#include <iosfwd>
#include <string>

namespace tandrel {

class Engine;

class ZoneReport {
public:
    ZoneReport(std::ostream& out, float pixelsPerPoint) : out_(out), pixelsPerPoint_(pixelsPerPoint) {}
    void SetPixelsPerPoint(float pixelsPerPoint) { pixelsPerPoint_ = pixelsPerPoint; }
    // Prints a line if anything but the time has changed since the last one.
    void Tick(const Engine& engine, int screenHeight);

private:
    std::ostream& out_;
    float pixelsPerPoint_;
    std::string last_;
};

}  // namespace tandrel
