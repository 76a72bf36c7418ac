#include "hosts/desktop/frame_scheduler.h"

#include <algorithm>

namespace tandrel {

double FrameScheduler::WaitFor(double now, int targetFrameRate) const {
    if (!due_ || targetFrameRate <= 0) return 0;
    return std::max(0.0, *due_ - now);
}

double FrameScheduler::Begin(double now, int targetFrameRate, double rested) {
    const double period = targetFrameRate > 0 ? 1.0 / targetFrameRate : 0.0;
    rested = last_ ? std::clamp(rested, 0.0, now - *last_) : 0.0;
    const double step =
        last_ ? std::clamp(now - *last_ - rested, 0.0, kMaxStep) + rested : (period > 0 ? period : 1.0 / 60);
    last_ = now;
    // Keep to the grid while on time; a frame that starts a whole period late restarts it.
    if (!due_ || now - *due_ >= period) {
        due_ = now + period;
    } else {
        due_ = *due_ + period;
    }
    return step;
}

}  // namespace tandrel
