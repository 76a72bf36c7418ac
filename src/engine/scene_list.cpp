/*
 * Flattens the canvas trees into one list of draw items by a depth-first walk. Tree hands the clip
 * rectangle down by value, so a mask narrows it for one subtree and siblings are unaffected. Own
 * culls an object against that clip and leaves the clip and transform in members, from which Push
 * fills its items. WriteSceneList must empty the list first, since the walk only appends and
 * counts upwards.
 */
#include "engine/scene_list.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/engine.h"
#include "engine/object.h"
#include "engine/resources.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/effects.h"
#include "engine/widgets/image.h"
#include "engine/widgets/mask.h"
#include "engine/widgets/text.h"

namespace tandrel {

// Rectangles that only touch do not overlap: X 0 with width 10 against X 10 gives left 10, right
// 10, width 0. Such results, negative widths included, become the all-zero rectangle, so that
// empty results compare equal.
PixelRect Intersection(const PixelRect& a, const PixelRect& b) {
    if (a.Empty() || b.Empty()) return {};
    const int left = std::max(a.X, b.X);
    const int top = std::max(a.Y, b.Y);
    const int right = std::min(a.X + a.Width, b.X + b.Width);
    const int bottom = std::min(a.Y + a.Height, b.Y + b.Height);
    const PixelRect out{left, top, right - left, bottom - top};
    return out.Empty() ? PixelRect{} : out;
}

namespace {

bool Usable(const Component* c) { return c != nullptr && c->Enabled(); }

class Walk {
public:
    Walk(const Engine& engine, SceneList& out, float height) : engine_(engine), out_(out), height_(height) {}

    void Tree(const Object& object, const PixelRect& clip) {
        if (!object.ActiveSelf()) return;
        Own(object, clip);
        if (object.Children().empty()) return;

        PixelRect inner = clip;
        // The mask's own object was drawn above with the incoming clip; only its children get the
        // narrower one. A disabled Mask cuts nothing.
        if (Usable(object.GetComponent<Mask>())) {
            const Rect r = object.ScreenRect();
            // Edges round outwards, and y flips from bottom-left to top-left origin. With height
            // 100, Top 50.4 and Bottom 40.6, Y is floor(49.6) = 49 and the height 51 - 40 = 11,
            // which covers rows 49 to 59.
            const PixelRect mask{static_cast<int>(std::floor(r.Left)), static_cast<int>(std::floor(height_ - r.Top)),
                                 static_cast<int>(std::ceil(r.Right) - std::floor(r.Left)),
                                 static_cast<int>(std::ceil(r.Top) - std::floor(r.Bottom))};
            inner = Intersection(clip, mask);
            if (inner.Empty()) return;
        }
        for (const auto& child : object.Children()) Tree(*child, inner);
    }

private:
    void Own(const Object& object, const PixelRect& clip) {
        const auto* image = object.GetComponent<Image>();
        const auto* text = object.GetComponent<Text>();
        const bool drawImage = Usable(image);
        const bool drawText = Usable(text) && !text->Value.empty();
        if (!drawImage && !drawText) return;

        // Four pixels of room all round: the rectangle's edges are rounded outwards.
        const Rect r = object.ScreenRect();
        const PixelRect bounds{static_cast<int>(std::floor(r.Left)) - 4,
                               static_cast<int>(std::floor(height_ - r.Top)) - 4,
                               static_cast<int>(std::ceil(r.Width())) + 8, static_cast<int>(std::ceil(r.Height())) + 8};
        // Only this object is left out: Tree still visits its children, which may reach into the
        // clip.
        if (Intersection(bounds, clip).Empty()) {
            ++out_.Culled;
            return;
        }
        // Push reads both members, so they must be set before the first pass is drawn.
        clip_ = clip;
        toWorld_ = object.LocalToWorld();

        if (drawImage) {
            int calls = 0;
            // The lambda runs once per pass, and calls numbers the runs for PassOf.
            DrawWithEffects(object, image->Color, [&](Vec2 offset, Color tint) {
                SceneItem& item = Push(object, SceneItem::Kind::Image, PassOf(object, calls++), offset, tint);
                item.Picture = image->Picture.get();
                item.Drawn = image->DrawnRect(true);
                item.Whole = image->DrawnRect(false);
            });
            ++out_.Images;
        }
        if (drawText) {
            // The determinant is the area factor; fabs keeps a mirrored object from giving the
            // root of a negative number. A plain doubling has determinant 4 and scale 2, so a
            // FontSize of 20 becomes 40 pixels.
            const float scale = std::sqrt(std::fabs(toWorld_.A * toWorld_.D - toWorld_.B * toWorld_.C));
            const int px = static_cast<int>(std::lround(static_cast<float>(text->FontSize) * scale));
            if (scale >= 1e-4f && px >= 1) {
                const Vec2 size = object.RectSize();
                // The pivot is the local origin: a 100 x 40 rectangle with pivot (0.5, 0.5) starts
                // at (-50, -20).
                const Vec2 lo{-object.Pivot.X * size.X, -object.Pivot.Y * size.Y};
                int calls = 0;
                DrawWithEffects(object, text->Color, [&](Vec2 offset, Color tint) {
                    SceneItem& item = Push(object, SceneItem::Kind::Text, PassOf(object, calls++), offset, tint);
                    item.Value = &engine_.Shown(text->Value);
                    item.FontSize = text->FontSize;
                    item.Px = px;
                    item.Align = text->AlignmentSide();
                    item.Lo = lo;
                    item.Size = size;
                    item.Scale = scale;
                });
            }
            ++out_.Texts;
        }
    }

