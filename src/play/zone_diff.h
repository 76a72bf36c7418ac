// One difference zone of a level template, over picture A or B, paired with its twin on the
// other picture. An invisible button until either twin is tapped; then both show their mark,
// the tapped one explodes, and the find is counted on the play screen.
#pragma once

#include <memory>

#include "engine/component.h"
#include "engine/handle.h"

namespace tandrel {

class Object;
class Template;

class ZoneDiff : public Component {
    TANDREL_COMPONENT(ZoneDiff)
public:
    Ref<Object> AnotherZone;  // the twin zone on the other picture
    std::shared_ptr<const Template> ExplosiveAnimatorPref;

    void ClickZoneButton();

    void OnStart() override;
};

}  // namespace tandrel
