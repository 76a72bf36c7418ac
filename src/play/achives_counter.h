// Counts whole seconds into `Core::AchivesTimer`, all the time; the finds, the misses and the
// curtain's opening give the count its meaning per level.
#pragma once

#include "engine/component.h"

namespace tandrel {

class AchivesCounter : public Component {
    TANDREL_COMPONENT(AchivesCounter)
public:
    void AchivesTimer();
    void OnStart() override;
};

}  // namespace tandrel