    // DrawWithEffects draws the shadow once, the outline four times, then the object itself:
    // which pass its n-th call is follows from the object's effects.
    static SceneItem::Pass PassOf(const Object& object, int n) {
        // With both effects, call 0 is the shadow, 1 to 4 the outline and 5 the object itself;
        // with the outline alone, 0 to 3 and 4.
        const bool shadow = Usable(object.GetComponent<Shadow>());
        const bool outline = Usable(object.GetComponent<Outline>());
        const int shadows = shadow ? 1 : 0;
        const int outlines = outline ? 4 : 0;
        if (n < shadows) return SceneItem::Pass::Shadow;
        if (n < shadows + outlines) return SceneItem::Pass::Outline;
        return SceneItem::Pass::Own;
    }

    SceneItem& Push(const Object& object, SceneItem::Kind kind, SceneItem::Pass pass, Vec2 offset, Color tint) {
        // The Clip is written here, not in Tree, so subtrees that draw nothing leave no Clip
        // behind.
        if (!emitted_ || !(*emitted_ == clip_)) {
            SceneItem clip;
            clip.What = SceneItem::Kind::Clip;
            clip.Area = clip_;
            out_.Items.push_back(clip);
            emitted_ = clip_;
        }
        // The returned reference holds only until the next Push, which may move the vector's
        // storage.
        SceneItem& item = out_.Items.emplace_back();
        item.What = kind;
        item.Of = pass;
        item.Source = &object;
        item.ToWorld = toWorld_;
        item.Offset = offset;
        item.Tint = tint;
        return item;
    }

    const Engine& engine_;
    SceneList& out_;
    float height_;
    PixelRect clip_;
    std::optional<PixelRect> emitted_;
    Affine toWorld_;
};

}  // namespace

void WriteSceneList(const Engine& engine, int width, int height, SceneList& out) {
    out.Width = width;
    out.Height = height;
    out.Items.clear();
    out.Images = 0;
    out.Texts = 0;
    out.Culled = 0;
    // One Walk serves all roots, so emitted_ carries over and a second canvas with the same clip
    // needs no new Clip.
    Walk walk(engine, out, static_cast<float>(height));
    const PixelRect screen{0, 0, width, height};
    for (const Object* root : CanvasesInDrawOrder(engine)) walk.Tree(*root, screen);
}

}  // namespace tandrel
