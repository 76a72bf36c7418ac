/*
 * Ends the block by deactivating the component's whole object; nothing here turns it back on.
 */
#include "play/click_blocker.h"

#include "engine/object.h"

namespace tandrel {

const TypeInfo& ClickBlocker::StaticType() {
    static const TypeInfo info =
        TypeBuilder<ClickBlocker>("ClickBlocker").Method("ClickBlockerOff", &ClickBlocker::ClickBlockerOff).Build();
    return info;
}

void ClickBlocker::ClickBlockerOff() { GetObject().SetActive(false); }

}  // namespace tandrel
