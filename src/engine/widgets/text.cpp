// The text label's registration table; hosts draw it and the input router hits it.
#include "engine/widgets/text.h"

namespace tandrel {

const TypeInfo& Text::StaticType() {
    static const TypeInfo info = TypeBuilder<Text>("Text")
                                     .Field("Text", &Text::Value)
                                     .Field("Color", &Text::Color)
                                     .Field("FontSize", &Text::FontSize)
                                     .Field("RaycastTarget", &Text::RaycastTarget)
                                     .Field("Alignment", &Text::Alignment)
                                     .Method("SetText", &Text::SetText)
                                     .Build();
    return info;
}

}  // namespace tandrel
