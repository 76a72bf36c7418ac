// The button: its registration table, and what a click does.
#include "engine/widgets/button.h"

#include "engine/engine.h"

namespace tandrel {

// Exposes the button's settings and runs its press actions.
const TypeInfo& Button::StaticType() {
    static const TypeInfo info = TypeBuilder<Button>("Button")
                                     .Field("Interactable", &Button::Interactable)
                                     .Field("Default", &Button::Default)
                                     .Field("OnClick", &Button::OnClick)
                                     .Method("Click", &Button::Click)
                                     .Build();
    return info;
}

// Does not test Interactable; that is up to the caller. The count rises first, so actions already
// see this click in Clicks().
void Button::Click() {
    ++clicks_;
    GetEngine().RunActions(OnClick);
}

}  // namespace tandrel
