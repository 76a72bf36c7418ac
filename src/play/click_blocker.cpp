#include "play/click_blocker.h"

#include "engine/object.h"

namespace tandrel {

void ClickBlocker::ClickBlockerOff() { GetObject().SetActive(false); }

}  // namespace tandrel
