// The miss marker: plays its sound, fades out over one second and destroys itself.
#pragma once

#include "engine/component.h"
#include "engine/routine.h"

namespace tandrel {

class MissClickPointer : public Component {
    TANDREL_COMPONENT(MissClickPointer)
public:
    Routine Sleep();

    void OnStart() override;
};

}  // namespace tandrel
