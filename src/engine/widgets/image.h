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

    // Where the picture is drawn, in the object's local units (origin at its pivot): the
    // object's rectangle, or, with PreserveAspect and a picture of known size, the largest box
    // of the picture's shape centred in it. A renderer that could not make the picture passes
    // drawsPicture false: a plain colour fills the whole rectangle.
    [[nodiscard]] Rect DrawnRect(bool drawsPicture = true) const;
};

}  // namespace tandrel
