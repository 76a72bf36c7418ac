/*
 * Zeroes two shared counters in Core at start, then has AchivesTimer called repeatedly under the
 * name StaticType registers, adding one to Core::AchivesTimer each time.
 */
#include "play/achives_counter.h"

#include "state/core.h"

namespace tandrel {

const TypeInfo& AchivesCounter::StaticType() {
    static const TypeInfo info =
        TypeBuilder<AchivesCounter>("AchivesCounter").Method("AchivesTimer", &AchivesCounter::AchivesTimer).Build();
    return info;
}

void AchivesCounter::OnStart() {
    Core::AchivesTimer = 0;
    Core::AchivesTimerSumm = 0;
    InvokeRepeating("AchivesTimer", 1.0, 1.0);
}

void AchivesCounter::AchivesTimer() { Core::AchivesTimer += 1; }

}  // namespace tandrel
