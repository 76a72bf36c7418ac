// The image's registration table and the rectangle its picture is drawn in; hosts draw it and
// the input router hits it.
#include "engine/widgets/image.h"

#include "engine/object.h"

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

// Builds the object's rectangle around its pivot, then shrinks it to the picture's shape if asked.
// With a 200 by 100 object and a centred pivot, whole runs from -100, -50 to 100, 50; a square
// picture that keeps its aspect gets -50, -50 to 50, 50.
Rect Image::DrawnRect(bool drawsPicture) const {
    const Object& object = GetObject();
    const Vec2 size = object.RectSize();
    const Rect whole{-object.Pivot.X * size.X, -object.Pivot.Y * size.Y, -object.Pivot.X * size.X + size.X,
                     -object.Pivot.Y * size.Y + size.Y};
    // The size tests also keep the divisions below from dividing by zero.
    if (!drawsPicture || !PreserveAspect || !Picture || Picture->Width() <= 0 || Picture->Height() <= 0 ||
        size.X <= 0 || size.Y <= 0) {
        return whole;
    }
    const float pictureAspect = static_cast<float>(Picture->Width()) / static_cast<float>(Picture->Height());
    // The box is centred on the rectangle, not on the pivot, so an off-centre pivot does not push
    // it aside.
    const Vec2 centre{(whole.Left + whole.Right) / 2, (whole.Bottom + whole.Top) / 2};
    const Vec2 fit =
        pictureAspect > size.X / size.Y ? Vec2{size.X, size.X / pictureAspect} : Vec2{size.Y * pictureAspect, size.Y};
    return {centre.X - fit.X / 2, centre.Y - fit.Y / 2, centre.X + fit.X / 2, centre.Y + fit.Y / 2};
}

}  // namespace tandrel
