/*
 * Takes the menu's colours from four sample objects into Core's shared fields in OnCreate, then
 * destroys its own object in OnStart.
 */
#include "menu/panel_colors.h"

#include "engine/engine.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "state/core.h"

namespace tandrel {

const TypeInfo& PanelColors::StaticType() {
    static const TypeInfo info = TypeBuilder<PanelColors>("PanelColors")
                                     .Field("BackgroundColor", &PanelColors::BackgroundColor)
                                     .Field("ButtonColor", &PanelColors::ButtonColor)
                                     .Field("ButtonIconColor", &PanelColors::ButtonIconColor)
                                     .Field("Text1", &PanelColors::Text1)
                                     .Build();
    return info;
}

namespace {
// Without an Image on the sample, out keeps the colour it had and only an error line is logged, so
// the remaining samples are still read.
void TakeImageColor(Engine& engine, const Ref<Object>& sample, const char* field, Color& out) {
    if (auto* image = ComponentOf<Image>(sample)) {
        out = image->Color;
    } else {
        engine.LogError(std::string("PanelColors: the sample ") + field + " carries no Image");
    }
}
}  // namespace

// The picker's tiles read Core::BackgroundColor in their OnStart to colour the lock; copying in
// OnStart instead would make that depend on which component starts first.
void PanelColors::OnCreate() {
    Engine& engine = GetEngine();
    TakeImageColor(engine, BackgroundColor, "BackgroundColor", Core::BackgroundColor);
    TakeImageColor(engine, ButtonColor, "ButtonColor", Core::ButtonColor);
    TakeImageColor(engine, ButtonIconColor, "ButtonIconColor", Core::ButtonIconColor);
    if (auto* text = ComponentOf<Text>(Text1)) {
        Core::Text1 = text->Color;
    } else {
        engine.LogError("PanelColors: the sample Text1 carries no Text");
    }
}

// Core holds copies of the colours by now, so the samples are no longer needed.
void PanelColors::OnStart() { GetEngine().Destroy(GetObject()); }

}  // namespace tandrel
