/*
 * Paints a scene with cairo straight into a Raster's pixels: first the backdrop, then the objects
 * in the order of scene.Items, so that later ones cover earlier ones. An item with an IconName
 * goes through the icon drawer, the others through the shape drawer. PaintScene chains the
 * backdrop and object painters; RepaintInside instead puts the backdrop back in a few rectangles
 * and runs the same object loop clipped to each of them. Drawing goes through a Canvas, whose end
 * flushes cairo's work into the raster.
 */
#include "paint.h"

#include <cairo.h>

#include <algorithm>

#include "icons/icon_book.h"
#include "kits.h"
#include "plan.h"
#include "shapes/catalogue.h"
#include "shapes/pen.h"
#include "stage.h"

namespace tandrel::levels {
namespace {

// A soft shadow where a standing object meets its ground or shelf: darkest under its middle,
// fading out to its sides, inside the object's own box.
void ContactShadow(cairo_t* cr, const Item& it, const Box& box, double alpha) {
    const double footY = it.Y + it.Size / 2;
    const double rx = box.Width() * 0.46;
    const double ry = std::max(3.0, it.Size * 0.05);
    cairo_save(cr);
    cairo_translate(cr, (box.X0 + box.X1) / 2, footY - ry * 0.3);
    // Under this scale the unit circle becomes an ellipse of rx by ry, and the gradient, defined
    // on the same circle, fades to nothing exactly at its rim.
    cairo_scale(cr, rx, ry);
    cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(g, 0, 0, 0, 0, alpha);
    cairo_pattern_add_color_stop_rgba(g, 0.6, 0, 0, 0, alpha * 0.55);
    cairo_pattern_add_color_stop_rgba(g, 1, 0, 0, 0, 0);
    cairo_arc(cr, 0, 0, 1, 0, 2 * 3.14159265358979);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
}

void PaintIconItem(cairo_t* cr, const Scene& scene, const Item& it, double shadowAlpha) {
    const KitKind& kind = KitOf(scene.Kind)[static_cast<size_t>(it.Icon)];
    const Box box = IconBox(it);
    const bool stands = it.Where == Place::Ground || it.Where == Place::Shelf;
    // The shadow is painted before the icon, so the icon covers it. A kind flagged kOwnGround gets
    // none here.
    if (stands && shadowAlpha > 0 && (kind.Flags & kOwnGround) == 0) ContactShadow(cr, it, box, shadowAlpha);
    IconLook look;
    look.Icon = it.IconName;
    look.Whole = it.Whole;
    look.Part = it.Part;
    look.PartChange = it.PartChange;
    look.PartTint = it.PartTint;
    look.Light = it.Light;
    look.LightShare = it.LightShare;
    look.Mirror = it.Mirror;
    DrawIcon(cr, look, box);
}

void PaintShapeItem(cairo_t* cr, const Item& it, bool shadows) {
    if (shadows && !it.Sky) {
        // A soft shadow where the object stands, inside the object's own box.
        Pen{cr, 1.0}.Ellipse(it.X, it.Y + it.Size * 0.47, it.Size * it.Aspect * 0.42, it.Size * 0.035);
        Set(cr, kBlack, 0.18);
        cairo_fill(cr);
    }
    cairo_save(cr);
    cairo_translate(cr, it.X, it.Y);
    // One unit is now the item's Size, with the origin at its X and Y, and a negative x scale
    // mirrors it. The pen below gets 1 / Size, which is the length of one pixel in these units.
    cairo_scale(cr, it.Mirror ? -it.Size : it.Size, it.Size);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    DrawShape(Pen{cr, 1.0 / it.Size}, it);
    cairo_restore(cr);
}

// A cairo context drawing into a raster of the picture's size.
struct Canvas {
    // cairo draws directly in r.Px's memory, without a copy: the raster must outlive the canvas,
    // and its pixels must not be reallocated meanwhile.
    explicit Canvas(Raster& r)
        : Surface(cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(r.Px.data()),
                                                      CAIRO_FORMAT_ARGB32, r.Width, r.Height, r.Width * 4)),
          Cr(cairo_create(Surface)) {}
    ~Canvas() {
        cairo_destroy(Cr);
        cairo_surface_flush(Surface);
        cairo_surface_destroy(Surface);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    // Surface is declared before Cr because members are initialised in this order and Cr is made
    // from Surface.
    cairo_surface_t* Surface;
    cairo_t* Cr;
};

void PaintObjects(cairo_t* cr, const Scene& scene, const Stage& stage, const Box* only) {
    for (const Item& it : scene.Items) {
        // A null `only` paints every item.
        if (only != nullptr && !BoundsOf(it).Overlaps(*only, 2)) continue;
        if (it.IconName != nullptr)
            PaintIconItem(cr, scene, it, stage.ShadowAlpha);
        else
            PaintShapeItem(cr, it, stage.ShadowAlpha > 0);
    }
}

}  // namespace

Raster PaintScene(const Scene& scene) { return PaintObjectsOver(PaintBackdropOf(scene), scene); }

Raster PaintBackdropOf(const Scene& scene) {
    Raster out(kPictureWidth, kPictureHeight, 0xFF000000u);
    const Canvas canvas(out);
    PaintBackdrop(canvas.Cr, BackdropOf(scene));
    return out;
}

Raster PaintObjectsOver(const Raster& backdrop, const Scene& scene) {
    Raster out = backdrop;
    {
        // The inner block ends the canvas, and so flushes it, before the raster is returned.
        const Canvas canvas(out);
        PaintObjects(canvas.Cr, scene, StageOfScene(scene), nullptr);
    }
    return out;
}

Raster RepaintInside(const Raster& base, const Raster& backdrop, const Scene& scene, const std::vector<Zone>& regions) {
    Raster out = base;
    const Stage stage = StageOfScene(scene);
    for (const Zone& z : regions) {
        // A region may reach past the picture, so the copy is limited to the pixels that exist;
        // one wholly outside copies nothing.
        const int x0 = std::max(0, z.X);
        const int y0 = std::max(0, z.Y);
        const int x1 = std::min(out.Width, z.X + z.W);
        const int y1 = std::min(out.Height, z.Y + z.H);
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) out.At(x, y) = backdrop.At(x, y);
        }
    }
    // Opened only after the direct pixel writes above: cairo would have to be told of writes made
    // behind an open surface.
    const Canvas canvas(out);
    for (const Zone& z : regions) {
        // Clipped to whole pixels, each object paints exactly the pixels a whole painting gives.
        cairo_save(canvas.Cr);
        cairo_rectangle(canvas.Cr, z.X, z.Y, z.W, z.H);
        cairo_clip(canvas.Cr);
        const Box box{double(z.X), double(z.Y), double(z.X + z.W), double(z.Y + z.H)};
        PaintObjects(canvas.Cr, scene, stage, &box);
        // Drops this region's clip. Clips intersect, so without the restore the next region would
        // paint only where it overlaps this one.
        cairo_restore(canvas.Cr);
    }
    return out;
}

}  // namespace tandrel::levels
