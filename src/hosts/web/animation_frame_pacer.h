// Which of the page's animation frames run a game frame (built natively too, for its tests).
#pragma once

namespace tandrel {

// Game frames on the page's animation frames, which come at the display's rate: a frame is due
// once a period of the game's frame rate has passed since the last one was due (a little early
// counts as on time), and advances the game clock by the time since the last one (at most a
// third of a second: a page in the background gets no frames, and comes back where it was).
class AnimationFramePacer {
public:
    [[nodiscard]] bool Due(double now, int framesPerSecond) const;
    // A game frame runs now: the seconds it advances the clock by.
    double Advance(double now, int framesPerSecond);

private:
    double last_ = -1;
    double due_ = -1;
};

}  // namespace tandrel
