/*
 * Runs a timed panel from one routine. OnEnable saves the background's colour, makes it
 * transparent, sets both labels and starts PMCTimer, which raises the alpha in steps, counts down,
 * asks for the ad and deactivates the object. Each step looks its image or label up afresh, so an
 * absent one skips only its own part.
 */
#include "play/panel_mc_starter.h"

#include <string>

#include "engine/object.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "services/ads_controller.h"

namespace tandrel {

const TypeInfo& PanelMCStarter::StaticType() {
    static const TypeInfo info = TypeBuilder<PanelMCStarter>("PanelMCStarter")
                                     .Field("PanelMC", &PanelMCStarter::PanelMC)
                                     .Field("TextTimerMC", &PanelMCStarter::TextTimerMC)
                                     .Field("TextReasonMC", &PanelMCStarter::TextReasonMC)
                                     .Field("BKGColor", &PanelMCStarter::BKGColor)
                                     .RoutineNamed("PMCTimer", &PanelMCStarter::PMCTimer)
                                     .Build();
    return info;
}

namespace {

void SetLabel(const Ref<Object>& object, std::string text) {
    if (auto* label = ComponentOf<Text>(object)) label->SetText(std::move(text));
}

}  // namespace

void PanelMCStarter::OnEnable() {
    if (Image* background = ComponentOf<Image>(PanelMC)) {
        BKGColor = background->Color;
        background->Color = BKGColor.WithAlpha(0);
    }
    SetLabel(TextTimerMC, "");
    SetLabel(TextReasonMC, kReason);
    StartRoutine("PMCTimer");
}

Routine PanelMCStarter::PMCTimer() {
    for (const float alpha : {0.0f, 0.2f, 0.4f}) {
        co_await Seconds(0.05);
        // The alpha comes from the list, not from the saved colour, so the fade ends at 0.4.
        if (Image* background = ComponentOf<Image>(PanelMC)) background->Color = BKGColor.WithAlpha(alpha);
    }
    co_await Seconds(0.1);
    // Counted in tenths: 3.9 down by 0.3 while it stays at or above zero, shown truncated.
    for (int tenths = 39;;) {
        // Integer division picks the digit: 39 to 30 show 3, 27 to 21 show 2, 18 to 12 show 1, 9
        // to 0 show 0.
        SetLabel(TextTimerMC, std::to_string(tenths / 10));
        tenths -= 3;
        if (tenths < 0) break;
        co_await Seconds(0.1);
    }
    // Without a controller no ad is asked for, yet the panel still hides.
    if (AdsController* ads = AdsController::instance) ads->ShowInterstitial();
    GetObject().SetActive(false);
}

}  // namespace tandrel
