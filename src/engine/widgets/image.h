// A picture or a plain colour in the object's rectangle. Drawn tinted by Color (alpha
// included); a raycast target unless RaycastTarget is off. A disabled Image is not drawn and
// takes no taps.
#pragma once

#include <memory>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/resources.h"

namespace tandrel {

class Image : public Component {
    TANDREL_COMPONENT(Image)
public:
    tandrel::Color Color{1, 1, 1, 1};
    std::shared_ptr<tandrel::Picture> Picture;
    bool RaycastTarget = true;
    bool PreserveAspect = false;
};

}  // namespace tandrel
