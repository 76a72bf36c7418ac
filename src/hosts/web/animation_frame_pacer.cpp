#include "hosts/web/animation_frame_pacer.h"

#include <algorithm>

namespace tandrel {

bool AnimationFramePacer::Due(double now, int framesPerSecond) const {
    if (framesPerSecond <= 0 || due_ < 0) return true;
    // A little early counts as on time: animation frames come at the display's rate.
    return now >= due_ - 0.25 / framesPerSecond;
}

double AnimationFramePacer::Advance(double now, int framesPerSecond) {
    const double period = framesPerSecond > 0 ? 1.0 / framesPerSecond : 0.0;
    const double step = last_ >= 0 ? std::clamp(now - last_, 0.0, 1.0 / 3.0) : (period > 0 ? period : 1.0 / 60);
    last_ = now;
    due_ = (due_ < 0 || now - due_ >= period) ? now + period : due_ + period;
    return step;
}

}  // namespace tandrel
