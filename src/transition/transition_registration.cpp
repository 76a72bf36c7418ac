// The registration table of the curtain: the field names are the keys of the scene file, the
// method and routine names the contracts of the callers that reach it by name.
#include "transition/transition_registration.h"

#include "engine/type_info.h"
#include "engine/widgets/audio_source.h"
#include "engine/widgets/button.h"
#include "transition/curtain.h"

namespace tandrel {

const TypeInfo& Curtain::StaticType() {
    static const TypeInfo info = TypeBuilder<Curtain>("Curtain")
                                     .Field("cL", &Curtain::cL)
                                     .Field("cR", &Curtain::cR)
                                     .Field("CloseXL", &Curtain::CloseXL)
                                     .Field("CloseXR", &Curtain::CloseXR)
                                     .Field("OpenXL", &Curtain::OpenXL)
                                     .Field("OpenXR", &Curtain::OpenXR)
                                     .Field("Discretizator", &Curtain::Discretizator)
                                     .Field("OpenWidth", &Curtain::OpenWidth)
                                     .Field("Phase", &Curtain::Phase)
                                     .Field("Open", &Curtain::Open)
                                     .Field("MenuScript", &Curtain::MenuScript)
                                     .Field("GameplayScript", &Curtain::GameplayScript)
                                     .Field("CanvasMenu", &Curtain::CanvasMenu)
                                     .Field("Music", &Curtain::Music)
                                     .Field("NextSceneName", &Curtain::NextSceneName)
                                     .Field("OmLeft", &Curtain::OmLeft)
                                     .Field("OmComponent", &Curtain::OmComponent)
                                     .Field("OmComponentImg", &Curtain::OmComponentImg)
                                     .Field("OmComponentStartX", &Curtain::OmComponentStartX)
                                     .Field("OmComponentFinishX", &Curtain::OmComponentFinishX)
                                     .Field("ButtonForBan", &Curtain::ButtonForBan)
                                     .Field("PanelLevels", &Curtain::PanelLevels)
                                     .Method("OpenCurtains", &Curtain::OpenCurtains)
                                     .Method("CloseCurtains", &Curtain::CloseCurtains)
                                     .Method("ButtonBlocker", &Curtain::ButtonBlocker)
                                     .Method("LogoStarter", &Curtain::LogoStarter)
                                     .Method("LogoMoverOpen", &Curtain::LogoMoverOpen)
                                     .Method("LogoMoverClose", &Curtain::LogoMoverClose)
                                     .Method("LogoRepainter", &Curtain::LogoRepainter)
                                     .RoutineNamed("Starter", &Curtain::Starter)
                                     .RoutineNamed("CurtainOpener", &Curtain::CurtainOpener)
                                     .RoutineNamed("CurtainCloser", &Curtain::CurtainCloser)
                                     .Build();
    return info;
}

void RegisterTransitionComponents(TypeRegistry& registry) { registry.Register<Curtain>(); }

}  // namespace tandrel
