// The image's registration table; hosts draw it and the input router hits it.
#include "engine/widgets/image.h"

namespace tandrel {

const TypeInfo& Image::StaticType() {
    static const TypeInfo info = TypeBuilder<Image>("Image")
                                     .Field("Color", &Image::Color)
                                     .Field("Picture", &Image::Picture)
                                     .Field("RaycastTarget", &Image::RaycastTarget)
                                     .Field("PreserveAspect", &Image::PreserveAspect)
                                     .Build();
    return info;
}

}  // namespace tandrel
