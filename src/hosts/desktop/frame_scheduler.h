// The desktop's frame schedule: when the next game frame may begin on the monotonic clock, and
// how far each frame moves the game clock.
#pragma once

#include <optional>

namespace tandrel {

// Keeps frames at most 1 / target frame rate apart on a monotonic clock in seconds. A late
// frame starts at once and the schedule restarts from it, so one slow frame (a level load)
// is not followed by a burst of fast ones.
class FrameScheduler {
public:
    // How long to wait, from `now`, before the next frame may begin.
    [[nodiscard]] double WaitFor(double now, int targetFrameRate) const;
    // The frame begins at `now`: returns the seconds it advances the game clock by, the real
    // time since the previous frame, at most kMaxStep (a stall must not skip game time). Of
    // that time, `rested` seconds the host slept on purpose (a still screen with nothing due)
    // count in full: the game clock goes on through a rest as it does through frames.
    double Begin(double now, int targetFrameRate, double rested = 0);

    static constexpr double kMaxStep = 1.0 / 3.0;

private:
    std::optional<double> due_;   // when the next frame is due
    std::optional<double> last_;  // when the previous frame began
};

}  // namespace tandrel
