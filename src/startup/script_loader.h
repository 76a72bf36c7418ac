// The one component of the scene "Loader", where every run of the app begins: it caps the
// frame rate, keeps the screen awake, starts the analytics service, records the platform, and
// either asks for consent (a first-time player) or goes straight on to the scene "Menu".
#pragma once

#include "engine/component.h"
#include "engine/routine.h"

namespace tandrel {

class ScriptLoader : public Component {
    TANDREL_COMPONENT(ScriptLoader)
public:
    // The consent panel, carrying the accept and privacy-policy buttons.
    Ref<Object> PanelGDPR;

    void OnStart() override;

    Routine Starter();
    // The accept button; also called 0.02 s after the start for a player who accepted before.
    void ButtonAccepted();
    void ButtonPrivacyPolicy();
};

}  // namespace tandrel
